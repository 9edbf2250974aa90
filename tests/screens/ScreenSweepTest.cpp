// Every screen of the game on the phone and tablet sizes players hold, drawn headless by SDL's
// software renderer: nothing crashes or comes out blank, a waiting pad is out of sight and out of
// reach, a resting pad and its buttons are wholly on screen, and no creature stands off the
// screen, outside its player's region or under the furniture; on the home menu no mode bubble
// reaches into the best pad; with three players the empty seat is covered, lines and all. Set
// TIDEPOOL_SCREENS_DIR to a folder to keep every drawn frame there as a PNG.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemImage.h"
#include "game/BoardFixture.h"
#include "game/board/SeaSprite.h"
#include "game/common/LayerTags.h"
#include "game/frontend/BallBtn.h"
#include "game/frontend/HomeScene.h"
#include "game/frontend/LogoScene.h"
#include "game/multi/DoubleLayer.h"
#include "game/multi/MultiLayer.h"
#include "game/multi/TripleLayer.h"
#include "game/play/GameScene.h"
#include "game/play/SingleLayer.h"
#include "game/shell/AppShell.h"
#include "game/common/StoredKeys.h"
#include "game/widgets/GameClock.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/ScoreLabel.h"
#include "game/widgets/WinnerPad.h"

namespace {

// The name serves twice: it ends the test's name in the list of instances and starts the file name
// of each frame kept as a PNG. GoogleTest therefore needs it unique and made of letters, digits
// and underscores.
struct Screen {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Screen.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.width << 'x' << screen.height;
}

// Design points a box may poke past an edge through float rounding.
constexpr float kEdgeTolerance = 0.5f;
// Boards played per mode: by then the boards have grown to their largest (from the 15th board in
// the one-player game, the 5th in the others).
constexpr int kOnePlayerBoards = 15;
// An even count gives the lower and the upper player three wins each, as playMultiPlayerMode
// switches sides from one board to the next.
constexpr int kSharedBoards = 6;

// The drawing of a creature stays inside the circle inscribed in its picture.
float creatureRadius(const SeaSprite& creature)
{
    // The scale can be negative when a picture is mirrored, hence fabs: a picture 100 wide at
    // scale -0.8 gives a radius of 40.
    return creature.getContentSize().width / 2.0f * std::fabs(creature.getScaleX());
}

// Going through the world transform brings in the node's parents, so boxes of nodes at different
// depths can be compared with each other and with the screen's edges.
engine::Rect worldBox(const engine::Node& node)
{
    return node.getNodeToWorldTransform().apply(engine::Rect({0.0f, 0.0f}, node.getContentSize()));
}

// A node that is not a sprite gives an empty string, so callers can compare any child with a file
// name without checking its type first.
std::string pictureOf(const engine::Node& node)
{
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite ? sprite->getImageName() : std::string();
}

// Whether a circle in world points reaches into a node's own rectangle (the node unscaled).
bool circleTouches(const engine::Node& node, const engine::Vec2& centre, float radius)
{
    // The centre is moved into the node's space, so a turned node needs no special case. Clamping
    // then gives the nearest point of the rectangle, or the centre itself when it lies inside. For
    // a node of 100 by 50, a local centre at (110, 25) has its nearest point at (100, 25), 10
    // away: a radius of 12 touches, a radius of 10 does not, as the comparison is strict.
    const engine::Vec2 local = node.getWorldToNodeTransform().apply(centre);
    const engine::Size size = node.getContentSize();
    const float nearestX = std::clamp(local.x, 0.0f, size.width);
    const float nearestY = std::clamp(local.y, 0.0f, size.height);
    return std::hypot(local.x - nearestX, local.y - nearestY) < radius;
}

// A radius of zero means that no circle was found. Such a circle touches nothing in circleTouches,
// so a caller must check the radius before relying on that answer.
struct Circle {
    engine::Vec2 centre;
    float radius = 0.0f;
};

// The bubble drawn in a shipped picture, in the picture's own points (origin bottom left): the
// circle through the outermost pixels that are more than faintly opaque.
Circle drawnBubble(const std::string& picture)
{
    constexpr std::uint8_t kFaint = 24;
    // The file is read straight from the source tree into a surface in memory, apart from the
    // engine's textures. A failed load or conversion returns the empty circle, and the caller's
    // check on the radius reports it.
    SDL_Surface* image = IMG_Load((std::string(TIDEPOOL_SOURCE_DIR) + "/res/home/" + picture).c_str());
    if (!image) {
        return {};
    }
    // SDL_PIXELFORMAT_RGBA32 puts the bytes in the order R, G, B, A on either endianness, so alpha
    // is at offset 3 whatever format the file had. The conversion makes a new surface, which is
    // why the first one can be freed before the result is checked.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(image);
    if (!rgba) {
        return {};
    }
    // The bounds start inside out, so the first pixel that passes sets all four. If none does,
    // right stays at -1, which is the test for an empty picture below.
    int left = rgba->w;
    int right = -1;
    int top = rgba->h;
    int bottom = -1;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch and not by width times four, because SDL may pad the end of a
        // row.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] > kFaint) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Taken before the surface is freed, since the flip of the y axis below still needs it.
    const float height = static_cast<float>(rgba->h);
    SDL_FreeSurface(rgba);
    if (right < 0) {
        return {};
    }
    // The bounds are inclusive pixel indices, hence the + 1: left 10 and right 109 span 100
    // pixels, with radius 50 and centre x 60. Image rows count downwards, so the centre's y is
    // taken from the height: in a picture 130 high, top 10 and bottom 109 give 130 - 60 = 70.
    const float radius = static_cast<float>(std::max(right + 1 - left, bottom + 1 - top)) / 2.0f;
    return {{static_cast<float>(left + right + 1) / 2.0f, height - static_cast<float>(top + bottom + 1) / 2.0f},
            radius};
}

// Each test runs once for each Screen in the list at the end, on an app launched afresh at that
// size. The helpers look up layers and pads in the running scene by type, so a test starts a
// scene, steps it until it is ready and then measures it. GetParam() is the size asked of the
// view, while screen_ is the director's size, in which positions and boxes are checked.
class ScreenSweep : public BoardFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override
    {
        // The base comes first because context() and director() are used straight after it. The
        // file system is then pointed at the source tree, so that the pictures measured are the
        // real ones, before the launch can load any.
        BoardFixture::SetUp();
        context().files().reset();
        context().files().setResourceRoot(TIDEPOOL_SOURCE_DIR);
        view_ = engine::SdlView::createHeadless(GetParam().width, GetParam().height);
        ASSERT_TRUE(view_);
        director()->setOpenGLView(view_);
        app_.emplace(context());
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        // Read after the view is set and the app has launched, so it holds the size that the
        // scenes are laid out in.
        screen_ = director()->getWinSize();
    }

