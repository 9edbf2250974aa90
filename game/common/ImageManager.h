#pragma once

#include <string>

#include "engine/core/RefPtr.h"

namespace engine {
class SpriteFrame;
class Texture;
class TextureCache;
}  // namespace engine

// The game's one way to its pictures: its engine's texture cache, keyed by bare file name.
class ImageManager {
public:
    explicit ImageManager(engine::TextureCache& cache) : cache_(cache) {}

    // Loads the picture now; a name already cached is left as it is.
    void loadTexture(const std::string& name);
    void unloadTexture(const std::string& name);
    // Loads the picture if need be and starts making its copy ready to draw, off the frame, for a
    // screen about to show it.
    void prepareTexture(const std::string& name);
    // Writes the cache's summary and then its description to the log.
    void description() const;

    // The cached texture, loaded first when needed; null (and a log line) when the file is missing.
    engine::RefPtr<engine::Texture> textureForName(const std::string& name);
    // A new frame over the whole picture; an empty frame when the picture cannot be had.
    engine::RefPtr<engine::SpriteFrame> frameForImageName(const std::string& name);

private:
    engine::TextureCache& cache_;
};
