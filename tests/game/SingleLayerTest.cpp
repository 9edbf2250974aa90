/*
 * Drives the one-player game frame by frame through touches and checks the result in the node
 * tree, the clock, the recorded sounds and the store. A test first sets anything that shapes the
 * scene, such as design size, resource root or home callback, then calls startGame(), and usually
 * waits with waitForBoard() because touches are refused during the countdown. From there a cycle
 * repeats: a tap on a twin raises the stage, the twins fly to the centre, and the next board
 * unlocks touches unless a pause or the end of time holds them. Later tests cut into that cycle
 * with pauses, penalties, cancelled fingers and random touch storms.
 */
#include "game/play/SingleLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "SingleLayerFixture.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/common/LayerTags.h"
#include "game/widgets/StartNum.h"
#include "game/common/StoredKeys.h"

namespace {

constexpr int kBonusId = SingleLayer::kBonusId;

class SingleLayerTest : public SingleLayerFixture {
protected:
    // Dereferences the lookup, so startGame() must have run. The layer that darkens the board at
    // the end of a game carries the same tag, which is why the end test walks the children itself.
    engine::Node& dimmer() const { return *game().getChildByTag(LayerTags::kDimmer); }

    // Brings the clock to `tenths` left, just after a tick, by taking whole seconds off it.
    void setTimeLeft(int wanted)
    {
        // The last digit has to match first, because the division below drops a remainder. For 3
        // tenths from 300 the loop steps to 293, and (3 - 293) / 10 takes off 29 seconds, leaving
        // 3. Without the loop, (3 - 300) / 10 would also give -29 and leave 10.
        while (tenths() % 10 != wanted % 10) {
            stepFrames(1);
        }
        // setTime() takes a change in seconds, not a new reading, so the negative difference
        // shortens the time left.
        clock()->setTime((wanted - tenths()) / 10);
    }

