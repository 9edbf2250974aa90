#include "engine/runtime/Director.h"

#include "engine/core/Log.h"

namespace engine {

// The scenes go first: their cleanup may still reach the scheduler and the actions.
Director::~Director()
{
    reset();
}

// The view reads its own design size for every layout and sends its touches to the dispatcher.
void Director::setOpenGLView(RefPtr<GLView> view)
{
    if (view_) {
        view_->setTouchDispatcher(nullptr);
    }
    view_ = std::move(view);
    if (!view_) {
        services_.setDesignSizeSource({});
        return;
    }
    view_->setTouchDispatcher(&services_.touches());
    services_.setDesignSizeSource([view = view_.get()] { return view->getDesignResolutionSize(); });
}

Size Director::getWinSize() const
{
    return services_.getDesignSize();
}

Size Director::getVisibleSize() const
{
    return view_ ? view_->getVisibleSize() : services_.getFallbackDesignSize();
}

Scheduler* Director::getScheduler()
{
    return &services_.scheduler();
}

ActionManager* Director::getActionManager()
{
    return &services_.actions();
}

TouchDispatcher* Director::getTouchDispatcher()
{
    return &services_.touches();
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
    return transition_ != nullptr;
}

void Director::stepFrame(float dt)
{
    if (!animating_) {
        return;
    }
    totalTime_ += dt;
    ++frameCount_;
    services_.touches().dispatch(running_.get(), isTransitionRunning());
    services_.scheduler().update(dt);
    services_.actions().update(dt);
    applyPendingScene();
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
    list.time = totalTime_;
    list.screen = running_.get();
    if (running_) {
        running_->visit(list, AffineTransform::identity());
    }
}

void Director::applyPendingScene()
{
    if (transition_ != nullptr && transition_->isFinished()) {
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
    if (auto* transition = dynamic_cast<SceneTransition*>(next.get())) {
        if (transition->getInScene() == old.get()) {
            Log::write("Director: a transition cannot lead to the running scene");
            return;
        }
        // The old scene stays on (and running) under the transition until it ends.
        transition->setOutScene(old);
        transition_ = transition;
        running_ = next;
        next->setSceneServices(&services_);
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }
    running_ = next;
    next->setSceneServices(&services_);
    next->onEnter();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    next->onEnterTransitionDidFinish();
}

void Director::endTransition()
{
    RefPtr<SceneTransition> transition(transition_);
    RefPtr<Scene> in(transition->getInScene());
    transition_ = nullptr;
    running_ = in;
    transition->finish();
    transition->onExit();
    transition->cleanup();
    in->onEnterTransitionDidFinish();
}

void Director::stopAnimation()
{
    animating_ = false;
    services_.touches().cancelHeldTouches();
}

void Director::reset()
{
    pending_.reset();
    transition_ = nullptr;
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        if (old->isRunning()) {
            old->onExit();
        }
        old->cleanup();
    }
    setOpenGLView(nullptr);
    services_.reset();
    animationInterval_ = 1.0 / 60.0;
    totalTime_ = 0.0;
    frameCount_ = 0;
    displayStats_ = false;
    animating_ = true;
}

}  // namespace engine
