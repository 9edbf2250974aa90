/*
 * Plays the real app from a seed, sending touches through the touch dispatcher and stepping the
 * director frame by frame. play() goes from the home menu, or from a game already restarted,
 * through the countdown to the first board, takes its measurements there, and then repeats
 * takeTurn() until the game ends, is left or runs out of time. The screen is read afresh from the
 * running scene, since stepping a frame may replace the layer or its creatures. framesStepped_
 * serves as the clock, playing_ and favourite_ steer where touches go, and failure_ holds the
 * reason when a game cannot be started or finished.
 */
#include "reliability/Autoplayer.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FadeTransition.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/NodeProps.h"
#include "engine/scene/TouchDispatcher.h"
#include "game/board/SeaSprite.h"
#include "game/common/LayerTags.h"
#include "game/frontend/BallBtn.h"
#include "game/frontend/HomeScene.h"
#include "game/multi/MultiLayer.h"
#include "game/play/GameScene.h"
#include "game/play/SingleLayer.h"
#include "game/shell/AppShell.h"
#include "game/widgets/GameClock.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/ScoreLabel.h"
#include "game/widgets/WinnerPad.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The step length and the frame rate below must change together: seconds become frame counts
// through the rate, so a 12 s wait is 720 frames.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
// The first board follows the countdown by 2.7 s; a fade and a splash come before it.
constexpr double kLongestWaitForBoard = 12.0;
// Most pauses resume; a few games are abandoned, and after an end home is one way out of three.
constexpr int kLeaveMidGameOneIn = 200;
constexpr int kLeaveAfterTheEndOneIn = 3;

// Depth first, the node itself included, in child order, so the first match on the way down wins.
// A null node gives null, which lets callers pass a scene or layer unchecked.
template <typename T>
T* findIn(engine::Node* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* match = dynamic_cast<T*>(node)) {
        return match;
    }
    for (const engine::RefPtr<engine::Node>& child : node->getChildren()) {
        if (T* found = findIn<T>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// Goes on below a match, unlike findIn(), and appends to whatever the vector already holds. The
// node must not be null.
template <typename T>
void findAllIn(engine::Node* node, std::vector<T*>& found)
{
    if (auto* match = dynamic_cast<T*>(node)) {
        found.push_back(match);
    }
    for (const engine::RefPtr<engine::Node>& child : node->getChildren()) {
        findAllIn(child.get(), found);
    }
}

// The node counts itself: a leaf gives 1, a parent with two leaves 3.
int countNodes(const engine::Node& node)
{
    int count = 1;
    for (const engine::RefPtr<engine::Node>& child : node.getChildren()) {
        count += countNodes(*child);
    }
    return count;
}

}  // namespace

// The generator is seeded with the low 32 bits alone, so the seeds 1 and 4294967297 hand it the
// same value.
Autoplayer::Autoplayer(AppShell& app, std::uint64_t seed) : app_(app), random_(static_cast<std::uint32_t>(seed)) {}

engine::Director* Autoplayer::director() const
{
    return &app_.game().engine().director();
}

engine::TouchDispatcher* Autoplayer::touches() const
{
    return director()->getTouchDispatcher();
}

float Autoplayer::screenHeight() const
{
    return director()->getWinSize().height;
}

std::size_t Autoplayer::heapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps directly are missing from uordblks and are counted in hblkhd,
    // so both are needed for the bytes in use.
    return info.uordblks + info.hblkhd;
#endif
}

// Cached pictures stay for the run and fill in as new ones show (a digit seen for the first time);
// their pixels are the cache's, not a game's.
std::size_t Autoplayer::texturePixelBytes() const
{
    // The total is read from the last line of the report, or from its start when it has no line
    // break. A last line ending in "3 textures, 512 KB" gives 524288 bytes; if the text doesn't
    // match, the count stays 0.
    const std::string info = app_.game().engine().textures().getCachedTextureInfo();
    const std::size_t lastLine = info.rfind('\n');
    std::size_t textures = 0;
    std::size_t kilobytes = 0;
    std::sscanf(info.c_str() + (lastLine == std::string::npos ? 0 : lastLine + 1), "TextureCache: %zu textures, %zu KB",
                &textures, &kilobytes);
    return kilobytes * 1024;
}