    // Needs a pad that has finished growing, since Go does nothing before that. The 0.7 seconds
    // outlast the delay between the press and the unlocked board, which the pause test below
    // places just after 0.6 seconds.
    void resume()
    {
        tapNode(*pausePad().getResetItem());
        step(0.7);
    }
};

// Pins the moment from both sides: after 2.6 seconds and five frames there is no board, no clock
// and no tick sound, and one frame later all of them are there together.
TEST_F(SingleLayerTest, FirstBoardOfThreeCreaturesComesTwoPointSevenSecondsAfterEntry)
{
    SingleLayer& layer = startGame();
    step(2.6);
    stepFrames(5);
    EXPECT_TRUE(layer.getBoard().empty());
    EXPECT_EQ(clock(), nullptr);
    EXPECT_TRUE(layer.isTouchLocked());
    EXPECT_FALSE(logged("start tick"));

    stepFrames(1);
    ASSERT_EQ(board().size(), 3u);
    ASSERT_EQ(twins().size(), 2u);
    EXPECT_EQ(twins()[0]->getImageName(), twins()[1]->getImageName());
    EXPECT_NE(others()[0]->getImageName(), twins()[0]->getImageName());
    EXPECT_GE(layer.getTargetId(), 1);
    EXPECT_LE(layer.getTargetId(), 123);
    ASSERT_NE(clock(), nullptr);
    // The clock counts in tenths of a second, so 300 is a full 30 seconds.
    EXPECT_EQ(tenths(), 300);
    EXPECT_FALSE(layer.isTouchLocked());
    EXPECT_TRUE(logged("start tick"));
    EXPECT_EQ(audioCount("effect start321.wav"), 3);
}

TEST_F(SingleLayerTest, BoardsGrowWithTheStageEveryFifthIsABonusBoardAndLateBoardsSpin)
{
    // Indexed by stage. Two pictures on each board are the twins, so stage 4 with 5 pictures has 3
    // others and 4 different names.
    const std::vector<std::size_t> pictures{3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    startGame();
    std::size_t lateSpinners = 0;
    for (int stage = 0; stage < static_cast<int>(pictures.size()); ++stage) {
        ASSERT_TRUE(waitForBoard());
        ASSERT_EQ(game().getStage(), stage);
        EXPECT_EQ(board().size(), pictures[stage]) << "stage " << stage;
        ASSERT_EQ(twins().size(), 2u) << "stage " << stage;
        EXPECT_EQ(others().size(), pictures[stage] - 2) << "stage " << stage;
        // Stages count from 0, so the fifth board is stage 4, and the bonus boards in this run are
        // stages 4, 9, 14 and 19.
        const bool bonus = stage % 5 == 4;
        EXPECT_EQ(game().getTargetId() == kBonusId, bonus) << "stage " << stage;
        std::set<std::string> names;
        for (SeaSprite* creature : board()) {
            names.insert(creature->getImageName());
            if (stage < 21) {
                EXPECT_EQ(creature->getNumberOfRunningActions(), 0u) << "stage " << stage;
            } else {
                // Stages 21 to 23 are added up and checked once after the loop, as a single late
                // board is not required to have a spinner.
                lateSpinners += creature->getNumberOfRunningActions();
            }
        }
        // A set keeps the twins' shared picture once, so one name fewer than creatures means that
        // no other picture is repeated.
        EXPECT_EQ(names.size(), pictures[stage] - 1) << "one picture twice, the others once";
        EXPECT_EQ(names.count("game_time.png"), bonus ? 1u : 0u) << "stage " << stage;
        clearBoard();
    }
    EXPECT_GT(lateSpinners, 0u);
}

// The taller design size moves the centre to (400, 800), so a target fixed for a 1280-high screen
// would show up here.
TEST_F(SingleLayerTest, FoundTwinsStopSpinningAndFlyToTheCentreWhereEachStartsAnEffect)
{
    setDesignSize(800.0f, 1600.0f);
    startGame();
    ASSERT_TRUE(waitForBoard());
    const std::vector<SeaSprite*> found = twins();
    ASSERT_EQ(found.size(), 2u);
    // As on a late board, where a twin may spin.
    found[1]->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 30.0f)));
    // Lets the spin build up a visible angle first. Otherwise the zero rotation expected after the
    // flight would also hold for a twin that had not turned at all.
    stepFrames(3);
    ASSERT_NE(found[1]->getRotation(), 0.0f);

    // Touches the twin that stands still, so the test also shows that its spinning partner is
    // stopped and brought along.
    tapCreature(*found[0]);
    step(0.35);
    const engine::Vec2 centre(400.0f, 800.0f);
    for (SeaSprite* twin : found) {
        // Found twins are raised to 50, above the creatures left at 0, while the effects at 99
        // draw over both.
        EXPECT_EQ(twin->getLocalZOrder(), 50);
        EXPECT_NEAR(twin->getPositionX(), centre.x, 1e-3f);
        EXPECT_NEAR(twin->getPositionY(), centre.y, 1e-3f);
        EXPECT_FLOAT_EQ(twin->getRotation(), 0.0f);
        EXPECT_FLOAT_EQ(twin->getScale(), 1.0f);
    }
    EXPECT_EQ(others()[0]->getLocalZOrder(), 0);
    const std::vector<engine::ParticleEmitter*> effects = findAll<engine::ParticleEmitter>(&game());
    ASSERT_EQ(effects.size(), 2u);
    for (engine::ParticleEmitter* effect : effects) {
        EXPECT_EQ(effect->getLocalZOrder(), 99);
        EXPECT_EQ(effect->getPosition(), centre);
    }
}

// Four cleared boards lead to stage 4, the first bonus board. The second twin is tapped while the
// first find is still being played out, and it must neither add time again nor count as a mistake.
TEST_F(SingleLayerTest, BonusTwinAddsFiveSecondsOnceAndItsPartnerNothingMore)
{
    startGame();
    for (int board = 0; board < 4; ++board) {
        clearBoard();
    }
    ASSERT_TRUE(waitForBoard());
    ASSERT_EQ(game().getTargetId(), kBonusId);
    SeaSprite& first = *twins()[0];
    SeaSprite& second = *twins()[1];

    // A tap lasts two frames. Starting just after a tick keeps the clock's own countdown out of
    // the comparison, so the difference is exactly the 50 tenths of the bonus.
    alignToTick();
    const int before = tenths();
    tapCreature(first);
    EXPECT_EQ(tenths(), before + 50);
    EXPECT_TRUE(game().isBonusTaken());
    EXPECT_TRUE(game().isAdvancing());
    tapNode(second);
    step(0.1);
    // Stage 5, not 6: the partner's touch did not advance the game a second time.
    EXPECT_EQ(game().getStage(), 5);
    EXPECT_EQ(audioCount("effect addtime.wav"), 1);
    EXPECT_EQ(audioCount("effect error.wav"), 0);
    ASSERT_TRUE(waitForBoard());
    // The flag belongs to one board and has to be cleared by the next one, or a later bonus board
    // could give nothing.
    EXPECT_FALSE(game().isBonusTaken());
}

