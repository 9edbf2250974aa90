#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "game/multi/MultiLayer.h"

// The three- and four-player game: one player at each corner of the flat device, the screen split
// into quadrants, everything that speaks to a player turned diagonally towards their corner. With
// three players the upper-right quadrant stays empty. Every board also has a decoy: one creature
// copied into a second (sometimes a third) quadrant, so only the one shown in every quadrant is the twin.
class TripleLayer : public MultiLayer {
public:
    // Quadrants by their nextStage number.
    static constexpr int kUpLeft = 1;
    static constexpr int kDownLeft = 2;
    static constexpr int kDownRight = 3;
    static constexpr int kUpRight = 4;

    static engine::RefPtr<TripleLayer> create(GameContext& game, bool fourPlayers, NewGame newGame);

    void initSprites() override;
    void createSprite(float elapsed) override;
    // Copies a decoy between the quadrants' name lists: 3 for three players, anything else for four.
    void setRandom(int players);

    bool isFourPlayers() const { return fourPlayers_; }

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    void setupBg() override;
    // Points on a dividing line belong to no quadrant.
    int playerAt(const engine::Vec2& p) const override;
    std::vector<SeatLayout> seatLayouts() const override;

private:
    TripleLayer(GameContext& game, bool fourPlayers, NewGame newGame);
    // Puts the decoy into a list in place of its last name.
    void replaceLastName(int player, const std::string& decoy);
    void dropLastName(int player);
    // Three players: a cover that shows the upper-right quadrant as nobody's.
    void addEmptySeat();

    bool fourPlayers_;
};
