#pragma once

#include <functional>

// The one way back to the home menu from inside a game. The menu is built above the game's layers
// and widgets, which may not include it, so the app's top installs the way in the game context at
// launch and the layers take it from there.
class HomeRoute {
public:
    // Replaces the way home; an empty function takes it away.
    void install(std::function<void()> goHome);
    // Goes home the installed way; with none installed, one log line and the game stays.
    void goHome() const;
    // What makes the home menu's first frame ready ahead (its pictures' copies, off the frame), for
    // a screen that knows the way home may come next; an empty function takes it away.
    void installGetReady(std::function<void()> getReady);
    // Gets the home menu ready the installed way; nothing without one.
    void getReady() const;

private:
    std::function<void()> way_;
    std::function<void()> getReady_;
};
