/*
 * Drives fingers through the engine and checks who receives them: menus, which claim a touch and
 * may fire an item, or layers, which get the rest as grouped events. The harness queues downs,
 * moves, ups and cancels, and stepping a frame delivers them. Results are read from two places,
 * the press counter raised by the button's callback and the event strings recorded by the layer.
 * The tests cover ordinary taps, stacking, hidden and disabled nodes, transitions, and fingers
 * whose events are repeated, lost or interrupted.
 */
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/FadeTransition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "support/EngineHarness.h"
#include "support/FakeTexture.h"

using namespace engine;

namespace {

using support::FakeTexture;

// A touch-enabled layer that notes each event it gets as "<phase> <id> <id>...".
class RecordingLayer : public Layer {
public:
    static RefPtr<RecordingLayer> create()
    {
        RefPtr<RecordingLayer> layer = make(new RecordingLayer());
        layer->setTouchEnabled(true);
        return layer;
    }
    void onTouchesBegan(const std::vector<Touch>& touches) override { note("began", touches); }
    void onTouchesMoved(const std::vector<Touch>& touches) override { note("moved", touches); }
    void onTouchesEnded(const std::vector<Touch>& touches) override { note("ended", touches); }
    void onTouchesCancelled(const std::vector<Touch>& touches) override { note("cancelled", touches); }

    std::vector<std::string> events;

private:
    // Writes one string for each call, not for each finger, so the tests can tell a grouped event
    // from separate ones: fingers 1 and 2 starting together give "began 1 2".
    void note(const std::string& phase, const std::vector<Touch>& touches)
    {
        std::string event = phase;
        for (const Touch& touch : touches) {
            event += " " + std::to_string(touch.getId());
        }
        events.push_back(event);
    }
};

// A frame covering the whole of a 50 x 50 fake texture. Items built from it are 50 x 50, which the
// coordinates in the tests depend on.
RefPtr<SpriteFrame> frameOf(const std::string& name)
{
    return SpriteFrame::create(FakeTexture::create(name, 50, 50), {0, 0, 50, 50});
}

// Sets up the scene the tests share. The button covers 75 to 125 on both axes, so (100, 100) and
// (110, 90) hit it, while (300, 300) reaches only the layer.
class TouchDispatchTest : public support::EngineHarness {
protected:
    // A scene with a recording layer and, above it, a menu whose 50 x 50 button is centred on (100, 100).
    void SetUp() override
    {
        EngineHarness::SetUp();
        scene_ = Scene::create();
        layer_ = RecordingLayer::create();
        scene_->addChild(layer_);
        // The callback captures this and only counts, so presses_ holds the total since SetUp.
        // Tests that press more than once compare running totals.
        button_ = MenuItemImage::create(frameOf("up.png"), frameOf("down.png"), [this](Ref*) { ++presses_; });
        button_->setPosition(100, 100);
        menu_ = Menu::create({button_});
        scene_->addChild(menu_);
        runScene(scene_);
    }