int Autoplayer::nodeCount() const
{
    engine::Scene* scene = director()->getRunningScene();
    return scene ? countNodes(*scene) : 0;
}

// --- time and touches -------------------------------------------------------------------------

// In the background the frame loop stands still, as the desktop runner's does.
void Autoplayer::frames(int count)
{
    // The count is of attempts, not of steps: while the director is not animating, the loop passes
    // without moving framesStepped_, so time spent in the background adds nothing to a game's
    // length.
    for (int frame = 0; frame < count; ++frame) {
        if (director()->isAnimating()) {
            director()->stepFrame(kFrame);
            ++framesStepped_;
        }
    }
}

void Autoplayer::tap(const engine::Vec2& point)
{
    // The frame between the two calls keeps press and release from falling into the same frame.
    touches()->queueTouchBegan(0, point);
    frames(1);
    touches()->queueTouchEnded(0, point);
    frames(1);
    ++touches_;
}

// Every finger lands in one frame; they lift together or one frame apart.
void Autoplayer::fingers(const std::vector<engine::Vec2>& points)
{
    // Numbered from 1, which keeps these fingers apart from the single touches that use 0.
    for (std::size_t finger = 0; finger < points.size(); ++finger) {
        touches()->queueTouchBegan(static_cast<int>(finger) + 1, points[finger]);
    }
    frames(1);
    // Three fingers lifted together take two frames in all; lifted one by one they take five.
    const bool together = chance(2) == 0;
    for (std::size_t finger = 0; finger < points.size(); ++finger) {
        touches()->queueTouchEnded(static_cast<int>(finger) + 1, points[finger]);
        if (!together) {
            frames(1);
        }
    }
    frames(1);
    touches_ += static_cast<int>(points.size());
}

void Autoplayer::drag(const engine::Vec2& from, const engine::Vec2& to)
{
    touches()->queueTouchBegan(0, from);
    frames(1);
    // One move at the midpoint: from (0, 0) to (100, 200) it passes (50, 100).
    touches()->queueTouchMoved(0, (from + to) * 0.5f);
    frames(1);
    touches()->queueTouchEnded(0, to);
    frames(1);
    ++touches_;
}

void Autoplayer::cancelledTouch(const engine::Vec2& point)
{
    touches()->queueTouchBegan(0, point);
    frames(1);
    touches()->queueTouchCancelled(0, point);
    frames(1);
    ++touches_;
}

