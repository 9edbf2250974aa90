#pragma once

#include <optional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Texture.h"

namespace engine {

// Where particle effects come from: the platform reads the files and pictures, the emitter gets
// plain values and a texture.
class ParticleFiles {
public:
    virtual ~ParticleFiles() = default;

    // The file's values, with the usual defaults for keys it leaves out; nothing, and why in
    // `failure`, when the file cannot be used.
    virtual std::optional<ParticleEmitter::Config> readConfig(const std::string& plistName, std::string& failure) = 0;
    // The picture the config names or embeds; null when there is none to be had. `sourceName` names
    // the config in log lines and keys an unnamed embedded picture.
    virtual RefPtr<Texture> textureFor(const ParticleEmitter::Config& config, const std::string& sourceName) = 0;
    // Logs the message once per file, kind of fault and asset tree.
    virtual void reportOnce(const std::string& fileName, const std::string& kind, const std::string& message) = 0;
};

}  // namespace engine
