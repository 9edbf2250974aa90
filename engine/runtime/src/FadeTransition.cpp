#include "engine/runtime/FadeTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneServices.h"

namespace engine {
namespace {

const std::string kTickKey = "FadeTransition::tick";

}  // namespace

RefPtr<FadeTransition> FadeTransition::create(float seconds, RefPtr<Scene> scene, const Color3B& color)
{
    if (!scene) {
        Log::write("FadeTransition::create: null scene");
        return nullptr;
    }
    return make(new FadeTransition(seconds, std::move(scene), color));
}

FadeTransition::FadeTransition(float seconds, RefPtr<Scene> scene, const Color3B& color)
    : inScene_(std::move(scene)), duration_(std::max(seconds, 0.0f)), color_(color)
{
}

void FadeTransition::setOutScene(RefPtr<Scene> scene)
{
    outScene_ = std::move(scene);
}

std::uint8_t FadeTransition::coverOpacity() const
{
    if (duration_ <= 0.0f) {
        return 0;
    }
    const double half = duration_ / 2.0;
    const double fraction = elapsed_ < half ? elapsed_ / half : (duration_ - elapsed_) / half;
    return static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(fraction, 0.0, 1.0)));
}

void FadeTransition::onEnter()
{
    Scene::onEnter();
    inScene_->setSceneServices(getSceneServices());
    inScene_->onEnter();
    schedule([this](float dt) { tick(dt); }, 0.0f, kTickKey);
}

void FadeTransition::tick(float dt)
{
    elapsed_ = std::min(elapsed_ + dt, static_cast<double>(duration_));
    // Float frame times may fall a hair short of a round duration.
    if (!finished_ && elapsed_ + 1e-6 >= duration_) {
        finished_ = true;
        unschedule(kTickKey);
    }
}

void FadeTransition::finish()
{
    if (outScene_) {
        RefPtr<Scene> out = std::move(outScene_);
        if (out->isRunning()) {
            out->onExit();
        }
        out->cleanup();
    }
    inScene_.reset();
}

void FadeTransition::onExit()
{
    Scene::onExit();
    // Torn down before its end (a reset): both scenes go with it.
    if (inScene_ && inScene_->isRunning()) {
        inScene_->onExit();
    }
    if (outScene_ && outScene_->isRunning()) {
        outScene_->onExit();
    }
}

void FadeTransition::cleanup()
{
    Scene::cleanup();
    if (inScene_) {
        inScene_->cleanup();
    }
    if (outScene_) {
        outScene_->cleanup();
    }
    inScene_.reset();
    outScene_.reset();
}

void FadeTransition::visit(DrawList& list, const AffineTransform& parentToWorld)
{
    const bool firstHalf = elapsed_ < duration_ / 2.0;
    Scene* shown = firstHalf ? outScene_.get() : inScene_.get();
    if (shown != nullptr) {
        list.screen = shown;
        shown->visit(list, parentToWorld);
    }
    DrawCommand cover;
    cover.kind = DrawCommand::Kind::ColorQuad;
    // The design size as it is now: a page may change shape under the fade.
    const SceneServices* services = getSceneServices();
    cover.size = services != nullptr ? services->getDesignSize() : getContentSize();
    cover.transform = parentToWorld;
    cover.color = Color4B(color_, coverOpacity());
    if (cover.color.a > 0) {
        list.commands.push_back(cover);
    }
}

void FadeTransition::describeProps(NodeProps& props) const
{
    props.set("duration", static_cast<double>(duration_));
    props.set("elapsed", elapsed_);
}

}  // namespace engine
