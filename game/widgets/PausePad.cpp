#include "game/widgets/PausePad.h"

#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBounceIn.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/NodeProps.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"

namespace {

// One above the owners' pause dimmer.
constexpr int kZOrder = 1001;
constexpr float kPadX = 400.0f;
constexpr engine::Vec2 kGoPosition{343.0f, 384.0f};
constexpr engine::Vec2 kHomePosition{152.0f, 384.0f};
constexpr float kBounceSeconds = 0.5f;
constexpr float kPressSeconds = 0.2f;
constexpr float kReleaseSeconds = 0.1f;
constexpr float kPressedScale = 0.6f;

engine::RefPtr<engine::MenuItemImage> buttonOf(ImageManager& images, const char* picture,
                                               std::function<void(engine::Ref*)> callback)
{
    return engine::MenuItemImage::create(images.frameForImageName(picture), images.frameForImageName(picture),
                                         std::move(callback));
}

}  // namespace

PausePad::PausePad(GameContext& game) : game_(game) {}

engine::RefPtr<PausePad> PausePad::create(GameContext& game)
{
    return make(new PausePad(game));
}

bool PausePad::init()
{
    if (!engine::Sprite::init()) {
        return false;
    }
    setupBg();
    setLocalZOrder(kZOrder);
    return true;
}

void PausePad::setupBg()
{
    setScale(0.0f);
    resetItem_ = buttonOf(game_.images(), "paused_bt_go.png", nullptr);
    resetItem_->setPosition(kGoPosition);
    homeItem_ = buttonOf(game_.images(), "paused_bt_home.png", [this](engine::Ref*) { homeOnClick(); });
    homeItem_->setPosition(kHomePosition);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({resetItem_, homeItem_});
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    setSpriteFrame(game_.images().frameForImageName("paused_bg.png"));
    setPosition(kPadX, game_.gc().winsize().height / 2.0f);
}

void PausePad::appear()
{
    runAction(engine::Sequence::create({
        engine::CallFunc::create([this] { visibleTrue(); }),
        engine::EaseBounceOut::create(engine::ScaleTo::create(kBounceSeconds, 1.0f)),
        engine::CallFunc::create([this] { enableTouch(); }),
    }));
}

// A pad still growing (a go pressed at once) stops growing and shrinks away from where it is.
void PausePad::disAppear()
{
    stopAllActions();
    touchEnable_ = false;
    runAction(engine::Sequence::create({
        engine::EaseBounceIn::create(engine::ScaleTo::create(kBounceSeconds, 0.0f)),
        engine::CallFunc::create([this] { visibleFalse(); }),
    }));
}

void PausePad::visibleTrue()
{
    setVisible(true);
}

void PausePad::visibleFalse()
{
    setVisible(false);
}

void PausePad::enableTouch()
{
    touchEnable_ = true;
}

void PausePad::setOnGo(std::function<void()> handler)
{
    resetItem_->setCallback([handler = std::move(handler)](engine::Ref*) {
        if (handler) {
            handler();
        }
    });
}

void PausePad::setOnHome(std::function<void()> handler)
{
    onHome_ = std::move(handler);
}

void PausePad::setOnHomePress(std::function<void()> handler)
{
    onHomePress_ = std::move(handler);
}

void PausePad::homeOnClick()
{
    if (touchEnable_ && onHomePress_) {
        onHomePress_();
    }
    homeItem_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kPressSeconds, kPressedScale),
        engine::ScaleTo::create(kReleaseSeconds, 1.0f),
        engine::CallFunc::create([this] { goHome(); }),
    }));
}

void PausePad::goHome()
{
    if (touchEnable_ && onHome_) {
        onHome_();
    }
}

std::string PausePad::getTypeName() const
{
    return "PausePad";
}

void PausePad::describeProps(engine::NodeProps& props) const
{
    engine::Sprite::describeProps(props);
    props.set("touchEnable", touchEnable_);
}