    void TearDown() override
    {
        // The director goes first, while the app is still there, because game scenes are created
        // on app_->game(). The base is torn down last, as it was set up first.
        director()->reset();
        app_.reset();
        view_.reset();
        BoardFixture::TearDown();
    }

    // With no game layer in the scene the board is empty, which waitForBoard takes as not ready.
    std::vector<SeaSprite*> board() const override
    {
        if (auto* single = find<SingleLayer>()) {
            return creaturesOf(single->getBoard());
        }
        if (auto* multi = find<MultiLayer>()) {
            return creaturesOf(multi->getBoard());
        }
        return {};
    }
    // A spot counts for a creature when both lie in the same player's region. Exact comparison of
    // the rectangles works because regionOf builds both with the same arithmetic.
    bool countsFor(const SeaSprite& creature, const engine::Vec2& spot) const override
    {
        return regionOf(spot) == regionOf(creature.getPosition());
    }

    // The part of the screen a point's player plays: the whole screen, a half or a quadrant.
    engine::Rect regionOf(const engine::Vec2& p) const
    {
        const float w = screen_.width;
        const float h = screen_.height;
        if (find<TripleLayer>()) {
            // On a screen of 640 by 960 the point (400, 100) gives the quadrant at (320, 0), 320
            // by 480. A point exactly on a middle line goes to the right or upper side here, while
            // in the two-player split below it goes to the lower half.
            return {p.x < w / 2.0f ? 0.0f : w / 2.0f, p.y < h / 2.0f ? 0.0f : h / 2.0f, w / 2.0f, h / 2.0f};
        }
        if (find<DoubleLayer>()) {
            return {0.0f, p.y <= h / 2.0f ? 0.0f : h / 2.0f, w, h / 2.0f};
        }
        return {0.0f, 0.0f, w, h};
    }

