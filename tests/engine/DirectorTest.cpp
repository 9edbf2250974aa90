#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/EngineContext.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FadeTransition.h"
#include "engine/runtime/SceneTransition.h"
#include "engine/scene/Sprite.h"
#include "support/EngineHarness.h"
#include "support/FakeTexture.h"
#include "support/FakeView.h"

using namespace engine;

namespace {

// A scene that writes its lifecycle calls into a shared journal.
class JournalScene : public Scene {
public:
    static RefPtr<JournalScene> create(std::string name, std::vector<std::string>& journal, const Director& director)
    {
        return make(new JournalScene(std::move(name), journal, director));
    }
    void onEnter() override
    {
        Scene::onEnter();
        note("onEnter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        note("onEnterTransitionDidFinish");
    }
    void onExit() override
    {
        Scene::onExit();
        note("onExit");
    }
    void cleanup() override
    {
        Scene::cleanup();
        note("cleanup");
    }

private:
    JournalScene(std::string name, std::vector<std::string>& journal, const Director& director)
        : name_(std::move(name)), journal_(journal), director_(director)
    {
    }
    void note(const std::string& call)
    {
        journal_.push_back(std::to_string(director_.getFrameCount()) + " " + name_ + " " + call);
    }

    std::string name_;
    std::vector<std::string>& journal_;
    const Director& director_;
};

// A transition of no kind the Director knows: it ends when the test says so.
class ManualTransition : public SceneTransition {
public:
    static RefPtr<ManualTransition> create(RefPtr<Scene> in) { return make(new ManualTransition(std::move(in))); }
    Scene* getInScene() const override { return in_.get(); }
    void setOutScene(RefPtr<Scene> scene) override { out_ = std::move(scene); }
    bool isFinished() const override { return finished; }
    void finish() override
    {
        out_->onExit();
        out_->cleanup();
        out_.reset();
        in_.reset();
    }
    void onEnter() override
    {
        SceneTransition::onEnter();
        in_->onEnter();
    }