TEST_F(SingleLayerTest, TouchOnATwinAndAnOverlappingOtherClearsTheBoardAndCostsASecond)
{
    startGame();
    ASSERT_TRUE(waitForBoard());
    SeaSprite& twin = *twins()[0];
    SeaSprite& other = *others()[0];
    // Puts both creatures under one point, so a single tap is judged once as a find and once as a
    // mistake.
    other.setPosition(twin.getPosition());

    alignToTick();
    const int before = tenths();
    tap(twin.getPositionX(), twin.getPositionY());
    EXPECT_EQ(game().getStage(), 1);
    // Stage 0 is not a bonus board, so nothing offsets the penalty of 10 tenths.
    EXPECT_EQ(tenths(), before - 10);
    EXPECT_LT(other.getColor().g, 255) << "the other creature flashes red";
    EXPECT_EQ(audioCount("effect correct.wav"), 1);
    EXPECT_EQ(audioCount("effect error.wav"), 1);
    // This sound goes with the lost second here. The bonus test hears it once after four ordinary
    // finds and one bonus, so a plain find does not play it.
    EXPECT_EQ(audioCount("effect addtime.wav"), 1);
}

// The parameter is the design height in points; the width stays 800.
class SingleLayerScreenTest : public SingleLayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SingleLayerScreenTest, MinusOneFliesFromTheTouchIntoTheClockBelowTheTopEdge)
{
    const float height = GetParam();
    setDesignSize(800.0f, height);
    startGame();
    ASSERT_TRUE(waitForBoard());
    // The clock hangs 63.5 points below the top edge: y is 1216.5 on a 1280-high screen and 1536.5
    // on a 1600-high one.
    EXPECT_EQ(clock()->getPosition(), engine::Vec2(416.5f, height - 63.5f));
    SeaSprite& other = *others()[0];
    // The spot is optional, so it has to be checked before use; a tap on a covered part could hit
    // another creature as well.
    const std::optional<engine::Vec2> spot = clearSpotOn(other);
    ASSERT_TRUE(spot);

    alignToTick();
    const int before = tenths();
    tap(spot->x, spot->y);
    EXPECT_EQ(tenths(), before - 10);
    EXPECT_EQ(game().getStage(), 0);
    auto texts = findAll<engine::Sprite>(&game());
    // The -1 sprite exists from the start of the game and is merely hidden, so finding it proves
    // nothing by itself; the visibility check after it does.
    auto minus = std::find_if(texts.begin(), texts.end(),
                              [](engine::Sprite* sprite) { return sprite->getImageName() == "game_text_sub.png"; });
    ASSERT_NE(minus, texts.end());
    EXPECT_TRUE((*minus)->isVisible());
    EXPECT_EQ((*minus)->getLocalZOrder(), 100);

    step(1.5);
    EXPECT_NEAR((*minus)->getPositionX(), 416.5f, 1e-3f);
    EXPECT_NEAR((*minus)->getPositionY(), height - 63.5f, 1e-3f);
    EXPECT_FLOAT_EQ((*minus)->getScale(), 1.0f);
    // After the flight the sprite is faded out by its opacity, at the clock's position and at full
    // scale.
    EXPECT_EQ((*minus)->getOpacity(), 0);

    tapPauseButton();
    EXPECT_TRUE(pausePad().isVisible()) << "the pause button keeps its distance from the top edge";
}

INSTANTIATE_TEST_SUITE_P(Heights, SingleLayerScreenTest, ::testing::Values(1280.0f, 1600.0f));

class SingleLayerTallScreenTest : public SingleLayerTest, public ::testing::WithParamInterface<float> {};

