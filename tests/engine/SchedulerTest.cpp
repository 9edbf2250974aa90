/*
 * Runs timers, actions and per-frame updates on nodes in a live scene and compares what fired, or
 * how far a node moved, with exact numbers. The fixture starts an empty scene for each test, tests
 * hang nodes on it, and game time then moves only when a test steps it. Stepping by seconds runs
 * sixty frames a second, which is why counts can be exact. Callbacks write into locals of the test
 * by reference, so their timers must not run once those locals are gone.
 */
#include <vector>

#include "engine/actions/MoveBy.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class SchedulerTest : public support::EngineHarness {
protected:
    void SetUp() override
    {
        EngineHarness::SetUp();
        scene_ = Scene::create();
        runScene(scene_);
    }

    RefPtr<Node> addedNode()
    {
        RefPtr<Node> node = Node::create();
        scene_->addChild(node);
        return node;
    }

    RefPtr<Scene> scene_;
};

TEST_F(SchedulerTest, RepeatingTimerFiresOnceForEveryIntervalGathered)
{
    struct Case {
        float interval;
        double seconds;
        int expected;
    };
    // An interval of 0.3 fits three times into one second and leaves 0.1 unspent. An interval of
    // zero means once a frame, so half a second gives 30.
    const Case cases[] = {{0.1f, 1.0, 10}, {0.25f, 1.0, 4}, {0.05f, 1.0, 20}, {0.3f, 1.0, 3}, {0.0f, 0.5, 30}};
    for (const Case& c : cases) {
        RefPtr<Node> node = addedNode();
        int fired = 0;
        node->schedule([&](float) { ++fired; }, c.interval, "tick");
        step(c.seconds);
        EXPECT_EQ(fired, c.expected) << "interval " << c.interval;
        // Ends this case's timer, which refers to the loop's own fired counter; the next case's
        // step would otherwise call it after that counter is gone.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimerGetsItsIntervalAndALongFrameFiresItForEachInterval)
{
    RefPtr<Node> node = addedNode();
    std::vector<float> given;
    node->schedule([&](float dt) { given.push_back(dt); }, 0.1f, "tick");
    // One frame of 0.35 holds three whole intervals and leaves 0.05. The callback is given 0.1
    // each time, not the length of the frame.
    director()->stepFrame(0.35f);
    EXPECT_EQ(given, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    director()->stepFrame(0.05f);
    // The second frame is only 0.05 long, so the fourth firing needs the 0.05 carried over from
    // the first.
    EXPECT_EQ(given.size(), 4u);
}

TEST_F(SchedulerTest, OneShotTimerFiresOnceAtItsDelay)
{
    RefPtr<Node> node = addedNode();
    std::vector<std::uint64_t> firedAt;
    node->scheduleOnce([&](float) { firedAt.push_back(director()->getFrameCount()); }, 2.7f, "firstBoard");
    step(2.0);
    EXPECT_TRUE(firedAt.empty());
    EXPECT_TRUE(node->isScheduled("firstBoard"));
    step(3.0);
    // 2.7 seconds at 60 frames a second is frame 162, which lies between the stops at frames 120
    // and 300.
    EXPECT_EQ(firedAt, (std::vector<std::uint64_t>{162}));
    EXPECT_FALSE(node->isScheduled("firstBoard"));
}

TEST_F(SchedulerTest, PauseFreezesTimersAndActionsAndResumeContinuesThem)
{
    RefPtr<Node> node = addedNode();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    step(0.5);
    node->pause();
    step(1.0);
    // Half a second before the pause gave five ticks and half of the move; the paused second adds
    // nothing to either.
    EXPECT_EQ(ticks, 5);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3f);

    node->resume();
    step(0.5);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-3f);
}

TEST_F(SchedulerTest, PauseLeavesChildrenRunning)
{
    RefPtr<Node> parent = addedNode();
    RefPtr<Node> child = Node::create();
    parent->addChild(child);
    child->runAction(MoveBy::create(1.0f, {100, 0}));
    // Pausing is not handed down: the child finishes its whole move under a paused parent.
    parent->pause();
    step(1.0);
    EXPECT_NEAR(child->getPosition().x, 100.0f, 1e-3f);
}

TEST_F(SchedulerTest, TimersAndActionsOfANodeOffSceneWaitUntilItEnters)
{
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    step(1.0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPosition().x, 0.0f);

    scene_->addChild(node);
    step(0.5);
    // The second spent off scene is not made up on entry: only the half second on scene counts,
    // giving 5 ticks rather than 15.
    EXPECT_EQ(ticks, 5);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3f);
}

TEST_F(SchedulerTest, RemovalWithCleanupEndsThemForGoodWithoutCleanupTheyWait)
{
    RefPtr<Node> kept = addedNode();
    RefPtr<Node> cleaned = addedNode();
    for (Node* node : {kept.get(), cleaned.get()}) {
        node->runAction(MoveBy::create(1.0f, {100, 0}));
    }
    step(0.5);
    // Both nodes stand at 50 here. The local references keep them alive off scene; passing false
    // keeps the action waiting, while the plain removal below ends it.
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParent();
    step(0.5);
    scene_->addChild(kept);
    scene_->addChild(cleaned);
    step(1.0);
    EXPECT_NEAR(kept->getPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(cleaned->getPosition().x, 50.0f, 1e-3f);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfOrScheduleAnother)
{
    RefPtr<Node> node = addedNode();
    int first = 0;
    int second = 0;
    node->schedule(
        [&](float) {
            ++first;
            node->unschedule("first");
            // The callback still uses its captures after unscheduling itself, so its closure must
            // outlive that call. A timer added during a frame first runs in the next one, hence
            // second is 0 after one frame and 3 after three more.
            node->schedule([&](float) { ++second; }, 0.0f, "second");
        },
        0.0f, "first");
    stepFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    stepFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheTimer)
{
    RefPtr<Node> node = addedNode();
    int old = 0;
    int fresh = 0;
    node->schedule([&](float) { ++old; }, 0.1f, "tick");
    node->schedule([&](float) { ++fresh; }, 0.5f, "tick");
    step(1.0);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 2);
}

TEST_F(SchedulerTest, TimerThatRemovesItsNodeIsSafe)
{
    RefPtr<Node> node = addedNode();
    // A raw pointer makes the callback no owner of the node. With the local reference reset as
    // well, the removal may destroy the node while its own timer is still being called.
    Node* raw = node.get();
    int fired = 0;
    node->schedule(
        [&fired, raw](float) {
            ++fired;
            raw->removeFromParent();
        },
        0.1f, "bye");
    node.reset();
    step(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWithTheFramesTime)
{
    struct Counter : Node {
        static RefPtr<Counter> create() { return make(new Counter()); }
        // Adds up the frame times, so thirty frames of a sixtieth come to 0.5 within float
        // rounding.
        void update(float dt) override { seconds += dt; }
        float seconds = 0.0f;
    };
    RefPtr<Counter> counter = Counter::create();
    scene_->addChild(counter);
    counter->scheduleUpdate();
    step(0.5);
    EXPECT_NEAR(counter->seconds, 0.5f, 1e-5f);
    counter->unscheduleUpdate();
    step(0.5);
    EXPECT_NEAR(counter->seconds, 0.5f, 1e-5f);
}

}  // namespace
