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

private:
    std::function<void()> way_;
};
