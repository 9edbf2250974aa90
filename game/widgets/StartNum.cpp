#include "game/widgets/StartNum.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/NodeProps.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"

namespace {

constexpr float kPopSeconds = 0.3f;
constexpr float kHoldSeconds = 0.2f;
constexpr float kX = 411.0f;
constexpr float kY = 691.0f;
constexpr int kZOrder = 100;
constexpr int kFirstCount = 3;
constexpr const char* kSound = "start321.wav";

std::string pictureFor(int count)
{
    return "game_start" + std::to_string(count) + ".png";
}

engine::RefPtr<engine::FiniteTimeAction> popIn()
{
    return engine::EaseBounceOut::create(engine::ScaleTo::create(kPopSeconds, 1.0f));
}

engine::RefPtr<engine::FiniteTimeAction> shrinkAway()
{
    return engine::ScaleTo::create(kPopSeconds, 0.0f);
}

engine::RefPtr<engine::FiniteTimeAction> hold()
{
    return engine::DelayTime::create(kHoldSeconds);
}

}  // namespace

engine::RefPtr<StartNum> StartNum::create(GameContext& game)
{
    return make(new StartNum(game));
}

bool StartNum::init()
{
    if (!engine::Sprite::init()) {
        return false;
    }
    setSpriteFrame(game_.images().frameForImageName(pictureFor(kFirstCount)));
    setPosition(kX, kY);
    setLocalZOrder(kZOrder);
    count_ = kFirstCount;
    return true;
}

void StartNum::begin()
{
    auto next = [this] { changeNum(); };
    auto sound = [this] { playSound(); };
    runAction(engine::Sequence::create({
        popIn(), engine::CallFunc::create(sound), hold(), hold(), shrinkAway(),
        engine::CallFunc::create(next), engine::CallFunc::create(sound), popIn(), hold(), shrinkAway(),
        engine::CallFunc::create(next), engine::CallFunc::create(sound), popIn(), hold(), shrinkAway(),
    }));
}

void StartNum::changeNum()
{
    --count_;
    setSpriteFrame(game_.images().frameForImageName(pictureFor(count_)));
}

void StartNum::playSound()
{
    game_.sounds().playEffect(kSound);
}

std::string StartNum::getTypeName() const
{
    return "StartNum";
}

void StartNum::describeProps(engine::NodeProps& props) const
{
    engine::Sprite::describeProps(props);
    props.set("count", count_);
}
