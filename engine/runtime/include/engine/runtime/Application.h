#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/runtime/GLView.h"

namespace engine {

class Director;

// The game's application object: the runner creates one and calls its hooks.
class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called once after start-up; false means the game could not start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Called before any view exists, to hand the GL context attributes to GLView.
    virtual void initGLContextAttrs() {}

    // The launch every runner goes through: showView, then applicationDidFinishLaunching. False,
    // with nothing launched, when makeView gives no view; false too when the launch hook fails.
    bool launch(Director& director, const std::function<RefPtr<GLView>()>& makeView);
    // The launch's first step, for a runner that spreads its start over frames (the browser page)
    // and runs the launch hook itself later: the context attributes, then the runner's view, made by
    // makeView and given to the director. False when there is no view.
    bool showView(Director& director, const std::function<RefPtr<GLView>()>& makeView);
};

}  // namespace engine
