#pragma once

#include <span>
#include <vector>

// The game's own icon in every size the package installs in the icon theme, built into the binary
// (app/GameIcon.cmake) so the window shows it wherever the game runs from.
class GameIcon {
public:
    GameIcon() = delete;

    // One PNG per size.
    static std::vector<std::span<const unsigned char>> pngs();
};
