#include "game/widgets/GameNum.h"

#include <algorithm>

#include "engine/scene/NodeProps.h"
#include "game/common/ImageManager.h"

namespace {

std::string digitPicture(char set, int digit)
{
    return std::string(1, set) + std::to_string(digit) + ".png";
}

bool isDigit(int value)
{
    return value >= 0 && value <= 9;
}

}  // namespace

engine::RefPtr<GameNum> GameNum::create(GameContext& game)
{
    return make(new GameNum(game));
}

void GameNum::changeNum(const std::string& name, int value)
{
    const std::string named = name + ".png";
    if (showsRememberedNumber(named)) {
        return;
    }
    const std::string file = isDigit(value) ? digitPicture('t', value) : named;
    setSpriteFrame(game_.images().frameForImageName(file));
}

bool GameNum::showsRememberedNumber(const std::string& fileName) const
{
    return fileName == digitPicture('t', num_) || fileName == digitPicture('b', num_);
}

void GameNum::showInTwoPlaces(int value, char set, GameNum& hundreds, GameNum& tens, GameNum& ones,
                              const engine::Vec2& tensSlot, const engine::Vec2& onesSlot)
{
    const int shown = std::clamp(value, 0, kLargestShown);
    const bool three = shown >= 100;
    const engine::Vec2 pitch = onesSlot - tensSlot;
    // Three places over the width of two: a pitch of two thirds, the first a sixth of a pitch left
    // of the tens place, so the three stay centred where the two were.
    const float scale = three ? 2.0f / 3.0f : 1.0f;
    const engine::Vec2 first = three ? tensSlot - pitch * (1.0f / 6.0f) : tensSlot;
    GameNum* places[] = {&hundreds, &tens, &ones};
    const int digits[] = {shown / 100, (shown / 10) % 10, shown % 10};
    for (int place = 0; place < 3; ++place) {
        GameNum& digit = *places[place];
        const int slot = three ? place : place - 1;
        digit.setVisible(slot >= 0);
        if (slot < 0) {
            continue;
        }
        digit.setScale(scale);
        digit.setPosition(first + pitch * (scale * static_cast<float>(slot)));
        digit.changeNum(std::string(1, set) + std::to_string(digits[place]), -1);
        digit.setNum(digits[place]);
    }
}

std::string GameNum::getTypeName() const
{
    return "GameNum";
}

void GameNum::describeProps(engine::NodeProps& props) const
{
    engine::Sprite::describeProps(props);
    props.set("num", num_);
}
