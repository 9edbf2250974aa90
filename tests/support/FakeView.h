#pragma once

#include <cstddef>

#include "engine/runtime/GLView.h"

namespace support {

// A view without a window: it reports the design size it is given and keeps the last frame the
// director presented, so tests can read what would be drawn.
class FakeView : public engine::GLView {
public:
    explicit FakeView(engine::Size designSize) : designSize_(designSize) {}

    void setDesignResolutionSize(float width, float height, ResolutionPolicy) override { designSize_ = {width, height}; }
    engine::Size getDesignResolutionSize() const override { return designSize_; }
    engine::Size getVisibleSize() const override { return designSize_; }
    engine::Size getFrameSize() const override { return designSize_; }
    void setLetterboxColor(const engine::Color3B& colour) override { letterboxColor_ = colour; }
    void pollEvents() override {}
    void present(const engine::DrawList& frame) override
    {
        lastFrame_ = frame;
        ++presentedFrames_;
    }
    bool windowShouldClose() const override { return false; }
    void end() override {}

    const engine::DrawList& lastFrame() const { return lastFrame_; }
    std::size_t presentedFrames() const { return presentedFrames_; }
    const engine::Color3B& letterboxColor() const { return letterboxColor_; }

private:
    engine::Size designSize_;
    engine::DrawList lastFrame_;
    std::size_t presentedFrames_ = 0;
    engine::Color3B letterboxColor_ = engine::Color3B::black();
};

}  // namespace support
