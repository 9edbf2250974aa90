#include "engine/platform/TextureCache.h"

#include <cstdio>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlTexture.h"

namespace engine {
namespace {

constexpr std::size_t kBytesPerKilobyte = 1024;

std::size_t bytesOf(const Texture& texture)
{
    return static_cast<std::size_t>(texture.pixelsWide()) * static_cast<std::size_t>(texture.pixelsHigh()) * 4;
}

}  // namespace

TextureCache* TextureCache::getInstance()
{
    // Never destroyed: textures must not outlive SDL in static teardown.
    static TextureCache* instance = new TextureCache;
    return instance;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name)
{
    if (RefPtr<Texture> cached = getTextureForKey(name)) {
        return cached;
    }
    std::optional<std::vector<unsigned char>> bytes = FileSystem::getInstance()->getDataFromFile(name);
    if (!bytes) {
        Log::write("TextureCache: missing picture %s", name.c_str());
        return nullptr;
    }
    return decodeAndStore(name, *bytes);
}

RefPtr<Texture> TextureCache::addImageFromData(const std::string& key, const std::vector<unsigned char>& bytes)
{
    if (RefPtr<Texture> cached = getTextureForKey(key)) {
        return cached;
    }
    return decodeAndStore(key, bytes);
}

RefPtr<Texture> TextureCache::decodeAndStore(const std::string& key, const std::vector<unsigned char>& bytes)
{
    std::string failure;
    RefPtr<Texture> texture = SdlTexture::createFromEncoded(key, bytes, failure);
    if (!texture) {
        Log::write("TextureCache: cannot decode picture %s (%s)", key.c_str(), failure.c_str());
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& name) const
{
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    textures_.erase(name);
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
}

std::size_t TextureCache::count() const
{
    return textures_.size();
}

std::string TextureCache::getCachedTextureInfo() const
{
    std::string info;
    std::size_t totalBytes = 0;
    char line[512];
    for (const auto& [name, texture] : textures_) {
        const std::size_t bytes = bytesOf(*texture);
        totalBytes += bytes;
        std::snprintf(line, sizeof line, "\"%s\" %d x %d, %zu KB\n", name.c_str(), texture->pixelsWide(),
                      texture->pixelsHigh(), bytes / kBytesPerKilobyte);
        info += line;
    }
    std::snprintf(line, sizeof line, "TextureCache: %zu textures, %zu KB", textures_.size(),
                  totalBytes / kBytesPerKilobyte);
    return info + line;
}

std::string TextureCache::description() const
{
    return "TextureCache: " + std::to_string(textures_.size()) + " textures";
}

}  // namespace engine
