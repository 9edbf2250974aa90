/*
 * Supplies the corner games for three or four players, with fourPlayers_ deciding between them in
 * the layouts, the background, the dealing and the decoy rules. For each board, initSprites deals
 * names and draws one mirrored point set per quadrant; createSprite then takes the twin from the
 * lower-left list, trims the longer lists, plants a decoy and only then adds the own creatures.
 * These steps depend on their order, since each one changes the name lists that the next one
 * reads. With three players the upper-right quadrant has no seat, so it is covered and touches
 * there belong to nobody.
 */
#include "game/multi/TripleLayer.h"

#include <array>
#include <span>

#include "engine/core/Random.h"
#include "engine/scene/NodeProps.h"
#include "engine/scene/Sprite.h"
#include "game/common/ImageManager.h"
#include "game/content/DataModel.h"

namespace {

constexpr float kWonTwinScale = 0.8f;
constexpr bool kPauseStopsEffects = false;
constexpr int kMaxPerQuadrant = 6;

constexpr float kLeftX = 200.0f;
constexpr float kRightX = 600.0f;
constexpr float kCounterLeftX = 34.0f;
constexpr float kCounterRightX = 766.0f;
constexpr float kCounterInset = 26.0f;
constexpr float kTextDrift = 100.0f;
constexpr float kPadRestInset = 386.0f;
constexpr float kPadDrop = 1000.0f;

// With three players the upper-right seat is covered from where the dividing lines' dashes end (3
// points either side of each line) to past the top of the tallest screen, a solid rim stretched
// over the dashes along its two inner edges and a mark in the middle of the quadrant; it lies over
// the lines and under all the rest. Cover and rim are flat colours, which draw as plain fills.
constexpr const char* kEmptySeatPicture = "game_seat_empty.png";
constexpr const char* kEmptySeatRimPicture = "game_seat_rim.png";
constexpr const char* kEmptySeatMarkPicture = "game_seat_mark.png";
constexpr float kDashHalfWidth = 3.0f;
constexpr float kEmptySeatRimWidth = 8.0f;

// The empty seat's rim picture stretched to a strip of `size` points from its lower left corner.
engine::RefPtr<engine::Sprite> rimStrip(ImageManager& images, const engine::Size& size)
{
    auto strip = engine::Sprite::create(images.frameForImageName(kEmptySeatRimPicture));
    const engine::Size picture = strip->getContentSize();
    // Anchored at its lower left, the strip grows only up and to the right when scaled, so it
    // starts exactly at its parent's corner.
    strip->setAnchorPoint({0.0f, 0.0f});
    // A picture without a size is left unscaled, which avoids dividing by zero. Otherwise a
    // picture 4 points wide, for example, is scaled by 2 to make a strip 8 points wide.
    if (picture.width > 0.0f && picture.height > 0.0f) {
        strip->setScale(size.width / picture.width, size.height / picture.height);
    }
    return strip;
}

// Which source list gives the decoy and which lists take it, by the random case.
struct DecoyRule {
    // The list that the decoy is copied from; it keeps its own name, so the decoy shows in the
    // source quadrant as well.
    int source;
    std::array<int, 2> into;
    // How many entries of into count. With 1, the second entry is only a filler 0 and is not read.
    int intoCount;
};

constexpr int UL = TripleLayer::kUpLeft;
constexpr int DL = TripleLayer::kDownLeft;
constexpr int DR = TripleLayer::kDownRight;
constexpr int UR = TripleLayer::kUpRight;

// {DL, {DR, 0}, 1} copies a lower-left name over the last lower-right one. No rule here names UR,
// which has no seat with three players, and each leaves one quadrant without the decoy.
constexpr DecoyRule kThreePlayerDecoys[] = {
    {DL, {DR, 0}, 1},
    {DL, {UL, 0}, 1},
    {DR, {UL, 0}, 1},
};

// Never in all four quadrants: cases 6 to 9 copy the decoy into two others.
constexpr DecoyRule kFourPlayerDecoys[] = {
    {DL, {DR, 0}, 1}, {DL, {UL, 0}, 1}, {DR, {UL, 0}, 1}, {UR, {UL, 0}, 1}, {UR, {DL, 0}, 1},
    {UR, {DR, 0}, 1}, {UR, {DR, DL}, 2}, {UR, {DR, UL}, 2}, {UR, {DL, UL}, 2}, {DL, {DR, UL}, 2},
};

// Each quadrant's layout is a fresh lower-left one mirrored into it; the sets are drawn in this order.
using Mirror = engine::RefPtr<MyPoint> (MyPoint::*)() const;
// A null mirror means that the drawn set is used as it is, which fits the lower-left quadrant.
struct PointSource {
    int player;
    Mirror mirror;
};

// Both tables are vectors, so they have one type and initSprites can choose between them in a
// single conditional expression without copying.
const std::vector<PointSource> kThreePlayerPoints = {
    {DL, nullptr}, {DR, &MyPoint::quadDownRight}, {UL, &MyPoint::quadUpLeft}};
const std::vector<PointSource> kFourPlayerPoints = {
    {DL, nullptr}, {UL, &MyPoint::quadUpLeft}, {DR, &MyPoint::quadDownRight}, {UR, &MyPoint::quadUpRight}};

PointSet mirrored(const PointSet& drawn, Mirror mirror)
{
    // Calling through a null member pointer would be undefined, so the lower-left set returns
    // before the loop.
    if (!mirror) {
        return drawn;
    }
    PointSet result;
    for (const engine::RefPtr<MyPoint>& point : drawn) {
        // The reference is dereferenced first, because .* needs the object itself on its left.
        result.push_back(((*point).*mirror)());
    }
    return result;
}

}  // namespace

