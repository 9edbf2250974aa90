#include "engine/platform/DataFolder.h"

#include <SDL.h>

namespace engine {

std::string DataFolder::userDefault()
{
    char* path = SDL_GetPrefPath("TidePoolPair", "TidePoolPair");
    if (!path) {
        return "";
    }
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace engine
