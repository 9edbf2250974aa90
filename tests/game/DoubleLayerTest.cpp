/*
 * Plays the two-player duel through simulated touches and stepped time, and checks what the board,
 * scores, sounds and winner's pad do. A fixture starts the duel before the test body and keeps a
 * pointer to it; helpers tell which half a point lies in and move creatures out of a touch's way.
 * Timing is checked by stepping to just before a moment and then just past it, so the lengths of
 * the steps in a test depend on each other. The empty catalogue has a fixture of its own, because
 * it must be in place before the duel starts.
 */
#include "game/multi/DoubleLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/RepeatForever.h"
#include "engine/scene/NodeProps.h"
#include "engine/scene/ParticleEmitter.h"
#include "game/common/LayerTags.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/StartNum.h"
#include "MultiLayerFixture.h"

namespace {

// The same two values name the half that regionOf returns and the player whose score is read, so a
// half and its player can be used interchangeably below.
constexpr int kUpper = DoubleLayer::kUpper;
constexpr int kLower = DoubleLayer::kLower;

class DoubleLayerTest : public MultiLayerFixture {
protected:
    void SetUp() override
    {
        MultiLayerFixture::SetUp();
        duel_ = startGame<DoubleLayer>(GameMode::TwoPlayers);
        // A fatal failure in SetUp makes googletest skip the test body, which is why the tests use
        // duel_ without checking it again.
        ASSERT_NE(duel_, nullptr);
    }

    // The comparison is strict, so a point exactly at half the height belongs to the lower half,
    // the same rule the middle line test expects of the game.
    int regionOf(const engine::Vec2& p) const override { return p.y > height() / 2.0f ? kUpper : kLower; }

    engine::Sprite* text(const std::string& picture) const
    {
        // Looks at direct children of the layer and returns the first with that picture; a picture
        // deeper in the tree is not found and gives nullptr.
        for (const engine::RefPtr<engine::Node>& child : duel_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getImageName() == picture) {
                return sprite;
            }
        }
        return nullptr;
    }

    // Moves every creature but the kept ones off the board's screen, so a touch meets only those.
    void clearAroundExcept(std::initializer_list<SeaSprite*> kept)
    {
        for (SeaSprite* creature : board()) {
            // Creatures are compared by pointer, so a kept one stays put even when another
            // creature shows the same picture. The others are moved and not removed, so the board
            // keeps its size.
            if (std::find(kept.begin(), kept.end(), creature) == kept.end()) {
                creature->setPosition(-2000.0f, -2000.0f);
            }
        }
    }

    // A plain pointer that does not keep the layer alive; a test that outlasts the layer has to
    // hold its own RefPtr.
    DoubleLayer* duel_ = nullptr;
};

TEST_F(DoubleLayerTest, FurnitureFacesEachPlayer)
{
    const float h = height();
    // The lower countdown is expected first and the upper one second. The upper one is turned by
    // 180 degrees so that it reads upright from the top edge.
    const std::vector<StartNum*> countdowns = findAll<StartNum>();
    ASSERT_EQ(countdowns.size(), 2u);
    EXPECT_EQ(countdowns[0]->getPosition(), engine::Vec2(400.0f, h / 4.0f));
    EXPECT_EQ(countdowns[0]->getRotation(), 0.0f);
    EXPECT_EQ(countdowns[1]->getPosition(), engine::Vec2(400.0f, 3.0f * h / 4.0f));
    EXPECT_EQ(countdowns[1]->getRotation(), 180.0f);
    EXPECT_EQ(centreOf(*duel_->getScoreLabel(kUpper)), engine::Vec2(400.0f, h - 25.0f));
    EXPECT_EQ(duel_->getScoreLabel(kUpper)->getRotation(), 180.0f);
    EXPECT_EQ(centreOf(*duel_->getScoreLabel(kLower)), engine::Vec2(400.0f, 25.0f));
    EXPECT_EQ(duel_->getScoreLabel(kLower)->getRotation(), 0.0f);

    engine::NodeProps props;
    duel_->describeProps(props);
    // Checks that the keys are present and leaves their values open.
    for (const char* key : {"stage", "targetId", "touchLocked", "advancing", "fourPlayers"}) {
        EXPECT_NE(props.find(key), nullptr) << key;
    }
}

