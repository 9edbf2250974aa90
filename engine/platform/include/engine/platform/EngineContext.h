#pragma once

#include <memory>

#include "engine/core/Size.h"

namespace engine {

class AudioEngine;
class Director;
class FileSystem;
class KeyValueStore;
class ParticleLoader;
class TextureCache;

// One engine for one runner (the desktop app, the browser page, a test fixture): it hands the
// platform's services to the layers below (particle files to the scene layer, the director's clock
// to the audio), gives scenes made without a view the game's design size, and puts every service
// back to a fresh engine in one place. One context at a time; the game keeps reaching the services
// through their getInstance() names.
class EngineContext {
public:
    explicit EngineContext(const Size& designSize);
    // A fresh engine again, with nothing handed to the layers below.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // No scene, timer, action, queued touch or view; no texture, search path or resource root; the
    // store flushed and closed; audio on a fresh recording backend at full
    // volume; log lines on standard error; the system random source; the shipped decode limits and
    // default window attributes; every particle fault may be logged once again.
    void reset();

    Director& director();
    FileSystem& files();
    TextureCache& textures();
    AudioEngine& audio();
    KeyValueStore& store();
    const Size& getDesignSize() const { return designSize_; }

private:
    void handOver();
    void resetServices();

    Size designSize_;
    std::unique_ptr<ParticleLoader> particles_;
};

}  // namespace engine
