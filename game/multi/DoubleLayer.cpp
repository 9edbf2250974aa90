/*
 * Supplies what MultiLayer leaves open for a screen split into two halves: the seats' layouts, the
 * background, the dealing of names and points, and the owner of a touch. For each board,
 * initSprites fills both seats' name and point lists and createSprite turns the names into
 * creatures, so the first must have run before the second. The lower list is dealt one name more
 * than the upper, and createSprite takes the twin out of it, which leaves the halves with equal
 * numbers. Both halves share one point layout, mirrored for the upper player.
 */
#include "game/multi/DoubleLayer.h"

#include "engine/core/Random.h"
#include "engine/scene/NodeProps.h"
#include "game/content/DataModel.h"

namespace {

constexpr float kWonTwinScale = 1.0f;
constexpr bool kPauseStopsEffects = true;
constexpr int kMaxPerHalf = 5;

constexpr float kMiddleX = 400.0f;
constexpr float kCounterInset = 25.0f;
constexpr float kTextDrift = 150.0f;
constexpr float kPadX = 403.0f;
// The pad rests this far from its player's edge and drops in from 1000 points further out.
constexpr float kPadRestInset = 386.0f;
constexpr float kPadDrop = 1000.0f;

}  // namespace

DoubleLayer::DoubleLayer(GameContext& game, NewGame newGame)
    : MultiLayer(Rules{kWonTwinScale, kPauseStopsEffects, kMaxPerHalf}, game, std::move(newGame))
{
}

engine::RefPtr<DoubleLayer> DoubleLayer::create(GameContext& game, NewGame newGame)
{
    return make(new DoubleLayer(game, std::move(newGame)));
}

// The upper entry comes first, in line with kUpper = 1. padStart plus padMove gives the pad's
// resting place: the upper pad starts at h - 386 + 1000 = h + 614 and moves by -1000 to h - 386,
// while the lower one goes from -614 to 386.
std::vector<BoardLayer::SeatLayout> DoubleLayer::seatLayouts() const
{
    const float w = winSize().width;
    const float h = winSize().height;
    // The upper player's win stops the music and plays the fanfare twice over; the lower's once.
    return {
        {
            .countdownSpot = {kMiddleX, 3.0f * h / 4.0f},
            .countdownTurn = 180.0f,
            .counterSpot = {kMiddleX, h - kCounterInset},
            .counterTurn = 180.0f,
            .centre = {w / 2.0f, 3.0f * h / 4.0f},
            .textDrift = {0.0f, -kTextDrift},
            .textTurn = 180.0f,
            .padStart = {kPadX, h - kPadRestInset + kPadDrop},
            .padTurn = 180.0f,
            .padMove = {0.0f, -kPadDrop},
            .winStopsMusic = true,
            .winPausesMusic = true,
            .winSounds = 2,
            .ownPlacement = &SeaSprite::initWithNameUp,
            .twinPlacement = &SeaSprite::initWithNameUp,
        },
        {
            .countdownSpot = {kMiddleX, h / 4.0f},
            .countdownTurn = 0.0f,
            .counterSpot = {kMiddleX, kCounterInset},
            .counterTurn = 0.0f,
            .centre = {w / 2.0f, h / 4.0f},
            .textDrift = {0.0f, kTextDrift},
            .textTurn = 0.0f,
            .padStart = {kPadX, kPadRestInset - kPadDrop},
            .padTurn = 0.0f,
            .padMove = {0.0f, kPadDrop},
            .winStopsMusic = true,
            .winPausesMusic = true,
            .winSounds = 1,
            .ownPlacement = &SeaSprite::initWithNameDown,
            .twinPlacement = &SeaSprite::initWithNameDown,
        },
    };
}

void DoubleLayer::setupBg()
{
    addHorizontalLine();
    addPauseButton();
    addStartNum(kLower);
    addStartNum(kUpper);
    // This works on the StartNum that addStartNum stored in the seat, so a seat's add must come
    // before its begin.
    beginStartNum(kLower);
    beginStartNum(kUpper);
    addScore(kUpper);
    addScore(kLower);
    armFirstBoard();
    addPauseFurniture();
}

void DoubleLayer::initSprites()
{
    drawTargetId();
    const int n = boardSize();
    // dealNames only appends, and createSprite leaves the own creatures' names in the lists, so
    // without clearing the last board's names would come back.
    seat(kUpper)->names.clear();
    seat(kLower)->names.clear();
    // With n = 6, five names are dealt: the first, third and fifth to the lower half, the second
    // and fourth to the upper.
    dealNames(game().content().createNameWithNum(n), n, {kUpper, kLower});

    PointSet& lowerPoints = seat(kLower)->points;
    PointSet& upperPoints = seat(kUpper)->points;
    // The upper set is derived from this one point by point, so the lower set has to be drawn
    // first.
    lowerPoints = game().content().createDoubleWithNum(n / 2);
    upperPoints.clear();
    for (const engine::RefPtr<MyPoint>& point : lowerPoints) {
        upperPoints.push_back(point->doubleUp());
    }
}

void DoubleLayer::createSprite(float)
{
    NameList& lowerNames = seat(kLower)->names;
    // A broken catalogue can leave a board without names: no twin then, and no crash.
    if (!lowerNames.empty()) {
        const auto twin = lowerNames.begin() + game().random().below(static_cast<std::uint32_t>(lowerNames.size()));
        // A copy, because the erase below removes the string that the iterator points to.
        const std::string twinName = *twin;
        addTwinCopy(kUpper, twinName);
        addTwinCopy(kLower, twinName);
        // Once off the list, the twin is not added again as an own creature: three lower names
        // become two, and with the twin copy each half shows three.
        lowerNames.erase(twin);
    }
    for (const int player : {kUpper, kLower}) {
        for (const std::string& name : seat(player)->names) {
            addOwnCreature(player, name);
        }
    }
    spinSomeCreatures();
}

int DoubleLayer::playerAt(const engine::Vec2& p) const
{
    // Unlike the corner games this never gives 0: at a height of 1200, y = 600 belongs to the
    // lower half and y = 601 to the upper.
    return p.y > winSize().height / 2.0f ? kUpper : kLower;
}

std::string DoubleLayer::getTypeName() const
{
    return "DoubleLayer";
}

void DoubleLayer::describeProps(engine::NodeProps& props) const
{
    MultiLayer::describeProps(props);
    props.set("fourPlayers", false);
}