TEST_F(DoubleLayerTest, FirstBoardComesAfterTheCountdowns)
{
    // The two steps bracket the 2.7 s countdown: nothing is dealt at 2.65 s, and by 2.75 s there
    // are two creatures in each half and touch is on.
    step(2.65);
    EXPECT_TRUE(board().empty());
    EXPECT_FALSE(duel_->isTouchEnabled());
    step(0.1);
    EXPECT_EQ(board().size(), 4u);
    EXPECT_TRUE(duel_->isTouchEnabled());
}

// Each half shows the twin once and creatures found nowhere else; boards grow to five per half.
TEST_F(DoubleLayerTest, BoardsGrowToFivePerHalfWithOneTwinInEach)
{
    // Creatures expected per half on five boards in a row; the repeated 5 shows that growth stops
    // there.
    for (const std::size_t perHalf : {2u, 3u, 4u, 5u, 5u}) {
        ASSERT_TRUE(waitForBoard());
        std::map<int, std::vector<SeaSprite*>> halves = creaturesByRegion();
        EXPECT_EQ(halves[kUpper].size(), perHalf);
        EXPECT_EQ(halves[kLower].size(), perHalf);
        ASSERT_EQ(twins().size(), 2u);
        EXPECT_NE(regionOf(centreOf(*twins()[0])), regionOf(centreOf(*twins()[1])));
        std::map<std::string, int> copies;
        for (SeaSprite* creature : board()) {
            ++copies[creature->getImageName()];
        }
        // With two per half, the four creatures show three pictures: the twin's twice and two
        // others once. Creatures that are not twins carry the ID 0, so a twin's ID cannot be
        // confused with theirs.
        for (SeaSprite* creature : board()) {
            const bool twin = creature->getID() == duel_->getTargetId();
            EXPECT_EQ(copies[creature->getImageName()], twin ? 2 : 1) << creature->getImageName();
            EXPECT_TRUE(twin || creature->getID() == 0);
        }
        // Wins go to the upper player on boards of 2 and 4 and to the lower one on the rest, which
        // keeps both far from the ten points that would end the duel.
        winBoard(perHalf % 2 == 0 ? kUpper : kLower);
    }
}

