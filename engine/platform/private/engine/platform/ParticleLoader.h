#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleFiles.h"
#include "engine/scene/Texture.h"

namespace engine {

class FileSystem;
class TextureCache;

class PropertyList;

// Reads particle plists through FileSystem and their pictures through TextureCache, for emitters
// that only see the values. The picture is the one the file names when it ships beside the plist,
// else the one embedded in the plist; a name FileSystem refuses counts as none.
class ParticleLoader : public ParticleFiles {
public:
    // Reads through `files` and takes pictures from `textures`; both must outlive it.
    ParticleLoader(const FileSystem& files, TextureCache& textures) : files_(files), textures_(textures) {}

    std::optional<ParticleEmitter::Config> readConfig(const std::string& plistName, std::string& failure) override;
    RefPtr<Texture> textureFor(const ParticleEmitter::Config& config, const std::string& sourceName) override;
    void reportOnce(const std::string& fileName, const std::string& kind, const std::string& message) override;
    // Every fault may be logged once again.
    void forgetReports();

private:
    // Nothing (and why) when a value is not a finite number.
    static std::optional<ParticleEmitter::Config> configFrom(const PropertyList& list, std::string& failure);

    const FileSystem& files_;
    TextureCache& textures_;
    std::set<std::string> reported_;
};

}  // namespace engine
