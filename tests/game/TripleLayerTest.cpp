#include "game/multi/TripleLayer.h"

#include <gtest/gtest.h>

#include <set>

#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/StartNum.h"
#include "MultiLayerFixture.h"

namespace {

constexpr int UL = TripleLayer::kUpLeft;
constexpr int DL = TripleLayer::kDownLeft;
constexpr int DR = TripleLayer::kDownRight;
constexpr int UR = TripleLayer::kUpRight;

class TripleLayerTest : public MultiLayerFixture {
protected:
    TripleLayer* start(bool fourPlayers)
    {
        game_ = startGame<TripleLayer>(fourPlayers ? GameMode::FourPlayers : GameMode::ThreePlayers);
        return game_;
    }

    // Quadrants by position alone, so creatures in the unused upper-right show up too.
    int regionOf(const engine::Vec2& p) const override
    {
        const float midY = height() / 2.0f;
        if (p.x == 400.0f || p.y == midY) {
            return 0;
        }
        if (p.y > midY) {
            return p.x < 400.0f ? UL : UR;
        }
        return p.x < 400.0f ? DL : DR;
    }

    std::vector<int> activeQuadrants() const
    {
        return game_->isFourPlayers() ? std::vector<int>{UL, DL, DR, UR} : std::vector<int>{UL, DL, DR};
    }

    engine::Vec2 centreOfQuadrant(int player) const
    {
        const float h = height();
        switch (player) {
        case UL: return {200.0f, 3.0f * h / 4.0f};
        case DL: return {200.0f, h / 4.0f};
        case DR: return {600.0f, h / 4.0f};
        default: return {600.0f, 3.0f * h / 4.0f};
        }
    }

    engine::Sprite* plusText() const
    {
        for (const engine::RefPtr<engine::Node>& child : game_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getImageName() == "game_text_add.png") {
                return sprite;
            }
        }
        return nullptr;
    }

    void clearAroundExcept(SeaSprite* kept)
    {
        for (SeaSprite* creature : board()) {
            if (creature != kept) {
                creature->setPosition(-2000.0f, -2000.0f);
            }
        }
    }

    int totalScore() const
    {
        int total = 0;
        for (const int player : activeQuadrants()) {
            total += score(player);
        }
        return total;
    }

    TripleLayer* game_ = nullptr;
};

TEST_F(TripleLayerTest, FurnitureTurnsTowardsEachCorner)
{
    start(true);
    const float h = height();
    struct Seat {
        int player;
        engine::Vec2 countdown;
        engine::Vec2 counter;
        float turn;
    };
    const Seat seats[] = {
        {UL, {200.0f, 3.0f * h / 4.0f}, {34.0f, h - 26.0f}, 135.0f},
        {DL, {200.0f, h / 4.0f}, {34.0f, 26.0f}, 45.0f},
        {DR, {600.0f, h / 4.0f}, {766.0f, 26.0f}, 315.0f},
        {UR, {600.0f, 3.0f * h / 4.0f}, {766.0f, h - 26.0f}, 215.0f},
    };
    const std::vector<StartNum*> countdowns = findAll<StartNum>();
    ASSERT_EQ(countdowns.size(), 4u);
    for (const Seat& seat : seats) {
        StartNum* countdown = countdowns[static_cast<std::size_t>(seat.player - 1)];
        EXPECT_EQ(countdown->getPosition(), seat.countdown) << seat.player;
        EXPECT_FLOAT_EQ(countdown->getRotation(), seat.turn) << seat.player;
        EXPECT_EQ(game_->getScoreLabel(seat.player)->getPosition(), seat.counter) << seat.player;
        EXPECT_FLOAT_EQ(game_->getScoreLabel(seat.player)->getRotation(), seat.turn) << seat.player;
    }
}

TEST_F(TripleLayerTest, ThreePlayersLeaveTheUpperRightWithoutFurniture)
{
    start(false);
    EXPECT_FALSE(game_->isFourPlayers());
    EXPECT_EQ(findAll<StartNum>().size(), 3u);
    EXPECT_EQ(findAll<MultiScoreLabel>().size(), 3u);
    EXPECT_EQ(game_->getScoreLabel(UR), nullptr);
    int verticalDashes = 0;
    for (engine::Sprite* sprite : findAll<engine::Sprite>()) {
        verticalDashes += sprite->getImageName() == "game_line.png" && sprite->getRotation() == 90.0f ? 1 : 0;
    }
    EXPECT_EQ(verticalDashes, 86);
}