// fourPlayers_ is set only after the MultiLayer constructor has finished, so seatLayouts, which
// reads it, must not be needed during construction of the base.
TripleLayer::TripleLayer(GameContext& game, bool fourPlayers, NewGame newGame)
    : MultiLayer(Rules{kWonTwinScale, kPauseStopsEffects, kMaxPerQuadrant}, game, std::move(newGame)),
      fourPlayers_(fourPlayers)
{
}

engine::RefPtr<TripleLayer> TripleLayer::create(GameContext& game, bool fourPlayers, NewGame newGame)
{
    return make(new TripleLayer(game, fourPlayers, std::move(newGame)));
}

// Each pad comes in diagonally from beyond its own corner. The upper-left one starts at (200 -
// 1000, h - 386 + 1000) = (-800, h + 614) and moves by (1000, -1000) to rest at (200, h - 386).
// Turns of 315 and -45 degrees point the same way.
std::vector<BoardLayer::SeatLayout> TripleLayer::seatLayouts() const
{
    const float w = winSize().width;
    const float h = winSize().height;
    // Every twin copy is placed by the upper-left rule; the quadrant comes from its point set.
    std::vector<SeatLayout> layouts = {
        {
            .countdownSpot = {kLeftX, 3.0f * h / 4.0f},
            .countdownTurn = 135.0f,
            .counterSpot = {kCounterLeftX, h - kCounterInset},
            .counterTurn = 135.0f,
            .centre = {w / 4.0f, 3.0f * h / 4.0f},
            .textDrift = {kTextDrift, -kTextDrift},
            .textTurn = 135.0f,
            .padStart = {kLeftX - kPadDrop, h - kPadRestInset + kPadDrop},
            .padTurn = 135.0f,
            .padMove = {kPadDrop, -kPadDrop},
            .winStopsMusic = false,
            .winPausesMusic = true,
            .winSounds = 1,
            .ownPlacement = &SeaSprite::initWithNameUpLeft,
            .twinPlacement = &SeaSprite::initWithNameUpLeft,
        },
        {
            .countdownSpot = {kLeftX, h / 4.0f},
            .countdownTurn = 45.0f,
            .counterSpot = {kCounterLeftX, kCounterInset},
            .counterTurn = 45.0f,
            .centre = {w / 4.0f, h / 4.0f},
            .textDrift = {kTextDrift, kTextDrift},
            .textTurn = 45.0f,
            .padStart = {kLeftX - kPadDrop, kPadRestInset - kPadDrop},
            .padTurn = 45.0f,
            .padMove = {kPadDrop, kPadDrop},
            .winStopsMusic = false,
            .winPausesMusic = true,
            .winSounds = 1,
            .ownPlacement = &SeaSprite::initWithNameDownLeft,
            .twinPlacement = &SeaSprite::initWithNameUpLeft,
        },
        {
            .countdownSpot = {kRightX, h / 4.0f},
            .countdownTurn = 315.0f,
            .counterSpot = {kCounterRightX, kCounterInset},
            .counterTurn = 315.0f,
            .centre = {3.0f * w / 4.0f, h / 4.0f},
            .textDrift = {-kTextDrift, kTextDrift},
            .textTurn = -45.0f,
            .padStart = {kRightX + kPadDrop, kPadRestInset - kPadDrop},
            .padTurn = -45.0f,
            .padMove = {-kPadDrop, kPadDrop},
            .winStopsMusic = false,
            .winPausesMusic = true,
            .winSounds = 1,
            .ownPlacement = &SeaSprite::initWithNameDownRight,
            .twinPlacement = &SeaSprite::initWithNameUpLeft,
        },
    };
    // The fourth seat is appended last, so the first three keep their places in the list whichever
    // game is played.
    if (fourPlayers_) {
        // Its furniture stands at 215 degrees, not 225; its winner's pad comes in silence, music playing.
        layouts.push_back({
            .countdownSpot = {kRightX, 3.0f * h / 4.0f},
            .countdownTurn = 215.0f,
            .counterSpot = {kCounterRightX, h - kCounterInset},
            .counterTurn = 215.0f,
            .centre = {3.0f * w / 4.0f, 3.0f * h / 4.0f},
            .textDrift = {-kTextDrift, -kTextDrift},
            .textTurn = -135.0f,
            .padStart = {kRightX + kPadDrop, h - kPadRestInset + kPadDrop},
            .padTurn = -135.0f,
            .padMove = {-kPadDrop, -kPadDrop},
            .winStopsMusic = false,
            .winPausesMusic = false,
            .winSounds = 0,
            .ownPlacement = &SeaSprite::initWithNameUpRight,
            .twinPlacement = &SeaSprite::initWithNameUpLeft,
        });
    }
    return layouts;
}

