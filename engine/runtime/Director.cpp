#include "engine/runtime/Director.h"

#include "engine/core/Log.h"
#include "engine/runtime/FadeTransition.h"

namespace engine {
namespace {

constexpr Size kDefaultWinSize{800.0f, 1280.0f};

}  // namespace

Director* Director::getInstance()
{
    // Never destroyed: nodes that outlive main's scope still reach it from their destructors.
    static Director* director = new Director();
    return director;
}

void Director::setOpenGLView(RefPtr<GLView> view)
{
    view_ = std::move(view);
}

Size Director::getWinSize() const
{
    return view_ ? view_->getDesignResolutionSize() : kDefaultWinSize;
}

Size Director::getVisibleSize() const
{
    return view_ ? view_->getVisibleSize() : kDefaultWinSize;
}

void Director::setAnimationInterval(double seconds)
{
    if (seconds <= 0.0) {
        Log::write("Director::setAnimationInterval: %g is not a frame interval", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::runWithScene(RefPtr<Scene> scene)
{
    if (!scene) {
        Log::write("Director::runWithScene: null scene refused");
        return;
    }
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    switchTo(std::move(scene));
}

void Director::replaceScene(RefPtr<Scene> scene)
{
    if (!scene) {
        Log::write("Director::replaceScene: null scene refused");
        return;
    }
    pending_ = std::move(scene);
}

bool Director::isTransitionRunning() const
{
    return dynamic_cast<const FadeTransition*>(running_.get()) != nullptr;
}

void Director::stepFrame(float dt)
{
    if (!animating_) {
        return;
    }
    totalTime_ += dt;
    ++frameCount_;
    touchDispatcher_.dispatch(running_.get(), isTransitionRunning());
    scheduler_.update(dt);
    actionManager_.update(dt);
    applyPendingScene();
}

void Director::mainLoop()
{
    if (!animating_) {
        return;
    }
    stepFrame(static_cast<float>(animationInterval_));
    drawScene();
}

void Director::drawScene()
{
    if (!view_) {
        return;
    }
    DrawList list;
    buildDrawList(list);
    view_->present(list);
}

void Director::buildDrawList(DrawList& list) const
{
    list.clear();
    if (running_) {
        running_->visit(list, AffineTransform::identity());
    }
}

void Director::applyPendingScene()
{
    auto* transition = dynamic_cast<FadeTransition*>(running_.get());
    if (transition != nullptr && transition->isFinished()) {
        endTransition();
    }
    // A switch asked for during a transition waits for its end.
    if (pending_ && !isTransitionRunning()) {
        RefPtr<Scene> next = std::move(pending_);
        switchTo(std::move(next));
    }
}

void Director::switchTo(RefPtr<Scene> next)
{
    if (next == running_) {
        Log::write("Director: the running scene cannot replace itself");
        return;
    }
    RefPtr<Scene> old = running_;
    if (auto* transition = dynamic_cast<FadeTransition*>(next.get())) {
        if (transition->getInScene() == old.get()) {
            Log::write("Director: a transition cannot lead to the running scene");
            return;
        }
        // The old scene stays on (and running) under the fade until it ends.
        transition->setOutScene(old);
        running_ = next;
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }
    running_ = next;
    next->onEnter();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    next->onEnterTransitionDidFinish();
}

void Director::endTransition()
{
    RefPtr<FadeTransition> transition(static_cast<FadeTransition*>(running_.get()));
    RefPtr<Scene> in(transition->getInScene());
    running_ = in;
    transition->finish();
    transition->onExit();
    transition->cleanup();
    in->onEnterTransitionDidFinish();
}

void Director::stopAnimation()
{
    animating_ = false;
    touchDispatcher_.cancelHeldTouches();
}

void Director::reset()
{
    pending_.reset();
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        if (old->isRunning()) {
            old->onExit();
        }
        old->cleanup();
    }
    scheduler_.unscheduleAll();
    actionManager_.removeAllActions();
    touchDispatcher_.clear();
    view_.reset();
    animationInterval_ = 1.0 / 60.0;
    totalTime_ = 0.0;
    frameCount_ = 0;
    displayStats_ = false;
    animating_ = true;
}

}  // namespace engine