void Autoplayer::tapNode(const engine::Node& node)
{
    // The centre is taken in the node's own coordinates and then converted, so the tap still meets
    // a button whose parent has been moved or turned.
    const engine::Size size = node.getContentSize();
    tap(node.convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
}

// Sometimes a finger lands while the game is away; it must wait for the game's return or vanish.
void Autoplayer::visitBackground()
{
    app_.applicationDidEnterBackground();
    if (chance(3) == 0) {
        touches()->queueTouchBegan(0, randomPoint());
    }
    frames(1 + chance(30));
    app_.applicationWillEnterForeground();
    // Sent whether or not a finger went down above, so that touch 0 is not left pressed for the
    // next tap; without a finger it is a cancel for a touch that never began.
    touches()->queueTouchCancelled(0, randomPoint());
    frames(1);
}

// --- reading the screen -----------------------------------------------------------------------

engine::Layer* Autoplayer::gameLayer() const
{
    // A running scene of another kind, such as the home menu, gives null; callers take that as no
    // game on screen.
    auto* scene = dynamic_cast<GameScene*>(director()->getRunningScene());
    if (scene == nullptr) {
        return nullptr;
    }
    for (const engine::RefPtr<engine::Node>& child : scene->getChildren()) {
        if (dynamic_cast<SingleLayer*>(child.get()) || dynamic_cast<MultiLayer*>(child.get())) {
            return static_cast<engine::Layer*>(child.get());
        }
    }
    return nullptr;
}

bool Autoplayer::atHome() const
{
    engine::Scene* scene = director()->getRunningScene();
    // A fade doesn't count as home even when it leads there, nor does a menu whose start has
    // already been pressed, so the player waits for a menu that can still be used.
    if (scene == nullptr || dynamic_cast<engine::FadeTransition*>(scene)) {
        return false;
    }
    const HomeScene* home = findIn<HomeScene>(scene);
    return home != nullptr && !home->isStartPressed();
}

bool Autoplayer::homeShown() const
{
    return atHome();
}

bool Autoplayer::layerRunning() const
{
    return gameLayer() != nullptr;
}

std::vector<SeaSprite*> Autoplayer::board() const
{
    // The pointers are borrowed from the layer's list. Fetch them again after stepping frames,
    // because the board may have changed. Without a game layer the result is empty.
    std::vector<SeaSprite*> creatures;
    engine::Layer* layer = gameLayer();
    const SeaSpriteList* list = nullptr;
    if (auto* single = dynamic_cast<SingleLayer*>(layer)) {
        list = &single->getBoard();
    } else if (auto* multi = dynamic_cast<MultiLayer*>(layer)) {
        list = &multi->getBoard();
    }
    if (list) {
        for (const engine::RefPtr<SeaSprite>& creature : *list) {
            creatures.push_back(creature.get());
        }
    }
    return creatures;
}

int Autoplayer::targetId() const
{
    engine::Layer* layer = gameLayer();
    if (auto* single = dynamic_cast<SingleLayer*>(layer)) {
        return single->getTargetId();
    }
    if (auto* multi = dynamic_cast<MultiLayer*>(layer)) {
        return multi->getTargetId();
    }
    // Stands for no game layer.
    return -1;
}

std::vector<SeaSprite*> Autoplayer::creaturesWithId(bool twins) const
{
    std::vector<SeaSprite*> found;
    const int target = targetId();
    for (SeaSprite* creature : board()) {
        // The flag picks which side of the comparison is kept: with target 7 and creatures 3, 7
        // and 7, true gives the two sevens and false the 3.
        if ((creature->getID() == target) == twins) {
            found.push_back(creature);
        }
    }
    return found;
}

// Creatures on screen are not enough: the layer must also have finished advancing and have its
// touch lock off, or a tap would come too early.
bool Autoplayer::boardReady() const
{
    engine::Layer* layer = gameLayer();
    if (auto* single = dynamic_cast<SingleLayer*>(layer)) {
        return !single->getBoard().empty() && !single->isAdvancing() && !single->isTouchLocked();
    }
    if (auto* multi = dynamic_cast<MultiLayer*>(layer)) {
        return !multi->getBoard().empty() && !multi->isAdvancing() && !multi->isTouchLocked();
    }
    return false;
}

bool Autoplayer::gameOver() const
{
    // The two kinds of game show their end differently: the single one through its clock, the
    // other through a winner pad among the layer's direct children. A missing clock counts as not
    // over.
    engine::Layer* layer = gameLayer();
    if (auto* single = dynamic_cast<SingleLayer*>(layer)) {
        const auto* clock = dynamic_cast<GameClock*>(single->getChildByTag(LayerTags::kClock));
        return clock != nullptr && clock->isEnded();
    }
    if (layer != nullptr) {
        for (const engine::RefPtr<engine::Node>& child : layer->getChildren()) {
            if (dynamic_cast<WinnerPad*>(child.get())) {
                return true;
            }
        }
    }
    return false;
}

// A pad that is found does not mean a paused game; callers also check that it is visible.
engine::Node* Autoplayer::pausePad() const
{
    engine::Layer* layer = gameLayer();
    return layer ? layer->getChildByTag(LayerTags::kPausePad) : nullptr;
}

// The layer's own menu: the pause button (pads keep their buttons inside themselves).
engine::Node* Autoplayer::pauseButton() const
{
    engine::Layer* layer = gameLayer();
    if (layer == nullptr) {
        return nullptr;
    }
    for (const engine::RefPtr<engine::Node>& child : layer->getChildren()) {
        if (dynamic_cast<engine::Menu*>(child.get()) && child->getChildrenCount() > 0) {
            return child->getChildren().front().get();
        }
    }
    return nullptr;
}

// The condition is tested before the first frame and once more after the last, so one that already
// holds costs no time, and 2 seconds allow 120 frames with up to 121 tests.
bool Autoplayer::waitFor(bool (Autoplayer::*condition)() const, double seconds)
{
    for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond); ++frame) {
        if ((this->*condition)()) {
            return true;
        }
        frames(1);
    }
    return (this->*condition)();
}