    // These references keep the nodes alive by themselves, so a test can take one out of the scene
    // and still inspect it.
    RefPtr<Scene> scene_;
    RefPtr<RecordingLayer> layer_;
    RefPtr<MenuItemImage> button_;
    RefPtr<Menu> menu_;
    int presses_ = 0;
};

TEST_F(TouchDispatchTest, MenuOnTopSwallowsItsTouchAndTheLayerGetsTheRest)
{
    tap(110, 90);
    EXPECT_EQ(presses_, 1);
    EXPECT_TRUE(layer_->events.empty());

    tap(300, 300);
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 0", "ended 0"}));
}

// The menu keeps a touch that began on it even after the finger slides off. The release at (300,
// 300) therefore fires nothing, and the layer hears neither the move nor the release.
TEST_F(TouchDispatchTest, ItemShowsItsPressedPictureWhileHeldAndFiresOnlyOnReleaseInside)
{
    touchDown(0, 100, 100);
    stepFrames(1);
    EXPECT_TRUE(button_->isSelected());
    EXPECT_TRUE(button_->getSelectedImage()->isVisible());
    EXPECT_FALSE(button_->getNormalImage()->isVisible());
    EXPECT_EQ(presses_, 0);

    touchMove(0, 300, 300);
    touchUp(0, 300, 300);
    stepFrames(1);
    EXPECT_EQ(presses_, 0);
    EXPECT_FALSE(button_->isSelected());
    EXPECT_TRUE(button_->getNormalImage()->isVisible());
    EXPECT_TRUE(layer_->events.empty());
}

// Delivery is grouped by phase and frame. Finger 3 goes down a frame after the other two lift, so
// it gets events of its own.
TEST_F(TouchDispatchTest, FingersLiftedInOneFrameArriveAsOneEvent)
{
    touchDown(1, 300, 300);
    touchDown(2, 400, 400);
    stepFrames(1);
    touchUp(1, 300, 300);
    touchUp(2, 400, 400);
    stepFrames(1);
    touchDown(3, 300, 300);
    stepFrames(1);
    touchUp(3, 300, 300);
    stepFrames(1);
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 1 2", "ended 1 2", "began 3", "ended 3"}));
}

TEST_F(TouchDispatchTest, FingerOnTheMenuIsLeftOutOfTheLayersEvent)
{
    touchDown(1, 100, 100);
    touchDown(2, 400, 400);
    stepFrames(1);
    touchUp(1, 100, 100);
    touchUp(2, 400, 400);
    stepFrames(1);
    // Finger 1 presses the button and finger 2 goes to the layer, although both go down in the
    // same frame and lift in the same frame.
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 2", "ended 2"}));
}

// Each switch is turned on, tested with a tap on the button and turned off again, so that the next
// one starts from a working menu. The tap has to fall through to the layer each time. That
// includes the hidden scene, which silences the menu but not the layer.
TEST_F(TouchDispatchTest, HiddenOrDisabledMenuGetsNothing)
{
    const std::vector<std::pair<std::string, std::function<void(bool)>>> switches = {
        {"menu hidden", [this](bool on) { menu_->setVisible(!on); }},
        {"parent hidden", [this](bool on) { scene_->setVisible(!on); }},
        {"item hidden", [this](bool on) { button_->setVisible(!on); }},
        {"menu disabled", [this](bool on) { menu_->setEnabled(!on); }},
        {"item disabled", [this](bool on) { button_->setEnabled(!on); }},
    };
    for (const auto& [name, apply] : switches) {
        layer_->events.clear();
        apply(true);
        tap(100, 100);
        apply(false);
        // presses_ is not cleared between rounds, so 0 here means that no switch so far has let a
        // press through.
        EXPECT_EQ(presses_, 0) << name;
        EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 0", "ended 0"})) << name;
    }
}

TEST_F(TouchDispatchTest, TopmostMenuTakesAnOverlappingTouch)
{
    int upper = 0;
    RefPtr<MenuItemImage> cover = MenuItemImage::create(frameOf("cover.png"), nullptr, [&](Ref*) { ++upper; });
    // The cover spans 85 to 135 and the button 75 to 125, so a tap at (100, 100) lies inside both.
    cover->setPosition(110, 110);
    RefPtr<Menu> top = Menu::create({cover});
    scene_->addChild(top, 1001);
    tap(100, 100);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(presses_, 0);

    // Moving the cover behind the first menu must change who gets the next tap, so the order is
    // taken from the scene as it is now, not from when the menus were added.
    top->setLocalZOrder(-1);
    tap(100, 100);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(presses_, 1);
}

TEST_F(TouchDispatchTest, LayerWithTouchOffOrNotRunningGetsNothing)
{
    layer_->setTouchEnabled(false);
    tap(300, 300);
    EXPECT_TRUE(layer_->events.empty());

    layer_->setTouchEnabled(true);
    // Touch is enabled again first, so the layer misses the second tap only because it is no
    // longer in the running scene. Passing false removes it without cleaning it up.
    layer_->removeFromParentAndCleanup(false);
    tap(300, 300);
    EXPECT_TRUE(layer_->events.empty());
}

TEST_F(TouchDispatchTest, ToggleMovesToItsNextItemBeforeCallingBack)
{
    std::vector<std::size_t> seen;
    // Declared before it is assigned because the callback captures it by reference and reads it.
    // By the time a tap runs the callback, sound holds the toggle.
    RefPtr<MenuItemToggle> sound;
    sound = MenuItemToggle::create([&](Ref*) { seen.push_back(sound->getSelectedIndex()); },
                                   {MenuItemImage::create(frameOf("on.png"), nullptr, nullptr),
                                    MenuItemImage::create(frameOf("off.png"), nullptr, nullptr)});
    sound->setPosition(500, 500);
    scene_->addChild(Menu::create({sound}));
    tap(500, 500);
    tap(500, 500);
    // The toggle starts at index 0. The first tap moves it to 1 and the second wraps round to 0,
    // and the callback sees the new index each time.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));

    sound->setSelectedIndex(1);
    EXPECT_EQ(sound->getSelectedIndex(), 1u);
    // Still two entries: setting the index from code does not run the callback.
    EXPECT_EQ(seen.size(), 2u);
}

// Covers both scenes during a one-second fade. The two taps must reach neither, and finger 4 goes
// down during the fade but lifts after it.
TEST_F(TouchDispatchTest, NothingIsDeliveredWhileATransitionRuns)
{
    RefPtr<Scene> next = Scene::create();
    RefPtr<RecordingLayer> nextLayer = RecordingLayer::create();
    next->addChild(nextLayer);
    director()->replaceScene(FadeTransition::create(1.0f, next, Color3B::white()));
    stepFrames(1);
    ASSERT_TRUE(director()->isTransitionRunning());

    tap(100, 100);
    tap(300, 300);
    touchDown(4, 300, 300);
    // Runs the fade to its end. The next line confirms that the new scene is in place, since
    // otherwise the silence checked below would prove nothing.
    step(1.0);
    ASSERT_EQ(runningScene(), next.get());
    // The down of finger 4 was never delivered, so its up must not reach the new layer as an
    // "ended" without a "began".
    touchUp(4, 300, 300);
    stepFrames(1);
    EXPECT_EQ(presses_, 0);
    EXPECT_TRUE(layer_->events.empty());
    EXPECT_TRUE(nextLayer->events.empty());

    tap(300, 300);
    EXPECT_EQ(nextLayer->events, (std::vector<std::string>{"began 0", "ended 0"}));
}

TEST_F(TouchDispatchTest, TouchCarriesItsStartAndPreviousLocations)
{
    // Keeps a copy of the last ended touch, because the vector is only borrowed for the length of
    // the call.
    struct Tracker : Layer {
        static RefPtr<Tracker> create()
        {
            RefPtr<Tracker> tracker = make(new Tracker());
            tracker->setTouchEnabled(true);
            return tracker;
        }
        void onTouchesEnded(const std::vector<Touch>& touches) override { last = touches.front(); }
        Touch last;
    };
    RefPtr<Tracker> tracker = Tracker::create();
    scene_->addChild(tracker);
    touchDown(0, 300, 300);
    // A frame after each event delivers it on its own, so the move to (310, 320) counts as the
    // previous location when the finger lifts at (330, 340).
    stepFrames(1);
    touchMove(0, 310, 320);
    stepFrames(1);
    touchUp(0, 330, 340);
    stepFrames(1);
    EXPECT_EQ(tracker->last.getLocation(), Vec2(330, 340));
    EXPECT_EQ(tracker->last.getPreviousLocation(), Vec2(310, 320));
    EXPECT_EQ(tracker->last.getStartLocation(), Vec2(300, 300));
}

}  // namespace

