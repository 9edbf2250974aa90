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
    // The GL context attributes the game's window asks for.
    virtual GLView::ContextAttributes contextAttributes() const { return {}; }

    // Makes the runner's view for the game's context attributes.
    using ViewMaker = std::function<RefPtr<GLView>(const GLView::ContextAttributes& attributes)>;
    // The launch every runner goes through: showView, then applicationDidFinishLaunching. False,
    // with nothing launched, when makeView gives no view; false too when the launch hook fails.
    bool launch(Director& director, const ViewMaker& makeView);
    // The launch's first step, for a runner that spreads its start over frames (the browser page)
    // and runs the launch hook itself later: the runner's view, made by makeView for the game's
    // context attributes and given to the director. False when there is no view.
    bool showView(Director& director, const ViewMaker& makeView);
};

}  // namespace engine