engine::Vec2 Autoplayer::randomPoint()
{
    // The braces evaluate left to right, so x is drawn before y and a seed keeps giving the same
    // points.
    return {static_cast<float>(chance(800)), static_cast<float>(chance(static_cast<int>(screenHeight())))};
}

// Mostly the middle of the creature's box; sometimes anywhere in it, corners included.
engine::Vec2 Autoplayer::spotOn(const SeaSprite& creature)
{
    const engine::Rect box = creature.getBoundingBox();
    if (chance(3) != 0) {
        return {box.getMidX(), box.getMidY()};
    }
    // Drawing from 1001 values makes both ends reachable, 0.0 and 1.0. In a box that starts at x
    // 100 and is 60 wide, 0.25 gives x 115.
    const float u = static_cast<float>(chance(1001)) / 1000.0f;
    const float v = static_cast<float>(chance(1001)) / 1000.0f;
    return {box.getMinX() + box.size.width * u, box.getMinY() + box.size.height * v};
}

// The layer's own dump props, the board and the pause pad: what a stuck game looks like.
std::string Autoplayer::describeGame() const
{
    engine::Layer* layer = gameLayer();
    if (layer == nullptr) {
        return "no game layer";
    }
    engine::NodeProps props;
    layer->describeProps(props);
    std::string text = layer->getTypeName();
    for (const auto& [key, value] : props.entries()) {
        text += " " + key + "=";
        // Strings are appended as they are and the rest goes through std::to_string, so a new
        // value type that it cannot take will fail to compile here.
        std::visit([&text](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                text += v;
            } else {
                text += std::to_string(v);
            }
        }, value);
    }
    text += " creatures=" + std::to_string(board().size()) + " twins=" + std::to_string(creaturesWithId(true).size());
    const engine::Node* pad = pausePad();
    text += std::string(" paused=") + (pad != nullptr && pad->isVisible() ? "yes" : "no");
    text += " actions=" + std::to_string(layer->getNumberOfRunningActions());
    return text;
}

// --- a game -----------------------------------------------------------------------------------

bool Autoplayer::reachHome()
{
    if (!waitFor(&Autoplayer::homeShown, kLongestWaitForBoard)) {
        failure_ = "the home menu never showed";
        return false;
    }
    return true;
}

bool Autoplayer::startFromHome(int players)
{
    if (!reachHome()) {
        return false;
    }
    // Lingers on the menu for a random while, up to about two and a half seconds, so that games do
    // not all start at the same moment of its animation.
    frames(chance(150));
    if (chance(4) == 0) {
        if (auto* soundSwitch = findIn<engine::MenuItemToggle>(director()->getRunningScene())) {
            tapNode(*soundSwitch);
        }
    }
    std::vector<BallBtn*> bubbles;
    findAllIn(director()->getRunningScene(), bubbles);
    // Bubbles are told apart by the number of players they carry, not by their place on screen.
    const auto bubble = std::find_if(bubbles.begin(), bubbles.end(), [&](BallBtn* b) { return b->getNum() == players; });
    if (bubble == bubbles.end()) {
        failure_ = "no bubble for " + std::to_string(players) + " players";
        return false;
    }
    engine::MenuItemSprite* item = (*bubble)->getItem();
    // An item without width has no box for a tap to hit, so its callback is then called directly.
    if (item->getContentSize().width > 0.0f) {
        tapNode(*item);
    } else if (auto* home = findIn<HomeScene>(director()->getRunningScene())) {
        home->btnCallback(item);
    }
    if (!waitFor(&Autoplayer::layerRunning, kLongestWaitForBoard)) {
        failure_ = "the bubble for " + std::to_string(players) + " players started no game";
        return false;
    }
    return true;
}

