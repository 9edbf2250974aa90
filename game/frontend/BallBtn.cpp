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

engine::RefPtr<engine::Sprite> spriteOf(const std::string& picture)
{
    return engine::Sprite::create(ImageManager::frameForImageName(picture));
}

}  // namespace

engine::RefPtr<BallBtn> BallBtn::createWithNum(int num)
{
    engine::RefPtr<BallBtn> button(new BallBtn());
    return button->initWithNum(num) ? button : nullptr;
}

bool BallBtn::initWithNum(int num)
{
    if (num < 1 || num > static_cast<int>(kLayouts.size())) {
        return false;
    }
    const BallLayout& layout = kLayouts[num - 1];
    num_ = num;

    ballSprite = spriteOf(numberedName("home-%dball.png", num));
    ballSprite->setScale(0.0f);
    playerSprite = spriteOf(numberedName("home-%dplayer.png", num));
    ballSprite->addChild(playerSprite);

    playerSprite->setAnchorPoint(layout.labelAnchor);
    playerSprite->setPosition(layout.labelPosition);
    // No separate pressed picture: the item keeps showing the bubble while it is held.
    item = engine::MenuItemSprite::create(ballSprite, nullptr, nullptr);
    if (!item) {
        return false;
    }
    item->setPosition(layout.itemPosition);
    ballSprite->setPosition(ballSprite->getPosition() + engine::Vec2(layout.offset, layout.offset));
    playerSprite->setScale(layout.labelScale);

    if (!initWithItems({item})) {
        return false;
    }
    setPosition(0.0f, 0.0f);
    playerSprite->setRotation(kLabelStartRotation);
    playerSprite->setOpacity(0);
    runEntrance();
    return true;
}

void BallBtn::runEntrance()
{
    const float offset = kLayouts[num_ - 1].offset;
    const float popDelay = num_ * kPopStagger;
    ballSprite->runAction(engine::Sequence::create({
        engine::DelayTime::create(popDelay),
        engine::Spawn::create({
            engine::EaseBounceOut::create(engine::MoveBy::create(kPopSeconds, {-offset, -offset})),
            engine::EaseBounceOut::create(engine::ScaleTo::create(kPopSeconds, 1.0f)),
        }),
    }));
    playerSprite->runAction(engine::Sequence::create({
        engine::DelayTime::create(popDelay + kLabelLag),
        engine::Spawn::create({
            engine::RotateTo::create(kLabelInSeconds, 0.0f),
            engine::FadeIn::create(kLabelInSeconds),
        }),
    }));
}

void BallBtn::onClick()
{
    SoundManager::playEffect(kClickSound);
    // A bubble pressed before it has popped up must not pop up again after leaving.
    ballSprite->stopAllActions();
    playerSprite->stopAllActions();

    playerSprite->runAction(engine::Spawn::create({
        engine::RotateBy::create(kLabelSwingSeconds, kLabelStartRotation),
        engine::FadeOut::create(kLabelFadeSeconds),
    }));
    const float leave = playerSprite->getScaleX() < kSmallLabelScale ? kSmallLabelLeave : kBigLabelLeave;
    ballSprite->runAction(engine::Sequence::create({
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