TEST_F(DoubleLayerTest, WonBoardScoresAfterTheTwinsFlyAndTheNextBoardFollows)
{
    ASSERT_TRUE(waitForBoard());
    forgetAudio();
    tapCreature(*twinIn(kLower));
    EXPECT_TRUE(duel_->isAdvancing());
    EXPECT_FALSE(duel_->isTouchEnabled());
    EXPECT_EQ(audioCount("effect correct.wav"), 1);

    // Measured from the tap: no point at 0.25 s, the point at 0.35 s, an empty board at 0.45 s and
    // the next board at 0.55 s.
    step(0.25);
    EXPECT_EQ(score(kLower), 0);
    step(0.1);
    EXPECT_EQ(score(kLower), 1);
    EXPECT_EQ(score(kUpper), 0);
    for (SeaSprite* twin : twins()) {
        // Both twins meet in the middle of the winner's half, a quarter of the height up for the
        // lower player, upright and at full size.
        EXPECT_EQ(twin->getPosition(), engine::Vec2(400.0f, height() / 4.0f));
        EXPECT_FLOAT_EQ(twin->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(twin->getRotation(), 0.0f);
        EXPECT_EQ(twin->getLocalZOrder(), 50);
    }
    step(0.1);
    EXPECT_TRUE(board().empty());
    step(0.1);
    // Six creatures are three per half, the second size; the stage counts from 0, so it reads 1
    // here.
    EXPECT_EQ(board().size(), 6u);
    EXPECT_EQ(duel_->getStage(), 1);
    EXPECT_FALSE(duel_->isAdvancing());
    EXPECT_TRUE(duel_->isTouchEnabled());
}

// The half the touch lies in scores, not the half the creature was dealt to.
TEST_F(DoubleLayerTest, TheTouchsHalfDecidesWhoScores)
{
    // Giving the upper player a point first makes the two scores differ, so a point credited to
    // the wrong half would show as 2 to 0.
    winBoard(kUpper);
    EXPECT_EQ(score(kUpper), 1);
    EXPECT_EQ(score(kLower), 0);
    ASSERT_TRUE(waitForBoard());
    SeaSprite* upperTwin = twinIn(kUpper);
    clearAroundExcept({upperTwin});
    upperTwin->setPosition(200.0f, height() / 4.0f);
    tapCreature(*upperTwin);
    step(0.35);
    EXPECT_EQ(score(kLower), 1);
    EXPECT_EQ(score(kUpper), 1);
}

TEST_F(DoubleLayerTest, TouchOnTheMiddleLineCountsForTheLowerHalf)
{
    ASSERT_TRUE(waitForBoard());
    // The twin dealt to the upper half is used on purpose: if the dealt half decided, the upper
    // player would get the point.
    SeaSprite* upperTwin = twinIn(kUpper);
    clearAroundExcept({upperTwin});
    upperTwin->setPosition(150.0f, height() / 2.0f);
    tap(150.0f, height() / 2.0f);
    step(0.35);
    EXPECT_EQ(score(kLower), 1);
    EXPECT_EQ(score(kUpper), 0);
}

TEST_F(DoubleLayerTest, WrongTouchFlashesAndCostsAPointButNeverBelowZero)
{
    ASSERT_TRUE(waitForBoard());
    SeaSprite* wrong = otherCreatureIn(kLower);
    ASSERT_NE(wrong, nullptr);
    const engine::Vec2 spot = *clearSpotOn(*wrong);
    tap(spot.x, spot.y);
    EXPECT_EQ(audioCount("effect error.wav"), 1);
    EXPECT_NE(wrong->getColor(), engine::Color3B::white());
    EXPECT_EQ(score(kLower), 0);
    engine::Sprite* minus = text("game_text_sub.png");
    ASSERT_NE(minus, nullptr);
    EXPECT_TRUE(minus->isVisible());
    EXPECT_FLOAT_EQ(minus->getRotation(), 0.0f);
    // Within a second the minus has risen 300 points from the touch while fading and shrinking to
    // nothing.
    step(1.0);
    EXPECT_NEAR(minus->getPositionX(), spot.x, 0.01f);
    EXPECT_NEAR(minus->getPositionY(), spot.y + 300.0f, 0.01f);
    EXPECT_EQ(minus->getOpacity(), 0);
    EXPECT_FLOAT_EQ(minus->getScale(), 0.0f);

    // With one point to lose, the cost shows at once as 1 to 0, without a step in between; the
    // earlier touch had nothing to take and left 0.
    winBoard(kLower);
    ASSERT_TRUE(waitForBoard());
    tapCreature(*otherCreatureIn(kLower));
    EXPECT_EQ(score(kLower), 0);
    EXPECT_EQ(audioCount("effect error.wav"), 2);
}

TEST_F(DoubleLayerTest, TouchOnTwinAndOverlappingCreatureScoresAndCosts)
{
    // A point is won first so that the cost can be seen: the wrong creature takes 1 to 0 at the
    // tap, and the twin brings it back to 1 once the twins have flown. Starting from 0, the loss
    // would be hidden by the floor.
    winBoard(kLower);
    ASSERT_TRUE(waitForBoard());
    SeaSprite* twin = twinIn(kLower);
    SeaSprite* overlapping = otherCreatureIn(kLower);
    clearAroundExcept({twin, overlapping});
    overlapping->setPosition(twin->getPosition());
    forgetAudio();
    const engine::Vec2 spot = twin->getPosition();
    tap(spot.x, spot.y);
    EXPECT_EQ(score(kLower), 0);
    EXPECT_EQ(audioCount("effect correct.wav"), 1);
    EXPECT_EQ(audioCount("effect error.wav"), 1);
    EXPECT_TRUE(text("game_text_add.png")->isVisible());
    EXPECT_TRUE(text("game_text_sub.png")->isVisible());
    step(0.35);
    EXPECT_EQ(score(kLower), 1);
}

TEST_F(DoubleLayerTest, OnlyTheFirstOfSeveralLiftedFingersIsJudged)
{
    ASSERT_TRUE(waitForBoard());
    const engine::Vec2 twinSpot = *clearSpotOn(*twinIn(kLower));
    const engine::Vec2 wrongSpot = *clearSpotOn(*otherCreatureIn(kUpper));
    touchDown(0, twinSpot.x, twinSpot.y);
    touchDown(1, wrongSpot.x, wrongSpot.y);
    stepFrames(1);
    // Both fingers lift before the next frame is stepped. The second lies on a wrong creature, so
    // judging it as well would play the error sound.
    touchUp(0, twinSpot.x, twinSpot.y);
    touchUp(1, wrongSpot.x, wrongSpot.y);
    stepFrames(1);
    EXPECT_TRUE(duel_->isAdvancing());
    EXPECT_EQ(audioCount("effect error.wav"), 0);
}

struct WinCase {
    int player;
    // The pad's resting height from the bottom, given as (factor of H) + offset.
    float restFactor;
    // Added to the share of the height: the upper pad rests at 1.0 x H - 386 and the lower at 0.0
    // x H + 386, so each is 386 points from its player's edge.
    float restOffset;
    float turn;
    // How often the win sound must have been played one second after the last won board.
    int fanfares;
};

class DoubleLayerWinTest : public DoubleLayerTest, public ::testing::WithParamInterface<WinCase> {};

// The winner pad drops in on the winner's side, confetti bursting over it and falling towards the
// winner; the upper player's win sounds twice over.
TEST_P(DoubleLayerWinTest, TenPointsEndTheDuelWithThePadAtTheWinnersEdge)
{
    const WinCase& c = GetParam();
    // One player wins ten boards in a row, so the other is still at zero when the duel ends.
    for (int point = 0; point < MultiScoreLabel::kWinningScore; ++point) {
        winBoard(c.player);
    }
    step(1.0);
    EXPECT_EQ(score(c.player), 10);
    WinnerPad* pad = find<WinnerPad>();
    ASSERT_NE(pad, nullptr);
    EXPECT_NEAR(pad->getPositionX(), 403.0f, 0.01f);
    EXPECT_NEAR(pad->getPositionY(), c.restFactor * height() + c.restOffset, 0.01f);
    EXPECT_FLOAT_EQ(pad->getRotation(), c.turn);
    const std::vector<engine::ParticleEmitter*> effects = findAll<engine::ParticleEmitter>(duel_);
    // One emitter has to meet all the conditions together: on the pad, turned like it, at the
    // celebration's draw order and with live particles.
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [&](const engine::ParticleEmitter* effect) {
        return effect->getPosition().distance(pad->getPosition()) < 0.01f && effect->getRotation() == c.turn &&
               effect->getLocalZOrder() == LayerTags::kCelebrationZ && effect->getParticleCount() > 0;
    })) << "no confetti over the winner's pad";
    EXPECT_EQ(audioCount("effect win.wav"), c.fanfares);
    const std::vector<std::string> calls = audioCalls();
    const auto stop = std::find(calls.begin(), calls.end(), "stopMusic");
    ASSERT_NE(stop, calls.end());
    // The search starts at stopMusic, so a pauseMusic that came only before it does not count.
    EXPECT_NE(std::find(stop, calls.end(), "pauseMusic"), calls.end());

    // A board is normally followed by the next about half a second after the tap, so two idle
    // seconds show that dealing has ended.
    step(2.0);
    EXPECT_TRUE(board().empty());
    EXPECT_FALSE(duel_->isTouchEnabled());
}