    bool wholeOnScreen(const engine::Rect& box) const
    {
        return box.getMinX() >= -kEdgeTolerance && box.getMinY() >= -kEdgeTolerance &&
               box.getMaxX() <= screen_.width + kEdgeTolerance && box.getMaxY() <= screen_.height + kEdgeTolerance;
    }
    // Not the opposite of wholeOnScreen: a box lying across an edge satisfies neither, so a pad
    // stuck half way fails as resting and as waiting. A box that just meets the edge from outside
    // counts as off, with no tolerance.
    bool offScreen(const engine::Rect& box) const
    {
        return box.getMaxX() <= 0.0f || box.getMinX() >= screen_.width || box.getMaxY() <= 0.0f ||
               box.getMinY() >= screen_.height;
    }

    // A resting pad: it and every button on it show whole.
    void expectResting(const engine::Node& pad, const std::string& what) const
    {
        EXPECT_TRUE(pad.isVisibleInTree()) << what;
        EXPECT_TRUE(wholeOnScreen(worldBox(pad))) << what << " pokes off the screen";
        // The cast is needed because findAll searches from a non-const node; the pad is only
        // measured here.
        for (engine::MenuItem* button : findAll<engine::MenuItem>(const_cast<engine::Node*>(&pad))) {
            EXPECT_TRUE(wholeOnScreen(worldBox(*button))) << what << ": a button pokes off the screen";
        }
    }
    // A waiting pad: neither it nor its buttons can be seen or touched.
    void expectWaiting(const engine::Node& pad, const std::string& what) const
    {
        // A hidden pad passes wherever it stands. The position matters once the pad is visible,
        // and then it must lie wholly past an edge.
        if (!pad.isVisibleInTree()) {
            return;
        }
        EXPECT_TRUE(offScreen(worldBox(pad))) << what << " shows while it waits";
        for (engine::MenuItem* button : findAll<engine::MenuItem>(const_cast<engine::Node*>(&pad))) {
            EXPECT_TRUE(offScreen(worldBox(*button))) << what << ": a button is in reach while it waits";
        }
    }

