#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleFiles.h"
#include "engine/scene/SceneServices.h"

namespace engine {
namespace {

// Live particles of every emitter together: effects that pile up cannot make frames unbounded.
constexpr std::size_t kMostParticlesInAll = 20000;
std::size_t liveParticles = 0;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Rates of change divide by a particle's life: one shorter than this could never be seen anyway, and
// dividing by less could overflow a float.
constexpr float kShortestLife = 1e-3f;

using Config = ParticleEmitter::Config;

// What the game could ever show, in points, seconds and degrees: a file asking for more is held to
// it before any particle exists, so no sum in the flight or on the way to pixels can lose its
// precision or overflow. Sizes are those of the largest picture; places and radii a few screens;
// speeds and accelerations a few screens a second.
constexpr float kLargestSize = 8192.0f;
constexpr float kFarthest = 16384.0f;
constexpr float kFastest = 65536.0f;
constexpr float kLongestLife = 3600.0f;
constexpr float kMostDegrees = 36000.0f;

struct Bound {
    const char* key;
    float limit;
    float* (*field)(Config&);
};

const Bound kBounds[] = {
    {"startParticleSize", kLargestSize, [](Config& c) { return &c.startSize; }},
    {"startParticleSizeVariance", kLargestSize, [](Config& c) { return &c.startSizeVariance; }},
    {"finishParticleSize", kLargestSize, [](Config& c) { return &c.finishSize; }},
    {"finishParticleSizeVariance", kLargestSize, [](Config& c) { return &c.finishSizeVariance; }},
    {"sourcePositionx", kFarthest, [](Config& c) { return &c.sourcePosition.x; }},
    {"sourcePositiony", kFarthest, [](Config& c) { return &c.sourcePosition.y; }},
    {"sourcePositionVariancex", kFarthest, [](Config& c) { return &c.sourcePositionVariance.x; }},
    {"sourcePositionVariancey", kFarthest, [](Config& c) { return &c.sourcePositionVariance.y; }},
    {"maxRadius", kFarthest, [](Config& c) { return &c.maxRadius; }},
    {"maxRadiusVariance", kFarthest, [](Config& c) { return &c.maxRadiusVariance; }},
    {"minRadius", kFarthest, [](Config& c) { return &c.minRadius; }},
    {"minRadiusVariance", kFarthest, [](Config& c) { return &c.minRadiusVariance; }},
    {"speed", kFastest, [](Config& c) { return &c.speed; }},
    {"speedVariance", kFastest, [](Config& c) { return &c.speedVariance; }},
    {"gravityx", kFastest, [](Config& c) { return &c.gravity.x; }},
    {"gravityy", kFastest, [](Config& c) { return &c.gravity.y; }},
    {"radialAcceleration", kFastest, [](Config& c) { return &c.radialAcceleration; }},
    {"radialAccelVariance", kFastest, [](Config& c) { return &c.radialAccelerationVariance; }},
    {"tangentialAcceleration", kFastest, [](Config& c) { return &c.tangentialAcceleration; }},
    {"tangentialAccelVariance", kFastest, [](Config& c) { return &c.tangentialAccelerationVariance; }},
    {"particleLifespan", kLongestLife, [](Config& c) { return &c.lifespan; }},
    {"particleLifespanVariance", kLongestLife, [](Config& c) { return &c.lifespanVariance; }},
    {"angle", kMostDegrees, [](Config& c) { return &c.angle; }},
    {"angleVariance", kMostDegrees, [](Config& c) { return &c.angleVariance; }},
    {"rotationStart", kMostDegrees, [](Config& c) { return &c.rotationStart; }},
    {"rotationStartVariance", kMostDegrees, [](Config& c) { return &c.rotationStartVariance; }},
    {"rotationEnd", kMostDegrees, [](Config& c) { return &c.rotationEnd; }},
    {"rotationEndVariance", kMostDegrees, [](Config& c) { return &c.rotationEndVariance; }},
    {"rotatePerSecond", kMostDegrees, [](Config& c) { return &c.rotatePerSecond; }},
    {"rotatePerSecondVariance", kMostDegrees, [](Config& c) { return &c.rotatePerSecondVariance; }},
};

// Holds every value of `config` within its bound; the keys of those held, for the log.
std::string holdToBounds(Config& config)
{
    std::string held;
    for (const Bound& bound : kBounds) {
        float& value = *bound.field(config);
        if (!(std::fabs(value) <= bound.limit)) {
            char line[96];
            std::snprintf(line, sizeof line, "%s%s %g (held to %g)", held.empty() ? "" : ", ", bound.key,
                          static_cast<double>(value), static_cast<double>(bound.limit));
            held += line;
            value = std::isnan(value) ? 0.0f : std::copysign(bound.limit, value);
        }
    }
    return held;
}

// Uniform in [-1, 1], from the game's random source so seeded runs repeat.
float spread(Random& random)
{
    return static_cast<float>(random.next()) / 4294967295.0f * 2.0f - 1.0f;
}

float varied(Random& random, float base, float variance)
{
    return base + variance * spread(random);
}

Color4F variedColour(Random& random, const Color4F& base, const Color4F& variance)
{
    return {std::clamp(varied(random, base.r, variance.r), 0.0f, 1.0f),
            std::clamp(varied(random, base.g, variance.g), 0.0f, 1.0f),
            std::clamp(varied(random, base.b, variance.b), 0.0f, 1.0f),
            std::clamp(varied(random, base.a, variance.a), 0.0f, 1.0f)};
}

Color4F perSecond(const Color4F& from, const Color4F& to, float life)
{
    return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life, (to.a - from.a) / life};
}

std::uint8_t channel(float unit, std::uint8_t scale)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * static_cast<float>(scale)));
}

}  // namespace