std::optional<Autoplayer::Game> Autoplayer::play(int players)
{
    // When finishGame() has restarted a game with the same number of players, that game is already
    // counting down and the trip through home is skipped. The mark is cleared below so that it
    // serves one game.
    if (restartedPlayers_ != players && !startFromHome(players)) {
        return std::nullopt;
    }
    restartedPlayers_ = 0;
    playing_ = players;
    // Gives a number from 1 to the player count, the same numbering that regionOf() returns.
    favourite_ = 1 + chance(players);
    Game game;
    game.players = players;
    // Taken before the countdown, so both the reported seconds and the time limit include the wait
    // for the first board.
    const std::int64_t firstFrame = framesStepped_;
    touches_ = 0;
    // A pause during the countdowns.
    if (chance(4) == 0) {
        frames(chance(120));
        if (engine::Node* button = pauseButton()) {
            tapNode(*button);
        }
    }
    if (!waitForFirstBoard()) {
        failure_ = "no board took touches " + std::to_string(kLongestWaitForBoard) + " s into the game";
        return std::nullopt;
    }
    // Cleared ahead of the heap reading below, so that calls recorded in the menu and countdown do
    // not weigh on this game's figure.
    app_.game().engine().audio().clearRecordedCalls();
    game.nodesAtFirstBoard = nodeCount();
    // Texture pixels are taken out because the cache keeps filling during the run, which would
    // look like growth from game to game.
    game.bytesAtFirstBoard = heapBytes() - texturePixelBytes();
    game.searchPaths = app_.game().engine().files().getSearchPaths().size();

    const std::int64_t lastFrame = firstFrame + static_cast<std::int64_t>(kLongestGameSeconds * kFramesPerSecond);
    Exit exit = Exit::Running;
    while (exit == Exit::Running && framesStepped_ < lastFrame) {
        exit = takeTurn();
    }
    game.seconds = static_cast<double>(framesStepped_ - firstFrame) / kFramesPerSecond;
    game.touches = touches_;
    // Still running here means that the frame limit ended the loop; the other exits come from
    // takeTurn().
    if (exit == Exit::Running) {
        failure_ = std::to_string(players) + "-player game still running after " + std::to_string(game.seconds) +
                   " s: " + describeGame();
        return std::nullopt;
    }
    game.ended = exit == Exit::Ended;
    game.left = exit == Exit::Left;
    return game;
}

// Hands off the board until it first takes touches, so every game is measured at the same point;
// a pause from the countdown is resumed as soon as the pad allows.
bool Autoplayer::waitForFirstBoard()
{
    // Counts passes, not frames: a pass that taps the pad steps three frames, two in the tap and
    // one below, so the wait can outlast its nominal 12 seconds a little.
    for (int frame = 0; frame < static_cast<int>(kLongestWaitForBoard * kFramesPerSecond); ++frame) {
        if (boardReady()) {
            return true;
        }
        auto* pad = dynamic_cast<PausePad*>(pausePad());
        if (pad != nullptr && pad->isVisible() && pad->getTouchEnable()) {
            tapNode(*pad->getResetItem());
        }
        frames(1);
    }
    return boardReady();
}

// Plays a mode for a given time without measuring it or waiting for the first board. A game that
// goes away early still counts as success; false means that none could be started.
bool Autoplayer::tryMode(int players, double seconds)
{
    if (!startFromHome(players)) {
        return false;
    }
    playing_ = players;
    favourite_ = 1;
    const std::int64_t lastFrame = framesStepped_ + static_cast<std::int64_t>(seconds * kFramesPerSecond);
    while (framesStepped_ < lastFrame && gameLayer() != nullptr) {
        takeTurn();
    }
    return true;
}

Autoplayer::Exit Autoplayer::takeTurn()
{
    // The order of these checks matters. Without a layer there is nothing to touch, and it counts
    // as left only once home is showing, so a fade in between is just another turn. The end is
    // looked for before the pause pad, because finishGame() deals with a pause after the end
    // itself.
    if (!gameLayer()) {
        return atHome() ? Exit::Left : Exit::Running;
    }
    if (gameOver()) {
        return finishGame();
    }
    auto* pad = dynamic_cast<PausePad*>(pausePad());
    if (pad != nullptr && pad->isVisible()) {
        frames(chance(40));
        // Half the time the tap is sent even though the pad is not taking touches yet, to try the
        // refused press as well.
        if (pad->getTouchEnable() || chance(2) == 0) {
            tapNode(*pad->getResetItem());
        }
        return Exit::Running;
    }
    frames(5 + chance(50));
    const bool hasBoard = !board().empty();
    // Out of 20 draws, 6 go to a right creature, 4 to a wrong one, 2 each to overlaps, several
    // fingers, stray touches and pausing, and 1 each to the dividing lines and the background.
    // With an empty board the first two kinds let the turn pass.
    switch (chance(20)) {
    case 0: case 1: case 2: case 3: case 4: case 5:
        if (hasBoard) {
            touchTwin();
        }
        break;
    case 6: case 7: case 8: case 9:
        if (hasBoard) {
            touchOther();
        }
        break;
    case 10: case 11:
        touchOverlap();
        break;
    case 12:
        touchLine();
        break;
    case 13: case 14:
        touchWithSeveralFingers();
        break;
    case 15: case 16:
        touchAnywhere();
        break;
    case 17: case 18:
        // Two draws in 20, then one in 200, make leaving a matter of roughly one turn in 2000.
        if (pauseAndMaybeLeave(kLeaveMidGameOneIn)) {
            return Exit::Left;
        }
        break;
    default:
        visitBackground();
        break;
    }
    return Exit::Running;
}