    bool finished = false;

private:
    explicit ManualTransition(RefPtr<Scene> in) : in_(std::move(in)) {}

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
};

class DirectorTest : public support::EngineHarness {
protected:
    std::vector<std::string> journal_;
};

TEST_F(DirectorTest, FirstSceneEntersAtOnce)
{
    RefPtr<JournalScene> first = JournalScene::create("first", journal_, *director());
    runScene(first);
    EXPECT_EQ(runningScene(), first.get());
    EXPECT_EQ(journal_, (std::vector<std::string>{"0 first onEnter", "0 first onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, ReplaceSwitchesAtTheEndOfTheFrameNewSceneFirst)
{
    RefPtr<JournalScene> home = JournalScene::create("home", journal_, *director());
    runScene(home);
    RefPtr<JournalScene> game = JournalScene::create("game", journal_, *director());
    journal_.clear();
    director()->replaceScene(game);
    EXPECT_EQ(runningScene(), home.get());
    stepFrames(1);
    EXPECT_EQ(runningScene(), game.get());
    EXPECT_EQ(journal_, (std::vector<std::string>{"1 game onEnter", "1 home onExit", "1 home cleanup",
                                                  "1 game onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, SceneReplacedFromATimerStopsTheOldScenesTimersThatFrame)
{
    RefPtr<Scene> old = Scene::create();
    runScene(old);
    RefPtr<Scene> next = Scene::create();
    int oldTicks = 0;
    old->schedule([&](float) { ++oldTicks; }, 0.0f, "tick");
    old->scheduleOnce([&](float) { director()->replaceScene(next); }, 0.05f, "leave");
    step(1.0);
    EXPECT_EQ(runningScene(), next.get());
    EXPECT_EQ(oldTicks, 3);
}

TEST_F(DirectorTest, FadeTransitionOrderAndTiming)
{
    RefPtr<JournalScene> home = JournalScene::create("home", journal_, *director());
    runScene(home);
    RefPtr<JournalScene> game = JournalScene::create("game", journal_, *director());
    journal_.clear();
    director()->replaceScene(FadeTransition::create(1.0f, game, Color3B(1, 1, 1)));
    stepFrames(1);
    EXPECT_TRUE(director()->isTransitionRunning());
    EXPECT_TRUE(home->isRunning());
    EXPECT_TRUE(game->isRunning());
    step(1.0);
    EXPECT_EQ(runningScene(), game.get());
    EXPECT_FALSE(director()->isTransitionRunning());
    EXPECT_EQ(journal_, (std::vector<std::string>{"1 game onEnter", "61 home onExit", "61 home cleanup",
                                                  "61 game onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, AnyTransitionHoldsTheSwitchUntilItIsFinished)
{
    RefPtr<JournalScene> home = JournalScene::create("home", journal_, *director());
    runScene(home);
    RefPtr<JournalScene> game = JournalScene::create("game", journal_, *director());
    RefPtr<ManualTransition> cut = ManualTransition::create(game);
    journal_.clear();
    director()->replaceScene(cut);
    stepFrames(3);
    EXPECT_TRUE(director()->isTransitionRunning());
    EXPECT_EQ(runningScene(), cut.get());
    cut->finished = true;
    stepFrames(1);
    EXPECT_FALSE(director()->isTransitionRunning());
    EXPECT_EQ(runningScene(), game.get());
    EXPECT_EQ(journal_, (std::vector<std::string>{"1 game onEnter", "4 home onExit", "4 home cleanup",
                                                  "4 game onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, FadeShowsTheOldSceneThenTheNewUnderARisingThenFallingCover)
{
    auto sceneWith = [](const std::string& picture) {
        RefPtr<Scene> scene = Scene::create();
        scene->addChild(Sprite::createWithTexture(support::FakeTexture::create(picture, 8, 8)));
        return scene;
    };
    runScene(sceneWith("old.png"));
    Scene* old = director()->getRunningScene();
    RefPtr<Scene> next = sceneWith("new.png");
    director()->replaceScene(FadeTransition::create(1.0f, next, Color3B::black()));
    stepFrames(1);

    // The screen each frame says it shows: the half of the fade it is in.
    struct Moment {
        double at;
        std::string shown;
        int cover;
        const void* screen;
    };
    const Moment moments[] = {
        {0.25, "old.png", 128, old}, {0.5, "new.png", 255, next.get()}, {0.75, "new.png", 128, next.get()}};
    double now = 0.0;
    for (const Moment& moment : moments) {
        step(moment.at - now);
        now = moment.at;
        director()->drawScene();
        const DrawList& frame = view().lastFrame();
        ASSERT_EQ(frame.commands.size(), 2u) << moment.at;
        EXPECT_EQ(frame.commands[0].texture->getName(), moment.shown);
        EXPECT_EQ(frame.commands[1].kind, DrawCommand::Kind::ColorQuad);
        EXPECT_NEAR(frame.commands[1].color.a, moment.cover, 1) << moment.at;
        EXPECT_EQ(frame.screen, moment.screen) << moment.at;
    }
    step(0.5);
    director()->drawScene();
    EXPECT_EQ(view().lastFrame().screen, next.get()) << "the fade over";
}

TEST_F(DirectorTest, ReplaceDuringAFadeWaitsForItsEnd)
{
    runScene(Scene::create());
    RefPtr<Scene> middle = Scene::create();
    RefPtr<Scene> last = Scene::create();
    director()->replaceScene(FadeTransition::create(0.5f, middle));
    stepFrames(1);
    director()->replaceScene(last);
    step(0.25);
    EXPECT_TRUE(director()->isTransitionRunning());
    step(0.25);
    EXPECT_EQ(runningScene(), last.get());
}

TEST_F(DirectorTest, FrameTimeIsCountedBeforeTheFramesWork)
{
    RefPtr<Node> node = Node::create();
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(node);
    runScene(scene);
    double calledAt = -1.0;
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { calledAt = director()->getTotalTime(); })}));
    step(1.0);
    EXPECT_NEAR(calledAt, 0.5, 1e-6);
    EXPECT_EQ(director()->getFrameCount(), 60u);
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheGame)
{
    RefPtr<Node> node = Node::create();
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(node);
    runScene(scene);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    step(0.5);
    director()->stopAnimation();
    step(5.0);
    EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);
    EXPECT_EQ(director()->getFrameCount(), 30u);
    director()->startAnimation();
    step(0.5);
    EXPECT_NEAR(node->getPosition().x, 60.0f, 1e-3f);
}

TEST_F(DirectorTest, RefusesNullAndTheRunningSceneItself)
{
    RefPtr<Scene> scene = Scene::create();
    runScene(scene);
    director()->replaceScene(nullptr);
    director()->replaceScene(scene);
    stepFrames(1);
    EXPECT_EQ(runningScene(), scene.get());
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(DirectorTest, WindowSizeComesFromTheViewOrDefaults)
{
    setDesignSize(800, 1422.2f);
    EXPECT_EQ(director()->getWinSize(), Size(800, 1422.2f));
    director()->reset();
    EXPECT_EQ(director()->getWinSize(), Size(800, 1280));
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
}

TEST_F(DirectorTest, ResetTearsEverythingDown)
{
    RefPtr<JournalScene> scene = JournalScene::create("scene", journal_, *director());
    runScene(scene);
    scene->schedule([](float) {}, 0.1f, "tick");
    scene->runAction(MoveBy::create(1.0f, {1, 0}));
    director()->getTouchDispatcher()->queueTouchBegan(0, {1, 1});
    stepFrames(3);
    journal_.clear();
    director()->getTouchDispatcher()->queueTouchBegan(0, {1, 1});
    director()->reset();
    EXPECT_EQ(journal_, (std::vector<std::string>{"3 scene onExit", "3 scene cleanup"}));
    EXPECT_EQ(runningScene(), nullptr);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director()->getTouchDispatcher()->queuedCount(), 0u);
    EXPECT_EQ(director()->getFrameCount(), 0u);
}

// Records the launch hook and asks for a window of its own attributes.
class ProbeApplication : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        calls.push_back("launched");
        return launches;
    }
    GLView::ContextAttributes contextAttributes() const override { return {5, 6, 5, 0, 16, 0}; }
    std::vector<std::string> calls;
    bool launches = true;
};

TEST_F(DirectorTest, LaunchMakesTheRunnersViewForTheGamesAttributesThenRunsTheLaunchHook)
{
    ProbeApplication application;
    const RefPtr<GLView> view = makeRef<support::FakeView>(Size(800.0f, 1600.0f));
    EXPECT_TRUE(application.launch(*director(), [&](const GLView::ContextAttributes& attributes) {
        application.calls.push_back("view " + std::to_string(attributes.greenBits) + " " +
                                    std::to_string(attributes.depthBits));
        return view;
    }));
    EXPECT_EQ(application.calls, (std::vector<std::string>{"view 6 16", "launched"}));
    EXPECT_EQ(director()->getOpenGLView(), view.get());

    application.launches = false;
    EXPECT_FALSE(application.launch(*director(), [&](const GLView::ContextAttributes&) { return view; }));
}

TEST_F(DirectorTest, LaunchWithoutAViewLaunchesNothing)
{
    ProbeApplication application;
    EXPECT_FALSE(application.launch(*director(), [](const GLView::ContextAttributes&) { return RefPtr<GLView>(); }));
    EXPECT_TRUE(application.calls.empty());
}

}  // namespace