void TripleLayer::setupBg()
{
    addHorizontalLine();
    addVerticalLine();
    addPauseButton();
    for (const int player : {kUpLeft, kDownLeft, kDownRight}) {
        addStartNum(player);
    }
    for (const int player : {kUpLeft, kDownLeft, kDownRight}) {
        beginStartNum(player);
    }
    // Only the four-player layouts contain this seat. Asking for its furniture in the other game
    // would dereference a seat that is not there.
    if (fourPlayers_) {
        addStartNum(kUpRight);
        beginStartNum(kUpRight);
        addScore(kUpRight);
    }
    for (const int player : {kUpLeft, kDownLeft, kDownRight}) {
        addScore(player);
    }
    armFirstBoard();
    addPauseFurniture();
    if (!fourPlayers_) {
        addEmptySeat();
    }
}

void TripleLayer::addEmptySeat()
{
    const engine::Size size = winSize();
    // The corner lies 3 points left of and below the screen's middle, so the cover reaches over
    // the near half of the dashes. On an 800 by 1200 screen it is (397, 597).
    const engine::Vec2 corner(size.width / 2.0f - kDashHalfWidth, size.height / 2.0f - kDashHalfWidth);
    auto cover = engine::Sprite::create(game().images().frameForImageName(kEmptySeatPicture));
    cover->setAnchorPoint({0.0f, 0.0f});
    cover->setPosition(corner);
    const engine::Size coverSize = cover->getContentSize();
    // The strips are children of the cover, so their default position is its lower-left corner:
    // one runs up the left edge, the other along the bottom.
    cover->addChild(rimStrip(game().images(), {kEmptySeatRimWidth, coverSize.height}));
    cover->addChild(rimStrip(game().images(), {coverSize.width, kEmptySeatRimWidth}));
    auto mark = engine::Sprite::create(game().images().frameForImageName(kEmptySeatMarkPicture));
    // The corner is subtracted because a child's position counts from its parent. On an 800 by
    // 1200 screen the quadrant's middle (600, 900) becomes (203, 303) inside the cover.
    mark->setPosition(engine::Vec2(kRightX, size.height * 3.0f / 4.0f) - corner);
    cover->addChild(mark);
    addChild(cover);
}

void TripleLayer::initSprites()
{
    drawTargetId();
    for (int player = 1; player <= playerCount(); ++player) {
        seat(player)->names.clear();
    }
    const int n = boardSize();
    // The lower-left seat stands second because dealNames gives the first name to the second
    // entry. With three players and n = 9, eight names are dealt: three to DL, three to DR and two
    // to UL. With four and n = 12, UL gets two and the others three each.
    const std::vector<int> dealOrder = fourPlayers_ ? std::vector<int>{UL, DL, DR, UR} : std::vector<int>{UL, DL, DR};
    dealNames(game().content().createNameWithNum(n), n, dealOrder);

    // Every quadrant gets a layout drawn for itself, unlike the duel, where one layout serves both
    // halves. n is a multiple of the player count, so the division leaves no remainder.
    for (const PointSource& source : fourPlayers_ ? kFourPlayerPoints : kThreePlayerPoints) {
        seat(source.player)->points = mirrored(game().content().createQuatWithNum(n / playerCount()), source.mirror);
    }
}