// The pad waits 620 points above the top edge of whatever height is in use. A fixed y of 1900,
// which is right for 1280, would lie inside a screen 2133 points high and put its button under the
// player's fingers.
TEST_P(SingleLayerTallScreenTest, TheWaitingResultPadIsAboveTheTopAndItsButtonOutOfReach)
{
    const float height = GetParam();
    setDesignSize(800.0f, height);
    startGame();
    ASSERT_TRUE(waitForBoard());
    EXPECT_GT(resultPad().getBoundingBox().getMinY(), height);
    engine::Scene* gameScene = runningScene();
    // Along the top edge, and where the pad's next button would be if the pad waited at (396, 1900).
    for (const engine::Vec2 spot : {engine::Vec2(200.0f, height - 2.0f), engine::Vec2(600.0f, height - 2.0f),
                                    engine::Vec2(398.0f, std::min(1692.0f, height - 2.0f))}) {
        // On screens lower than 1694 the third spot is pulled down to two points under the top
        // edge: y is 1278 at height 1280, but 1692 at 1777.
        tap(spot.x, spot.y);
    }
    // Gives a button that was hit by mistake time to finish its pulse and change the scene before
    // the scene is compared.
    step(1.0);
    EXPECT_EQ(runningScene(), gameScene);
    EXPECT_FALSE(clock()->isEnded());
}

// 3:4, 800 x 1280, 9:16, 9:19.5 (1440 x 3120), 20:9 (1080 x 2400), a phone browser's 412 x 915, 9:21.
INSTANTIATE_TEST_SUITE_P(Heights, SingleLayerTallScreenTest,
                         ::testing::Values(800.0f * 4 / 3, 1280.0f, 800.0f * 16 / 9, 800.0f * 3120 / 1440,
                                           800.0f * 2400 / 1080, 800.0f * 915 / 412, 800.0f * 21 / 9));

// One row per piece of furniture: how it is found, what it shows and where it sits at creation.
struct FurnitureCase {
    // Used only to label a failing row.
    const char* name;
    int tag;
    int z;
    const char* picture;
    engine::Vec2 position;
    bool visible;
    std::uint8_t opacity;
};

// Rows are compared with the layer's sprites by index, so their order must follow the order of the
// children. Adding, removing or reordering a sprite in the layer means changing this table too.
TEST_F(SingleLayerTest, FurnitureHasItsTagsDrawingOrderPlacesAndFirstLooks)
{
    setDesignSize(800.0f, 1600.0f);
    startGame();
    stepFrames(1);
    const std::vector<FurnitureCase> rows{
        {"result pad", 123, 100, "win_bg.png", {396.0f, 1600.0f + 620.0f}, true, 255},
        {"countdown", -1, 100, "game_start3.png", {411.0f, 691.0f}, true, 255},
        {"+5", -1, 100, "game_plus5.png", {0.0f, 0.0f}, false, 255},
        {"-1", -1, 100, "game_text_sub.png", {0.0f, 0.0f}, false, 255},
        {"red flash", 51, 100, "red.png", {400.0f, 800.0f}, true, 0},
        {"pause pad", 101, 1001, "paused_bg.png", {400.0f, 800.0f}, false, 255},
    };
    std::vector<engine::Sprite*> sprites;
    for (const engine::RefPtr<engine::Node>& child : game().getChildren()) {
        // The cast leaves out children that are not sprites, such as the dimmer and the menu,
        // which are checked separately below.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) {
            sprites.push_back(sprite);
        }
    }
    // Stops the test on a mismatch, because the loop below indexes the sprites by row number.
    ASSERT_EQ(sprites.size(), rows.size()) << "no creature before the countdown ends";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FurnitureCase& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sprites[i]->getTag(), row.tag);
        EXPECT_EQ(sprites[i]->getLocalZOrder(), row.z);
        EXPECT_EQ(sprites[i]->getImageName(), row.picture);
        EXPECT_EQ(sprites[i]->getPosition(), row.position);
        EXPECT_EQ(sprites[i]->isVisible(), row.visible);
        EXPECT_EQ(sprites[i]->getOpacity(), row.opacity);
    }
    EXPECT_NE(dynamic_cast<StartNum*>(sprites[1]), nullptr);
    // The flash is stretched a thousandfold to cover the screen. It stays visible and is hidden by
    // opacity 0, as its row above says.
    EXPECT_EQ(sprites[4]->getScaleX(), 1000.0f);
    EXPECT_EQ(sprites[4]->getScaleY(), 1000.0f);

    auto* pauseDimmer = dynamic_cast<engine::ColorLayer*>(game().getChildByTag(LayerTags::kDimmer));
    ASSERT_NE(pauseDimmer, nullptr);
    EXPECT_EQ(pauseDimmer->getLocalZOrder(), 1000);
    EXPECT_FALSE(pauseDimmer->isVisible());
    EXPECT_EQ(pauseDimmer->getOpacity(), 191);
    EXPECT_EQ(pauseDimmer->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(pauseDimmer->getContentSize(), engine::Size(800.0f, 1600.0f));

    auto* pauseMenu = find<engine::Menu>(&game());
    ASSERT_NE(pauseMenu, nullptr);
    EXPECT_EQ(pauseMenu->getParent(), &game());
    EXPECT_EQ(pauseMenu->getLocalZOrder(), 0);
    EXPECT_EQ(pauseMenu->getPosition(), engine::Vec2(0.0f, 0.0f));
    auto* pauseButton = find<engine::MenuItemImage>(pauseMenu);
    ASSERT_NE(pauseButton, nullptr);
    // The button keeps its distance from the top edge: 1600 - 1280 + 1201 = 1521.
    EXPECT_EQ(pauseButton->getPosition(), engine::Vec2(89.0f, 1521.0f));
}

