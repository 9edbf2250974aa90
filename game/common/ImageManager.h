#pragma once

#include <string>

#include "engine/core/RefPtr.h"

namespace engine {
class SpriteFrame;
class Texture;
}  // namespace engine

// The game's one way to its pictures: the engine's texture cache, keyed by bare file name.
class ImageManager {
public:
    ImageManager() = delete;

    // Loads the picture now; a name already cached is left as it is.
    static void loadTexture(const std::string& name);
    static void unloadTexture(const std::string& name);
    // Loads the picture if need be and starts making its copy ready to draw, off the frame, for a
    // screen about to show it.
    static void prepareTexture(const std::string& name);
    // Writes the cache's summary and then its description to the log.
    static void description();

    // The cached texture, loaded first when needed; null (and a log line) when the file is missing.
    static engine::RefPtr<engine::Texture> textureForName(const std::string& name);
    // A new frame over the whole picture; an empty frame when the picture cannot be had.
    static engine::RefPtr<engine::SpriteFrame> frameForImageName(const std::string& name);
};
