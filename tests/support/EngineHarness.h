#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/EngineContext.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FadeTransition.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FakeView.h"

namespace support {

// A fresh engine per test on virtual time: a new engine context, a FakeView that gives it an
// 800 x 1280 design size (setDesignSize changes it), seeded randomness and log lines kept for
// reading. Time moves only through step()/stepFrames(), in 1/60 s frames.
class EngineHarness : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr std::uint64_t kSeed = 20240601;
    static constexpr engine::Size kDesignSize{800.0f, 1280.0f};

protected:
    void SetUp() override
    {
        context_ = std::make_unique<engine::EngineContext>(kDesignSize);
        setDesignSize(kDesignSize.width, kDesignSize.height);
        context_->random().seed(kSeed);
        engine::Log::setSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override
    {
        view_.reset();
        context_.reset();
    }

    engine::Director* director() const { return &context_->director(); }
    engine::EngineContext& context() { return *context_; }

    // Scenes and layers created afterwards take this size.
    void setDesignSize(float width, float height)
    {
        view_ = engine::makeRef<FakeView>(engine::Size(width, height));
        director()->setOpenGLView(view_);
    }
    FakeView& view() { return *view_; }

    // Runs (or, with one running, replaces at the end of the next frame) the scene.
    void runScene(engine::RefPtr<engine::Scene> scene) { director()->runWithScene(std::move(scene)); }
    engine::Scene* runningScene() const { return director()->getRunningScene(); }
    // The scene on its way in while a fade runs, else the running scene.
    engine::Scene* currentScene() const
    {
        if (auto* fade = dynamic_cast<engine::FadeTransition*>(runningScene())) {
            return fade->getInScene();
        }
        return runningScene();
    }

    // Whole frames: 0.5 s is 30 frames.
    void step(double seconds) { stepFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    void stepFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            director()->stepFrame(kFrame);
        }
    }

    // Touches in design points; each waits for the next frame.
    void touchDown(int id, float x, float y) { dispatcher()->queueTouchBegan(id, {x, y}); }
    void touchMove(int id, float x, float y) { dispatcher()->queueTouchMoved(id, {x, y}); }
    void touchUp(int id, float x, float y) { dispatcher()->queueTouchEnded(id, {x, y}); }
    void touchCancel(int id, float x, float y) { dispatcher()->queueTouchCancelled(id, {x, y}); }
    // Finger 0 down for one frame and up in the next: two frames pass.
    void tap(float x, float y)
    {
        touchDown(0, x, y);
        stepFrames(1);
        touchUp(0, x, y);
        stepFrames(1);
    }

    // The first node of type T under root (root included), depth first in draw order; without a
    // root, under currentScene().
    template <typename T>
    static T* find(engine::Node* root)
    {
        std::vector<T*> all = findAll<T>(root);
        return all.empty() ? nullptr : all.front();
    }
    template <typename T>
    T* find() const
    {
        return find<T>(currentScene());
    }
    template <typename T>
    static std::vector<T*> findAll(engine::Node* root)
    {
        std::vector<T*> found;
        collect(root, found);
        return found;
    }
    template <typename T>
    std::vector<T*> findAll() const
    {
        return findAll<T>(currentScene());
    }

    const std::vector<std::string>& logLines() const { return logLines_; }
    bool logged(const std::string& line) const
    {
        return std::find(logLines_.begin(), logLines_.end(), line) != logLines_.end();
    }

private:
    engine::TouchDispatcher* dispatcher() const { return director()->getTouchDispatcher(); }

    template <typename T>
    static void collect(engine::Node* node, std::vector<T*>& found)
    {
        if (node == nullptr) {
            return;
        }
        if (auto* match = dynamic_cast<T*>(node)) {
            found.push_back(match);
        }
        for (const engine::RefPtr<engine::Node>& child : node->getChildren()) {
            collect(child.get(), found);
        }
    }

    std::unique_ptr<engine::EngineContext> context_;
    engine::RefPtr<FakeView> view_;
    std::vector<std::string> logLines_;
};

}  // namespace support