// The player whose region holds p in the mode being played: the duel's upper half is 1, the lower
// 2; the corners count 1 upper left, 2 lower left, 3 lower right, 4 upper right.
int Autoplayer::regionOf(const engine::Vec2& p) const
{
    // Points exactly on a line go to the lower or right side: in a corner game on a 1280 high
    // screen, (400, 640) belongs to 3.
    const bool upper = p.y > screenHeight() / 2.0f;
    if (playing_ == 1) {
        return 1;
    }
    if (playing_ == 2) {
        return upper ? 1 : 2;
    }
    if (p.x < 400.0f) {
        return upper ? 1 : 2;
    }
    return upper ? 4 : 3;
}

// A right touch, mostly by the game's strongest player so that someone reaches 10; now and then the game is paused at once, during the board change.
void Autoplayer::touchTwin()
{
    std::vector<SeaSprite*> twins = creaturesWithId(true);
    if (twins.empty()) {
        return;
    }
    // The random pick stands when no twin lies in the favourite's region; if several do, the last
    // one in board order is taken.
    SeaSprite* twin = twins[static_cast<std::size_t>(chance(static_cast<int>(twins.size())))];
    if (chance(4) != 0) {
        for (SeaSprite* copy : twins) {
            if (regionOf(copy->getPosition()) == favourite_) {
                twin = copy;
            }
        }
    }
    tap(spotOn(*twin));
    if (chance(6) == 0) {
        if (engine::Node* button = pauseButton()) {
            tapNode(*button);
        }
    }
}

void Autoplayer::touchOther()
{
    std::vector<SeaSprite*> others = creaturesWithId(false);
    if (!others.empty()) {
        tap(spotOn(*others[static_cast<std::size_t>(chance(static_cast<int>(others.size())))]));
    }
}

// The middle of where two creatures' boxes meet, so one touch lands on both.
void Autoplayer::touchOverlap()
{
    const std::vector<SeaSprite*> creatures = board();
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        for (std::size_t j = i + 1; j < creatures.size(); ++j) {
            const engine::Rect a = creatures[i]->getBoundingBox();
            const engine::Rect b = creatures[j]->getBoundingBox();
            const float left = std::max(a.getMinX(), b.getMinX());
            const float right = std::min(a.getMaxX(), b.getMaxX());
            const float bottom = std::max(a.getMinY(), b.getMinY());
            const float top = std::min(a.getMaxY(), b.getMaxY());
            // Boxes that merely share an edge do not count. With x ranges 100 to 200 and 160 to
            // 260 the common part is 160 to 200, and the tap lands at x 180. The first overlapping
            // pair in board order is used.
            if (left < right && bottom < top) {
                tap({(left + right) / 2.0f, (bottom + top) / 2.0f});
                return;
            }
        }
    }
    touchAnywhere();
}

// On the dividing lines: the middle row of every mode, and the middle column of the corner games.
void Autoplayer::touchLine()
{
    const float height = screenHeight();
    if (chance(2) == 0) {
        // 801 values, so that the right edge at 800 can be hit too; the column below includes the
        // top edge in the same way.
        tap({static_cast<float>(chance(801)), height / 2.0f});
    } else {
        tap({400.0f, static_cast<float>(chance(static_cast<int>(height) + 1))});
    }
}

