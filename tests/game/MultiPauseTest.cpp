// Pausing the multi-player games around the pause pad's own comings and goings, in all three modes.
#include <gtest/gtest.h>

#include <string>

#include "MultiLayerFixture.h"
#include "game/multi/DoubleLayer.h"
#include "game/multi/TripleLayer.h"

namespace {

enum class Mode { TwoPlayers, ThreePlayers, FourPlayers };

std::string nameOf(const ::testing::TestParamInfo<Mode>& info)
{
    switch (info.param) {
    case Mode::TwoPlayers: return "TwoPlayers";
    case Mode::ThreePlayers: return "ThreePlayers";
    case Mode::FourPlayers: return "FourPlayers";
    }
    return "";
}

class MultiPauseTest : public MultiLayerFixture, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override
    {
        MultiLayerFixture::SetUp();
        if (GetParam() == Mode::TwoPlayers) {
            startGame<DoubleLayer>(GameMode::TwoPlayers);
        } else {
            startGame<TripleLayer>(GetParam() == Mode::FourPlayers ? GameMode::FourPlayers : GameMode::ThreePlayers);
        }
        ASSERT_TRUE(waitForBoard());
    }

    int regionOf(const engine::Vec2&) const override { return 0; }

    bool paused() const { return dimmer().isVisible(); }
    bool padUsable() const { return pausePad().isVisible() && pausePad().getTouchEnable(); }

    // Pauses, waits for the pad, presses go and waits for the game to run again.
    void pauseAndGo()
    {
        pressPauseButton();
        step(0.6);
        ASSERT_TRUE(padUsable());
        pressGoButton();
        step(0.15);
        ASSERT_FALSE(paused());
    }
};

// However soon after go the pause button is pressed again, a paused game always shows a pad whose
// buttons work, and a game that runs has no pad in the way.
TEST_P(MultiPauseTest, PauseWhileThePadShrinksNeverHidesThePad)
{
    for (double delay = 0.0; delay <= 0.6; delay += 0.05) {
        pauseAndGo();
        step(delay);
        pressPauseButton();
        step(1.0);
        ASSERT_EQ(paused(), padUsable()) << "pause " << delay << " s after go";
        if (!paused()) {
            ASSERT_FALSE(pausePad().isVisible()) << delay;
            ASSERT_FALSE(game().isTouchLocked()) << delay;
            continue;
        }
        pressGoButton();
        step(0.7);
        ASSERT_FALSE(paused()) << delay;
        ASSERT_FALSE(pausePad().isVisible()) << delay;
    }
}

TEST_P(MultiPauseTest, SecondPressOfThePauseButtonKeepsThePadUsable)
{
    pressPauseButton();
    step(0.2);
    pressPauseButton();
    step(0.6);
    pressPauseButton();
    step(0.6);
    ASSERT_TRUE(paused());
    ASSERT_TRUE(padUsable());
    pressGoButton();
    step(0.7);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(pausePad().isVisible());
    EXPECT_FALSE(game().isTouchLocked());
}

// Go pressed again during its own pulse must not resume twice: the second resume's leave would hide
// the pad of a pause made in between.
TEST_P(MultiPauseTest, GoPressedTwiceLeavesTheNextPauseItsPad)
{
    for (int delay = 18; delay <= 45; ++delay) {
        pressPauseButton();
        step(0.6);
        ASSERT_TRUE(padUsable());
        pressGoButton();
        pressGoButton();
        stepFrames(delay);
        pressPauseButton();
        step(1.0);
        ASSERT_EQ(paused(), padUsable()) << "pause " << delay << " frames after the second go";
        if (paused()) {
            pressGoButton();
        }
        step(0.7);
        ASSERT_FALSE(paused()) << delay;
        ASSERT_FALSE(pausePad().isVisible()) << delay;
    }
}

// Unlike the one-player pad, a multi-player pad takes go while it still grows: the game runs again
// after the button's pulse, the pad shrinks from where it got to, and the go counts once.
TEST_P(MultiPauseTest, GoWhileThePadGrowsResumesAtOnceAndCountsOnce)
{
    for (const int framesAfterPause : {2, 6, 12, 20}) {
        pressPauseButton();
        stepFrames(framesAfterPause);
        ASSERT_TRUE(paused());
        ASSERT_FALSE(pausePad().getTouchEnable()) << "the pad still grows";
        forgetAudio();
        pressGoButton();
        step(0.15);
        EXPECT_FALSE(paused()) << framesAfterPause;
        EXPECT_FALSE(game().isTouchLocked()) << framesAfterPause;
        EXPECT_NE(game().getPhase(), BoardPhase::Paused);

        // The pad on its way out is still there to be pressed: that go finds no pause to end.
        pressGoButton();
        step(0.6);
        EXPECT_EQ(audioCount("effect pause.wav"), 1) << framesAfterPause;
        EXPECT_FALSE(pausePad().isVisible()) << framesAfterPause;
        EXPECT_FALSE(pausePad().getTouchEnable()) << "a pad grown after it was sent away takes no buttons";
        pauseAndGo();
        step(0.6);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MultiPauseTest,
                         ::testing::Values(Mode::TwoPlayers, Mode::ThreePlayers, Mode::FourPlayers), nameOf);

}  // namespace
