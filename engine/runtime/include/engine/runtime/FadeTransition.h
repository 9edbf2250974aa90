#pragma once

#include "engine/core/Color.h"
#include "engine/runtime/SceneTransition.h"

namespace engine {

// A scene that hands over from the running scene to a new one: the old one fades out to a colour
// over the first half of the time, the new one fades in from it over the second half. Pass it to
// Director::replaceScene. The new scene enters at once; when the time is up the old one exits and
// is cleaned up and the new one gets onEnterTransitionDidFinish. No touch is delivered meanwhile.
class FadeTransition : public SceneTransition {
public:
    // Null for a null scene. A negative time counts as 0.
    static RefPtr<FadeTransition> create(float seconds, RefPtr<Scene> scene, const Color3B& color = Color3B::black());

    Scene* getInScene() const override { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    const Color3B& getFadeColor() const { return color_; }
    double getElapsed() const { return elapsed_; }
    bool isFinished() const override { return finished_; }
    // The cover's opacity now: 0 at both ends, 255 at half time.
    std::uint8_t coverOpacity() const;

    void setOutScene(RefPtr<Scene> scene) override;
    void finish() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawList& list, const AffineTransform& parentToWorld) override;
    std::string getTypeName() const override { return "FadeTransition"; }
    void describeProps(NodeProps& props) const override;

private:
    FadeTransition(float seconds, RefPtr<Scene> scene, const Color3B& color);
    void tick(float dt);

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_;
    Color3B color_;
    double elapsed_ = 0.0;
    bool finished_ = false;
};

}  // namespace engine