class TripleLayerPlayersTest : public TripleLayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TripleLayerPlayersTest, BoardsGrowToSixPerActiveQuadrant)
{
    start(GetParam());
    for (const std::size_t perQuadrant : {2u, 3u, 4u, 5u, 6u, 6u}) {
        ASSERT_TRUE(waitForBoard());
        std::map<int, std::vector<SeaSprite*>> quadrants = creaturesByRegion();
        for (const int player : activeQuadrants()) {
            EXPECT_EQ(quadrants[player].size(), perQuadrant) << "quadrant " << player;
        }
        EXPECT_EQ(quadrants[UR].size(), GetParam() ? perQuadrant : 0u);
        EXPECT_EQ(quadrants[0].size(), 0u);
        winBoard(activeQuadrants()[perQuadrant % activeQuadrants().size()]);
    }
}

// Only the twin is in every quadrant; the decoy is in two or three and is an ordinary creature.
TEST_P(TripleLayerPlayersTest, TwinInEveryQuadrantDecoyInSome)
{
    start(GetParam());
    const std::size_t players = activeQuadrants().size();
    for (int boardNumber = 0; boardNumber < 8; ++boardNumber) {
        ASSERT_TRUE(waitForBoard());
        std::map<std::string, std::multiset<int>> quadrantsOf;
        std::map<std::string, std::set<int>> idsOf;
        for (SeaSprite* creature : board()) {
            quadrantsOf[creature->getImageName()].insert(regionOf(centreOf(*creature)));
            idsOf[creature->getImageName()].insert(creature->getID());
        }
        int decoys = 0;
        for (const auto& [name, quadrants] : quadrantsOf) {
            EXPECT_EQ(std::set<int>(quadrants.begin(), quadrants.end()).size(), quadrants.size())
                << name << " twice in one quadrant";
            if (quadrants.size() == players) {
                EXPECT_EQ(idsOf[name], std::set<int>{game_->getTargetId()}) << name;
            } else {
                EXPECT_EQ(idsOf[name], std::set<int>{0}) << name;
                decoys += quadrants.size() > 1 ? 1 : 0;
            }
        }
        EXPECT_EQ(twins().size(), players);
        EXPECT_EQ(decoys, 1);
        winBoard(activeQuadrants()[static_cast<std::size_t>(boardNumber) % players]);
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeAndFour, TripleLayerPlayersTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("FourPlayers") : std::string("ThreePlayers");
                         });

TEST_F(TripleLayerTest, TheTouchsQuadrantScoresAndTheTwinsFlyThere)
{
    start(true);
    for (const int player : activeQuadrants()) {
        ASSERT_TRUE(waitForBoard());
        const int before = totalScore();
        tapCreature(*twinIn(player));
        step(0.35);
        EXPECT_EQ(score(player), 1);
        EXPECT_EQ(totalScore(), before + 1);
        for (SeaSprite* twin : twins()) {
            EXPECT_EQ(twin->getPosition(), centreOfQuadrant(player));
            EXPECT_FLOAT_EQ(twin->getScale(), 0.8f);
        }
        step(0.25);
    }
}

// On a dividing line the twin scores for nobody, and the +1 stays where it was put.
TEST_F(TripleLayerTest, TouchOnADividingLineScoresForNobody)
{
    start(true);
    ASSERT_TRUE(waitForBoard());
    SeaSprite* twin = twinIn(DL);
    clearAroundExcept(twin);
    const float h = height();
    for (const engine::Vec2 line : {engine::Vec2(400.0f, h / 4.0f), engine::Vec2(200.0f, h / 2.0f)}) {
        twin->setPosition(line);
        tap(line.x, line.y);
        EXPECT_FALSE(game_->isAdvancing());
        EXPECT_TRUE(plusText()->isVisible());
        step(1.0);
        EXPECT_EQ(plusText()->getPosition(), line);
    }
    EXPECT_EQ(totalScore(), 0);
    EXPECT_EQ(game_->getStage(), 0);
}

TEST_F(TripleLayerTest, ThreePlayersUpperRightIsInert)
{
    start(false);
    for (const int player : activeQuadrants()) {
        winBoard(player);
    }
    ASSERT_TRUE(waitForBoard());
    EXPECT_TRUE(creaturesByRegion()[UR].empty());

    SeaSprite* wrong = otherCreatureIn(DL);
    wrong->setPosition(centreOfQuadrant(UR));
    forgetAudio();
    tapCreature(*wrong);
    EXPECT_EQ(audioCount("effect error.wav"), 1);
    SeaSprite* twin = twinIn(DL);
    twin->setPosition(centreOfQuadrant(UR) + engine::Vec2(0.0f, -150.0f));
    tapCreature(*twin);
    step(0.5);
    EXPECT_FALSE(game_->isAdvancing());
    for (const int player : activeQuadrants()) {
        EXPECT_EQ(score(player), 1) << player;
    }
}