INSTANTIATE_TEST_SUITE_P(EachPlayer, DoubleLayerWinTest,
                         ::testing::Values(WinCase{kUpper, 1.0f, -386.0f, 180.0f, 2},
                                           WinCase{kLower, 0.0f, 386.0f, 0.0f, 1}));

TEST_F(DoubleLayerTest, PadButtonStartsAFreshDuelOnTheSameScene)
{
    // Keeps the old layer alive after the scene lets go of it. Its parent can then still be read,
    // and the new layer cannot reuse its address, which makes the comparison of pointers below
    // meaningful.
    const engine::RefPtr<DoubleLayer> finished(duel_);
    for (int point = 0; point < MultiScoreLabel::kWinningScore; ++point) {
        winBoard(kUpper);
    }
    // The pad is still dropping in: its button already works.
    step(0.6);
    ASSERT_GT(find<WinnerPad>()->getNumberOfRunningActions(), 0u);
    forgetAudio();
    const engine::Vec2 button = centreOf(*find<WinnerPad>()->getItem());
    tap(button.x, button.y);

    EXPECT_EQ(finished->getParent(), nullptr);
    auto* fresh = layer<DoubleLayer>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, finished.get());
    EXPECT_EQ(fresh->getParent(), scene_.get());
    EXPECT_EQ(fresh->getScoreLabel(kUpper)->getScore(), 0);
    EXPECT_EQ(fresh->getScoreLabel(kLower)->getScore(), 0);
    const std::vector<std::string> calls = audioCalls();
    const auto stopped = std::find(calls.begin(), calls.end(), "stopEffects");
    ASSERT_NE(stopped, calls.end());
    // The pause sound must come directly after the effects are stopped; in the other order the
    // stop would cut it off.
    EXPECT_EQ(*(stopped + 1), "effect pause.wav");

    // The new duel runs its whole countdown again, with the same bounds around 2.7 s as the first.
    step(2.65);
    EXPECT_TRUE(board().empty());
    step(0.1);
    EXPECT_EQ(board().size(), 4u);
}

