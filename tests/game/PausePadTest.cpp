/*
 * Runs a pause pad in a real scene and follows its two buttons. SetUp adds the pad hidden and
 * wires its home callback to the real goHome(), so a test can tell that the way home was taken by
 * the running scene changing. The go button reaches its owner whatever state the pad is in, while
 * the home button depends on whether the pad takes touches, which appear() allows only once its
 * bounce has ended and disAppear() ends at once.
 */
#include "game/widgets/PausePad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingleLayerFixture.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/frontend/HomeScene.h"

namespace {

class PausePadTest : public SingleLayerFixture {
protected:
    void SetUp() override
    {
        SingleLayerFixture::SetUp();
        scene_ = engine::Scene::create();
        pad_ = PausePad::create(gameContext());
        pad_->setVisible(false);
        pad_->setOnHome([this] { gameContext().home().goHome(); });
        scene_->addChild(pad_);
        runScene(scene_);
        stepFrames(1);
    }

    // Finds the home button by elimination: the first image item under the pad that is not the
    // reset item, or null when there is no other.
    engine::MenuItemImage* homeItem() const
    {
        for (engine::MenuItemImage* item : findAll<engine::MenuItemImage>(pad_.get())) {
            if (item != pad_->getResetItem()) {
                return item;
            }
        }
        return nullptr;
    }

    // Counts any change of running scene as having gone home. scene_ keeps a reference to the
    // first scene, so its address cannot be reused by a later one.
    bool wentHome() const { return runningScene() != scene_.get(); }

    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<PausePad> pad_;
};

TEST_F(PausePadTest, StartsShrunkInTheMiddleAboveTheDimmer)
{
    EXPECT_EQ(pad_->getImageName(), "paused_bg.png");
    EXPECT_EQ(pad_->getPosition(), engine::Vec2(400.0f, 640.0f));
    EXPECT_EQ(pad_->getLocalZOrder(), 1001);
    EXPECT_EQ(pad_->getScale(), 0.0f);
    EXPECT_FALSE(pad_->getTouchEnable());
    ASSERT_NE(homeItem(), nullptr);
    EXPECT_EQ(homeItem()->getPosition(), engine::Vec2(152.0f, 384.0f));
    EXPECT_EQ(pad_->getResetItem()->getPosition(), engine::Vec2(343.0f, 384.0f));
}

TEST_F(PausePadTest, AppearsWithAHalfSecondBounceAndOnlyThenTakesItsButtons)
{
    pad_->appear();
    stepFrames(1);
    EXPECT_TRUE(pad_->isVisible());
    // One frame and 0.45 s fall short of the half second; the 0.05 s below carries the bounce past
    // its end.
    step(0.45);
    EXPECT_FALSE(pad_->getTouchEnable());
    step(0.05);
    EXPECT_TRUE(pad_->getTouchEnable());
    EXPECT_FLOAT_EQ(pad_->getScale(), 1.0f);

    pad_->disAppear();
    // Touches stop in the call itself, although the pad stays visible until it has shrunk.
    EXPECT_FALSE(pad_->getTouchEnable());
    step(0.5);
    EXPECT_FALSE(pad_->isVisible());
    EXPECT_FLOAT_EQ(pad_->getScale(), 0.0f);
}

// The go button's presses are the owner's to judge: each one reaches it, a shown pad or not.
TEST_F(PausePadTest, EveryGoPressReachesTheOwnerAndNeverTheWayHome)
{
    int goes = 0;
    int homes = 0;
    pad_->setOnGo([&goes] { ++goes; });
    // Replaces the callback from SetUp, so a stray call would be counted here.
    pad_->setOnHome([&homes] { ++homes; });
    // activate() calls the item directly, without a touch, while the pad is still hidden. The tap
    // further down is the second of the two goes.
    pad_->getResetItem()->activate();
    pad_->appear();
    step(1.0);
    tapNode(*pad_->getResetItem());
    step(0.5);
    EXPECT_EQ(goes, 2);
    EXPECT_EQ(homes, 0);
    EXPECT_FALSE(wentHome());
}

struct HomePressCase {
    const char* name;
    // Seconds stepped between appear() and the tap.
    double pressAfterAppear;
    bool leaveFirst;
    // Told at the press, before the pulse: only while the pad takes its buttons.
    bool getsHomeReady;
    // Judged 0.4 s after the press, once the pulse is over.
    bool goesHome;
};

class PausePadHomeTest : public PausePadTest, public ::testing::WithParamInterface<HomePressCase> {};

TEST_P(PausePadHomeTest, HomeButtonPulsesAndGoesHomeOnlyIfThePadStillTakesButtons)
{
    const HomePressCase& row = GetParam();
    pad_->appear();
    step(row.pressAfterAppear);
    if (row.leaveFirst) {
        pad_->disAppear();
    }
    const std::vector<std::string> pathsBefore = context().files().getSearchPaths();
    bool toldOfPress = false;
    // Stores true only if the call comes while the first scene still runs, so being told after the
    // scene change would fail the row that expects it.
    pad_->setOnHomePress([&toldOfPress, this] { toldOfPress = !wentHome(); });
    tapNode(*homeItem());
    EXPECT_EQ(toldOfPress, row.getsHomeReady);
    step(0.1);
    // The pulse shows in every row, including those where the press leads nowhere.
    EXPECT_LT(homeItem()->getScale(), 1.0f);
    step(0.3);
    EXPECT_EQ(wentHome(), row.goesHome);
    EXPECT_EQ(find<HomeScene>() != nullptr, row.goesHome);
    EXPECT_EQ(context().files().getSearchPaths(), pathsBefore) << "the home menu's own factory";
    EXPECT_EQ(stoppedEffectsThenPlayed("effect pause.wav"), row.goesHome);
}

// LateInTheBounce separates the two decisions. Pressed at 0.25 s, the pad does not yet take
// buttons, so nobody is told; by the check at 0.65 s it does, and the press goes home.
// DuringTheEarlyBounce is checked at about 0.5 s, after a pulse that ended too early for that.
INSTANTIATE_TEST_SUITE_P(Presses, PausePadHomeTest,
                         ::testing::Values(HomePressCase{"DuringTheEarlyBounce", 0.1, false, false, false},
                                           HomePressCase{"LateInTheBounce", 0.25, false, false, true},
                                           HomePressCase{"WhenShown", 1.0, false, true, true},
                                           HomePressCase{"WhileLeaving", 1.0, true, false, false}),
                         [](const ::testing::TestParamInfo<HomePressCase>& info) { return info.param.name; });

}  // namespace