// A finger's up can be lost (a dropped event, a window that lost focus): its next down must not
// leave the old touch open in a menu or a layer.
TEST_F(TouchDispatchTest, RepeatedDownCancelsTheOldTouchFirst)
{
    touchDown(0, 300, 300);
    stepFrames(1);
    touchDown(0, 310, 310);
    stepFrames(1);
    touchUp(0, 310, 310);
    stepFrames(1);
    // The cancel comes before the second "began", so the layer never has the same id open twice.
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 0", "cancelled 0", "began 0", "ended 0"}));

    // The same on the button: the first press is cancelled and the second completes, giving one
    // press and not two.
    touchDown(0, 100, 100);
    stepFrames(1);
    touchDown(0, 100, 100);
    stepFrames(1);
    touchUp(0, 100, 100);
    stepFrames(1);
    EXPECT_EQ(presses_, 1);

    layer_->events.clear();
    // Now the repeated down lands elsewhere. The menu owned the old touch, so the button is
    // released without firing. The layer sees only the new touch and gets no "cancelled" for one
    // it never had.
    touchDown(0, 100, 100);
    stepFrames(1);
    touchDown(0, 300, 300);
    stepFrames(1);
    EXPECT_FALSE(button_->isSelected());
    touchUp(0, 300, 300);
    stepFrames(1);
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 0", "ended 0"}));
    // Shows that the menu is free again and takes a new touch. The total goes from 1 to 2.
    tap(100, 100);
    EXPECT_EQ(presses_, 2);
}

