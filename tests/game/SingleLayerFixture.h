#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "game/board/SeaSprite.h"
#include "game/common/LayerTags.h"
#include "game/play/GameScene.h"
#include "game/play/SingleLayer.h"
#include "game/widgets/GameClock.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/ScoreLabel.h"

// The one-player game on the shipped content; helpers play it the way a player would, by touches
// in design points.
class SingleLayerFixture : public BoardFixture {
protected:
    static constexpr float kPauseButtonX = 89.0f;
    static constexpr float kPauseButtonY = 1201.0f;

    // A game scene with the one-player layer, running.
    SingleLayer& startGame()
    {
        runScene(GameScene::create(gameContext(), GameMode::OnePlayer));
        return game();
    }

    SingleLayer& game() const { return *find<SingleLayer>(); }
    GameClock* clock() const { return dynamic_cast<GameClock*>(game().getChildByTag(LayerTags::kClock)); }
    PausePad& pausePad() const { return *dynamic_cast<PausePad*>(game().getChildByTag(LayerTags::kPausePad)); }
    ScoreLabel& resultPad() const
    {
        return *dynamic_cast<ScoreLabel*>(game().getChildByTag(LayerTags::kResultPad));
    }
    int tenths() const { return clock() ? clock()->getTenths() : 0; }

    // Steps until a board takes touches (at most `limit` seconds).
    bool waitForBoard(double limit = 5.0)
    {
        for (double waited = 0.0; waited <= limit; waited += kFrame) {
            if (!game().getBoard().empty() && !game().isTouchLocked() && !game().isAdvancing()) {
                return true;
            }
            stepFrames(1);
        }
        return false;
    }

    // Steps to just after a clock tick, so that a tap (two frames) sees no tick of its own.
    void alignToTick()
    {
        const int before = tenths();
        while (tenths() == before) {
            stepFrames(1);
        }
    }

    std::vector<SeaSprite*> board() const override { return creaturesOf(game().getBoard()); }
    std::vector<SeaSprite*> twins() const { return withId(game().getTargetId()); }
    std::vector<SeaSprite*> others() const { return withId(0); }

    // Finds the twins of the board on show and touches one of them.
    void clearBoard()
    {
        ASSERT_TRUE(waitForBoard());
        ASSERT_FALSE(twins().empty());
        tapCreature(*twins().front());
    }

    void tapNode(const engine::Node& node)
    {
        const engine::Vec2 centre = node.convertToWorldSpace(node.getAnchorPointInPoints());
        tap(centre.x, centre.y);
    }
    void tapPauseButton() { tap(kPauseButtonX, view().getDesignResolutionSize().height - 1280.0f + kPauseButtonY); }

    // Steps until the clock has run out and its end has run (at most `limit` seconds).
    bool waitForEnd(double limit = 60.0)
    {
        for (double waited = 0.0; waited <= limit; waited += kFrame) {
            if (clock() && clock()->isEnded()) {
                return true;
            }
            stepFrames(1);
        }
        return false;
    }

    // Every effect was stopped and then, as the very next sound call, `call` was made.
    bool stoppedEffectsThenPlayed(const std::string& call)
    {
        const std::vector<std::string> calls = audioCalls();
        const auto stop = std::find(calls.begin(), calls.end(), "stopEffects");
        return stop != calls.end() && stop + 1 != calls.end() && *(stop + 1) == call;
    }

private:
    std::vector<SeaSprite*> withId(int id) const
    {
        std::vector<SeaSprite*> found;
        for (SeaSprite* creature : board()) {
            if (creature->getID() == id) {
                found.push_back(creature);
            }
        }
        return found;
    }
};
