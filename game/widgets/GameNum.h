#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

// One digit (or any one picture) of a number drawn from pictures. It remembers the number its owner
// says is shown, so the owner can skip redrawing a digit that has not changed.
class GameNum : public engine::Sprite {
public:
    // Starts with no picture and number 0.
    static engine::RefPtr<GameNum> create();

    void setNum(int n) { num_ = n; }
    int getNum() const { return num_; }

    // Shows "<name>.png", or the "t" picture of `value` when it is a digit 0 to 9. Nothing happens
    // when `name` is the "t" or "b" picture of the remembered number. The number itself stays.
    void changeNum(const std::string& name, int value);

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

private:
    GameNum() = default;
    bool showsRememberedNumber(const std::string& fileName) const;

    int num_ = 0;
};
