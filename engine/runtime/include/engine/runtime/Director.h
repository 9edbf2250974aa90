#pragma once

#include <cstdint>

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/SceneTransition.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneServices.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

// Runs the game one frame at a time on virtual time. stepFrame(dt), in this order:
//   1. the frame's time is counted (getTotalTime and getFrameCount already include this frame
//      while it runs, so a call-back reached at 0.5 s sees 0.5);
//   2. queued touches are dispatched (none while a transition runs);
//   3. timers fire, then actions step;
//   4. a scene switch asked for before or during this frame takes place.
// Drawing is apart: drawScene().
//
// A scene switch enters the new scene, then exits and cleans up the old one, then tells the new
// one its entrance is finished; through a SceneTransition (a FadeTransition) the last two happen
// when the transition is finished. Timers, actions and touch routing are the scene layer's own
// (SceneServices): the Director owns them, hands them to each scene it runs and steps them.
// One per engine context, which owns it.
class Director {
public:
    Director() = default;
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setOpenGLView(RefPtr<GLView> view);
    GLView* getOpenGLView() const { return view_.get(); }
    // The view's design size, or without a view the game's fallback (SceneServices).
    Size getWinSize() const;
    Size getVisibleSize() const;
    // Kept for the shell; the engine draws no statistics.
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

    // The first scene enters at once. With a scene already running it is a replaceScene.
    void runWithScene(RefPtr<Scene> scene);
    // Switches at the end of the current frame's step (or of the next one when called between
    // frames). While a transition runs the switch waits for it to end. Null is refused.
    void replaceScene(RefPtr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    bool isTransitionRunning() const;

    // Does nothing while the animation is stopped (the game is frozen, touches stay queued).
    void stepFrame(float dt);
    void drawScene();
    void buildDrawList(DrawList& list) const;
    void startAnimation() { animating_ = true; }
    // Freezes the game, as when the app leaves the screen: nothing steps and touches stay queued.
    // Touches held now are cancelled once it runs again, so a finger held over the switch is never
    // judged as a lift.
    void stopAnimation();
    bool isAnimating() const { return animating_; }

    SceneServices& getSceneServices() { return services_; }
    Scheduler* getScheduler();
    ActionManager* getActionManager();
    TouchDispatcher* getTouchDispatcher();
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getFrameCount() const { return frameCount_; }

    // Tears down every scene, timer, action and queued touch and drops the view: a fresh engine.
    void reset();

private:
    void applyPendingScene();
    void switchTo(RefPtr<Scene> next);
    void endTransition();

    // Before the scenes, so they go first and their cleanup still reaches it.
    SceneServices services_;
    RefPtr<GLView> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    // The running scene while it is a transition.
    SceneTransition* transition_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;
    double totalTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool displayStats_ = false;
    bool animating_ = true;
};

}  // namespace engine