TEST_F(SingleLayerTest, WarningBlinksTheRedFlashOnceOverNineTenthsOfASecond)
{
    startGame();
    engine::Node& flash = *game().getChildByTag(LayerTags::kWarningFlash);
    // Calls the warning directly instead of waiting for the clock to run low.
    game().tick5();
    stepFrames(1);
    EXPECT_GT(flash.getOpacity(), 240);
    step(0.8);
    // The flash must still be fading after 0.8 seconds and be gone 0.1 seconds later, which
    // brackets its length.
    EXPECT_GT(flash.getOpacity(), 0);
    step(0.1);
    EXPECT_EQ(flash.getOpacity(), 0);
}

TEST_F(SingleLayerTest, CountdownRefusesTouchesAndThePauseButton)
{
    startGame();
    step(1.0);
    tap(400.0f, 640.0f);
    tapPauseButton();
    EXPECT_FALSE(pausePad().isVisible());
    EXPECT_FALSE(dimmer().isVisible());
    ASSERT_TRUE(waitForBoard());
    // Counted after the board has come, so a touch that was stored during the countdown and judged
    // late would be caught too.
    EXPECT_EQ(audioCount("effect pause.wav"), 0);
    EXPECT_EQ(audioCount("effect error.wav"), 0);
}

TEST_F(SingleLayerTest, PauseAtTwelvePointThreeHoldsTheClockAndResumesThere)
{
    startGame();
    ASSERT_TRUE(waitForBoard());
    // Plays 17.7 seconds of game time, from 300 down to 123 tenths, so the pause falls on a
    // reading with a fraction of a second.
    while (tenths() != 123) {
        stepFrames(1);
    }
    tapPauseButton();
    EXPECT_TRUE(pausePad().isVisible());
    EXPECT_TRUE(dimmer().isVisible());
    EXPECT_TRUE(game().isTouchLocked());

    step(0.2);
    // Pressed 0.2 seconds into the pad's growth. The press must be dropped, not remembered, so the
    // game is still locked a second later.
    tapNode(*pausePad().getResetItem());
    step(1.0);
    EXPECT_TRUE(game().isTouchLocked()) << "the go button does nothing while the pad still grows";
    SeaSprite& twin = *twins()[0];
    // Touches the board through the pause; the stage stays 0 because the touch lock covers
    // creatures as well.
    tapCreature(twin);
    EXPECT_EQ(game().getStage(), 0);
    step(2.0);
    EXPECT_EQ(tenths(), 123);

    tapNode(*pausePad().getResetItem());
    // Brackets the resume: still locked 0.6 seconds after Go, free four frames later, with the
    // clock still at 123 until its next tick.
    step(0.6);
    EXPECT_TRUE(game().isTouchLocked());
    stepFrames(4);
    EXPECT_FALSE(game().isTouchLocked());
    EXPECT_FALSE(dimmer().isVisible());
    EXPECT_FALSE(pausePad().isVisible());
    EXPECT_EQ(tenths(), 123);
    step(0.1);
    EXPECT_EQ(tenths(), 122);
    // One sound for the pause and one for the Go that worked; the early press made none.
    EXPECT_EQ(audioCount("effect pause.wav"), 2);
}

