#include "game/frontend/HomeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/FadeTransition.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/frontend/BallBtn.h"
#include "game/play/GameScene.h"
#include "game/play/SingleLayer.h"
#include "game/common/ResourceNames.h"
#include "game/common/StoredKeys.h"

namespace {

constexpr engine::Vec2 kSoundSwitch{104, 88};
// Bubble item centres; none of them lies inside a neighbour's picture.
const engine::Vec2 kBubbleCentres[] = {{406, 612}, {194, 402}, {412, 344}, {616, 402}};

class HomeSceneTest : public GameFixture {
protected:
    // Builds and runs a home scene; returns what it printed on standard output.
    std::string showHome()
    {
        testing::internal::CaptureStdout();
        engine::RefPtr<engine::Scene> scene = HomeScene::createScene(gameContext());
        const std::string printed = testing::internal::GetCapturedStdout();
        runScene(scene);
        return printed;
    }
    HomeScene* home() const { return find<HomeScene>(); }
    engine::Node* pad() const { return home()->getChildByTag(HomeScene::kBestPadTag); }
    static engine::Sprite* logoOf(HomeScene* home)
    {
        for (engine::Sprite* sprite : findAll<engine::Sprite>(home)) {
            if (sprite->getImageName() == "home_logo.png") {
                return sprite;
            }
        }
        return nullptr;
    }
    // The ball picture of the two-player bubble.
    engine::Sprite* pressedBall() const
    {
        for (engine::Sprite* sprite : findAll<engine::Sprite>(home())) {
            if (sprite->getImageName() == "home-2ball.png") {
                return sprite;
            }
        }
        return nullptr;
    }
    void tapBubble(int players)
    {
        const engine::Vec2 centre = kBubbleCentres[players - 1];
        tap(centre.x, centre.y);
    }
};

TEST_F(HomeSceneTest, IsTheOnlyChildOfItsSceneWithItsChildrenTagged)
{
    showHome();
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(runningScene()->getChildrenCount(), 1u);
    EXPECT_FALSE(home()->isStartPressed());
    EXPECT_TRUE(home()->isSoundOn());

    for (int tag = 0; tag < 4; ++tag) {
        auto* bubble = dynamic_cast<BallBtn*>(home()->getChildByTag(tag));
        ASSERT_NE(bubble, nullptr) << tag;
        EXPECT_EQ(bubble->getNum(), tag + 1);
        EXPECT_EQ(bubble->getItem()->getTag(), tag);
        EXPECT_EQ(bubble->getLocalZOrder(), tag == 0 ? 10 : 0);
    }
    auto* padSprite = dynamic_cast<engine::Sprite*>(pad());
    ASSERT_NE(padSprite, nullptr);
    EXPECT_EQ(padSprite->getImageName(), "home_best.png");

    auto* toggle = find<engine::MenuItemToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getTag(), HomeScene::kSoundSwitchTag);
    EXPECT_EQ(toggle->getParent()->getPosition(), kSoundSwitch);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);

    auto* particles = find<engine::ParticleEmitter>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getLocalZOrder(), -1);
}

struct WindowCase {
    const char* name;
    float height;
    float shift;
};

class HomeSceneWindow : public HomeSceneTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(HomeSceneWindow, ShortWindowsMoveBubblesLogoAndPadDown)
{
    setDesignSize(800.0f, GetParam().height);
    showHome();
    const engine::Sprite* logo = logoOf(home());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getPosition(), engine::Vec2(394.0f, GetParam().height + 370.0f)) << "starts above the top edge";
    EXPECT_GT(logo->getBoundingBox().getMinY(), GetParam().height);
    step(2.5);
    const float shift = GetParam().shift;
    for (int tag = 0; tag < 4; ++tag) {
        EXPECT_FLOAT_EQ(home()->getChildByTag(tag)->getPositionY(), -shift) << tag;
    }
    auto* background = static_cast<engine::Sprite*>(nullptr);
    for (engine::Sprite* sprite : findAll<engine::Sprite>(home())) {
        if (sprite->getImageName() == "home_bg.jpg") {
            background = sprite;
        }
    }
    ASSERT_NE(background, nullptr);
    EXPECT_NEAR(logo->getPositionY(), 980.0f - shift, 1e-3);
    EXPECT_NEAR(pad()->getPositionY(), 780.0f - shift, 1e-3);
    EXPECT_FLOAT_EQ(background->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(background->getScaleY(), GetParam().height / 1280.0f);
    EXPECT_EQ(background->getPosition(), engine::Vec2(400.0f, GetParam().height / 2.0f));
    EXPECT_EQ(background->getLocalZOrder(), -100);
}

