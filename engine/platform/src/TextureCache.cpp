#include "engine/platform/TextureCache.h"

#include <cstdio>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/LaterDecoder.h"
#include "engine/platform/SdlTexture.h"

namespace engine {
namespace {

constexpr std::size_t kBytesPerKilobyte = 1024;

std::size_t bytesOf(const Texture& texture)
{
    return static_cast<std::size_t>(texture.pixelsWide()) * static_cast<std::size_t>(texture.pixelsHigh()) * 4;
}

// Runs on a worker: touches no engine state and logs nothing. Null when the file cannot be read or
// decoded; addImage then takes the ordinary path, which says why in its usual log line.
RefPtr<Texture> decodeFile(const DecodeSources& sources, const std::string& name, const std::string& path,
                           bool keepPixels)
{
    std::string failure;
    const std::optional<std::string> text = FileSystem::readRegularFile(path, FileSystem::kMostPictureBytes, failure);
    if (!text) {
        return nullptr;
    }
    const std::vector<unsigned char> bytes(text->begin(), text->end());
    return SdlTexture::createFromFile(sources, name, bytes, failure,
                                      keepPixels ? SdlTexture::FirstDraw::Soon : SdlTexture::FirstDraw::Later);
}

}  // namespace

RefPtr<Texture> TextureCache::addImage(const std::string& name)
{
    RefPtr<Texture> texture = loadImage(name);
    // Asked for as a scene is built: its copy is made ready on the workers before the scene shows.
    if (const auto* picture = dynamic_cast<const SdlTexture*>(texture.get())) {
        picture->prepareCopy();
    }
    return texture;
}

RefPtr<Texture> TextureCache::loadImage(const std::string& name)
{
    if (RefPtr<Texture> cached = getTextureForKey(name)) {
        return cached;
    }
    if (broken_.count(name) != 0) {
        return nullptr;
    }
    if (RefPtr<Texture> prefetched = takePrefetched(name)) {
        textures_[name] = prefetched;
        return prefetched;
    }
    std::string failure;
    std::optional<std::vector<unsigned char>> bytes =
        files_.getDataFromFile(name, FileSystem::kMostPictureBytes, failure);
    if (!bytes) {
        if (failure == "not found") {
            Log::write("TextureCache: missing picture %s", name.c_str());
        } else {
            Log::write("TextureCache: cannot read picture %s (%s)", name.c_str(), failure.c_str());
        }
        broken_.insert(name);
        return nullptr;
    }
    RefPtr<Texture> texture = decodeAndStore(name, *bytes, true);
    if (!texture) {
        broken_.insert(name);
    }
    return texture;
}

RefPtr<Texture> TextureCache::addImageFromData(const std::string& key, const std::vector<unsigned char>& bytes)
{
    if (RefPtr<Texture> cached = getTextureForKey(key)) {
        return cached;
    }
    if (broken_.count(key) != 0) {
        return nullptr;
    }
    RefPtr<Texture> texture = decodeAndStore(key, bytes, false);
    if (!texture) {
        broken_.insert(key);
    }
    return texture;
}

RefPtr<Texture> TextureCache::decodeAndStore(const std::string& key, const std::vector<unsigned char>& bytes, bool fromFile)
{
    std::string failure;
    const DecodeSources sources{files_, budget_, workers_};
    RefPtr<Texture> texture = fromFile ? SdlTexture::createFromFile(sources, key, bytes, failure)
                                       : SdlTexture::createFromEncoded(sources, key, bytes, failure);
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
    dropPrefetched(name);
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
    broken_.clear();
    while (!prefetched_.empty()) {
        dropPrefetched(prefetched_.begin()->first);
    }
}

void TextureCache::prefetchImages(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        prefetch(name, false);
    }
}

void TextureCache::prefetchImageForNextFrame(const std::string& name)
{
    prefetch(name, true);
}

void TextureCache::prefetch(const std::string& name, bool keepPixels)
{
    DecodeWorkers* workers = &workers_;
    if (!workers->runsAhead()) {
        return;
    }
    // The decoders' one-time set-up is not safe to race, so it happens here, once, before any worker decodes.
    SdlTexture::prepareDecoding();
    if (textures_.count(name) != 0 || prefetched_.count(name) != 0 || broken_.count(name) != 0) {
        return;
    }
    if (laterDecoder_ && !keepPixels && !workers->isThreaded()) {
        handOff(name);
        return;
    }
    std::string path = files_.fullPathForFilename(name);
    if (path.empty()) {
        return;
    }
    std::future<RefPtr<Texture>> texture =
        workers->submit<RefPtr<Texture>>([sources = DecodeSources{files_, budget_, workers_}, name, path, keepPixels] {
            return decodeFile(sources, name, path, keepPixels);
        });
    prefetched_.emplace(name, Prefetch{path, std::move(texture), nullptr});
}