TEST_F(SingleLayerTest, BoardChangedDuringAPauseWaitsForTheResume)
{
    startGame();
    ASSERT_TRUE(waitForBoard());
    tapCreature(*twins()[0]);
    // Pauses while the found twins are still flying. The change of board runs on under the pad,
    // but the new board must not lift the pause's touch lock.
    tapPauseButton();
    step(0.6);
    ASSERT_EQ(game().getStage(), 1);
    ASSERT_FALSE(game().isAdvancing());
    ASSERT_FALSE(board().empty());
    EXPECT_TRUE(game().isTouchLocked());
    const std::optional<engine::Vec2> spot = clearSpotOn(*twins()[0]);
    ASSERT_TRUE(spot);
    tap(spot->x, spot->y);
    EXPECT_EQ(game().getStage(), 1);

    resume();
    EXPECT_FALSE(game().isTouchLocked());
    clearBoard();
    EXPECT_EQ(game().getStage(), 2);
}

TEST_F(SingleLayerTest, TimeUpRefusesBoardTouchesAndThePauseButtonEvenAfterARebuild)
{
    startGame();
    ASSERT_TRUE(waitForBoard());
    // With 0.3 seconds left, time runs out while the twins fly. The next board is still built, and
    // building it must not unlock touches as it would in a running game.
    setTimeLeft(3);
    clearBoard();
    step(0.6);
    ASSERT_TRUE(clock()->isEnded());
    ASSERT_EQ(game().getStage(), 1);
    ASSERT_FALSE(board().empty()) << "the board after the found twins was still built";
    EXPECT_TRUE(game().isTouchLocked());

    const std::optional<engine::Vec2> spot = clearSpotOn(*twins()[0]);
    ASSERT_TRUE(spot);
    tap(spot->x, spot->y);
    tapPauseButton();
    step(1.0);
    EXPECT_EQ(game().getStage(), 1);
    EXPECT_FALSE(pausePad().isVisible());
    EXPECT_EQ(audioCount("effect correct.wav"), 1);
    // The stored stage is 1, the find made before time ran out; -1 would mean that nothing was
    // stored.
    EXPECT_EQ(store()->getIntegerForKey(StoredKeys::kPresentStage, -1), 1);
}

TEST_F(SingleLayerTest, PenaltyInTheLastHalfSecondEndsTheGameBeforeTheNextTick)
{
    startGame();
    ASSERT_TRUE(waitForBoard());
    setTimeLeft(5);
    tapCreature(*others()[0]);
    // 0.5 seconds left minus the penalty of 1 gives -0.5. Both taps below follow at once and must
    // already be refused, although the clock has not yet been seen to end.
    ASSERT_FLOAT_EQ(clock()->getTime(), -0.5f);
    tapPauseButton();
    tapCreature(*twins()[0]);
    step(1.0);
    EXPECT_EQ(game().getStage(), 0);
    EXPECT_FALSE(pausePad().isVisible());
    EXPECT_TRUE(clock()->isEnded());
}

TEST_F(SingleLayerTest, EndDimsTheBoardAndDropsTheFilledResultPad)
{
    bool homeReadied = false;
    // Installed before the game starts, so the flag shows when home is prepared: not during play,
    // but by the time the clock has ended.
    gameContext().home().installGetReady([&homeReadied] { homeReadied = true; });
    startGame();
    clearBoard();
    clearBoard();
    EXPECT_FALSE(homeReadied);
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(homeReadied) << "the pad's one button leads home";
    step(0.5);

    std::vector<engine::ColorLayer*> dimmers;
    for (const engine::RefPtr<engine::Node>& child : game().getChildren()) {
        // The pause dimmer has the same tag but is hidden, so visibility tells the two apart.
        if (child->getTag() == LayerTags::kDimmer && child->isVisible()) {
            dimmers.push_back(dynamic_cast<engine::ColorLayer*>(child.get()));
        }
    }
    ASSERT_EQ(dimmers.size(), 1u);
    ASSERT_NE(dimmers[0], nullptr);
    // Level 1 lies over the creatures at 0 and under the result pad at 100.
    EXPECT_EQ(dimmers[0]->getLocalZOrder(), 1);
    EXPECT_EQ(dimmers[0]->getOpacity(), 191);
    EXPECT_EQ(dimmers[0]->getContentSize(), engine::Size(800.0f, 1280.0f));
    EXPECT_EQ(resultPad().getScore(), 2);
    EXPECT_EQ(resultPad().getBest(), 2);
    // The pad has dropped from 1900, which is 1280 + 620, to the middle of the screen.
    EXPECT_NEAR(resultPad().getPositionY(), 640.0f, 1e-3f);
    EXPECT_EQ(audioCalls().back(), "pauseMusic");
}