TEST_F(DoubleLayerTest, PauseDuringTheCountdownDelaysTheFirstBoardByThePause)
{
    step(1.0);
    forgetAudio();
    pressPauseButton();
    EXPECT_TRUE(duel_->isTouchLocked());
    EXPECT_TRUE(dimmer().isVisible());
    EXPECT_TRUE(pausePad().isVisible());
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"stopEffects", "effect pause.wav"}));
    std::vector<std::pair<int, float>> frozen;
    for (StartNum* countdown : findAll<StartNum>()) {
        frozen.emplace_back(countdown->getCount(), countdown->getScale());
    }

    // Only 1.7 s of the countdown were left, so 2 s would have dealt the board had the pause not
    // held it.
    step(2.0);
    std::vector<std::pair<int, float>> later;
    for (StartNum* countdown : findAll<StartNum>()) {
        later.emplace_back(countdown->getCount(), countdown->getScale());
    }
    EXPECT_EQ(later, frozen);
    EXPECT_TRUE(board().empty());

    pressGoButton();
    step(0.15);
    EXPECT_FALSE(duel_->isTouchLocked());
    EXPECT_FALSE(dimmer().isVisible());
    // 1.0 s of the 2.7 s had passed before the pause.
    step(1.55);
    EXPECT_TRUE(board().empty());
    // The 0.15 s and 1.55 s stepped since the button make up those 1.7 s with the board still
    // empty; 0.2 s later it must be there.
    step(0.2);
    EXPECT_EQ(board().size(), 4u);
}

TEST_F(DoubleLayerTest, PausedBoardRefusesTouches)
{
    ASSERT_TRUE(waitForBoard());
    duel_->pauseCallback();
    tapCreature(*twinIn(kLower));
    // A touch that was accepted would have scored after 0.35 s, so half a second is enough to show
    // it was refused. After resuming, the score of 1 comes from winBoard alone.
    step(0.5);
    EXPECT_FALSE(duel_->isAdvancing());
    EXPECT_EQ(score(kLower), 0);
    duel_->resumeCallback();
    winBoard(kLower);
    EXPECT_EQ(score(kLower), 1);
}

// Does not derive from DoubleLayerTest, whose SetUp would start a duel before the test could
// replace the catalogue.
class DoubleLayerEmptyCatalogueTest : public MultiLayerFixture {
protected:
    int regionOf(const engine::Vec2& p) const override { return p.y > height() / 2.0f ? kUpper : kLower; }
};

TEST_F(DoubleLayerEmptyCatalogueTest, BoardsStayEmptyAndPlayGoesOn)
{
    useCatalogue("<fishes/>");
    DoubleLayer* duel = startGame<DoubleLayer>(GameMode::TwoPlayers);
    step(2.75);
    EXPECT_TRUE(board().empty());
    EXPECT_TRUE(duel->isTouchEnabled());
    tap(200.0f, 300.0f);
    EXPECT_FALSE(duel->isAdvancing());
    EXPECT_EQ(score(kLower), 0);
}

// After 21 boards some creatures turn for ever; a won twin stops turning.
TEST_F(DoubleLayerTest, CreaturesSpinOnlyFromThe22ndBoard)
{
    int spinningBoards = 0;
    for (int stage = 0; stage < 32; ++stage) {
        ASSERT_TRUE(waitForBoard());
        ASSERT_EQ(duel_->getStage(), stage);
        const std::vector<SeaSprite*> creatures = board();
        const auto spinners = std::count_if(creatures.begin(), creatures.end(), [](SeaSprite* creature) {
            return creature->getNumberOfRunningActions() > 0;
        });
        // Stages count from 0, so 0 to 20 are the first 21 boards. Later boards may have no
        // spinner either, which is why the test asks for at least one spinning board over the
        // whole run.
        if (stage <= 20) {
            EXPECT_EQ(spinners, 0) << "board " << stage;
        }
        EXPECT_LE(spinners, 7);
        spinningBoards += spinners > 0 ? 1 : 0;
        // A point lost on every board keeps both players short of 10.
        tapCreature(*otherCreatureIn(kUpper));
        // Holds the twin while the board is cleared and dealt anew, so that its actions can still
        // be counted.
        const engine::RefPtr<SeaSprite> twin(twinIn(kUpper));
        tapCreature(*twin);
        step(0.35);
        EXPECT_EQ(twin->getNumberOfRunningActions(), 0u);
        // Brings the time since the tap to 0.6 s, past the 0.55 s by which the next board is
        // dealt.
        step(0.25);
    }
    EXPECT_GT(spinningBoards, 0);
}

}  // namespace
