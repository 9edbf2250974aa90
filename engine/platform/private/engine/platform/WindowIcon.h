#pragma once

#include <span>
#include <vector>

struct SDL_Window;

namespace engine {

// A window's icon from PNGs of several sizes (an icon theme's set). SDL gives a window one picture,
// the largest here; X11's window managers take them all (_NET_WM_ICON) and draw the size they
// need, 16 in a title bar, 64 or more in a switcher, instead of scaling one. Wayland has no window
// icons: there the compositor shows the menu entry's icon, found by the window's app id.
class WindowIcon {
public:
    WindowIcon() = delete;

    // A picture that does not decode, or is larger than any icon, is logged and left out.
    static void apply(SDL_Window* window, const std::vector<std::span<const unsigned char>>& pngs);
};

}  // namespace engine