TEST_F(SingleLayerTest, PausePadHomeButtonLeavesWithoutStoringAResult)
{
    bool homeReadied = false;
    gameContext().home().installGetReady([&homeReadied] { homeReadied = true; });
    startGame();
    clearBoard();
    ASSERT_TRUE(waitForBoard());
    tapPauseButton();
    step(1.0);
    EXPECT_FALSE(homeReadied);
    engine::Scene* gameScene = runningScene();
    // The pad gives access to its Go button alone, so Home is found as the item that is not Go.
    for (engine::MenuItemImage* item : findAll<engine::MenuItemImage>(&pausePad())) {
        if (item != pausePad().getResetItem()) {
            tapNode(*item);
        }
    }
    EXPECT_TRUE(homeReadied) << "at the press, before the button's pulse";
    step(0.5);
    EXPECT_NE(runningScene(), gameScene);
    // A board was cleared before, so there was a result to store; the default of -1 shows that
    // none was written.
    EXPECT_EQ(store()->getIntegerForKey(StoredKeys::kPresentStage, -1), -1);
}

// A finger that the system takes back, or that is held while the game leaves the screen, is never
// judged: down on a wrong creature, then cancelled, costs nothing.
TEST_F(SingleLayerTest, CancelledTouchOnAWrongCreatureCostsNothing)
{
    const std::vector<std::pair<std::string, std::function<void(const engine::Vec2&)>>> endings = {
        {"cancelled", [this](const engine::Vec2& p) { touchCancel(0, p.x, p.y); }},
        {"held through the background",
         [this](const engine::Vec2& p) {
             // The animation stops with the finger still down. The release after the restart must
             // not be taken as the end of a valid tap.
             director()->stopAnimation();
             stepFrames(30);
             director()->startAnimation();
             touchUp(0, p.x, p.y);
         }},
    };
    startGame();
    for (const auto& [name, end] : endings) {
        ASSERT_TRUE(waitForBoard());
        const std::optional<engine::Vec2> spot = clearSpotOn(*others()[0]);
        ASSERT_TRUE(spot);
        // Makes the sound count belong to this ending alone.
        forgetAudio();
        touchDown(0, spot->x, spot->y);
        stepFrames(1);
        end(*spot);
        stepFrames(2);
        EXPECT_EQ(audioCount("effect error.wav"), 0) << name;
        EXPECT_EQ(others()[0]->getColor().g, 255) << name;
        EXPECT_EQ(game().getStage(), 0) << name;
    }
}

