#include "game/widgets/WinnerPad.h"

#include <utility>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "game/common/ImageManager.h"

namespace {

constexpr const char* kPadPicture = "winner_bg.png";
constexpr const char* kButtonPicture = "winner_next.png";
// In the pad's own space: centred under the picture, 47 points below its lower edge.
constexpr engine::Vec2 kButtonSpot{230.0f, -47.0f};

}  // namespace

WinnerPad::WinnerPad(GameContext& game) : game_(game) {}

engine::RefPtr<WinnerPad> WinnerPad::create(GameContext& game)
{
    return make(new WinnerPad(game));
}

bool WinnerPad::init()
{
    if (!engine::Sprite::init()) {
        return false;
    }
    setSpriteFrame(game_.images().frameForImageName(kPadPicture));
    nextItem_ = engine::MenuItemImage::create(game_.images().frameForImageName(kButtonPicture),
                                              game_.images().frameForImageName(kButtonPicture), nullptr);
    nextItem_->setPosition(kButtonSpot);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({nextItem_});
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    return true;
}

void WinnerPad::setOnNext(std::function<void()> handler)
{
    nextItem_->setCallback([handler = std::move(handler)](engine::Ref*) {
        if (handler) {
            handler();
        }
    });
}

std::string WinnerPad::getTypeName() const
{
    return "WinnerPad";
}
