// Where every piece of furniture of each game mode stands in the world once it has settled, on a
// 9:16 and a 20:9 phone: backgrounds, lines, the clock, the counters, the countdowns, the pause
// button and the pads with the buttons inside them. The values are the reviewed screens; a row
// that moves names the node, so a parent's slipped anchor or position shows at once.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/board/SeaSprite.h"
#include "game/common/StoredKeys.h"
#include "game/multi/MultiLayer.h"
#include "game/play/GameScene.h"
#include "game/play/SingleLayer.h"
#include "game/widgets/GameClock.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/PausePad.h"

namespace {

// One phone shape the furniture tests run on; the width is 800 points for both, so the height is
// what tells them apart.
struct Shape {
    const char* name;
    float designHeight;
    // Which column of a row's expected places holds this shape's.
    int column;
};

// 800 points wide on 1080 x 1920 and 1080 x 2400.
constexpr Shape kNineBySixteen{"phone9x16", 800.0f * 1920.0f / 1080.0f, 0};
// The height is 1777.78 points against 1422.22 for the other shape. In the tables, a place tied to
// the top edge therefore differs by 355.56 between the columns, one tied to the middle by 177.78,
// and one tied to the bottom not at all.
constexpr Shape kTwentyByNine{"phone20x9", 800.0f * 2400.0f / 1080.0f, 1};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Shape;
// a failing parameter is then printed by name and not as raw bytes.
void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

// The three points of a game at which places are compared. Each row belongs to one of them, so a
// single table can serve a whole game.
enum class Moment { kPlaying, kPaused, kOver };

const char* momentName(Moment moment)
{
    switch (moment) {
    case Moment::kPlaying:
        return "while playing";
    case Moment::kPaused:
        return "while paused";
    case Moment::kOver:
        return "at the end";
    }
    // Reached only by a value outside the enumerators, since each case returns. Without a default,
    // compilers can warn when a new moment is not handled.
    return "";
}

// `path` walks down from the scene: each step is the first descendant (depth first, in draw order)
// whose picture or type name is the step, `#n` the n-th such; a button is named by its picture.
struct Row {
    // Rows of another moment are passed over by expectInPlace, so their order in the table does
    // not matter to the check.
    Moment when;
    // Numbering starts at 0: `SingleLayer/GameClock/GameNum#1` is the second number inside the
    // clock, and leaving out the `#n` means the first.
    const char* path;
    // World position in design points, indexed by Shape::column: the 9:16 place first, the 20:9
    // place second.
    std::array<engine::Vec2, 2> expected;
};

// Allowed difference on each axis, in design points. It leaves room for the tables' rounding to
// two decimals.
constexpr float kTolerance = 0.5f;
// Time stepped in one go after a scene starts, before settle begins to look for running actions.
constexpr double kCountdownSeconds = 3.0;
constexpr double kSettleLimitSeconds = 10.0;
// Upper bound on the wait for the one-player clock, not the length of a game; the loop leaves as
// soon as the clock has ended.
constexpr double kOnePlayerGameSeconds = 40.0;

std::string pictureOf(const engine::Node& node)
{
    // Buttons are tried first because their picture belongs to the normal image they hold. A
    // button whose normal image is not a sprite gives an empty name, as does a node with no
    // picture.
    if (const auto* button = dynamic_cast<const engine::MenuItemSprite*>(&node)) {
        const auto* image = dynamic_cast<const engine::Sprite*>(button->getNormalImage());
        return image ? image->getImageName() : std::string();
    }
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite ? sprite->getImageName() : std::string();
}

bool isNamed(const engine::Node& node, const std::string& name)
{
    // Either name will do, which lets a path mix types such as `StartNum` with pictures such as
    // `red.png`.
    return node.getTypeName() == name || pictureOf(node) == name;
}

// Descendants of `node` in draw order; a button's pictures are part of the button, not furniture.
void descendants(engine::Node& node, std::vector<engine::Node*>& found)
{
    // The caller has already added the button itself, so it can be found, but nothing below it
    // can. A path therefore has to end at a button.
    if (dynamic_cast<engine::MenuItemSprite*>(&node)) {
        return;
    }
    for (const engine::RefPtr<engine::Node>& child : node.getChildren()) {
        // Adding the child before going into it puts a parent ahead of its own children. The `#n`
        // in the tables counts in this order, so changing it would make rows point at other nodes.
        found.push_back(child.get());
        descendants(*child, found);
    }
}

// Searches below `under` and leaves `under` itself out, so a step cannot match the node the
// previous step ended on.
engine::Node* findStep(engine::Node& under, const std::string& step)
{
    const std::size_t hash = step.find('#');
    const std::string name = step.substr(0, hash);
    // `GameNum#2` splits into the name `GameNum` and two matches to skip. Without a hash, substr
    // keeps the whole step and nothing is skipped.
    int skip = hash == std::string::npos ? 0 : std::stoi(step.substr(hash + 1));
    std::vector<engine::Node*> all;
    descendants(under, all);
    for (engine::Node* node : all) {
        // The count goes down only when the name matches, because && stops before it otherwise.
        // For `#2` it reads 2, 1 and 0 on successive matches, and the third is returned.
        if (isNamed(*node, name) && skip-- == 0) {
            return node;
        }
    }
    return nullptr;
}

// Follows the path one step at a time and returns null as soon as a step finds nothing. It does
// not go back: if the first match of a step lacks the next one, a later match is not tried.
engine::Node* findPath(engine::Node* root, const std::string& path)
{
    std::size_t start = 0;
    while (root && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        root = findStep(*root, path.substr(start, end - start));
        // Moves past the slash. For `SingleLayer/StartNum` the steps end at 11 and 20, so start
        // becomes 12 and then 21, beyond the length of 20, which ends the loop.
        start = end + 1;
    }
    return root;
}

// The anchor point rather than the box centre: it is where the layout puts a node, and it does not
// move when a node shows another picture (the digits change theirs as the numbers run) or is
// scaled to nothing (a countdown that has finished).
engine::Vec2 worldPlace(const engine::Node& node)
{
    // The anchor is given in the node's own space, so the conversion takes in the position, turn
    // and scale of its parents too. A parent that slips moves the rows of its children with it.
    return node.convertToWorldSpace(node.getAnchorPointInPoints());
}

// Runs each game mode on one phone shape, brings it to rest at each moment and compares the places
// with a table.
class Furniture : public GameFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Has to come before startGame builds the scene, because the expected places depend on the
        // height the scene is laid out for.
        setDesignSize(800.0f, GetParam().designHeight);
    }

    void TearDown() override
    {
        // Gives up the fixture's hold on the scene before the base tears down, so this reference
        // does not keep the nodes alive beyond it.
        scene_.reset();
        GameFixture::TearDown();
    }

    float height() const { return GetParam().designHeight; }

    void startGame(GameMode mode)
    {
        scene_ = GameScene::create(gameContext(), mode);
        runScene(scene_);
        // The fixed wait comes first and settle after it, so the kPlaying rows are compared with
        // the countdown over and its last actions finished.
        step(kCountdownSeconds);
        settle();
    }

    // Steps frame by frame until no furniture runs an action (creatures may spin for ever).
    void settle()
    {
        for (double waited = 0.0; waited <= kSettleLimitSeconds; waited += kFrame) {
            // The check comes before the step, so a scene already at rest costs no frame. The
            // scene is asked for anew on each pass.
            if (!anyFurnitureMoving(*currentScene())) {
                return;
            }
            stepFrames(1);
        }
        // Does not end the test: the place checks that follow still run and show which pieces are
        // out of position.
        ADD_FAILURE() << "the furniture is still moving after " << kSettleLimitSeconds << " s";
    }

    static bool anyFurnitureMoving(engine::Node& node)
    {
        // Leaves out the creature together with whatever hangs below it. A creature that turns for
        // ever would otherwise keep settle waiting up to its limit.
        if (dynamic_cast<SeaSprite*>(&node)) {
            return false;
        }
        if (node.getNumberOfRunningActions() > 0) {
            return true;
        }
        // Goes into buttons as well, unlike descendants, so an action on a button's picture also
        // counts as movement.
        for (const engine::RefPtr<engine::Node>& child : node.getChildren()) {
            if (anyFurnitureMoving(*child)) {
                return true;
            }
        }
        return false;
    }

    void tapAt(const engine::Vec2& p) { tap(p.x, p.y); }

    // Compares the rows of one moment with the scene as it stands; the caller has to let the
    // furniture settle first.
    void expectInPlace(const std::vector<Row>& table, Moment now)
    {
        for (const Row& row : table) {
            if (row.when != now) {
                continue;
            }
            const engine::Node* node = findPath(currentScene(), row.path);
            if (!node) {
                // A missing node is reported and the loop goes on, so one run lists the wrong rows
                // together and not just the first.
                ADD_FAILURE() << row.path << " is missing";
                continue;
            }
            const engine::Vec2 actual = worldPlace(*node);
            const engine::Vec2 expected = row.expected[static_cast<std::size_t>(GetParam().column)];
            // Each axis is checked on its own: an expected y of 1358.72 accepts about 1358.22 to
            // 1359.22, whatever x does.
            EXPECT_TRUE(std::fabs(actual.x - expected.x) <= kTolerance && std::fabs(actual.y - expected.y) <= kTolerance)
                << row.path << " " << momentName(now) << " stands at (" << actual.x << ", " << actual.y
                << "), reviewed at (" << expected.x << ", " << expected.y << ")";
        }
    }

    // Opens the pause by a touch at the given point, checks the kPaused rows and leaves again
    // through the pad. The point must lie on the mode's pause button, since no other call here
    // opens the pad.
    void pauseAndCheck(const std::vector<Row>& table, const engine::Vec2& pauseButton)
    {
        tapAt(pauseButton);
        settle();
        expectInPlace(table, Moment::kPaused);
        auto* pad = find<PausePad>();
        // Ends this helper only; the calling test carries on after the failure.
        ASSERT_NE(pad, nullptr);
        // Touches the button where it stands now, which is why the pad has to have settled first.
        // The settle after it lets the furniture come to rest before play is used again.
        tapAt(worldPlace(*pad->getResetItem()));
        settle();
    }

    // Every seat wins at once, so that every seat's winner pad shows.
    void winEverySeat()
    {
        auto* game = find<MultiLayer>();
        ASSERT_NE(game, nullptr);
        // Players count from 1, and the first number without a counter ends the loop, so the same
        // code serves two, three and four seats.
        for (int player = 1; game->getScoreLabel(player); ++player) {
            MultiScoreLabel& counter = *game->getScoreLabel(player);
            while (counter.getScore() < MultiScoreLabel::kWinningScore) {
                // Raises the counter directly, with no board won, so checkWin has to be called by
                // hand afterwards. It is called once per seat, which gives the tables one winner
                // pad per player.
                counter.addScore();
            }
            game->checkWin(player);
        }
        settle();
    }

    // The order matters: the playing and paused rows are compared before winEverySeat brings out
    // the winner pads and two-digit scores that the last rows describe.
    void playMultiPlayer(GameMode mode, const std::vector<Row>& table)
    {
        startGame(mode);
        expectInPlace(table, Moment::kPlaying);
        // The pause button stands in the middle of the screen in these modes, at y = 711.11 on the
        // 9:16 phone, as the `game_bt_paused.png` rows say.
        pauseAndCheck(table, {400.0f, height() / 2.0f});
        winEverySeat();
        expectInPlace(table, Moment::kOver);
    }

    // Keeps the current game's scene alive for the length of the test; TearDown releases it.
    engine::RefPtr<GameScene> scene_;
};

