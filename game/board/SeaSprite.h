#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/content/MyPoint.h"
#include "game/context/GameContext.h"

class SeaSprite;

// The creatures already on a board.
using SeaSpriteList = std::vector<engine::RefPtr<SeaSprite>>;

// One creature on a board: takes a free layout point, is drawn at a random size and turn, carries
// the identity number that marks the twins, and flashes red when touched by mistake.
class SeaSprite : public engine::Sprite {
public:
    // Placement rules by `type`, as `loop` dispatches them.
    static constexpr int kSingle = 1;
    static constexpr int kUp = 2;
    static constexpr int kDown = 3;
    static constexpr int kUpLeft = 4;
    static constexpr int kDownLeft = 5;
    static constexpr int kDownRight = 6;
    static constexpr int kUpRight = 7;

    static engine::RefPtr<SeaSprite> create(GameContext& game);
    ~SeaSprite() override = default;

    void setID(int id) { id_ = id; }
    int getID() const { return id_; }

    // Show the picture, then take one point of `points` with the region's placement rule.
    // The board list is not consulted: creatures keep apart because each takes its own point.
    void initWithName(const SeaSpriteList& sprites, PointSet& points, const std::string& name);
    void initWithNameUp(const SeaSpriteList& sprites, PointSet& points, const std::string& name);
    void initWithNameDown(const SeaSpriteList& sprites, PointSet& points, const std::string& name);
    void initWithNameUpLeft(const SeaSpriteList& sprites, PointSet& points, const std::string& name);
    void initWithNameDownLeft(const SeaSpriteList& sprites, PointSet& points, const std::string& name);
    void initWithNameDownRight(const SeaSpriteList& sprites, PointSet& points, const std::string& name);
    void initWithNameUpRight(const SeaSpriteList& sprites, PointSet& points, const std::string& name);

    // Places by `type` (kSingle ... kUpRight); any other type does nothing.
    void loop(const SeaSpriteList& sprites, PointSet& points, int type);

    void initLocationAndScale(PointSet& points);
    void initUpLocationAndScale(PointSet& points);
    void initDownLocationAndScale(PointSet& points);
    void initUpLeftLocationAndScale(PointSet& points);
    void initDownLeftLocationAndScale(PointSet& points);
    void initDownRightLocationAndScale(PointSet& points);
    void initUpRightLocationAndScale(PointSet& points);

    // The red flash (0.35 s) and "error.wav"; stops whatever the creature was doing.
    void error();

    // The scale placement `type` gives for one random draw; 1 for an unknown type.
    static float scaleForDraw(int type, std::uint32_t random);

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    // A sprite with no picture yet, drawn with the board's creatures (z 0).
    bool init() override;

private:
    explicit SeaSprite(GameContext& game) : game_(game) {}
    void showPicture(const std::string& name);
    void place(PointSet& points, int type);

    GameContext& game_;
    int id_ = 0;
};