    // Every creature whole on the screen, inside its region and clear of the furniture.
    void expectBoardInPlace(const std::vector<const engine::Node*>& furniture) const
    {
        // An empty board would pass without a single check, so call this after waitForBoard has
        // succeeded.
        for (const SeaSprite* creature : board()) {
            const engine::Vec2 centre = creature->getPosition();
            const float r = creatureRadius(*creature);
            const engine::Rect circle(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
            // The region is chosen by the creature's own centre, so what is tested is that its
            // circle does not cross a border. With a radius of 40, a centre 39 points from a
            // dividing line reaches 1 point over it and fails; at 39.6 it is within the tolerance.
            const engine::Rect region = regionOf(centre);
            const std::string what = creature->getImageName() + " at (" + std::to_string(centre.x) + ", " +
                                     std::to_string(centre.y) + ")";
            EXPECT_TRUE(circle.getMinX() >= region.getMinX() - kEdgeTolerance &&
                        circle.getMaxX() <= region.getMaxX() + kEdgeTolerance &&
                        circle.getMinY() >= region.getMinY() - kEdgeTolerance &&
                        circle.getMaxY() <= region.getMaxY() + kEdgeTolerance)
                << what << " leaves its region";
            for (const engine::Node* piece : furniture) {
                EXPECT_FALSE(circleTouches(*piece, centre, r)) << what << " is under the furniture";
            }
        }
    }

    // Draws the frame: it must show pictures all over the game's column, and bars of the sea.
    void expectDrawn(const std::string& what)
    {
        // The scene is drawn here because the screenshot and the pixels read below come from the
        // view, which would otherwise still hold an earlier frame.
        director()->drawScene();
        if (const char* folder = std::getenv("TIDEPOOL_SCREENS_DIR")) {
            view_->screenshot(std::string(folder) + "/" + GetParam().name + "-" + what + ".png");
        }
        const engine::SdlView::Frame frame = view_->readFrame();
        const engine::Rect column = view_->getViewport();
        // One pixel in 49 is looked at, which keeps the largest screens affordable. A column of
        // 360 by 640 at the origin gives 52 by 92 samples, 4784 in all.
        constexpr int kStep = 7;
        int samples = 0;
        int unpainted = 0;
        std::set<std::uint32_t> colours;
        // The viewport's edges are floats cut to whole pixels, so the samples keep a pixel away
        // from them and do not pick up the bars beside the column.
        const int left = static_cast<int>(column.getMinX()) + 1;
        const int right = static_cast<int>(column.getMaxX()) - 1;
        for (int y = static_cast<int>(column.getMinY()) + 1; y < static_cast<int>(column.getMaxY()) - 1; y += kStep) {
            for (int x = left; x < right; x += kStep) {
                const engine::Color4B pixel = frame.at(x, y);
                ++samples;
                // Pure black is taken as unpainted; the comparison adds 0 or 1. A picture with
                // large areas of exact black would therefore trip the limit below.
                unpainted += pixel.r == 0 && pixel.g == 0 && pixel.b == 0;
                colours.insert(static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b));
            }
        }
        // Fewer than one sample in 200 may be black: of 4784 samples, 22 pass and 23 fail. The
        // count of colours catches the other case, a screen filled with one flat colour.
        EXPECT_LT(unpainted, samples / 200) << what << ": parts of the screen are left unpainted";
        EXPECT_GT(colours.size(), 100u) << what << " is blank";
        // A bar is checked when the column starts at least a pixel in from the left. The pixel
        // sampled is at the far left, half way down, well inside that bar.
        if (column.origin.x >= 1.0f) {
            EXPECT_EQ(frame.at(0, frame.height / 2), engine::Color4B(AppShell::kLetterboxColor, 255)) << what;
        }
    }

    bool waitForBoard(double limit = 5.0)
    {
        // The limit is counted in stepped frames and not in real time, so a slow machine does not
        // cause a timeout. The state is tested before the first step, so a board that is already
        // ready costs no frame.
        for (double waited = 0.0; waited <= limit; waited += kFrame) {
            const auto* single = find<SingleLayer>();
            const auto* multi = find<MultiLayer>();
            // When there is a one-player layer, it alone decides. Otherwise a shared layer must
            // exist, so a scene with neither is not ready.
            const bool ready = single ? !single->isTouchLocked() && !single->isAdvancing()
                                      : multi && multi->isTouchEnabled() && !multi->isAdvancing();
            if (ready && !board().empty()) {
                return true;
            }
            stepFrames(1);
        }
        return false;
    }

    // Plays boards, checking each; `twinOf` picks the copy of the twin to touch.
    template <typename Pick>
    void playBoards(int boards, const std::vector<const engine::Node*>& furniture, Pick twinOf)
    {
        // ASSERT_* returns from the function it stands in, so the helpers that use it must return
        // void.
        for (int played = 0; played < boards; ++played) {
            ASSERT_TRUE(waitForBoard()) << "board " << played;
            expectBoardInPlace(furniture);
            if (SeaSprite* twin = twinOf(played)) {
                tapCreature(*twin);
            }
            // waitForBoard tests before it steps, so without this pause it could accept the board
            // that was just touched.
            step(0.6);
        }
        // Leaves the caller a fresh, untouched board, ready to be drawn or paused.
        ASSERT_TRUE(waitForBoard());
    }

    // Pauses with the pause button at `button`, checks the resting pad and goes on.
    void pauseAndResume(const engine::Vec2& button, const std::string& what)
    {
        // The pad must already be in the scene before the button is touched, out of sight; the
        // same pad is then expected to rest whole after 0.6 seconds.
        PausePad* pad = find<PausePad>();
        ASSERT_NE(pad, nullptr);
        expectWaiting(*pad, what + " pause pad");
        tap(button.x, button.y);
        step(0.6);
        expectResting(*pad, what + " pause pad");
        expectDrawn(what + "-pause");
        // The button's place is read now that the pad has come to rest. Callers hold a reference
        // to the game layer across this call, so the item touched must be one that keeps the layer
        // alive.
        tapNode(*pad->getResetItem());
        step(0.8);
    }