INSTANTIATE_TEST_SUITE_P(HomeScene, HomeSceneWindow,
                         ::testing::Values(WindowCase{"Tallest", 800.0f * 21 / 9, 0},
                                           WindowCase{"Tall", 800.0f * 16 / 9, 0}, WindowCase{"Design", 1280, 0},
                                           WindowCase{"JustTallEnough", 1100, 0},
                                           WindowCase{"ThreeByFour", 800.0f * 4 / 3, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DigitCase {
    int present;
    int best;
    // Pictures and x positions on the pad, in the order they are added.
    std::vector<std::pair<std::string, float>> digits;
};

class HomeScenePad : public HomeSceneTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(HomeScenePad, ShowsTheStoredStagesInDigitPictures)
{
    store()->setIntegerForKey(StoredKeys::kPresentStage, GetParam().present);
    store()->setIntegerForKey(StoredKeys::kBestStage, GetParam().best);
    const std::string printed = showHome();
    EXPECT_EQ(printed, std::to_string(GetParam().present) + "," + std::to_string(GetParam().best) + "\n");

    std::vector<std::pair<std::string, float>> shown;
    for (const engine::RefPtr<engine::Node>& child : pad()->getChildren()) {
        auto* digit = dynamic_cast<engine::Sprite*>(child.get());
        ASSERT_NE(digit, nullptr);
        EXPECT_FLOAT_EQ(digit->getScale(), 0.5f);
        EXPECT_EQ(digit->getColor(), engine::Color3B(33, 110, 142));
        EXPECT_FLOAT_EQ(digit->getPositionY(), 55.0f);
        shown.emplace_back(digit->getImageName(), digit->getPositionX());
    }
    EXPECT_EQ(shown, GetParam().digits);
    EXPECT_EQ(pad()->getColor(), engine::Color3B::white());
}

INSTANTIATE_TEST_SUITE_P(
    HomeScene, HomeScenePad,
    ::testing::Values(DigitCase{0, 0, {{"t0.png", 182}, {"t0.png", 440}}},
                      DigitCase{7, 40, {{"t7.png", 182}, {"t0.png", 440}, {"t4.png", 420}}},
                      DigitCase{100, 105,
                                {{"t0.png", 182}, {"t1.png", 142}, {"t0.png", 162},
                                 {"t5.png", 440}, {"t1.png", 400}, {"t0.png", 420}}},
                      // The pad has three slots: larger stages show as 999.
                      DigitCase{1000, 12345,
                                {{"t9.png", 182}, {"t9.png", 142}, {"t9.png", 162},
                                 {"t9.png", 440}, {"t9.png", 400}, {"t9.png", 420}}}));

TEST_F(HomeSceneTest, PadRisesAndFadesInWithItsDigits)
{
    showHome();
    EXPECT_FLOAT_EQ(pad()->getPositionY(), 612.0f);
    EXPECT_EQ(pad()->getOpacity(), 0);
    for (const engine::RefPtr<engine::Node>& digit : pad()->getChildren()) {
        EXPECT_EQ(digit->getOpacity(), 0);
    }
    step(0.5 + kFrame);
    EXPECT_NEAR(pad()->getPositionX(), 410.0f, 1e-2);
    EXPECT_NEAR(pad()->getPositionY(), 780.0f, 1e-2);
    EXPECT_EQ(pad()->getOpacity(), 255);
    for (const engine::RefPtr<engine::Node>& digit : pad()->getChildren()) {
        EXPECT_EQ(digit->getOpacity(), 255);
    }
}

TEST_F(HomeSceneTest, EnteringPlaysTheHomeMusicAndLogs)
{
    showHome();
    EXPECT_EQ(audioCount("music home.wav loop"), 1);
    EXPECT_TRUE(logged("Home Scene onEnter"));
}

TEST_F(HomeSceneTest, EveryBuildClearsTheFourPlayerFlag)
{
    store()->setBoolForKey(StoredKeys::kIsQuat, true);
    showHome();
    EXPECT_FALSE(store()->getBoolForKey(StoredKeys::kIsQuat, true));
}

struct ModeCase {
    int players;
    bool isQuat;
    bool padLeaves;
};

class HomeSceneMode : public HomeSceneTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HomeSceneMode, FirstBubbleStartsItsModeAfterTheLeavingAnimation)
{
    const ModeCase& mode = GetParam();
    showHome();
    step(2.5);
    tapBubble(mode.players);
    EXPECT_TRUE(home()->isStartPressed());
    tapBubble(mode.players == 1 ? 2 : 1);
    EXPECT_EQ(audioCount("effect homebtn.wav"), 1);

    // The two taps took four frames; the press itself was in the second.
    step(HomeScene::kStartDelay - 4 * kFrame);
    EXPECT_EQ(dynamic_cast<engine::FadeTransition*>(runningScene()), nullptr);
    step(2 * kFrame);
    auto* fade = dynamic_cast<engine::FadeTransition*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), HomeScene::kFadeSeconds);
    EXPECT_EQ(fade->getFadeColor(), engine::Color3B(1, 1, 1));
    EXPECT_EQ(store()->getBoolForKey(StoredKeys::kIsQuat, !mode.isQuat), mode.isQuat);

    auto* game = dynamic_cast<GameScene*>(fade->getInScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(find<SingleLayer>(game) != nullptr, mode.players == 1);
}

TEST_P(HomeSceneMode, OnlyTheOnePlayerBubbleSendsThePadAway)
{
    showHome();
    step(2.5);
    tapBubble(GetParam().players);
    step(0.5 + kFrame);
    const bool away = GetParam().padLeaves;
    EXPECT_NEAR(pad()->getPositionY(), away ? 612.0f : 780.0f, 1e-2);
    EXPECT_EQ(pad()->getOpacity(), away ? 0 : 255);
    for (const engine::RefPtr<engine::Node>& digit : pad()->getChildren()) {
        EXPECT_EQ(digit->getOpacity(), away ? 0 : 255);
    }
}

INSTANTIATE_TEST_SUITE_P(HomeScene, HomeSceneMode,
                         ::testing::Values(ModeCase{1, false, true}, ModeCase{2, false, false},
                                           ModeCase{3, false, false}, ModeCase{4, true, false}),
                         [](const auto& info) { return std::to_string(info.param.players) + "Players"; });

// The game reports the menu on show: a menu built again (a page that changed shape) enters before the
// one it replaces leaves and stays reported; a game reports none. A held start's countdown stands for
// as long as it is held, the bubbles' animations going on, and goes on once let go.
TEST_F(HomeSceneTest, TheMenuOnShowIsReportedAndItsStartCanBeHeld)
{
    showHome();
    HomeScene* first = home();
    EXPECT_EQ(gameContext().homeMenu(), static_cast<HomeMenu*>(first));
    showHome();
    stepFrames(1);
    HomeScene* second = home();
    ASSERT_NE(second, first);
    EXPECT_EQ(gameContext().homeMenu(), static_cast<HomeMenu*>(second));

    step(2.5);
    tapBubble(2);
    EXPECT_EQ(gameContext().screen(), GameContext::Screen::HomeLeaving);
    gameContext().homeMenu()->holdStart(true);
    step(HomeScene::kStartDelay + 1.0);
    EXPECT_EQ(dynamic_cast<engine::FadeTransition*>(runningScene()), nullptr);
    EXPECT_EQ(pressedBall()->getScale(), 0.0f) << "the pressed bubble's leaving animation went on";
    // The countdown goes on from where it stood.
    gameContext().homeMenu()->holdStart(false);
    step(HomeScene::kStartDelay);
    ASSERT_NE(dynamic_cast<engine::FadeTransition*>(runningScene()), nullptr);
    step(HomeScene::kFadeSeconds);
    EXPECT_NE(dynamic_cast<GameScene*>(runningScene()), nullptr);
    EXPECT_EQ(gameContext().homeMenu(), nullptr);
}

// The home pictures outlive the menu, so coming back home decodes none of them again.
TEST_F(HomeSceneTest, FadeEndKeepsTheHomePicturesCached)
{
    showHome();
    engine::TextureCache* cache = &context().textures();
    std::vector<engine::RefPtr<engine::Texture>> atHome;
    for (int entry = 1; entry <= 13; ++entry) {
        atHome.push_back(cache->getTextureForKey(ResourceNames[entry]));
        ASSERT_NE(atHome.back(), nullptr) << ResourceNames[entry];
    }
    tapBubble(1);
    step(HomeScene::kStartDelay + HomeScene::kFadeSeconds + 2 * kFrame);
    EXPECT_NE(dynamic_cast<GameScene*>(runningScene()), nullptr);
    for (int entry = 1; entry <= 13; ++entry) {
        EXPECT_EQ(cache->getTextureForKey(ResourceNames[entry]), atHome[static_cast<std::size_t>(entry - 1)])
            << ResourceNames[entry];
    }
    EXPECT_TRUE(logged("Home Scene cleanup"));
}

TEST_F(HomeSceneTest, SoundSwitchTurnsBothVolumesOffThenOn)
{
    showHome();
    auto* toggle = find<engine::MenuItemToggle>();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    forgetAudio();

    tapBubble(2);
    tap(kSoundSwitch.x, kSoundSwitch.y);
    EXPECT_FALSE(home()->isSoundOn());
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    tap(kSoundSwitch.x, kSoundSwitch.y);
    EXPECT_TRUE(home()->isSoundOn());
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);

    std::vector<std::string> volumes;
    for (const std::string& call : audioCalls()) {
        if (call.starts_with("volume")) {
            volumes.push_back(call);
        }
    }
    EXPECT_EQ(volumes, (std::vector<std::string>{"volume effects 0.00", "volume music 0.00", "volume music 1.00",
                                                 "volume effects 1.00"}));
}

// Every new menu shows what the player hears: the setting switched off in an earlier menu (or an
// earlier launch) shows the off picture and keeps both volumes at 0; the next press turns it on.
TEST_F(HomeSceneTest, ANewMenuShowsTheSoundSettingAndSilencesWhenItIsOff)
{
    showHome();
    tap(kSoundSwitch.x, kSoundSwitch.y);
    context().audio().setEffectsVolume(1.0f);
    context().audio().setBackgroundMusicVolume(1.0f);

    showHome();
    stepFrames(1);
    EXPECT_FALSE(home()->isSoundOn());
    EXPECT_EQ(find<engine::MenuItemToggle>()->getSelectedIndex(), 1u);
    EXPECT_EQ(context().audio().getEffectsVolume(), 0.0f);
    EXPECT_EQ(context().audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_FALSE(store()->getBoolForKey(StoredKeys::kSoundOn, true));

    tap(kSoundSwitch.x, kSoundSwitch.y);
    EXPECT_TRUE(home()->isSoundOn());
    EXPECT_EQ(context().audio().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(store()->getBoolForKey(StoredKeys::kSoundOn, false));
}

}  // namespace
