#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "game/multi/MultiLayer.h"

// The two-player duel: the device lies flat between two players at its short edges, the screen is
// split at half height, and everything that speaks to the upper player is turned by 180 degrees.
// The upper half's layout is the lower half's mirrored top to bottom.
class DoubleLayer : public MultiLayer {
public:
    static constexpr int kUpper = 1;
    static constexpr int kLower = 2;

    static engine::RefPtr<DoubleLayer> create(GameContext& game, NewGame newGame);

    void initSprites() override;
    void createSprite(float elapsed) override;

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    void setupBg() override;
    // A touch on the middle line counts for the lower half.
    int playerAt(const engine::Vec2& p) const override;
    std::vector<SeatLayout> seatLayouts() const override;

private:
    DoubleLayer(GameContext& game, NewGame newGame);
};