    void tapNode(const engine::Node& node)
    {
        // Touches the anchor point, which is the middle of the node when its anchor is centred.
        const engine::Vec2 centre = node.convertToWorldSpace(node.getAnchorPointInPoints());
        tap(centre.x, centre.y);
    }

    void startGame(GameMode mode)
    {
        runScene(GameScene::create(app_->game(), mode));
        // Callers look for the scene's layer straight away, so the director gets one frame to
        // bring the scene in.
        stepFrames(1);
    }

    // The region must come from regionOf, as it is compared exactly. Where both twins share one
    // region, as in the one-player game, the first on the board is returned; with no match the
    // result is null and playBoards skips the touch.
    SeaSprite* twinWithIdIn(int id, const engine::Rect& region) const
    {
        for (SeaSprite* creature : board()) {
            if (creature->getID() == id && regionOf(creature->getPosition()) == region) {
                return creature;
            }
        }
        return nullptr;
    }

    // Every seat wins at once: each seat's pad waits off the screen, then comes to rest whole.
    void winEverySeat(MultiLayer& game, int seats, const std::string& what)
    {
        // Pads already in the scene are counted first, so the check below is that the wins added
        // exactly one pad for each seat.
        std::vector<WinnerPad*> before = findAll<WinnerPad>();
        for (int player = 1; player <= seats; ++player) {
            MultiScoreLabel* counter = game.getScoreLabel(player);
            ASSERT_NE(counter, nullptr);
            // Scores are raised directly, without playing boards, and checkWin is then called by
            // hand for the seat. The loop relies on addScore raising the score.
            while (counter->getScore() < MultiScoreLabel::kWinningScore) {
                counter->addScore();
            }
            game.checkWin(player);
        }
        // One frame is enough for the pads to be found but too short for them to arrive, so their
        // waiting place can be checked before the 1.2 seconds that bring them to rest.
        stepFrames(1);
        std::vector<WinnerPad*> pads = findAll<WinnerPad>();
        ASSERT_EQ(pads.size(), before.size() + static_cast<std::size_t>(seats));
        for (WinnerPad* pad : pads) {
            expectWaiting(*pad, what + " winner pad");
        }
        step(1.2);
        for (WinnerPad* pad : pads) {
            expectResting(*pad, what + " winner pad turned " + std::to_string(pad->getRotation()));
        }
        expectDrawn(what + "-winners");
    }

    std::vector<const engine::Node*> multiFurniture(MultiLayer& game, int seats) const
    {
        std::vector<const engine::Node*> furniture;
        for (int player = 1; player <= seats; ++player) {
            furniture.push_back(game.getScoreLabel(player));
        }
        for (engine::MenuItemImage* button : findAll<engine::MenuItemImage>(&game)) {
            // A button sits in a menu and the menu in its pad, hence the parent's parent. The
            // pause pad's buttons are left out because they do not lie over the board while it is
            // played.
            if (button->isVisibleInTree() && !dynamic_cast<PausePad*>(button->getParent()->getParent())) {
                furniture.push_back(button);
            }
        }
        return furniture;
    }

