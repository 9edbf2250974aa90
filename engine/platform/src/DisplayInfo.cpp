#include "engine/platform/DisplayInfo.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Starting SDL's video costs tens of milliseconds (the X connection, its extensions), so it starts
// once and stays up for the window that follows.
bool videoHeld = false;

bool holdVideo()
{
    if (!videoHeld) {
        videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return videoHeld;
}

}  // namespace

std::optional<Size> DisplayInfo::usableSize()
{
    if (!holdVideo()) {
        return std::nullopt;
    }
    SDL_Rect bounds{};
    std::optional<Size> size;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
        size = Size(static_cast<float>(bounds.w), static_cast<float>(bounds.h));
    } else {
        Log::write("DisplayInfo: no display bounds (%s)", SDL_GetError());
    }
    return size;
}

bool DisplayInfo::hasVisibleDisplay()
{
    if (!holdVideo()) {
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

void DisplayInfo::releaseVideo()
{
    if (videoHeld) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoHeld = false;
    }
}

}  // namespace engine
