#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Texture.h"

namespace support {

// A texture of a given size and name that holds no pixels: enough for sprites, boxes and draw lists.
class FakeTexture : public engine::Texture {
public:
    static engine::RefPtr<FakeTexture> create(const std::string& name, int width, int height)
    {
        return engine::RefPtr<FakeTexture>(new FakeTexture(name, width, height));
    }

    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }
    const std::string& getName() const override { return name_; }

private:
    FakeTexture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}

    std::string name_;
    int width_;
    int height_;
};

}  // namespace support
