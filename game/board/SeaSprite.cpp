#include "game/board/SeaSprite.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/NodeProps.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"

namespace {

// Smaller regions get smaller creatures; every creature may take any whole-degree turn.
struct PlacementRule {
    double baseScale;
    double scaleStep;
    bool logsPointsLeft;
};

constexpr PlacementRule kRules[] = {
    {0.55, 0.00025, true},   // one player, whole screen
    {0.5, 0.0003, false},    // duel, upper half
    {0.5, 0.0003, false},    // duel, lower half
    {0.4, 0.0001, false},    // quadrants
    {0.4, 0.0001, false},
    {0.4, 0.0001, false},
    {0.4, 0.0001, false},
};

constexpr std::uint32_t kScaleSteps = 1000;
constexpr std::uint32_t kTurnDegrees = 360;

constexpr float kFlashStep = 0.05f;
constexpr const char* kErrorSound = "error.wav";

const PlacementRule* ruleFor(int type)
{
    if (type < SeaSprite::kSingle || type > SeaSprite::kUpRight) {
        return nullptr;
    }
    return &kRules[type - SeaSprite::kSingle];
}

engine::RefPtr<engine::TintTo> normalColours()
{
    return engine::TintTo::create(0.0f, 255, 255, 255);
}

engine::RefPtr<engine::TintBy> redden()
{
    return engine::TintBy::create(kFlashStep, 0, -255, -255);
}

}  // namespace

engine::RefPtr<SeaSprite> SeaSprite::create(GameContext& game)
{
    return make(new SeaSprite(game));
}

bool SeaSprite::init()
{
    if (!engine::Sprite::init()) {
        return false;
    }
    setLocalZOrder(0);
    return true;
}

void SeaSprite::initWithName(const SeaSpriteList& sprites, PointSet& points, const std::string& name)
{
    showPicture(name);
    loop(sprites, points, kSingle);
}

void SeaSprite::initWithNameUp(const SeaSpriteList& sprites, PointSet& points, const std::string& name)
{
    showPicture(name);
    loop(sprites, points, kUp);
}

void SeaSprite::initWithNameDown(const SeaSpriteList& sprites, PointSet& points, const std::string& name)
{
    showPicture(name);
    loop(sprites, points, kDown);
}

void SeaSprite::initWithNameUpLeft(const SeaSpriteList& sprites, PointSet& points, const std::string& name)
{
    showPicture(name);
    loop(sprites, points, kUpLeft);
}

void SeaSprite::initWithNameDownLeft(const SeaSpriteList& sprites, PointSet& points, const std::string& name)
{
    showPicture(name);
    loop(sprites, points, kDownLeft);
}

void SeaSprite::initWithNameDownRight(const SeaSpriteList& sprites, PointSet& points, const std::string& name)
{
    showPicture(name);
    loop(sprites, points, kDownRight);
}

void SeaSprite::initWithNameUpRight(const SeaSpriteList& sprites, PointSet& points, const std::string& name)
{
    showPicture(name);
    loop(sprites, points, kUpRight);
}

void SeaSprite::loop(const SeaSpriteList&, PointSet& points, int type)
{
    switch (type) {
    case kSingle:
        initLocationAndScale(points);
        break;
    case kUp:
        initUpLocationAndScale(points);
        break;
    case kDown:
        initDownLocationAndScale(points);
        break;
    case kUpLeft:
        initUpLeftLocationAndScale(points);
        break;
    case kDownLeft:
        initDownLeftLocationAndScale(points);
        break;
    case kDownRight:
        initDownRightLocationAndScale(points);
        break;
    case kUpRight:
        initUpRightLocationAndScale(points);
        break;
    default:
        break;
    }
}

void SeaSprite::initLocationAndScale(PointSet& points)
{
    place(points, kSingle);
}

void SeaSprite::initUpLocationAndScale(PointSet& points)
{
    place(points, kUp);
}

void SeaSprite::initDownLocationAndScale(PointSet& points)
{
    place(points, kDown);
}

void SeaSprite::initUpLeftLocationAndScale(PointSet& points)
{
    place(points, kUpLeft);
}

void SeaSprite::initDownLeftLocationAndScale(PointSet& points)
{
    place(points, kDownLeft);
}

void SeaSprite::initDownRightLocationAndScale(PointSet& points)
{
    place(points, kDownRight);
}

void SeaSprite::initUpRightLocationAndScale(PointSet& points)
{
    place(points, kUpRight);
}

void SeaSprite::place(PointSet& points, int type)
{
    if (points.empty()) {
        engine::Log::write("SeaSprite: no free point left for %s; it stays where it is", getImageName().c_str());
        return;
    }
    const std::uint32_t index = game_.random().below(static_cast<std::uint32_t>(points.size()));
    setPosition(points[index]->getX(), points[index]->getY());
    points.erase(points.begin() + index);
    if (ruleFor(type)->logsPointsLeft) {
        engine::Log::info("%ld", static_cast<long>(points.size()));
    }
    const float scale = scaleForDraw(type, game_.random().next());
    const float turn = static_cast<float>(game_.random().next() % kTurnDegrees);
    setScale(scale);
    setRotation(turn);
}

float SeaSprite::scaleForDraw(int type, std::uint32_t random)
{
    const PlacementRule* rule = ruleFor(type);
    if (!rule) {
        return 1.0f;
    }
    return static_cast<float>(rule->baseScale + (random % kScaleSteps) * rule->scaleStep);
}

void SeaSprite::error()
{
    stopAllActions();
    runAction(engine::Sequence::create({
        normalColours(),
        redden(),
        engine::DelayTime::create(kFlashStep),
        redden()->reverse(),
        engine::DelayTime::create(kFlashStep),
        redden(),
        engine::DelayTime::create(kFlashStep),
        redden()->reverse(),
        normalColours(),
    }));
    game_.sounds().playEffect(kErrorSound);
}

void SeaSprite::showPicture(const std::string& name)
{
    setSpriteFrame(game_.images().frameForImageName(name));
}

std::string SeaSprite::getTypeName() const
{
    return "SeaSprite";
}

void SeaSprite::describeProps(engine::NodeProps& props) const
{
    engine::Sprite::describeProps(props);
    props.set("id", id_);
}
