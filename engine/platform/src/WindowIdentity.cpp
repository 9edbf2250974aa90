#include "engine/platform/WindowIdentity.h"

#include <stdlib.h>

namespace engine {

void WindowIdentity::claim(const std::string& desktopId)
{
    // This SDL has no hint for them, only the variables its X11 and Wayland video read as they start.
    constexpr int kKeepUsersChoice = 0;
    setenv("SDL_VIDEO_X11_WMCLASS", desktopId.c_str(), kKeepUsersChoice);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopId.c_str(), kKeepUsersChoice);
}

}  // namespace engine