struct CornerWin {
    int player;
    engine::Vec2 restFromCorner;
    bool restFromTop;
    float turn;
    int fanfares;
};

class TripleLayerWinTest : public TripleLayerTest, public ::testing::WithParamInterface<CornerWin> {};

// The pad drops in towards the winner's corner; the upper-right winner gets neither fanfare nor silence.
TEST_P(TripleLayerWinTest, TenPointsDropTheWinnerPadIntoTheirCorner)
{
    const CornerWin& c = GetParam();
    start(true);
    for (int point = 0; point < MultiScoreLabel::kWinningScore; ++point) {
        winBoard(c.player);
    }
    step(1.0);
    WinnerPad* pad = find<WinnerPad>();
    ASSERT_NE(pad, nullptr);
    const engine::Vec2 rest(c.restFromCorner.x, c.restFromTop ? height() - c.restFromCorner.y : c.restFromCorner.y);
    EXPECT_NEAR(pad->getPositionX(), rest.x, 0.01f);
    EXPECT_NEAR(pad->getPositionY(), rest.y, 0.01f);
    EXPECT_FLOAT_EQ(pad->getRotation(), c.turn);
    EXPECT_EQ(audioCount("effect win.wav"), c.fanfares);
    const std::vector<std::string> calls = audioCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "pauseMusic"), c.fanfares);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopMusic"), 0);
    step(1.0);
    EXPECT_TRUE(board().empty());
}

INSTANTIATE_TEST_SUITE_P(EachCorner, TripleLayerWinTest,
                         ::testing::Values(CornerWin{UL, {200.0f, 386.0f}, true, 135.0f, 1},
                                           CornerWin{DL, {200.0f, 386.0f}, false, 45.0f, 1},
                                           CornerWin{DR, {600.0f, 386.0f}, false, -45.0f, 1},
                                           CornerWin{UR, {600.0f, 386.0f}, true, -135.0f, 0}));

TEST_F(TripleLayerTest, RestartAfterAFourPlayerGameIsAFourPlayerGame)
{
    start(true);
    const engine::RefPtr<TripleLayer> finished(game_);
    for (int point = 0; point < MultiScoreLabel::kWinningScore; ++point) {
        winBoard(DL);
    }
    step(1.0);
    const engine::Vec2 button = centreOf(*find<WinnerPad>()->getItem());
    tap(button.x, button.y);
    auto* fresh = layer<TripleLayer>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, finished.get());
    EXPECT_TRUE(fresh->isFourPlayers());
    EXPECT_EQ(findAll<StartNum>().size(), 4u);
}

// Four red solid creatures cannot fill a board: some boards get no names at all, and the decoy
// sometimes has no list to go to. Those boards lack what they cannot have, and play goes on.
TEST_F(TripleLayerTest, ShortCatalogueLeavesOutWhatItCannotFill)
{
    std::string fishXml = "<fishes>";
    for (const char* name : {"crab1.png", "crab2.png", "conch1.png", "conch2.png"}) {
        fishXml += std::string("<fish name=\"") + name + "\" color=\"red\" shape=\"solid\"/>";
    }
    useCatalogue(fishXml + "</fishes>");
    start(false);
    step(2.75);
    int emptyBoards = 0;
    for (int boardNumber = 0; boardNumber < 12; ++boardNumber) {
        ASSERT_TRUE(game_->isTouchEnabled());
        const std::size_t copies = twins().size();
        EXPECT_TRUE(copies == 0 || copies == 3) << copies;
        emptyBoards += board().empty() ? 1 : 0;
        for (const auto& [quadrant, creatures] : creaturesByRegion()) {
            EXPECT_LE(creatures.size(), 2u) << "quadrant " << quadrant;
        }
        game_->nextStage(activeQuadrants()[static_cast<std::size_t>(boardNumber) % 3]);
        step(0.6);
    }
    EXPECT_GT(emptyBoards, 0);
    EXPECT_LT(emptyBoards, 12);
}

TEST_F(TripleLayerTest, PauseLetsPlayingSoundsRingOn)
{
    start(false);
    ASSERT_TRUE(waitForBoard());
    forgetAudio();
    pressPauseButton();
    EXPECT_EQ(audioCalls(), std::vector<std::string>{"effect pause.wav"});
    EXPECT_TRUE(game_->isTouchLocked());
    EXPECT_TRUE(dimmer().isVisible());
}

}  // namespace
