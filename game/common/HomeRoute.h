#pragma once

#include <functional>

// The one way back to the home menu from inside a game. The menu is built above the game's layers
// and widgets, which may not include it, so the app's top installs the way here at launch and the
// layers take it from here.
class HomeRoute {
public:
    HomeRoute() = delete;

    // Replaces the way home; an empty function takes it away.
    static void install(std::function<void()> goHome);
    // Goes home the installed way; with none installed, one log line and the game stays.
    static void goHome();
};