// The columns show what a piece is tied to: the menu button stands 79 points below the top on both
// shapes (1343.22 and 1698.78), the pads follow the middle, and the countdown keeps y = 691 from
// the bottom.
const std::vector<Row> kOnePlayer = {
    {Moment::kPlaying, "game_bg2.jpg", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "game_bg1.jpg", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "SingleLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPlaying, "SingleLayer/game_bt_menu.png", {{{89, 1343.22}, {89, 1698.78}}}},
    {Moment::kPlaying, "SingleLayer/StartNum", {{{411, 691}, {411, 691}}}},
    {Moment::kPlaying, "SingleLayer/red.png", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "SingleLayer/GameClock", {{{416.5, 1358.72}, {416.5, 1714.28}}}},
    {Moment::kPlaying, "SingleLayer/GameClock/GameNum#0", {{{350.5, 1373.22}, {350.5, 1728.78}}}},
    {Moment::kPlaying, "SingleLayer/GameClock/GameNum#1", {{{389, 1373.22}, {389, 1728.78}}}},
    {Moment::kPlaying, "SingleLayer/GameClock/GameNum#2", {{{445.5, 1373.22}, {445.5, 1728.78}}}},
    {Moment::kPaused, "SingleLayer/ColorLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPaused, "SingleLayer/PausePad", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPaused, "SingleLayer/PausePad/paused_bt_go.png", {{{495, 815.11}, {495, 992.89}}}},
    {Moment::kPaused, "SingleLayer/PausePad/paused_bt_home.png", {{{304, 815.11}, {304, 992.89}}}},
    {Moment::kOver, "SingleLayer/ColorLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kOver, "SingleLayer/ScoreLabel", {{{396, 711.11}, {396, 888.89}}}},
    {Moment::kOver, "SingleLayer/ScoreLabel/GameNum#0", {{{348, 899.11}, {348, 1076.89}}}},
    {Moment::kOver, "SingleLayer/ScoreLabel/GameNum#1", {{{434, 899.11}, {434, 1076.89}}}},
    {Moment::kOver, "SingleLayer/ScoreLabel/GameNum#2", {{{449, 738.11}, {449, 915.89}}}},
    {Moment::kOver, "SingleLayer/ScoreLabel/GameNum#3", {{{489, 738.11}, {489, 915.89}}}},
    {Moment::kOver, "SingleLayer/ScoreLabel/win_new.png", {{{537, 957.11}, {537, 1134.89}}}},
    {Moment::kOver, "SingleLayer/ScoreLabel/win_next_normal.png", {{{398, 503.11}, {398, 680.89}}}},
    {Moment::kOver, "SingleLayer/GameClock", {{{416.5, 1358.72}, {416.5, 1714.28}}}},
};

// Countdowns lower then upper, counters upper then lower, winner pads upper then lower.
const std::vector<Row> kDuel = {
    {Moment::kPlaying, "game_bg2.jpg", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "DoubleLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPlaying, "DoubleLayer/game_line.png#0", {{{0, 711.11}, {0, 888.89}}}},
    {Moment::kPlaying, "DoubleLayer/game_line.png#54", {{{810, 711.11}, {810, 888.89}}}},
    {Moment::kPlaying, "DoubleLayer/game_bt_paused.png", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "DoubleLayer/StartNum#0", {{{400, 355.56}, {400, 444.44}}}},
    {Moment::kPlaying, "DoubleLayer/StartNum#1", {{{400, 1066.67}, {400, 1333.33}}}},
    {Moment::kPlaying, "DoubleLayer/MultiScoreLabel#0", {{{400, 1397.22}, {400, 1752.78}}}},
    {Moment::kPlaying, "DoubleLayer/MultiScoreLabel#0/GameNum", {{{400, 1387.22}, {400, 1742.78}}}},
    {Moment::kPlaying, "DoubleLayer/MultiScoreLabel#1", {{{400, 25}, {400, 25}}}},
    {Moment::kPlaying, "DoubleLayer/MultiScoreLabel#1/GameNum", {{{400, 35}, {400, 35}}}},
    {Moment::kPaused, "DoubleLayer/ColorLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPaused, "DoubleLayer/PausePad", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPaused, "DoubleLayer/PausePad/paused_bt_go.png", {{{495, 815.11}, {495, 992.89}}}},
    {Moment::kPaused, "DoubleLayer/PausePad/paused_bt_home.png", {{{304, 815.11}, {304, 992.89}}}},
    {Moment::kOver, "DoubleLayer/MultiScoreLabel#0/GameNum#0", {{{380, 1387.22}, {380, 1742.78}}}},
    {Moment::kOver, "DoubleLayer/MultiScoreLabel#0/GameNum#1", {{{420, 1387.22}, {420, 1742.78}}}},
    {Moment::kOver, "DoubleLayer/MultiScoreLabel#1/GameNum#0", {{{420, 35}, {420, 35}}}},
    {Moment::kOver, "DoubleLayer/MultiScoreLabel#1/GameNum#1", {{{380, 35}, {380, 35}}}},
    {Moment::kOver, "DoubleLayer/WinnerPad#0", {{{403, 1036.22}, {403, 1391.78}}}},
    {Moment::kOver, "DoubleLayer/WinnerPad#0/winner_next.png", {{{403, 1123.22}, {403, 1478.78}}}},
    {Moment::kOver, "DoubleLayer/WinnerPad#1", {{{403, 386}, {403, 386}}}},
    {Moment::kOver, "DoubleLayer/WinnerPad#1/winner_next.png", {{{403, 299}, {403, 299}}}},
};

// Countdowns, counters and winner pads: upper left, lower left, lower right.
const std::vector<Row> kThreePlayers = {
    {Moment::kPlaying, "game_bg2.jpg", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "TripleLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPlaying, "TripleLayer/game_line.png#0", {{{0, 711.11}, {0, 888.89}}}},
    {Moment::kPlaying, "TripleLayer/game_line.png#54", {{{810, 711.11}, {810, 888.89}}}},
    {Moment::kPlaying, "TripleLayer/game_line.png#55", {{{400, 0}, {400, 0}}}},
    {Moment::kPlaying, "TripleLayer/game_bt_paused.png", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "TripleLayer/game_seat_empty.png", {{{397, 708.11}, {397, 885.89}}}},
    {Moment::kPlaying, "TripleLayer/game_seat_empty.png/game_seat_mark.png", {{{600, 1066.67}, {600, 1333.33}}}},
    {Moment::kPlaying, "TripleLayer/StartNum#0", {{{200, 1066.67}, {200, 1333.33}}}},
    {Moment::kPlaying, "TripleLayer/StartNum#1", {{{200, 355.56}, {200, 444.44}}}},
    {Moment::kPlaying, "TripleLayer/StartNum#2", {{{600, 355.56}, {600, 444.44}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#0", {{{34, 1396.22}, {34, 1751.78}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#0/GameNum", {{{41.07, 1389.15}, {41.07, 1744.71}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#1", {{{34, 26}, {34, 26}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#1/GameNum", {{{41.07, 33.07}, {41.07, 33.07}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#2", {{{766, 26}, {766, 26}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#2/GameNum", {{{758.93, 33.07}, {758.93, 33.07}}}},
    {Moment::kPaused, "TripleLayer/ColorLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPaused, "TripleLayer/PausePad", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPaused, "TripleLayer/PausePad/paused_bt_go.png", {{{495, 815.11}, {495, 992.89}}}},
    {Moment::kPaused, "TripleLayer/PausePad/paused_bt_home.png", {{{304, 815.11}, {304, 992.89}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#0/GameNum#0", {{{26.93, 1375.01}, {26.93, 1730.56}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#0/GameNum#1", {{{55.21, 1403.29}, {55.21, 1758.85}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#1/GameNum#0", {{{55.21, 18.93}, {55.21, 18.93}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#1/GameNum#1", {{{26.93, 47.21}, {26.93, 47.21}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#2/GameNum#0", {{{773.07, 47.21}, {773.07, 47.21}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#2/GameNum#1", {{{744.79, 18.93}, {744.79, 18.93}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#0", {{{200, 1036.22}, {200, 1391.78}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#0/winner_next.png", {{{138.48, 1097.74}, {138.48, 1453.3}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#1", {{{200, 386}, {200, 386}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#1/winner_next.png", {{{138.48, 324.48}, {138.48, 324.48}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#2", {{{600, 386}, {600, 386}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#2/winner_next.png", {{{661.52, 324.48}, {661.52, 324.48}}}},
};

// As three players, plus the upper right player's: its countdown and winner pad come last (#3), its
// counter first (#0).
const std::vector<Row> kFourPlayers = {
    {Moment::kPlaying, "game_bg2.jpg", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "TripleLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPlaying, "TripleLayer/game_line.png#0", {{{0, 711.11}, {0, 888.89}}}},
    {Moment::kPlaying, "TripleLayer/game_line.png#54", {{{810, 711.11}, {810, 888.89}}}},
    {Moment::kPlaying, "TripleLayer/game_line.png#55", {{{400, 0}, {400, 0}}}},
    {Moment::kPlaying, "TripleLayer/game_bt_paused.png", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPlaying, "TripleLayer/StartNum#0", {{{200, 1066.67}, {200, 1333.33}}}},
    {Moment::kPlaying, "TripleLayer/StartNum#1", {{{200, 355.56}, {200, 444.44}}}},
    {Moment::kPlaying, "TripleLayer/StartNum#2", {{{600, 355.56}, {600, 444.44}}}},
    {Moment::kPlaying, "TripleLayer/StartNum#3", {{{600, 1066.67}, {600, 1333.33}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#0", {{{766, 1396.22}, {766, 1751.78}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#0/GameNum", {{{760.26, 1388.03}, {760.26, 1743.59}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#1", {{{34, 1396.22}, {34, 1751.78}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#1/GameNum", {{{41.07, 1389.15}, {41.07, 1744.71}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#2", {{{34, 26}, {34, 26}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#2/GameNum", {{{41.07, 33.07}, {41.07, 33.07}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#3", {{{766, 26}, {766, 26}}}},
    {Moment::kPlaying, "TripleLayer/MultiScoreLabel#3/GameNum", {{{758.93, 33.07}, {758.93, 33.07}}}},
    {Moment::kPaused, "TripleLayer/ColorLayer", {{{0, 0}, {0, 0}}}},
    {Moment::kPaused, "TripleLayer/PausePad", {{{400, 711.11}, {400, 888.89}}}},
    {Moment::kPaused, "TripleLayer/PausePad/paused_bt_go.png", {{{495, 815.11}, {495, 992.89}}}},
    {Moment::kPaused, "TripleLayer/PausePad/paused_bt_home.png", {{{304, 815.11}, {304, 992.89}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#0/GameNum#0", {{{743.88, 1399.5}, {743.88, 1755.06}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#0/GameNum#1", {{{776.65, 1376.56}, {776.65, 1732.11}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#1/GameNum#0", {{{26.93, 1375.01}, {26.93, 1730.56}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#1/GameNum#1", {{{55.21, 1403.29}, {55.21, 1758.85}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#2/GameNum#0", {{{55.21, 18.93}, {55.21, 18.93}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#2/GameNum#1", {{{26.93, 47.21}, {26.93, 47.21}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#3/GameNum#0", {{{773.07, 47.21}, {773.07, 47.21}}}},
    {Moment::kOver, "TripleLayer/MultiScoreLabel#3/GameNum#1", {{{744.79, 18.93}, {744.79, 18.93}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#0", {{{200, 1036.22}, {200, 1391.78}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#0/winner_next.png", {{{138.48, 1097.74}, {138.48, 1453.3}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#1", {{{200, 386}, {200, 386}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#1/winner_next.png", {{{138.48, 324.48}, {138.48, 324.48}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#2", {{{600, 386}, {600, 386}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#2/winner_next.png", {{{661.52, 324.48}, {661.52, 324.48}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#3", {{{600, 1036.22}, {600, 1391.78}}}},
    {Moment::kOver, "TripleLayer/WinnerPad#3/winner_next.png", {{{661.52, 1097.74}, {661.52, 1453.3}}}},
};

TEST_P(Furniture, OnePlayerStandsWhereItWasReviewed)
{
    startGame(GameMode::OnePlayer);
    expectInPlace(kOnePlayer, Moment::kPlaying);
    // The height less 1280 plus 1201 is 79 points below the top edge. On the 9:16 phone that is
    // 1422.22 - 79 = 1343.22, the place of `game_bt_menu.png` in the table.
    pauseAndCheck(kOnePlayer, {89.0f, height() - 1280.0f + 1201.0f});
    // Lets the game run out untouched, a second at a time. A clock that cannot be found counts as
    // not ended, and running into the limit reports nothing here; the kOver rows are then compared
    // with whatever is on screen.
    for (double waited = 0.0; waited <= kOnePlayerGameSeconds; waited += 1.0) {
        const auto* clock = find<GameClock>();
        if (clock && clock->isEnded()) {
            break;
        }
        step(1.0);
    }
    // The end of the clock sets off the score display, so its pieces must come to rest before they
    // are compared.
    settle();
    expectInPlace(kOnePlayer, Moment::kOver);
}

// The dividing line is checked at its two ends, pieces #0 and #54. They stand 810 points apart, an
// average of 15 per piece, so a changed piece count or spacing shows at the far end.
TEST_P(Furniture, DuelStandsWhereItWasReviewed)
{
    playMultiPlayer(GameMode::TwoPlayers, kDuel);
}

// The upper right quarter has no player, so the table has rows for the empty seat and its mark
// there. Line piece #55 is the first of the vertical line, after the 55 pieces of the horizontal
// one.
TEST_P(Furniture, ThreePlayersStandWhereTheyWereReviewed)
{
    playMultiPlayer(GameMode::ThreePlayers, kThreePlayers);
}

// Uses the same layer type as three players. The upper right counter comes first and shifts the
// others by one: the upper left counter is #0 with three players and #1 here, at the same place.
TEST_P(Furniture, FourPlayersStandWhereTheyWereReviewed)
{
    playMultiPlayer(GameMode::FourPlayers, kFourPlayers);
}

// Four tests on two shapes make eight runs. The shape's name ends each test's name, so it must be
// unique and made of characters googletest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Phones, Furniture, ::testing::Values(kNineBySixteen, kTwentyByNine),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
