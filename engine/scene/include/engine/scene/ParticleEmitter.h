#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

class ParticleFiles;

// A particle effect read from a Particle-Designer-style plist, through the particle files it is
// made with (the platform's; without them it reads no file and draws plain squares).
//
// Particles live in the emitter's own space: they move with it. The emitter starts where the file's
// sourcePosition puts it and emits maxParticles / particleLifespan particles a second while active:
// for ever when the duration is -1, else for `duration` seconds, after which it removes itself from
// its parent as soon as its last particle has died, so finished effects do not pile up.
// Gravity mode moves particles by speed, gravity and radial/tangential acceleration; radius mode
// turns them around the source while the radius goes from maxRadius to minRadius.
// A missing or bad plist gives an empty, inactive emitter (it leaves its parent at its first frame)
// and one log line; a missing picture draws the particles as plain coloured squares.
class ParticleEmitter : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    // Guards against a file that asks for millions of particles a frame.
    static constexpr int kMostParticlesPerEmitter = 10000;

    // Every value of the file, with the usual defaults for keys it leaves out.
    struct Config {
        Mode mode = Mode::Gravity;
        int maxParticles = 0;
        float duration = -1.0f;
        float angle = 0.0f;
        float angleVariance = 0.0f;
        float speed = 0.0f;
        float speedVariance = 0.0f;
        Vec2 gravity;
        float radialAcceleration = 0.0f;
        float radialAccelerationVariance = 0.0f;
        float tangentialAcceleration = 0.0f;
        float tangentialAccelerationVariance = 0.0f;
        Vec2 sourcePosition;
        Vec2 sourcePositionVariance;
        float lifespan = 0.0f;
        float lifespanVariance = 0.0f;
        float startSize = 0.0f;
        float startSizeVariance = 0.0f;
        // -1: the same as the start size.
        float finishSize = -1.0f;
        float finishSizeVariance = 0.0f;
        float rotationStart = 0.0f;
        float rotationStartVariance = 0.0f;
        float rotationEnd = 0.0f;
        float rotationEndVariance = 0.0f;
        Color4F startColor;
        Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
        Color4F finishColor;
        Color4F finishColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
        float maxRadius = 0.0f;
        float maxRadiusVariance = 0.0f;
        float minRadius = 0.0f;
        float minRadiusVariance = 0.0f;
        float rotatePerSecond = 0.0f;
        float rotatePerSecondVariance = 0.0f;
        BlendFunc blend = BlendFunc::alphaBlend();
        std::string textureFileName;
        std::string textureImageData;
    };

    static RefPtr<ParticleEmitter> create(ParticleFiles* files, const std::string& plistName);
    // An effect the game adds once (a celebration): it ends, particles and all, `mostSeconds` after
    // it starts at the latest, whatever its file says; a file that would last longer is logged once.
    static RefPtr<ParticleEmitter> createOneOff(ParticleFiles* files, const std::string& plistName, float mostSeconds);
    static RefPtr<ParticleEmitter> createWithConfig(ParticleFiles* files, const Config& config);

    const Config& getConfig() const { return config_; }
    // Null when the picture could not be had.
    Texture* getTexture() const { return texture_.get(); }
    // Particles per second.
    float getEmissionRate() const;
    std::size_t getParticleCount() const { return particles_.size(); }
    // Live particles of every emitter; no emitter spawns more once they reach 20000.
    static std::size_t getParticleCountInAll();
    // Still emitting.
    bool isActive() const { return active_; }
    // Stops emitting; a finite emitter then leaves once its particles have died.
    void stopSystem();
    // Starts over: no particles, emitting from the beginning.
    void resetSystem();

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& world) override;
    std::string getTypeName() const override { return "ParticleEmitter"; }
    void describeProps(NodeProps& props) const override;

    ~ParticleEmitter() override;

protected:
    explicit ParticleEmitter(ParticleFiles* files) : files_(files) {}
    bool initWithFile(const std::string& plistName);
    // `sourceName` names the config in log lines and keys an unnamed embedded picture.
    bool initWithConfig(const Config& config, const std::string& sourceName);

private:
    struct Particle {
        Vec2 position;
        Vec2 start;
        Vec2 velocity;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        float angle = 0.0f;
        float degreesPerSecond = 0.0f;
        float radius = 0.0f;
        float radiusPerSecond = 0.0f;
        Color4F color;
        Color4F colorPerSecond;
        float size = 0.0f;
        float sizePerSecond = 0.0f;
        float rotation = 0.0f;
        float rotationPerSecond = 0.0f;
        float timeToLive = 0.0f;
    };

    void logOncePerTree(const std::string& fileName, const char* kind, const std::string& message);
    void clearParticles();
    void loadTexture(const std::string& sourceName);
    void emit(float dt);
    void spawnParticle();
    void moveParticle(Particle& particle, float dt) const;
    bool isFinite() const { return config_.duration >= 0.0f; }

    // Read only while it is made (its file, its picture, its one-off log lines).
    ParticleFiles* files_ = nullptr;
    Config config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = false;
    float elapsed_ = 0.0f;
    // Time since the start, and when a one-off must be over (0: never).
    float age_ = 0.0f;
    float lifetimeLimit_ = 0.0f;
    float emitCounter_ = 0.0f;
};

}  // namespace engine
