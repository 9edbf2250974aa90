#pragma once

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Size.h"

namespace engine {

class AudioEngine;
class DecodeBudget;
class DecodeWorkers;
class Director;
class FileSystem;
class KeyValueStore;
struct DecodeSources;
class ParticleFiles;
class ParticleLoader;
class TextureCache;

// One engine for one runner (the desktop app, the browser page, a test fixture): it owns the
// director and the platform's services and wires them to one another (the files, decode budget and
// decode workers to the texture cache and the audio, the director's clock to the audio, the game's
// design size to the scenes run without a view), and puts every service back to a fresh engine in
// one place. Nothing reaches it but through a reference it was handed: runners make one, the game
// context and the scenes are handed it, and nodes take the director's scene services as they
// enter its tree. Two may live side by side (two tests' fixtures): they share no scene, timer,
// action, picture, sound, stored value or random draw, only what is the process's own (the log's
// destination, SDL's video and decoders, the caps on particles and on copies made ahead).
class EngineContext {
public:
    explicit EngineContext(const Size& designSize);
    // Its services go, each before those it uses.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // No scene, timer, action, queued touch or view; no texture, search path or resource root; the
    // store flushed and closed; audio on a fresh recording backend at full
    // volume; log lines on standard error; the system random source; the shipped decode limits, the
    // default number of decode threads with no idle jobs; every particle fault may be logged once
    // again.
    void reset();

    Director& director() { return *director_; }
    const Director& director() const { return *director_; }
    FileSystem& files() { return *files_; }
    TextureCache& textures() { return *textures_; }
    AudioEngine& audio() { return *audio_; }
    KeyValueStore& store() { return *store_; }
    // The bytes decoding may take (a platform service; its header is the platform's own).
    DecodeBudget& budget() { return *budget_; }
    DecodeWorkers& decodeWorkers() { return *workers_; }
    // The three a picture or a sound is decoded with (its header is the platform's own).
    DecodeSources decodeSources();
    // Where particle effects read their files and pictures.
    ParticleFiles& particles();
    const Size& getDesignSize() const { return designSize_; }
    // Every draw of this engine and its game (the director's scenes are handed it too).
    Random& random() { return random_; }

private:
    void handOver();
    void resetServices();
    void restoreDecodeWorkers();

    Size designSize_;
    Random random_;
    // In the order they depend on one another: each goes before those it uses.
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<DecodeBudget> budget_;
    // Before the caches that hand it jobs, so they go (and wait for what they asked) first.
    std::unique_ptr<DecodeWorkers> workers_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ParticleLoader> particles_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<KeyValueStore> store_;
    // Last, so it goes first: its scenes hold what the other services made.
    std::unique_ptr<Director> director_;
};

}  // namespace engine