RefPtr<ParticleEmitter> ParticleEmitter::create(ParticleFiles* files, const std::string& plistName)
{
    RefPtr<ParticleEmitter> emitter(new ParticleEmitter(files));
    return emitter->initWithFile(plistName) ? emitter : nullptr;
}

RefPtr<ParticleEmitter> ParticleEmitter::createWithConfig(ParticleFiles* files, const Config& config)
{
    RefPtr<ParticleEmitter> emitter(new ParticleEmitter(files));
    return emitter->initWithConfig(config, "a particle config") ? emitter : nullptr;
}

// A bad file still gives an emitter: an inactive, empty one that leaves at its first frame. The file
// is named in the log once for its asset tree, not at every celebration that asks for it.
bool ParticleEmitter::initWithFile(const std::string& plistName)
{
    std::string failure = "no particle files to read it from";
    std::optional<Config> config = files_ != nullptr ? files_->readConfig(plistName, failure) : std::nullopt;
    if (!config) {
        logOncePerTree(plistName, "cannot use", "cannot use " + plistName + " (" + failure + ")");
        if (!Node::init()) {
            return false;
        }
        scheduleUpdate();
        return true;
    }
    return initWithConfig(*config, plistName);
}

// Whatever the game asks for (a celebration, a picture a file names), each kind of fault of a file
// is logged once for its asset tree, not at every effect that reads it.
void ParticleEmitter::logOncePerTree(const std::string& fileName, const char* kind, const std::string& message)
{
    if (files_ != nullptr) {
        files_->reportOnce(fileName, kind, message);
        return;
    }
    Log::write("ParticleEmitter: %s", message.c_str());
}

RefPtr<ParticleEmitter> ParticleEmitter::createOneOff(ParticleFiles* files, const std::string& plistName, float mostSeconds)
{
    RefPtr<ParticleEmitter> emitter = create(files, plistName);
    if (!emitter) {
        return nullptr;
    }
    const Config& config = emitter->config_;
    const bool endless = config.duration < 0.0f || config.duration + config.lifespan + config.lifespanVariance > mostSeconds;
    if (emitter->active_ && endless) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(mostSeconds));
        emitter->logOncePerTree(plistName, "lasts longer",
                       plistName + " lasts longer than a one-off effect may; it ends after " + seconds + " s");
    }
    emitter->lifetimeLimit_ = mostSeconds;
    return emitter;
}