void TripleLayer::createSprite(float)
{
    // The first name dealt goes to this list, so if it is empty, no other quadrant has names
    // either.
    NameList& lowerLeftNames = seat(kDownLeft)->names;
    // A broken catalogue can leave a board without names: no twin then, and no crash.
    const bool hasTwin = !lowerLeftNames.empty();
    std::string twinName;
    if (hasTwin) {
        const auto twin =
            lowerLeftNames.begin() + game().random().below(static_cast<std::uint32_t>(lowerLeftNames.size()));
        twinName = *twin;
        // The lower-right list was dealt one name more than the upper-left one. Dropping it makes
        // room for the twin copy: three names become two, and the twin makes three again.
        dropLastName(kDownRight);
        for (const int player : {kUpLeft, kDownLeft, kDownRight}) {
            addTwinCopy(player, twinName);
        }
        // The iterator points into the list, so the erase waits until the name has been copied.
        // Without it the lower-left quadrant would show the twin a second time.
        lowerLeftNames.erase(twin);
    }
    if (fourPlayers_) {
        // The upper-right list is also one name longer in this game, and its twin copy is added
        // further down.
        dropLastName(kUpRight);
    }
    // The decoy is chosen after the twin has left the lower-left list and before any own creature
    // is added. Any later, the changed names would not show in quadrants already filled.
    setRandom(fourPlayers_ ? 4 : 3);
    for (const int player : {kUpLeft, kDownLeft, kDownRight}) {
        for (const std::string& name : seat(player)->names) {
            addOwnCreature(player, name);
        }
    }
    if (fourPlayers_) {
        // hasTwin was noted before the erase. Testing the list again here would go wrong when the
        // twin was its only name.
        if (hasTwin) {
            addTwinCopy(kUpRight, twinName);
        }
        for (const std::string& name : seat(kUpRight)->names) {
            addOwnCreature(kUpRight, name);
        }
    }
    spinSomeCreatures();
}

void TripleLayer::setRandom(int players)
{
    // The two tables are arrays of different lengths and so of different types; converting each to
    // a span gives the conditional one common type.
    const std::span<const DecoyRule> rules =
        players == 3 ? std::span<const DecoyRule>(kThreePlayerDecoys) : std::span<const DecoyRule>(kFourPlayerDecoys);
    // Every rule is a case of its own: the remainder runs from 0 to 2 with three players and from
    // 0 to 9 with four.
    const DecoyRule& rule = rules[game().random().next() % rules.size()];
    Seat* source = seat(rule.source);
    if (!source || source->names.empty()) {
        return;
    }
    // The index is drawn only after the check for an empty list, as there would be no valid index
    // to draw. If DL holds a and b, UL holds c and d, and the rule is DL into UL, then UL ends
    // with c and either a or b.
    const std::string decoy =
        source->names[game().random().below(static_cast<std::uint32_t>(source->names.size()))];
    for (int i = 0; i < rule.intoCount; ++i) {
        replaceLastName(rule.into[static_cast<std::size_t>(i)], decoy);
    }
}

void TripleLayer::replaceLastName(int player, const std::string& decoy)
{
    Seat* receiver = seat(player);
    // An empty list has no place to give up, so it shows no decoy.
    if (!receiver || receiver->names.empty()) {
        return;
    }
    // Overwriting instead of appending keeps the list's length, so the quadrant does not get more
    // creatures than the points drawn for it.
    receiver->names.back() = decoy;
}

void TripleLayer::dropLastName(int player)
{
    NameList& names = seat(player)->names;
    // Calling pop_back on an empty vector is undefined, so a short deal leaves the list as it is.
    if (!names.empty()) {
        names.pop_back();
    }
}

int TripleLayer::playerAt(const engine::Vec2& p) const
{
    const float midX = winSize().width / 2.0f;
    const float midY = winSize().height / 2.0f;
    // Touches exactly on a dividing line belong to nobody. On an 800 by 1200 screen (400, 900)
    // gives 0, while (401, 900) gives kUpRight with four players and 0 with three.
    if (p.x == midX || p.y == midY) {
        return 0;
    }
    if (p.y > midY) {
        return p.x < midX ? kUpLeft : (fourPlayers_ ? kUpRight : 0);
    }
    return p.x < midX ? kDownLeft : kDownRight;
}

std::string TripleLayer::getTypeName() const
{
    return "TripleLayer";
}

void TripleLayer::describeProps(engine::NodeProps& props) const
{
    MultiLayer::describeProps(props);
    // The duel sets the same key to a fixed false, so both kinds of game can be read in the same
    // way.
    props.set("fourPlayers", fourPlayers_);
}
