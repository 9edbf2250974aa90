/*
 * Checks how actions change a node over time: values at chosen moments, the easing curves, and how
 * actions chain, run side by side, repeat, stop and start one another. Tests attach an action to a
 * node in the running scene, move the harness clock on in steps and read the node back. A table
 * covers the single actions, while the named tests cover timing and lifetime. Much of the timing
 * rests on frames of 1/60 s, with time left over in a frame passing to whatever comes next.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseBounceIn.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/Easing.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

// Gives each test a running scene with one plain child node, since an action moves on only as the
// harness steps the director.
class ActionTest : public support::EngineHarness {
protected:
    void SetUp() override
    {
        EngineHarness::SetUp();
        scene_ = Scene::create();
        runScene(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }

    RefPtr<Scene> scene_;
    RefPtr<Node> node_;
};

// The time counts from the start of the action, not from the probe before, so a case's probes must
// be in ascending order.
struct Probe {
    double seconds;
    float expected;
};

// One table row: prepare sets the starting state, make builds a new action for each run, and read
// reduces the node to the single number that the probes compare.
struct ActionCase {
    std::string name;
    std::function<void(Node&)> prepare;
    std::function<RefPtr<Action>()> make;
    std::function<float(const Node&)> read;
    std::vector<Probe> probes;
};

float positionX(const Node& node)
{
    return node.getPosition().x;
}

// The RotateTo rows show the rule for turning: the start is shifted by whole turns until it lies
// within half a turn of the target, and the target is kept as given. So 300 to 0 runs from -60 and
// is at -30 half way, 10 to 350 runs from 370 and passes 360, and 800 to 0 runs from 80 and passes
// 40. Eased with backOut, -60 + 60 * 1.0876975 gives the 5.26185 beyond the end.
const std::vector<ActionCase>& actionCases()
{
    // Where one number has to show two axes, read packs them: x * 10 + y is 12 half way, when x is
    // still 1 and y has gone from 1 to 2. Relative actions start from the prepared value, so
    // ScaleBy 3 on a scale of 2 ends at 6 and passes 4.
    static const std::vector<ActionCase> cases = {
        {"MoveTo", [](Node& n) { n.setPosition(100, 0); }, [] { return RefPtr<Action>(MoveTo::create(1.0f, {200, 50})); },
         positionX, {{0.25, 125}, {0.5, 150}, {1.0, 200}, {2.0, 200}}},
        {"MoveBy", [](Node& n) { n.setPosition(10, 0); }, [] { return RefPtr<Action>(MoveBy::create(0.5f, {-40, 0})); },
         positionX, {{0.25, -10}, {0.5, -30}}},
        {"MoveBy.reverse", [](Node&) {}, [] { return RefPtr<Action>(MoveBy::create(1.0f, {30, 0})->reverse()); },
         positionX, {{1.0, -30}}},
        {"ScaleTo", [](Node& n) { n.setScale(2.0f); }, [] { return RefPtr<Action>(ScaleTo::create(1.0f, 0.0f)); },
         [](const Node& n) { return n.getScaleY(); }, {{0.5, 1.0f}, {1.0, 0.0f}}},
        {"ScaleTo x and y", [](Node&) {}, [] { return RefPtr<Action>(ScaleTo::create(1.0f, 1.0f, 3.0f)); },
         [](const Node& n) { return n.getScaleX() * 10 + n.getScaleY(); }, {{0.5, 12.0f}, {1.0, 13.0f}}},
        {"ScaleBy", [](Node& n) { n.setScale(2.0f); }, [] { return RefPtr<Action>(ScaleBy::create(1.0f, 3.0f)); },
         [](const Node& n) { return n.getScale(); }, {{0.5, 4.0f}, {1.0, 6.0f}}},
        {"RotateTo turns on the short way past a full turn", [](Node& n) { n.setRotation(300); },
         [] { return RefPtr<Action>(RotateTo::create(0.3f, 0.0f)); }, [](const Node& n) { return n.getRotation(); },
         {{0.15, -30}, {0.3, 0}}},
        {"RotateTo from 356 turns 4 degrees", [](Node& n) { n.setRotation(356); },
         [] { return RefPtr<Action>(RotateTo::create(0.3f, 0.0f)); }, [](const Node& n) { return n.getRotation(); },
         {{0.15, -2}, {0.3, 0}}},
        {"RotateTo turns back the short way", [](Node& n) { n.setRotation(10); },
         [] { return RefPtr<Action>(RotateTo::create(1.0f, 350.0f)); }, [](const Node& n) { return n.getRotation(); },
         {{0.5, 360}, {1.0, 350}}},
        {"RotateTo from a negative angle past a turn", [](Node& n) { n.setRotation(-350); },
         [] { return RefPtr<Action>(RotateTo::create(1.0f, 0.0f)); }, [](const Node& n) { return n.getRotation(); },
         {{0.5, 5}, {1.0, 0}}},
        {"RotateTo from several turns round", [](Node& n) { n.setRotation(800); },
         [] { return RefPtr<Action>(RotateTo::create(1.0f, 0.0f)); }, [](const Node& n) { return n.getRotation(); },
         {{0.5, 40}, {1.0, 0}}},
        {"RotateTo eased past its end overshoots smoothly", [](Node& n) { n.setRotation(300); },
         [] { return RefPtr<Action>(EaseBackOut::create(RotateTo::create(1.0f, 0.0f))); },
         [](const Node& n) { return n.getRotation(); }, {{0.5, 5.26185f}, {1.0, 0}}},
        {"RotateTo half a turn goes clockwise", [](Node& n) { n.setRotation(0); },
         [] { return RefPtr<Action>(RotateTo::create(1.0f, 180.0f)); }, [](const Node& n) { return n.getRotation(); },
         {{0.5, 90}, {1.0, 180}}},
        {"RotateBy", [](Node& n) { n.setRotation(10); }, [] { return RefPtr<Action>(RotateBy::create(2.0f, -90.0f)); },
         [](const Node& n) { return n.getRotation(); }, {{1.0, -35}, {2.0, -80}}},
        {"FadeIn", [](Node& n) { n.setOpacity(55); }, [] { return RefPtr<Action>(FadeIn::create(1.0f)); },
         [](const Node& n) { return float(n.getOpacity()); }, {{0.5, 155}, {1.0, 255}}},
        {"FadeOut", [](Node& n) { n.setOpacity(200); }, [] { return RefPtr<Action>(FadeOut::create(0.5f)); },
         [](const Node& n) { return float(n.getOpacity()); }, {{0.25, 100}, {0.5, 0}}},
        {"FadeTo", [](Node& n) { n.setOpacity(100); }, [] { return RefPtr<Action>(FadeTo::create(1.0f, 200)); },
         [](const Node& n) { return float(n.getOpacity()); }, {{0.5, 150}, {1.0, 200}}},
        {"TintTo", [](Node& n) { n.setColor({0, 0, 0}); }, [] { return RefPtr<Action>(TintTo::create(1.0f, 200, 100, 50)); },
         [](const Node& n) { return float(n.getColor().r + n.getColor().g + n.getColor().b); }, {{0.5, 175}, {1.0, 350}}},
        {"TintBy", [](Node&) {}, [] { return RefPtr<Action>(TintBy::create(0.05f, 0, -255, -255)); },
         [](const Node& n) { return float(n.getColor().g); }, {{0.05, 0}}},
        {"TintBy.reverse", [](Node& n) { n.setColor({255, 0, 0}); },
         [] { return RefPtr<Action>(TintBy::create(0.05f, 0, -255, -255)->reverse()); },
         [](const Node& n) { return float(n.getColor().b); }, {{0.05, 255}}},
        {"0-second action completes on the first step", [](Node&) {},
         [] { return RefPtr<Action>(MoveTo::create(0.0f, {7, 0})); }, positionX, {{1.0 / 60, 7}}},
        {"EaseBounceOut", [](Node&) {}, [] { return RefPtr<Action>(EaseBounceOut::create(MoveTo::create(1.0f, {100, 0}))); },
         positionX, {{0.5, 76.5625f}, {1.0, 100}}},
        {"EaseBounceIn", [](Node&) {}, [] { return RefPtr<Action>(EaseBounceIn::create(MoveTo::create(1.0f, {100, 0}))); },
         positionX, {{0.5, 23.4375f}, {1.0, 100}}},
        {"EaseBackOut overshoots", [](Node&) {},
         [] { return RefPtr<Action>(EaseBackOut::create(MoveTo::create(1.0f, {100, 0}))); }, positionX,
         {{0.5, 108.76975f}, {1.0, 100}}},
    };
    return cases;
}

TEST_F(ActionTest, ValuesAtChosenTimes)
{
    for (const ActionCase& c : actionCases()) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        scene_->addChild(node);
        c.prepare(*node);
        node->runAction(c.make());
        double now = 0.0;
        for (const Probe& probe : c.probes) {
            // step takes a duration, so probes at 0.25, 0.5, 1.0 and 2.0 become steps of 0.25,
            // 0.25, 0.5 and 1.0. A probe past the end checks that the value holds.
            step(probe.seconds - now);
            now = probe.seconds;
            EXPECT_NEAR(c.read(*node), probe.expected, 0.01f) << "at " << probe.seconds << " s";
        }
        EXPECT_LE(node->getNumberOfRunningActions(), 1u);
        // Takes the node out of the scene, so the steps of later cases do not run it too.
        node->removeFromParent();
    }
}

TEST(Easing, CurvesAtChosenPoints)
{
    struct Point {
        float (*curve)(float);
        float t;
        float expected;
    };
    const Point points[] = {
        {easing::bounceOut, 0.0f, 0.0f},      {easing::bounceOut, 0.2f, 0.3025f},   {easing::bounceOut, 0.5f, 0.765625f},
        {easing::bounceOut, 0.8f, 0.94f},     {easing::bounceOut, 0.95f, 0.9845313f}, {easing::bounceOut, 1.0f, 1.0f},
        {easing::bounceIn, 0.0f, 0.0f},       {easing::bounceIn, 0.5f, 0.234375f},   {easing::bounceIn, 1.0f, 1.0f},
        {easing::backOut, 0.0f, 0.0f},        {easing::backOut, 0.5f, 1.0876975f},   {easing::backOut, 0.8f, 1.0464506f},
        {easing::backOut, 1.0f, 1.0f},
    };
    for (const Point& point : points) {
        EXPECT_NEAR(point.curve(point.t), point.expected, 1e-4f) << "t = " << point.t;
    }
}

// Durations that straddle 1/60 s frame boundaries: the call-back comes in the first frame at or
// past their sum, which only holds when each step's leftover time goes on to the next action.
TEST_F(ActionTest, SequenceCallbackFiresAtExactlyTheSumOfDurations)
{
    // Three delays of 0.11 s add up to 0.33 s, or 19.8 frames, so frame 20 is the first at or past
    // the end. If each delay started on a new frame it would take 7 frames, 21 in all; three of
    // 0.02 s would take 6 instead of 4.
    struct Chain {
        std::vector<float> delays;
        int expectedFrame;
    };
    const Chain chains[] = {
        {{0.5f}, 30}, {{0.11f, 0.11f, 0.11f}, 20}, {{0.02f, 0.02f, 0.02f}, 4}, {{0.0f, 0.25f, 0.0f, 0.25f}, 30},
    };
    for (const Chain& chain : chains) {
        std::vector<RefPtr<FiniteTimeAction>> actions;
        for (float delay : chain.delays) {
            actions.push_back(DelayTime::create(delay));
        }
        // Stays 0 if the call-back never comes, and the unsigned difference below then cannot
        // match the expected frame.
        std::uint64_t firedAt = 0;
        actions.push_back(CallFunc::create([&] { firedAt = director()->getFrameCount(); }));
        const std::uint64_t start = director()->getFrameCount();
        node_->runAction(Sequence::create(actions));
        // Longer than the longest chain of 0.5 s, so each sequence is over before the next one
        // starts on the same node.
        step(1.0);
        EXPECT_EQ(firedAt - start, static_cast<std::uint64_t>(chain.expectedFrame)) << chain.delays.size() << " delays";
    }
}

TEST_F(ActionTest, SequenceOfMovesEndsExactlyWhereItShould)
{
    node_->runAction(Sequence::create({MoveBy::create(0.11f, {10, 0}), MoveTo::create(0.11f, {50, 0}),
                                       MoveBy::create(0.11f, {0, 5})}));
    // At 0.2 s the first move is done and the second is 0.09 s into its 0.11 s, so x is already
    // well past 10. The end comes at 0.33 s, within the next step.
    step(0.2);
    EXPECT_GT(node_->getPosition().x, 10.0f);
    step(0.2);
    EXPECT_FLOAT_EQ(node_->getPosition().x, 50.0f);
    EXPECT_NEAR(node_->getPosition().y, 5.0f, 1e-4f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// The spawn lasts as long as its longest child. At 0.5 s the move is finished and the turn is half
// way at 45 degrees, yet the whole still counts as one running action. The call-back must not fire
// again while the others go on.
TEST_F(ActionTest, SpawnRunsTogetherForTheLongestAndCallsOnce)
{
    int calls = 0;
    node_->runAction(Spawn::create({MoveTo::create(0.5f, {100, 0}), RotateBy::create(1.0f, 90.0f),
                                    CallFunc::create([&] { ++calls; })}));
    step(0.5);
    EXPECT_FLOAT_EQ(node_->getPosition().x, 100.0f);
    EXPECT_NEAR(node_->getRotation(), 45.0f, 1e-3f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    step(0.5);
    EXPECT_NEAR(node_->getRotation(), 90.0f, 1e-3f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

// Each rotation has to add its own change to the current angle; if they wrote absolute angles, the
// last one would win. The rates are +30 and -20 degrees a second, so after 1 s the angle is 5 + 30
// - 20 = 15, and after 2.5 s it is 5 + 75 - 50 = 30.
TEST_F(ActionTest, EndlessRotationsOnOneNodeAddUp)
{
    node_->setRotation(5.0f);
    node_->runAction(RepeatForever::create(RotateBy::create(1.0f, 30.0f)));
    node_->runAction(RepeatForever::create(RotateBy::create(0.5f, -10.0f)));
    step(1.0);
    EXPECT_NEAR(node_->getRotation(), 5.0f + 30.0f - 20.0f, 1e-3f);
    step(1.5);
    EXPECT_NEAR(node_->getRotation(), 5.0f + 75.0f - 50.0f, 1e-3f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionTest, StackedTintsAddUpAndStayInRange)
{
    node_->setColor({100, 100, 100});
    node_->runAction(TintBy::create(0.5f, 100, -50, 0));
    node_->runAction(TintBy::create(0.5f, 100, -80, 10));
    step(0.5);
    // Red would reach 300 and stops at 255, green would reach -30 and stops at 0, and blue is the
    // plain sum 100 + 0 + 10.
    EXPECT_EQ(node_->getColor(), Color3B(255, 0, 110));
}

// Ten rounds of 0.11 s fit into 1.1 s only if the time left over in a frame counts towards the
// next round. Restarting on whole frames would take 7 frames a round, and 66 frames would hold
// only 9.
TEST_F(ActionTest, RepeatForeverCarriesLeftoverIntoTheNextRound)
{
    int rounds = 0;
    node_->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.11f), CallFunc::create([&] { ++rounds; })})));
    step(1.1);
    EXPECT_EQ(rounds, 10);
}

TEST_F(ActionTest, TagsStopOneActionOrAll)
{
    Action* slide = node_->runAction(MoveBy::create(1.0f, {100, 0}));
    slide->setTag(10);
    node_->runAction(RotateBy::create(1.0f, 90.0f));
    EXPECT_EQ(node_->getActionByTag(10), slide);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);

    step(0.5);
    // Stops the slide half way, at x = 50, while the untagged rotation goes on to its full 90
    // degrees.
    node_->stopActionByTag(10);
    step(0.5);
    EXPECT_NEAR(node_->getPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(node_->getRotation(), 90.0f, 1e-3f);

    node_->runAction(MoveBy::create(1.0f, {100, 0}));
    node_->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    // Comes before any step, so the new actions never move the node and x stays at 50.
    node_->stopAllActions();
    step(1.0);
    EXPECT_NEAR(node_->getPosition().x, 50.0f, 1e-3f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackThatRemovesItsNodeEndsTheSequence)
{
    // A plain pointer, because capturing a RefPtr would make the action itself keep the node
    // alive.
    Node* raw = node_.get();
    node_->runAction(Sequence::create({CallFunc::create([raw] { raw->removeFromParent(); }), MoveBy::create(1.0f, {50, 0})}));
    // Gives up the fixture's reference, so the test does not hold the node while the call-back
    // removes it in the middle of the sequence. The move that follows must then be dropped.
    node_.reset();
    step(0.1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(raw), 0u);
}

// The frame that runs the call-back does not advance the new move, so x is still 0 after it. The
// move lasts 10 frames, and 5 more take it half way, to 30.
TEST_F(ActionTest, ActionRunFromACallbackStartsInTheNextFrame)
{
    node_->runAction(CallFunc::create([this] { node_->runAction(MoveBy::create(1.0f / 6.0f, {60, 0})); }));
    stepFrames(1);
    EXPECT_FLOAT_EQ(node_->getPosition().x, 0.0f);
    stepFrames(5);
    EXPECT_NEAR(node_->getPosition().x, 30.0f, 1e-3f);
}

// A single null is enough to refuse the whole group, even next to a valid action; the factory then
// returns an empty pointer.
TEST(ActionFactories, RefuseNullActions)
{
    EXPECT_FALSE(Sequence::create({DelayTime::create(1.0f), nullptr}));
    EXPECT_FALSE(Spawn::create({nullptr}));
    EXPECT_FALSE(RepeatForever::create(nullptr));
    EXPECT_FALSE(EaseBounceOut::create(nullptr));
}

}  // namespace
