#include "game/frontend/BallBtn.h"

#include <array>
#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"

namespace {

struct BallLayout {
    engine::Vec2 itemPosition;
    // The label swings about a point above its top-left corner.
    engine::Vec2 labelAnchor;
    engine::Vec2 labelPosition;
    float labelScale;
    // Half the bubble picture: the bubble starts as a point at its own centre.
    float offset;
};

constexpr std::array<BallLayout, 4> kLayouts = {{
    {{406, 612}, {0.178f, 1.154f}, {202, 198}, 1.0f, 200},
    {{194, 402}, {0.141f, 1.34f}, {158, 156}, 0.8f, 150},
    {{412, 344}, {0.141f, 1.34f}, {158, 156}, 0.8f, 150},
    {{616, 402}, {0.141f, 1.34f}, {158, 156}, 0.8f, 150},
}};

constexpr float kLabelStartRotation = -150.0f;
constexpr float kPopStagger = 0.2f;
constexpr float kPopSeconds = 0.4f;
constexpr float kLabelLag = 1.0f;
constexpr float kLabelInSeconds = 0.4f;
constexpr float kLabelSwingSeconds = 0.2f;
constexpr float kLabelFadeSeconds = 0.4f;
constexpr float kShrinkDelay = 0.2f;
constexpr float kShrinkSeconds = 0.4f;
// The leaving offset goes by the label's scale: the big label's bubble (1) leaves by 150, the
// small labels' bubbles by 200.
constexpr float kSmallLabelScale = 0.9f;
constexpr float kSmallLabelLeave = 200.0f;
constexpr float kBigLabelLeave = 150.0f;

const char* const kClickSound = "homebtn.wav";

std::string numberedName(const char* format, int num)
{
    char name[32];
    std::snprintf(name, sizeof name, format, num);
    return name;
}

engine::RefPtr<engine::Sprite> spriteOf(ImageManager& images, const std::string& picture)
{
    return engine::Sprite::create(images.frameForImageName(picture));
}

}  // namespace

engine::RefPtr<BallBtn> BallBtn::createWithNum(GameContext& game, int num)
{
    return make(new BallBtn(game, num));
}

BallBtn::BallBtn(GameContext& game, int num) : game_(game), num_(num) {}

bool BallBtn::init()
{
    if (num_ < 1 || num_ > static_cast<int>(kLayouts.size()) || !Menu::init()) {
        return false;
    }
    const BallLayout& layout = kLayouts[num_ - 1];

    ballSprite_ = spriteOf(game_.images(), numberedName("home-%dball.png", num_));
    ballSprite_->setScale(0.0f);
    playerSprite_ = spriteOf(game_.images(), numberedName("home-%dplayer.png", num_));
    ballSprite_->addChild(playerSprite_);

    playerSprite_->setAnchorPoint(layout.labelAnchor);
    playerSprite_->setPosition(layout.labelPosition);
    // No separate pressed picture: the item keeps showing the bubble while it is held.
    item_ = engine::MenuItemSprite::create(ballSprite_, nullptr, nullptr);
    if (!item_) {
        return false;
    }
    item_->setPosition(layout.itemPosition);
    ballSprite_->setPosition(ballSprite_->getPosition() + engine::Vec2(layout.offset, layout.offset));
    playerSprite_->setScale(layout.labelScale);

    addItem(item_);
    setPosition(0.0f, 0.0f);
    playerSprite_->setRotation(kLabelStartRotation);
    playerSprite_->setOpacity(0);
    runEntrance();
    return true;
}

void BallBtn::runEntrance()
{
    const float offset = kLayouts[num_ - 1].offset;
    const float popDelay = num_ * kPopStagger;
    ballSprite_->runAction(engine::Sequence::create({
        engine::DelayTime::create(popDelay),
        engine::Spawn::create({
            engine::EaseBounceOut::create(engine::MoveBy::create(kPopSeconds, {-offset, -offset})),
            engine::EaseBounceOut::create(engine::ScaleTo::create(kPopSeconds, 1.0f)),
        }),
    }));
    playerSprite_->runAction(engine::Sequence::create({
        engine::DelayTime::create(popDelay + kLabelLag),
        engine::Spawn::create({
            engine::RotateTo::create(kLabelInSeconds, 0.0f),
            engine::FadeIn::create(kLabelInSeconds),
        }),
    }));
}

void BallBtn::onClick()
{
    game_.sounds().playEffect(kClickSound);
    // A bubble pressed before it has popped up must not pop up again after leaving.
    ballSprite_->stopAllActions();
    playerSprite_->stopAllActions();

    playerSprite_->runAction(engine::Spawn::create({
        engine::RotateBy::create(kLabelSwingSeconds, kLabelStartRotation),
        engine::FadeOut::create(kLabelFadeSeconds),
    }));
    const float leave = playerSprite_->getScaleX() < kSmallLabelScale ? kSmallLabelLeave : kBigLabelLeave;
    ballSprite_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kShrinkDelay),
        engine::Spawn::create({
            engine::ScaleTo::create(kShrinkSeconds, 0.0f),
            engine::MoveBy::create(kShrinkSeconds, {leave, leave}),
        }),
    }));
}

void BallBtn::describeProps(engine::NodeProps& props) const
{
    Menu::describeProps(props);
    props.set("num", num_);
}
