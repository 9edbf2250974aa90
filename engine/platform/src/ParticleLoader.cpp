#include "engine/platform/ParticleLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/EmbeddedImage.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/TextureCache.h"

namespace engine {
namespace {

using Config = ParticleEmitter::Config;
using Mode = ParticleEmitter::Mode;

// Every numeric key of the file and where it goes; integers and reals are read alike.
struct NumberKey {
    const char* key;
    float* (*field)(Config&);
};

const NumberKey kNumberKeys[] = {
    {"duration", [](Config& c) { return &c.duration; }},
    {"angle", [](Config& c) { return &c.angle; }},
    {"angleVariance", [](Config& c) { return &c.angleVariance; }},
    {"speed", [](Config& c) { return &c.speed; }},
    {"speedVariance", [](Config& c) { return &c.speedVariance; }},
    {"gravityx", [](Config& c) { return &c.gravity.x; }},
    {"gravityy", [](Config& c) { return &c.gravity.y; }},
    {"radialAcceleration", [](Config& c) { return &c.radialAcceleration; }},
    {"radialAccelVariance", [](Config& c) { return &c.radialAccelerationVariance; }},
    {"tangentialAcceleration", [](Config& c) { return &c.tangentialAcceleration; }},
    {"tangentialAccelVariance", [](Config& c) { return &c.tangentialAccelerationVariance; }},
    {"sourcePositionx", [](Config& c) { return &c.sourcePosition.x; }},
    {"sourcePositiony", [](Config& c) { return &c.sourcePosition.y; }},
    {"sourcePositionVariancex", [](Config& c) { return &c.sourcePositionVariance.x; }},
    {"sourcePositionVariancey", [](Config& c) { return &c.sourcePositionVariance.y; }},
    {"particleLifespan", [](Config& c) { return &c.lifespan; }},
    {"particleLifespanVariance", [](Config& c) { return &c.lifespanVariance; }},
    {"startParticleSize", [](Config& c) { return &c.startSize; }},
    {"startParticleSizeVariance", [](Config& c) { return &c.startSizeVariance; }},
    {"finishParticleSize", [](Config& c) { return &c.finishSize; }},
    // Particle Designer writes this one with a capital F.
    {"FinishParticleSizeVariance", [](Config& c) { return &c.finishSizeVariance; }},
    {"finishParticleSizeVariance", [](Config& c) { return &c.finishSizeVariance; }},
    {"rotationStart", [](Config& c) { return &c.rotationStart; }},
    {"rotationStartVariance", [](Config& c) { return &c.rotationStartVariance; }},
    {"rotationEnd", [](Config& c) { return &c.rotationEnd; }},
    {"rotationEndVariance", [](Config& c) { return &c.rotationEndVariance; }},
    {"startColorRed", [](Config& c) { return &c.startColor.r; }},
    {"startColorGreen", [](Config& c) { return &c.startColor.g; }},
    {"startColorBlue", [](Config& c) { return &c.startColor.b; }},
    {"startColorAlpha", [](Config& c) { return &c.startColor.a; }},
    {"startColorVarianceRed", [](Config& c) { return &c.startColorVariance.r; }},
    {"startColorVarianceGreen", [](Config& c) { return &c.startColorVariance.g; }},
    {"startColorVarianceBlue", [](Config& c) { return &c.startColorVariance.b; }},
    {"startColorVarianceAlpha", [](Config& c) { return &c.startColorVariance.a; }},
    {"finishColorRed", [](Config& c) { return &c.finishColor.r; }},
    {"finishColorGreen", [](Config& c) { return &c.finishColor.g; }},
    {"finishColorBlue", [](Config& c) { return &c.finishColor.b; }},
    {"finishColorAlpha", [](Config& c) { return &c.finishColor.a; }},
    {"finishColorVarianceRed", [](Config& c) { return &c.finishColorVariance.r; }},
    {"finishColorVarianceGreen", [](Config& c) { return &c.finishColorVariance.g; }},
    {"finishColorVarianceBlue", [](Config& c) { return &c.finishColorVariance.b; }},
    {"finishColorVarianceAlpha", [](Config& c) { return &c.finishColorVariance.a; }},
    {"maxRadius", [](Config& c) { return &c.maxRadius; }},
    {"maxRadiusVariance", [](Config& c) { return &c.maxRadiusVariance; }},
    {"minRadius", [](Config& c) { return &c.minRadius; }},
    {"minRadiusVariance", [](Config& c) { return &c.minRadiusVariance; }},
    {"rotatePerSecond", [](Config& c) { return &c.rotatePerSecond; }},
    {"rotatePerSecondVariance", [](Config& c) { return &c.rotatePerSecondVariance; }},
};

// Blend factors are GL enum values: a number no 32-bit enum can hold keeps the default.
std::uint32_t blendFactor(const PropertyList& list, const char* key, std::uint32_t fallback)
{
    const std::optional<double> value = list.number(key);
    if (!value || *value < 0.0 || *value > static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return fallback;
    }
    return static_cast<std::uint32_t>(*value);
}

}  // namespace

std::optional<ParticleEmitter::Config> ParticleLoader::readConfig(const std::string& plistName, std::string& failure)
{
    std::optional<std::string> text =
        files_.getStringFromFile(plistName, FileSystem::kMostTextBytes, failure);
    std::optional<PropertyList> list = text ? PropertyList::parse(*text, failure) : std::nullopt;
    return list ? configFrom(*list, failure) : std::nullopt;
}

std::optional<ParticleEmitter::Config> ParticleLoader::configFrom(const PropertyList& list, std::string& failure)
{
    Config config;
    for (const NumberKey& entry : kNumberKeys) {
        if (std::optional<double> value = list.number(entry.key)) {
            *entry.field(config) = static_cast<float>(*value);
            // A value past a float's range is as broken as NaN: every sum with it is.
            if (!std::isfinite(*entry.field(config))) {
                failure = std::string(entry.key) + " is not a finite number";
                return std::nullopt;
            }
        }
    }
    config.maxParticles = static_cast<int>(std::clamp(list.number("maxParticles").value_or(0.0), 0.0,
                                                      static_cast<double>(ParticleEmitter::kMostParticlesPerEmitter)));
    config.mode = list.number("emitterType").value_or(0.0) == 1.0 ? Mode::Radius : Mode::Gravity;
    config.blend.source = blendFactor(list, "blendFuncSource", config.blend.source);
    config.blend.destination = blendFactor(list, "blendFuncDestination", config.blend.destination);
    config.textureFileName = list.text("textureFileName").value_or("");
    config.textureImageData = list.text("textureImageData").value_or("");
    return config;
}

// The file's picture when it ships beside the plist, else the picture embedded in the plist. A
// name FileSystem refuses counts as none. An embedded picture that cannot be had stays broken in the
// texture cache, so it is neither logged nor inflated again at the next celebration.
RefPtr<Texture> ParticleLoader::textureFor(const ParticleEmitter::Config& config, const std::string& sourceName)
{
    std::string name = config.textureFileName;
    if (!name.empty() && FileSystem::isRefusedName(name)) {
        reportOnce(sourceName, "refused picture name", sourceName + " names its picture by a path the game may not read");
        name.clear();
    }
    TextureCache* cache = &textures_;
    if (!name.empty() && (cache->getTextureForKey(name) || files_.isFileExist(name))) {
        return cache->addImage(name);
    }
    if (config.textureImageData.empty()) {
        return name.empty() ? nullptr : cache->addImage(name);
    }
    const std::string key = name.empty() ? sourceName + "#textureImageData" : name;
    if (RefPtr<Texture> cached = cache->getTextureForKey(key); cached || cache->isBroken(key)) {
        return cached;
    }
    std::optional<std::vector<unsigned char>> bytes = EmbeddedImage::decode(config.textureImageData);
    if (!bytes) {
        reportOnce(sourceName, "unreadable picture", sourceName + " has unreadable textureImageData");
        cache->markBroken(key);
        return nullptr;
    }
    return cache->addImageFromData(key, *bytes);
}

// Keyed by the asset tree as well: another resource root is other files.
void ParticleLoader::reportOnce(const std::string& fileName, const std::string& kind, const std::string& message)
{
    if (reported_.insert(files_.getResourceRoot() + "\n" + fileName + "\n" + kind).second) {
        Log::write("ParticleEmitter: %s", message.c_str());
    }
}

void ParticleLoader::forgetReports()
{
    reported_.clear();
}

}  // namespace engine
