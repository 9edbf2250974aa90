#pragma once

#include <string>

namespace engine {

// Who the game's window is to the desktop: the class (X11's WM_CLASS) and the app id (Wayland)
// by which docks and task switchers match the window to the menu entry of the same id.
class WindowIdentity {
public:
    WindowIdentity() = delete;

    // SDL reads the class once, when its video starts, so this comes before the first DisplayInfo
    // question or window. A class the user chose (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS)
    // is kept.
    static void claim(const std::string& desktopId);
};

}  // namespace engine
