#pragma once

// What the home menu on show offers its runner: a build whose boards' files arrive after the menu
// came up plays the menu's music once they are in, and holds the countdown to a chosen game until
// then.
class HomeMenu {
public:
    // The home's music, looping.
    virtual void playMusic() = 0;
    // Holds (and lets go of) the countdown to the chosen game; the bubbles' animations go on.
    virtual void holdStart(bool hold) = 0;

protected:
    ~HomeMenu() = default;
};
