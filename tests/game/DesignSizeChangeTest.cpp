#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "game/board/BoardLayer.h"
#include "game/frontend/HomeScene.h"
#include "game/play/GameScene.h"

namespace {

struct ShapeChange {
    const char* name;
    GameMode mode;
    // Design heights of the page before and after it changed shape at home (800 points wide).
    float before;
    float after;
};

// A phone's browser at 412 x 760 CSS pixels, then 412 x 915 once its address bar hid, and back.
constexpr float kWithAddressBar = 800.0f * 760.0f / 412.0f;
constexpr float kFullPage = 800.0f * 915.0f / 412.0f;
constexpr float kTablet = 800.0f * 4.0f / 3.0f;
constexpr int kBoards = 12;

class DesignSizeChange : public GameFixture, public ::testing::WithParamInterface<ShapeChange> {
protected:
    // Where the creatures of `kBoards` boards lie, as shares of the screen's height.
    struct Spread {
        float lowest = 1.0f;
        float highest = 0.0f;
        int outside = 0;
    };

    void playAGameAt(float height)
    {
        setDesignSize(800.0f, height);
        runScene(HomeScene::createScene(gameContext()));
        stepFrames(2);
        runScene(GameScene::create(gameContext(), GetParam().mode));
        stepFrames(2);
    }

    BoardLayer& game() const { return *find<BoardLayer>(); }

    bool waitForBoard()
    {
        for (int frame = 0; frame < 600; ++frame) {
            if (!game().getBoard().empty() && !game().isAdvancing()) {
                return true;
            }
            stepFrames(1);
        }
        return false;
    }

    Spread spreadOverBoards(float height)
    {
        Spread spread;
        for (int board = 0; board < kBoards; ++board) {
            EXPECT_TRUE(waitForBoard()) << "board " << board;
            for (const engine::RefPtr<SeaSprite>& creature : game().getBoard()) {
                const engine::Vec2 at = creature->getPosition();
                if (at.x < 0.0f || at.x > 800.0f || at.y < 0.0f || at.y > height) {
                    ++spread.outside;
                }
                spread.lowest = std::min(spread.lowest, at.y / height);
                spread.highest = std::max(spread.highest, at.y / height);
            }
            // Two players win in turn, so no one reaches the winning score in a multi-player game.
            game().nextStage(board % 2 + 1);
        }
        return spread;
    }
};

// The page changed shape while the home menu ran: every game after it is laid out for the new
// screen, whatever the size the content was first read for.
TEST_P(DesignSizeChange, TheNextGamesCreaturesAreInsideTheNewScreenAndSpreadOverIt)
{
    const ShapeChange& change = GetParam();
    playAGameAt(change.before);
    ASSERT_TRUE(waitForBoard());
    gameContext().home().goHome();
    stepFrames(2);

    playAGameAt(change.after);
    const Spread spread = spreadOverBoards(change.after);

    EXPECT_EQ(spread.outside, 0);
    EXPECT_GT(spread.highest, 0.8f);
    EXPECT_LT(spread.lowest, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DesignSizeChange,
    ::testing::Values(ShapeChange{"OnePlayerTallerPage", GameMode::OnePlayer, kWithAddressBar, kFullPage},
                      ShapeChange{"OnePlayerShorterPage", GameMode::OnePlayer, kFullPage, kWithAddressBar},
                      ShapeChange{"OnePlayerPhoneToTablet", GameMode::OnePlayer, kFullPage, kTablet},
                      ShapeChange{"DuelTallerPage", GameMode::TwoPlayers, kWithAddressBar, kFullPage},
                      ShapeChange{"FourPlayersShorterPage", GameMode::FourPlayers, kFullPage, kWithAddressBar}),
    [](const ::testing::TestParamInfo<ShapeChange>& info) { return std::string(info.param.name); });

}  // namespace