std::size_t TextureCache::prefetchCount() const
{
    return prefetched_.size();
}

std::size_t TextureCache::prefetchesUnanswered() const
{
    std::size_t waiting = 0;
    for (const auto& [name, prefetch] : prefetched_) {
        waiting += prefetch.handedOff && prefetch.handedOff->waiting() ? 1 : 0;
    }
    return waiting;
}

// In idle time, as a job of the workers, one file at a time (a preload names dozens): the file is
// found and read and its header checked, and only then does the later decoder see it.
void TextureCache::handOff(const std::string& name)
{
    auto handedOff = std::make_shared<HandedOff>();
    prefetched_.emplace(name, Prefetch{{}, {}, handedOff});
    // A picture taken or dropped before its turn is not handed off at all.
    static_cast<void>(workers_.submit<bool>([this, name, weak = std::weak_ptr<HandedOff>(handedOff)] {
        if (const std::shared_ptr<HandedOff> held = weak.lock()) {
            startHandOff(name, held);
        }
        return true;
    }));
}

void TextureCache::startHandOff(const std::string& name, const std::shared_ptr<HandedOff>& handedOff)
{
    const auto entry = prefetched_.find(name);
    if (entry == prefetched_.end() || entry->second.handedOff != handedOff) {
        return;
    }
    const std::string path = files_.fullPathForFilename(name);
    entry->second.path = path;
    std::string failure;
    const std::optional<std::string> text =
        path.empty() ? std::nullopt : FileSystem::readRegularFile(path, FileSystem::kMostPictureBytes, failure);
    std::vector<unsigned char> bytes;
    if (text) {
        bytes.assign(text->begin(), text->end());
    }
    if (!text || !SdlTexture::headerAllows(budget_, bytes, failure)) {
        // addImage then takes the ordinary path, which says why in its usual log line.
        handedOff->answer = RefPtr<Texture>();
        return;
    }
    const DecodeSources sources{files_, budget_, workers_};
    laterDecoder_->decode(bytes, [sources, name, path, bytes, weak = std::weak_ptr<HandedOff>(handedOff)](
                                     std::optional<LaterDecoder::Pixels> pixels) {
        // Gone (taken, dropped, or the cache with it): nothing here waits for the answer any more.
        // A picture that comes back is kept whole until it is first drawn, as a next frame's is:
        // decoding it again here would cost the long task the hand-off saved.
        const std::shared_ptr<HandedOff> held = weak.lock();
        if (!held || !held->waiting()) {
            return;
        }
        std::string failure = "its decoder refused it";
        if (pixels) {
            if (RefPtr<SdlTexture> texture =
                    SdlTexture::createFromDecodedFile(sources, name, bytes, pixels->width, pixels->height,
                                                      pixels->argb, failure, SdlTexture::FirstDraw::Soon)) {
                held->answer = RefPtr<Texture>(texture);
                return;
            }
        }
        Log::write("TextureCache: decoding %s here instead (%s)", name.c_str(), failure.c_str());
        held->fallback = sources.workers.submit<RefPtr<Texture>>(
            [sources, name, path] { return decodeFile(sources, name, path, false); });
    });
}

// The decoded picture, unless the name now leads to another file (the search paths changed).
RefPtr<Texture> TextureCache::takePrefetched(const std::string& name)
{
    auto found = prefetched_.find(name);
    if (found == prefetched_.end()) {
        return nullptr;
    }
    RefPtr<Texture> texture =
        found->second.handedOff ? takeHandedOff(name, found->second) : found->second.texture.get();
    const bool sameFile = found->second.path == files_.fullPathForFilename(name);
    prefetched_.erase(found);
    return sameFile ? texture : nullptr;
}

// One the later decoder has not answered is decoded here rather than waited for: its answer could
// come only once this thread is given back.
RefPtr<Texture> TextureCache::takeHandedOff(const std::string& name, Prefetch& prefetch)
{
    HandedOff& handedOff = *prefetch.handedOff;
    if (handedOff.answer) {
        return *handedOff.answer;
    }
    if (handedOff.fallback.valid()) {
        return handedOff.fallback.get();
    }
    // Not even found yet: addImage reads and decodes it.
    if (prefetch.path.empty()) {
        return nullptr;
    }
    return decodeFile(DecodeSources{files_, budget_, workers_}, name, prefetch.path, false);
}

// Waits for the worker and takes the picture, so it is freed here and not on a worker thread.
void TextureCache::dropPrefetched(const std::string& name)
{
    auto found = prefetched_.find(name);
    if (found == prefetched_.end()) {
        return;
    }
    std::future<RefPtr<Texture>>& work =
        found->second.handedOff ? found->second.handedOff->fallback : found->second.texture;
    if (work.valid()) {
        const RefPtr<Texture> unused = work.get();
    }
    prefetched_.erase(found);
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