bool ParticleEmitter::initWithConfig(const Config& config, const std::string& sourceName)
{
    if (!Node::init()) {
        return false;
    }
    config_ = config;
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMostParticlesPerEmitter);
    if (const std::string held = holdToBounds(config_); !held.empty()) {
        logOncePerTree(sourceName, "held to bounds", sourceName + " asks for more than the game can show: " + held);
    }
    setPosition(config_.sourcePosition);
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    loadTexture(sourceName);
    active_ = true;
    scheduleUpdate();
    return true;
}

// The picture comes from the platform's particle files; without them the particles are plain squares.
void ParticleEmitter::loadTexture(const std::string& sourceName)
{
    texture_ = files_ != nullptr ? files_->textureFor(config_, sourceName) : nullptr;
}

float ParticleEmitter::getEmissionRate() const
{
    return config_.lifespan > 0.0f ? static_cast<float>(config_.maxParticles) / config_.lifespan : 0.0f;
}

void ParticleEmitter::stopSystem()
{
    active_ = false;
}

ParticleEmitter::~ParticleEmitter()
{
    clearParticles();
}

void ParticleEmitter::clearParticles()
{
    liveParticles -= particles_.size();
    particles_.clear();
}

std::size_t ParticleEmitter::getParticleCountInAll()
{
    return liveParticles;
}

void ParticleEmitter::resetSystem()
{
    clearParticles();
    age_ = 0.0f;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    active_ = true;
}

void ParticleEmitter::update(float dt)
{
    age_ += dt;
    if (lifetimeLimit_ > 0.0f && age_ >= lifetimeLimit_) {
        active_ = false;
        clearParticles();
    }
    if (active_) {
        elapsed_ += dt;
        emit(dt);
        if (isFinite() && elapsed_ >= config_.duration) {
            active_ = false;
        }
    }
    for (Particle& particle : particles_) {
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0.0f) {
            moveParticle(particle, dt);
        }
    }
    liveParticles -= static_cast<std::size_t>(
        std::erase_if(particles_, [](const Particle& particle) { return particle.timeToLive <= 0.0f; }));
    if (!active_ && particles_.empty() && getParent()) {
        // The parent may hold the last reference; keep this alive until the call returns.
        RefPtr<Node> keepAlive(this);
        removeFromParent();
    }
}

void ParticleEmitter::emit(float dt)
{
    const float rate = getEmissionRate();
    if (rate <= 0.0f) {
        return;
    }
    const float interval = 1.0f / rate;
    emitCounter_ += dt;
    const std::size_t most = static_cast<std::size_t>(config_.maxParticles);
    while (particles_.size() < most && liveParticles < kMostParticlesInAll && emitCounter_ >= interval) {
        spawnParticle();
        emitCounter_ -= interval;
    }
    // A full emitter does not save up a burst for when particles die.
    emitCounter_ = std::min(emitCounter_, interval);
}

