#include "game/play/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingleLayerFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/common/StoredKeys.h"
#include "game/multi/TripleLayer.h"

namespace {

using GameSceneTest = SingleLayerFixture;

TEST_F(GameSceneTest, OnePlayerSceneHasBothBackgroundsStretchedToTheWindowHeightThenTheLayer)
{
    setDesignSize(800.0f, 1600.0f);
    engine::RefPtr<GameScene> scene = GameScene::create(gameContext(), GameMode::OnePlayer);

    const std::vector<engine::RefPtr<engine::Node>> children = scene->getChildren();
    ASSERT_EQ(children.size(), 3u);
    const char* backgrounds[] = {"game_bg2.jpg", "game_bg1.jpg"};
    for (int i = 0; i < 2; ++i) {
        auto* background = dynamic_cast<engine::Sprite*>(children[i].get());
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getImageName(), backgrounds[i]);
        EXPECT_EQ(background->getScaleX(), 1.0f);
        EXPECT_EQ(background->getScaleY(), 1.25f);
        EXPECT_EQ(background->getPosition(), engine::Vec2(400.0f, 800.0f));
    }
    EXPECT_NE(dynamic_cast<SingleLayer*>(children[2].get()), nullptr);
}

struct SetupCase {
    const char* name;
    GameMode mode;
    bool onePlayer;
    const char* layer;
    bool fourPlayers;
};

class GameSceneSetupTest : public GameSceneTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(GameSceneSetupTest, EveryModeAddsOneLayerAndSwapsTheMusicForTheGameMusic)
{
    context().audio().playBackgroundMusic("home.wav", true);
    // The stored flag says the opposite: the mode the scene is made with decides.
    store()->setBoolForKey(StoredKeys::kIsQuat, !GetParam().fourPlayers);
    engine::RefPtr<GameScene> scene = GameScene::create(gameContext(), GetParam().mode);

    EXPECT_EQ(scene->getMode(), GetParam().mode);
    EXPECT_EQ(scene->getChildrenCount(), GetParam().onePlayer ? 3u : 2u);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(scene->getChildren().front().get())->getImageName(), "game_bg2.jpg");
    EXPECT_EQ(scene->getChildren().back()->getTypeName(), GetParam().layer);
    EXPECT_EQ(findAll<engine::Layer>(scene.get()).size(), 2u) << "every game layer holds its pause dimmer";
    if (auto* corners = find<TripleLayer>(scene.get())) {
        EXPECT_EQ(corners->isFourPlayers(), GetParam().fourPlayers);
    }
    const std::vector<std::string> calls = audioCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"pauseMusic", "music game.mp3 loop"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, GameSceneSetupTest,
                         ::testing::Values(SetupCase{"Single", GameMode::OnePlayer, true, "SingleLayer", false},
                                           SetupCase{"Double", GameMode::TwoPlayers, false, "DoubleLayer", false},
                                           SetupCase{"Triple", GameMode::ThreePlayers, false, "TripleLayer", false},
                                           SetupCase{"Quadruple", GameMode::FourPlayers, false, "TripleLayer", true}),
                         [](const ::testing::TestParamInfo<SetupCase>& info) { return info.param.name; });

// The whole one-player game on the shipped pictures and sounds, from the countdown to the result.
TEST_F(GameSceneTest, OnePlayerGamePlaysPausesRunsOutAndStoresTheResult)
{
    store()->setIntegerForKey(StoredKeys::kBestStage, 2);
    startGame();
    for (int board = 0; board < 3; ++board) {
        clearBoard();
    }
    ASSERT_TRUE(waitForBoard());
    EXPECT_EQ(game().getStage(), 3);
    EXPECT_FALSE(board().front()->getImageName().empty());

    tapPauseButton();
    const int pausedAt = tenths();
    step(1.0);
    tapNode(*pausePad().getResetItem());
    step(0.7);
    EXPECT_FALSE(game().isTouchLocked());
    EXPECT_EQ(tenths(), pausedAt);

    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(store()->getIntegerForKey(StoredKeys::kPresentStage, -1), 3);
    EXPECT_EQ(store()->getIntegerForKey(StoredKeys::kBestStage, -1), 3);
    EXPECT_TRUE(resultPad().hasNewRecord());
    EXPECT_EQ(audioCount("effect correct.wav"), 3);
    EXPECT_EQ(audioCount("effect pause.wav"), 2);
    EXPECT_EQ(audioCount("effect win.wav"), 1);

    step(0.5);
    auto* next = find<engine::MenuItemImage>(&resultPad());
    ASSERT_NE(next, nullptr);
    tapNode(*next);
    step(0.1);
    EXPECT_EQ(dynamic_cast<GameScene*>(runningScene()), nullptr);
}

}  // namespace
