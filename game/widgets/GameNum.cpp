#include "game/widgets/GameNum.h"

#include "engine/scene/NodeProps.h"
#include "game/shell/ImageManager.h"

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

engine::RefPtr<GameNum> GameNum::create()
{
    return make(new GameNum());
}

void GameNum::changeNum(const std::string& name, int value)
{
    const std::string named = name + ".png";
    if (showsRememberedNumber(named)) {
        return;
    }
    const std::string file = isDigit(value) ? digitPicture('t', value) : named;
    setSpriteFrame(ImageManager::frameForImageName(file));
}

bool GameNum::showsRememberedNumber(const std::string& fileName) const
{
    return fileName == digitPicture('t', num_) || fileName == digitPicture('b', num_);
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