void Autoplayer::touchWithSeveralFingers()
{
    std::vector<engine::Vec2> points;
    const std::vector<SeaSprite*> creatures = board();
    // Two to four fingers, each aimed on its own, so two of them may come down on the same
    // creature.
    const int count = 2 + chance(3);
    for (int finger = 0; finger < count; ++finger) {
        if (!creatures.empty() && chance(4) != 0) {
            points.push_back(spotOn(*creatures[static_cast<std::size_t>(chance(static_cast<int>(creatures.size())))]));
        } else {
            points.push_back(randomPoint());
        }
    }
    fingers(points);
}

void Autoplayer::touchAnywhere()
{
    switch (chance(3)) {
    case 0:
        tap(randomPoint());
        break;
    case 1:
        drag(randomPoint(), randomPoint());
        break;
    default:
        cancelledTouch(randomPoint());
        break;
    }
}

// The pause button, a while on the pad (perhaps away in the background), then one time in
// `leaveOneIn` the home button. True when the game was left for the home menu.
bool Autoplayer::pauseAndMaybeLeave(int leaveOneIn)
{
    engine::Node* button = pauseButton();
    if (button == nullptr) {
        return false;
    }
    tapNode(*button);
    frames(chance(60));
    if (chance(4) == 0) {
        visitBackground();
    }
    auto* pad = dynamic_cast<PausePad*>(pausePad());
    // The pad is missing or hidden when the game refused the pause. Returning false with the pad
    // still showing leaves the game paused, and a later turn during play resumes it.
    if (pad == nullptr || !pad->isVisible() || chance(leaveOneIn) != 0) {
        return false;
    }
    // Gives the pad up to a second to start taking touches, as a press on home before that could
    // be ignored.
    for (int frame = 0; frame < kFramesPerSecond && !pad->getTouchEnable(); ++frame) {
        frames(1);
    }
    std::vector<engine::MenuItemImage*> items;
    findAllIn(pad, items);
    for (engine::MenuItemImage* item : items) {
        // Home is recognised as the first picture button that is not the reset item. The loop
        // stops after the tap, since the frames it steps may take down the pad that the other
        // pointers belong to.
        if (item != pad->getResetItem()) {
            tapNode(*item);
            break;
        }
    }
    return waitFor(&Autoplayer::homeShown, 3.0);
}

// After the end: a pause that the game refuses or takes, perhaps a trip to the background, then the
// way out the end offers: the result pad's next button, or the winner pad's restart, or home.
Autoplayer::Exit Autoplayer::finishGame()
{
    if (chance(3) == 0) {
        if (pauseAndMaybeLeave(kLeaveAfterTheEndOneIn)) {
            return Exit::Ended;
        }
    }
    if (chance(5) == 0) {
        visitBackground();
    }
    // Looked up only now, because the steps above run frames in which the layer may have gone.
    engine::Layer* layer = gameLayer();
    if (layer == nullptr) {
        return atHome() ? Exit::Ended : Exit::Running;
    }
    if (auto* pad = dynamic_cast<PausePad*>(pausePad()); pad != nullptr && pad->isVisible()) {
        return takeTurn();
    }
    if (auto* single = dynamic_cast<SingleLayer*>(layer)) {
        auto* result = dynamic_cast<ScoreLabel*>(single->getChildByTag(LayerTags::kResultPad));
        frames(30 + chance(90));
        if (engine::MenuItem* next = result ? findIn<engine::MenuItem>(result) : nullptr) {
            tapNode(*next);
        }
        waitFor(&Autoplayer::homeShown, 2.0);
        // If home has not shown within the wait, the game is reported as still running, so the
        // next turn tries the way out again.
        return atHome() ? Exit::Ended : Exit::Running;
    }
    // Pressed during the drop or after it has come to rest.
    frames(chance(90));
    WinnerPad* pad = findIn<WinnerPad>(layer);
    if (pad != nullptr) {
        tapNode(*pad->getItem());
    }
    // The old layer is gone and a fresh game counts down on the same scene.
    if (gameLayer() != nullptr && !gameOver()) {
        // Tells the next play() with this player count to take over the game that is already
        // counting down. The finished game is reported as ended even though the app never returned
        // to home.
        restartedPlayers_ = playing_;
        return Exit::Ended;
    }
    // Reached when the press did not take, or no layer is left; the next turn looks at the screen
    // again.
    return Exit::Running;
}