TEST_F(TouchDispatchTest, EventsOfATouchThatNeverWentDownAreDropped)
{
    touchMove(5, 300, 300);
    // The lift is over the button on purpose: an up with no down before it must not count as a
    // press.
    touchUp(5, 100, 100);
    touchCancel(6, 300, 300);
    stepFrames(1);
    EXPECT_TRUE(layer_->events.empty());
    EXPECT_EQ(presses_, 0);
}

// Random fingers that go down twice, lift, cancel and move over the button and beside it: once every
// finger is up, the button works at the first tap.
TEST_F(TouchDispatchTest, StormsWithRepeatedDownsLeaveTheMenuFree)
{
    // The first two spots lie on the button, which spans 75 to 125. The third and fourth lie
    // beside it, (60, 100) by only 15 points.
    const std::vector<Vec2> spots = {{100, 100}, {120, 85}, {300, 300}, {60, 100}};
    // A fixed seed makes a failing storm repeat on the next run.
    std::mt19937 random(7);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int storm = 0; storm < 20; ++storm) {
        for (int event = 0; event < 40; ++event) {
            const int id = pick(0, 3);
            const Vec2 spot = spots[static_cast<std::size_t>(pick(0, 3))];
            // Two of the five values go to a down, so fingers often go down again while already
            // held.
            switch (pick(0, 4)) {
            case 0:
            case 1:
                touchDown(id, spot.x, spot.y);
                break;
            case 2:
                touchMove(id, spot.x, spot.y);
                break;
            case 3:
                touchUp(id, spot.x, spot.y);
                break;
            default:
                touchCancel(id, spot.x, spot.y);
                break;
            }
            // Stepping zero or one frame lets several events, even for the same finger, pile up in
            // one frame.
            stepFrames(pick(0, 1));
        }
        // Lifts all four ids away from the button, so that no leftover touch can fire it. The up
        // of a finger that is not down is dropped.
        for (int id = 0; id <= 3; ++id) {
            touchUp(id, 300, 300);
        }
        stepFrames(1);
        ASSERT_FALSE(button_->isSelected()) << "storm " << storm;
        // The storm itself may have pressed the button any number of times, so only the increase
        // by one is checked.
        const int before = presses_;
        tap(100, 100);
        ASSERT_EQ(presses_, before + 1) << "storm " << storm;
    }
}

// A finger held while the app leaves the screen is cancelled, and its lift after the return is not
// a touch of its own.
TEST_F(TouchDispatchTest, TouchesHeldWhenTheGameStopsAreCancelled)
{
    touchDown(1, 100, 100);
    touchDown(2, 300, 300);
    stepFrames(1);
    // No frame runs between this down and the stop, so finger 3 is still waiting when the
    // animation halts. The layer must see it begin before it is cancelled, and never a cancel
    // alone.
    touchDown(3, 400, 400);
    director()->stopAnimation();
    stepFrames(3);
    director()->startAnimation();
    // These late lifts belong to touches that were already cancelled, so they add no event. Finger
    // 1 lifts over the button and must still not press it.
    touchUp(1, 100, 100);
    touchUp(2, 300, 300);
    touchUp(3, 400, 400);
    stepFrames(2);
    EXPECT_EQ(presses_, 0);
    EXPECT_FALSE(button_->isSelected());
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 2", "began 3", "cancelled 2 3"}));
    tap(100, 100);
    EXPECT_EQ(presses_, 1);
}