    // With three players the upper-right quadrant is nobody's: one cover lies over it, drawn above
    // the dividing lines and under the pause button, its rim over the dashes along its edges and its
    // mark in the middle of the quadrant. Two and four players have none.
    void expectEmptySeat(MultiLayer& game, int seats, const std::string& what)
    {
        // The index in this list stands for the drawing order, later children over earlier ones.
        // It is what the checks on the dashes and buttons below compare with the cover's index.
        const std::vector<engine::RefPtr<engine::Node>> children = game.getChildren();
        std::vector<std::size_t> covers;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (pictureOf(*children[i]) == "game_seat_empty.png") {
                covers.push_back(i);
            }
        }
        if (seats != 3) {
            EXPECT_TRUE(covers.empty()) << what << " covers a seat that is played";
            return;
        }
        ASSERT_EQ(covers.size(), 1u) << what;
        engine::Node& cover = *children[covers[0]];
        const engine::Vec2 middle(screen_.width / 2.0f, screen_.height / 2.0f);
        // The quadrant starts at the middle of the screen and is as large as the middle's own
        // coordinates: on 640 by 960 it starts at (320, 480) and measures 320 by 480.
        EXPECT_TRUE(holds(worldBox(cover), {middle, engine::Size(middle.x, middle.y)}))
            << what << ": the quadrant shows";
        std::vector<engine::Rect> rims;
        for (engine::Sprite* piece : findAll<engine::Sprite>(&cover)) {
            if (piece->getImageName() == "game_seat_rim.png") {
                rims.push_back(worldBox(*piece));
            } else if (piece->getImageName() == "game_seat_mark.png") {
                // Three quarters of the way along both axes is the middle of the upper-right
                // quadrant, (480, 720) on a screen of 640 by 960.
                EXPECT_NEAR(worldBox(*piece).getMidX(), screen_.width * 3.0f / 4.0f, kEdgeTolerance) << what;
                EXPECT_NEAR(worldBox(*piece).getMidY(), screen_.height * 3.0f / 4.0f, kEdgeTolerance) << what;
            }
        }
        ASSERT_EQ(rims.size(), 2u) << what;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (pictureOf(*children[i]) != "game_line.png") {
                continue;
            }
            const std::optional<engine::Rect> part = seatPartOf(worldBox(*children[i]), middle);
            if (part) {
                // One rim must cover the whole part of the dash; two rims covering half each would
                // not do.
                const auto holdsIt = [&](const engine::Rect& rim) { return holds(rim, *part); };
                const bool underARim = std::any_of(rims.begin(), rims.end(), holdsIt);
                EXPECT_TRUE(underARim) << what << ": a dash at (" << children[i]->getPosition().x << ", "
                                       << children[i]->getPosition().y << ") shows beside the rim";
                EXPECT_LT(i, covers[0]) << what << ": a dash is drawn over the cover";
            }
        }
        for (engine::MenuItemImage* button : findAll<engine::MenuItemImage>(&game)) {
            const engine::Node* ownChild = button;
            // Drawing order can be compared between siblings, so the search climbs from the button
            // to the layer's own child that holds it. The climb ends because findAll started from
            // this layer.
            while (ownChild->getParent() != &game) {
                ownChild = ownChild->getParent();
            }
            const auto isOwnChild = [&](const engine::RefPtr<engine::Node>& child) { return child.get() == ownChild; };
            const auto at = std::find_if(children.begin(), children.end(), isOwnChild);
            EXPECT_GT(static_cast<std::size_t>(at - children.begin()), covers[0])
                << what << ": the cover hides a button";
        }
    }

    // The part of an on-screen dash along the upper-right quadrant's edges, whole across its line.
    std::optional<engine::Rect> seatPartOf(const engine::Rect& dash, const engine::Vec2& middle) const
    {
        // The longer side tells which way a dash runs. It is cut at the middle along its length
        // and left whole across, since it straddles the line. With the middle at (320, 480), a
        // dash from (300, 478), 40 by 4, leaves the part from (320, 478), 20 by 4.
        const bool across = dash.size.width > dash.size.height;
        const float fromX = across ? std::max(dash.getMinX(), middle.x) : dash.getMinX();
        const float fromY = across ? dash.getMinY() : std::max(dash.getMinY(), middle.y);
        const engine::Rect part(fromX, fromY, dash.getMaxX() - fromX, dash.getMaxY() - fromY);
        const bool onScreen = part.getMinX() < screen_.width && part.getMinY() < screen_.height;
        // Dashes of the other half of a line drop out here: an upright one ending at y 130 is cut
        // to start at 480, which gives it a negative height. Parts that reach past the middle by
        // no more than the tolerance are dropped too.
        const bool onTheSeat = part.getMaxX() > middle.x + kEdgeTolerance &&
                               part.getMaxY() > middle.y + kEdgeTolerance && part.size.width > 0.0f &&
                               part.size.height > 0.0f;
        return onScreen && onTheSeat ? std::optional<engine::Rect>(part) : std::nullopt;
    }

    static bool holds(const engine::Rect& outer, const engine::Rect& inner)
    {
        return inner.getMinX() >= outer.getMinX() - kEdgeTolerance &&
               inner.getMaxX() <= outer.getMaxX() + kEdgeTolerance &&
               inner.getMinY() >= outer.getMinY() - kEdgeTolerance &&
               inner.getMaxY() <= outer.getMaxY() + kEdgeTolerance;
    }

    void playMultiPlayerMode(GameMode mode, int seats, const std::string& what)
    {
        startGame(mode);
        // This reference is used to the end of the function, so the same layer has to live through
        // the boards, the pause and the wins.
        MultiLayer& game = *find<MultiLayer>();
        ASSERT_TRUE(waitForBoard());
        expectEmptySeat(game, seats, what);
        const std::vector<const engine::Node*> furniture = multiFurniture(game, seats);
        playBoards(kSharedBoards, furniture, [&](int played) {
            // Lower and upper players win in turn.
            const engine::Vec2 corner(1.0f, played % 2 == 0 ? 1.0f : screen_.height - 1.0f);
            // The corner is one point in from the left edge, at the bottom on even boards and at
            // the top on odd ones. The left side is played in all the shared modes, while the
            // upper right has no player when there are three.
            return twinWithIdIn(game.getTargetId(), regionOf(corner));
        });
        expectDrawn(what + "-board");
        pauseAndResume({400.0f, screen_.height / 2.0f}, what);
        ASSERT_TRUE(waitForBoard());
        // Comes last, because it leaves every seat at the winning score with its pad showing.
        winEverySeat(game, seats, what);
    }

    // Optional because the app needs context(), which is used once the base's SetUp has run; it
    // also lets TearDown choose the moment the app goes.
    std::optional<AppShell> app_;
    engine::RefPtr<engine::SdlView> view_;
    engine::Size screen_;
};

