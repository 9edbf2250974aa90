#include "engine/platform/DisplayInfo.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

std::optional<Size> DisplayInfo::usableSize()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::nullopt;
    }
    SDL_Rect bounds{};
    std::optional<Size> size;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
        size = Size(static_cast<float>(bounds.w), static_cast<float>(bounds.h));
    } else {
        Log::write("DisplayInfo: no display bounds (%s)", SDL_GetError());
    }
    // Balanced with the init above; the window opened later starts video for itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

bool DisplayInfo::hasVisibleDisplay()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return driver != "offscreen" && driver != "dummy";
}

}  // namespace engine