// Storms of fingers over the pause pad, with downs repeated without an up: once every finger is
// up the game is never stuck paused; Go (or Home) still works.
TEST_F(SingleLayerTest, TouchStormsOnThePausePadNeverLeaveTheGameStuckPaused)
{
    // A fixed seed repeats the same storms on each run with the same standard library, so a
    // failing storm number can be played again.
    std::mt19937 random(11);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int storm = 0; storm < 20; ++storm) {
        // An earlier storm may have pressed Home, and then a new game has to be started.
        if (!find<SingleLayer>()) {
            // Home's own entrance may still run; the game scene follows it.
            runScene(GameScene::create(gameContext(), GameMode::OnePlayer));
        }
        for (int frame = 0; frame < 300 && !find<SingleLayer>(); ++frame) {
            stepFrames(1);
        }
        ASSERT_NE(find<SingleLayer>(), nullptr) << "storm " << storm;
        ASSERT_TRUE(waitForBoard()) << "storm " << storm;
        tapPauseButton();
        step(0.6);
        std::vector<engine::Vec2> spots = {pausePad().getResetItem()->convertToWorldSpace({30, 30}),
                                           {kPauseButtonX, kPauseButtonY}, {400, 300}, {400, 700}};
        // Go is not skipped here, so it can be in the list twice and be picked more often than a
        // single spot.
        for (engine::MenuItemImage* item : findAll<engine::MenuItemImage>(&pausePad())) {
            spots.push_back(item->convertToWorldSpace({30, 30}));
        }
        for (int event = 0; event < 30; ++event) {
            const int id = pick(0, 2);
            const engine::Vec2 p = spots[static_cast<std::size_t>(pick(0, static_cast<int>(spots.size()) - 1))];
            const int kind = pick(0, 9);
            // Of ten equally likely values, five press, two move, two cancel and one releases, so
            // presses pile up on fingers that are already down.
            if (kind < 5) {
                touchDown(id, p.x, p.y);
            } else if (kind < 7) {
                touchMove(id, p.x, p.y);
            } else if (kind < 9) {
                touchCancel(id, p.x, p.y);
            } else {
                touchUp(id, p.x, p.y);
            }
            // Zero frames is a valid pick and puts two events into the same frame.
            stepFrames(pick(0, 2));
        }
        // Cancels all three fingers, down or not, since the promise holds once no finger is left
        // on the screen.
        for (int id = 0; id <= 2; ++id) {
            touchCancel(id, 400, 300);
        }
        step(2.0);
        if (!find<SingleLayer>()) {
            continue;
        }
        // Staying paused is allowed, but then the pad must be showing and usable, and Go must
        // bring the game back.
        if (dimmer().isVisible()) {
            ASSERT_TRUE(pausePad().isVisible() && pausePad().getTouchEnable()) << "storm " << storm;
            resume();
            ASSERT_FALSE(dimmer().isVisible()) << "storm " << storm;
        }
        ASSERT_FALSE(pausePad().isVisible()) << "storm " << storm;
    }
}

// Go pressed again during its own pulse resumes once: a second resume would start the clock of a
// pause made in between, under a pad that is still showing.
TEST_F(SingleLayerTest, GoPressedTwiceResumesOnceAndLeavesTheNextPauseItsPad)
{
    startGame();
    const auto paused = [this] { return dimmer().isVisible(); };
    const auto padUsable = [this] { return pausePad().isVisible() && pausePad().getTouchEnable(); };
    // The resume comes a little over 0.6 seconds after Go, so delays of 30 to 45 frames are meant
    // to land the pause press on both sides of it.
    for (int delay = 30; delay <= 45; ++delay) {
        ASSERT_TRUE(waitForBoard()) << delay;
        tapPauseButton();
        step(0.6);
        ASSERT_TRUE(padUsable()) << delay;
        forgetAudio();
        tapNode(*pausePad().getResetItem());
        tapNode(*pausePad().getResetItem());
        stepFrames(delay);
        tapPauseButton();
        step(1.0);
        // Either outcome is fine for a given delay, but a dimmed game without a usable pad, or a
        // pad without a pause, is not.
        ASSERT_EQ(paused(), padUsable()) << "pause " << delay << " frames after the second go";
        if (paused()) {
            // Go and the new pause make one sound each. In the other branch the pause press was
            // refused, and Go alone was heard.
            EXPECT_EQ(audioCount("effect pause.wav"), 2) << delay;
            resume();
        } else {
            EXPECT_EQ(audioCount("effect pause.wav"), 1) << delay;
        }
        ASSERT_FALSE(paused()) << delay;
        ASSERT_FALSE(pausePad().isVisible()) << delay;
    }
}

TEST_F(SingleLayerTest, WithoutContentBoardsStayEmptyAndTheClockStillRunsOut)
{
    const std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "tidepool-empty-content";
    std::filesystem::create_directories(empty);
    useResourceRoot(empty.string());
    startGame();
    // Steps a fixed time past the countdown, because waitForBoard() waits for a board with
    // creatures and would run into its limit here.
    step(3.0);
    ASSERT_NE(clock(), nullptr);
    EXPECT_TRUE(game().getBoard().empty());
    tap(400.0f, 640.0f);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(resultPad().getScore(), 0);
}

}  // namespace