TEST_P(ScreenSweep, SplashAndHomeDrawWholeWithTheirPiecesOnScreen)
{
    stepFrames(1);
    ASSERT_TRUE(find<LogoScene>());
    expectDrawn("splash");
    for (int frame = 0; frame < 60 && !find<HomeScene>(); ++frame) {
        stepFrames(1);
    }
    HomeScene* home = find<HomeScene>();
    ASSERT_NE(home, nullptr);
    // The logo has to be checked as soon as the home scene appears, before the 2.5 seconds below
    // bring it to its place.
    for (engine::Sprite* sprite : findAll<engine::Sprite>(home)) {
        if (sprite->getImageName() == "home_logo.png") {
            expectWaiting(*sprite, "the logo");
        }
    }
    step(2.5);
    expectDrawn("home");
    // These are the scene's direct children. Buttons lie deeper, inside other nodes, so they are
    // searched for separately below. The background is left out, as it is not required to fit
    // within the screen.
    for (const engine::RefPtr<engine::Node>& child : home->getChildren()) {
        const auto* picture = dynamic_cast<const engine::Sprite*>(child.get());
        if (picture && picture->getImageName() != "home_bg.jpg") {
            expectResting(*picture, picture->getImageName());
        }
    }
    for (engine::MenuItem* button : findAll<engine::MenuItem>(home)) {
        EXPECT_TRUE(wholeOnScreen(worldBox(*button))) << "a home button pokes off the screen";
    }
}

// The big bubble rests just under the best pad; drawn over it, its rim would hide the numbers.
TEST_P(ScreenSweep, HomeBubblesRestClearOfTheBestPad)
{
    for (int frame = 0; frame < 90 && !find<HomeScene>(); ++frame) {
        stepFrames(1);
    }
    HomeScene* home = find<HomeScene>();
    ASSERT_NE(home, nullptr);
    step(2.5);
    const engine::Sprite* pad = nullptr;
    for (engine::Sprite* sprite : findAll<engine::Sprite>(home)) {
        if (sprite->getImageName() == "home_best.png") {
            pad = sprite;
        }
    }
    ASSERT_NE(pad, nullptr);
    const std::vector<BallBtn*> bubbles = findAll<BallBtn>(home);
    ASSERT_EQ(bubbles.size(), 4u);
    for (const BallBtn* bubble : bubbles) {
        const engine::Sprite& ball = *bubble->getBallSprite();
        // The bubble is measured from the picture's pixels, because the sprite's box also takes in
        // any transparent margin around it.
        const Circle drawn = drawnBubble(ball.getImageName());
        ASSERT_GT(drawn.radius, 0.0f) << ball.getImageName() << " shows no bubble";
        const engine::AffineTransform toWorld = ball.getNodeToWorldTransform();
        const engine::Vec2 centre = toWorld.apply(drawn.centre);
        // Moving the centre and a point on the rim to the world and measuring between them brings
        // in the scale of the ball and its parents: a radius of 80 drawn at half size comes out as
        // 40.
        const float radius = toWorld.apply(drawn.centre + engine::Vec2(drawn.radius, 0.0f)).distance(centre);
        EXPECT_FALSE(circleTouches(*pad, centre, radius))
            << ball.getImageName() << " (radius " << radius << " at " << centre.x << ", " << centre.y
            << ") reaches into the best pad";
    }
}

