#pragma once

namespace engine {

// The game's application object: the shell creates exactly one and calls its hooks.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one created, or null.
    static Application* getInstance();

    // Called once after start-up; false means the game could not start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Called before any view exists, to hand the GL context attributes to GLView.
    virtual void initGLContextAttrs() {}

    // Runs initGLContextAttrs and then applicationDidFinishLaunching.
    bool launch();
};

}  // namespace engine