// Particles draw from the running tree's random source; an emitter outside a tree spawns none.
void ParticleEmitter::spawnParticle()
{
    SceneServices* services = getSceneServices();
    if (services == nullptr) {
        return;
    }
    Random& random = services->random();
    Particle particle;
    particle.timeToLive = varied(random, config_.lifespan, config_.lifespanVariance);
    if (particle.timeToLive <= 0.0f) {
        return;
    }
    const float life = std::max(particle.timeToLive, kShortestLife);
    particle.start = {config_.sourcePositionVariance.x * spread(random), config_.sourcePositionVariance.y * spread(random)};
    particle.position = particle.start;

    particle.color = variedColour(random, config_.startColor, config_.startColorVariance);
    particle.colorPerSecond = perSecond(particle.color, variedColour(random, config_.finishColor, config_.finishColorVariance), life);
    particle.size = std::max(0.0f, varied(random, config_.startSize, config_.startSizeVariance));
    const float finishSize =
        config_.finishSize == -1.0f ? particle.size : std::max(0.0f, varied(random, config_.finishSize, config_.finishSizeVariance));
    particle.sizePerSecond = (finishSize - particle.size) / life;
    particle.rotation = varied(random, config_.rotationStart, config_.rotationStartVariance);
    particle.rotationPerSecond = (varied(random, config_.rotationEnd, config_.rotationEndVariance) - particle.rotation) / life;

    const float direction = varied(random, config_.angle, config_.angleVariance) * kDegreesToRadians;
    if (config_.mode == Mode::Gravity) {
        const float speed = varied(random, config_.speed, config_.speedVariance);
        particle.velocity = Vec2(std::cos(direction), std::sin(direction)) * speed;
        particle.radialAcceleration = varied(random, config_.radialAcceleration, config_.radialAccelerationVariance);
        particle.tangentialAcceleration = varied(random, config_.tangentialAcceleration, config_.tangentialAccelerationVariance);
    } else {
        particle.angle = direction;
        particle.radius = varied(random, config_.maxRadius, config_.maxRadiusVariance);
        particle.radiusPerSecond = (varied(random, config_.minRadius, config_.minRadiusVariance) - particle.radius) / life;
        particle.degreesPerSecond = varied(random, config_.rotatePerSecond, config_.rotatePerSecondVariance);
        particle.position = particle.start + Vec2(std::cos(particle.angle), std::sin(particle.angle)) * particle.radius;
    }
    particles_.push_back(particle);
    ++liveParticles;
}

void ParticleEmitter::moveParticle(Particle& particle, float dt) const
{
    if (config_.mode == Mode::Gravity) {
        const float distance = particle.position.length();
        const Vec2 outward = distance > 0.0f ? particle.position / distance : Vec2();
        const Vec2 acceleration = outward * particle.radialAcceleration +
                                  Vec2(-outward.y, outward.x) * particle.tangentialAcceleration + config_.gravity;
        particle.velocity += acceleration * dt;
        particle.position += particle.velocity * dt;
    } else {
        particle.angle += particle.degreesPerSecond * kDegreesToRadians * dt;
        particle.radius += particle.radiusPerSecond * dt;
        particle.position = particle.start + Vec2(std::cos(particle.angle), std::sin(particle.angle)) * particle.radius;
    }
    const Color4F& change = particle.colorPerSecond;
    particle.color = {particle.color.r + change.r * dt, particle.color.g + change.g * dt,
                      particle.color.b + change.b * dt, particle.color.a + change.a * dt};
    particle.size = std::max(0.0f, particle.size + particle.sizePerSecond * dt);
    particle.rotation += particle.rotationPerSecond * dt;
}

// One quad per particle, centred on it, as wide (on its longer side) as the particle's size.
void ParticleEmitter::draw(DrawList& list, const AffineTransform& world)
{
    const Size picture = texture_ ? texture_->getContentSize() : Size(1.0f, 1.0f);
    const float longerSide = std::max(picture.width, picture.height);
    const Color3B& tint = getColor();
    for (const Particle& particle : particles_) {
        DrawCommand command;
        command.kind = texture_ ? DrawCommand::Kind::TexturedQuad : DrawCommand::Kind::ColorQuad;
        command.texture = texture_.get();
        command.textureRect = Rect(Vec2(), picture);
        command.size = picture;
        const float scale = longerSide > 0.0f ? particle.size / longerSide : 0.0f;
        command.transform = AffineTransform::identity()
                                .translated(-picture.width / 2.0f, -picture.height / 2.0f)
                                .scaled(scale, scale)
                                .rotatedClockwise(particle.rotation)
                                .translated(particle.position.x, particle.position.y)
                                .then(world);
        command.color = {channel(particle.color.r, tint.r), channel(particle.color.g, tint.g),
                         channel(particle.color.b, tint.b), channel(particle.color.a, getOpacity())};
        command.blend = config_.blend;
        list.commands.push_back(command);
    }
}

void ParticleEmitter::describeProps(NodeProps& props) const
{
    props.set("particleCount", static_cast<int>(particles_.size()));
    props.set("active", active_);
}

}  // namespace engine