TEST_P(ScreenSweep, OnePlayerBoardsPausePadAndResultPadFitTheScreen)
{
    startGame(GameMode::OnePlayer);
    SingleLayer& game = *find<SingleLayer>();
    ScoreLabel& result = *dynamic_cast<ScoreLabel*>(game.getChildByTag(LayerTags::kResultPad));
    ASSERT_TRUE(waitForBoard());
    GameClock* clock = dynamic_cast<GameClock*>(game.getChildByTag(LayerTags::kClock));
    ASSERT_NE(clock, nullptr);
    std::vector<const engine::Node*> furniture{clock};
    // The digits are listed beside the clock because a child may reach past its parent's box.
    for (const engine::RefPtr<engine::Node>& digit : clock->getChildren()) {
        furniture.push_back(digit.get());
    }
    for (engine::MenuItemImage* button : findAll<engine::MenuItemImage>(&game)) {
        if (button->isVisibleInTree()) {
            furniture.push_back(button);
        }
    }
    expectWaiting(result, "the result pad");
    playBoards(kOnePlayerBoards, furniture,
               [&](int) { return twinWithIdIn(game.getTargetId(), regionOf({1.0f, 1.0f})); });
    expectWaiting(result, "the result pad");
    expectDrawn("one-player-board");
    // The button is given from the top edge because the screen's height differs between sizes
    // while its distance from the top does not.
    pauseAndResume({89.0f, screen_.height - 79.0f}, "one-player");

    // Brings the clock to its end without playing out the time; the assertion below confirms it
    // before the result pad is judged.
    clock->setTime(-60);
    step(2.0);
    ASSERT_TRUE(clock->isEnded());
    expectResting(result, "the result pad");
    expectDrawn("one-player-result");
}

TEST_P(ScreenSweep, DuelBoardsPausePadAndBothWinnerPadsFitTheScreen)
{
    playMultiPlayerMode(GameMode::TwoPlayers, 2, "duel");
}

TEST_P(ScreenSweep, ThreePlayerBoardsPausePadAndCornerWinnerPadsFitTheScreen)
{
    // The number of seats must match the mode: it sets which score labels are looked up, how many
    // winner pads are expected and, at three, that the empty quadrant must be covered.
    playMultiPlayerMode(GameMode::ThreePlayers, 3, "three-players");
}

TEST_P(ScreenSweep, FourPlayerBoardsPausePadAndCornerWinnerPadsFitTheScreen)
{
    playMultiPlayerMode(GameMode::FourPlayers, 4, "four-players");
}

// Phones from 9:16 to 20:9 and their browsers' CSS sizes, tablets at 3:4, the tallest playable
// shape (9:21) and two desktop windows that get a centred column.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenSweep,
    ::testing::Values(Screen{"360x640", 360, 640}, Screen{"600x800", 600, 800}, Screen{"720x960", 720, 960},
                      Screen{"1080x1920", 1080, 1920}, Screen{"1080x2340", 1080, 2340}, Screen{"1080x2400", 1080, 2400},
                      Screen{"1170x2532", 1170, 2532}, Screen{"1440x3120", 1440, 3120},
                      Screen{"1536x2048", 1536, 2048}, Screen{"2048x2732", 2048, 2732}, Screen{"412x915", 412, 915},
                      Screen{"393x873", 393, 873}, Screen{"1080x2520", 1080, 2520}, Screen{"1000x1000", 1000, 1000},
                      Screen{"1280x720", 1280, 720}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
