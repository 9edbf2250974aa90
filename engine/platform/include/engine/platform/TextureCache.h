#pragma once

#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

class DecodeBudget;
class DecodeWorkers;
class FileSystem;
class LaterDecoder;

// One texture per bare file name, loaded (PNG or JPEG) through FileSystem. Loading needs no window:
// pictures are decoded into memory and uploaded when first drawn. A missing or undecodable picture
// gives null and one log line naming the file; the name is remembered as broken (until
// removeAllTextures), so a board that shows it again neither reads the file nor logs it again.
// One per engine context, which owns it.
class TextureCache {
public:
    // Reads through `files`, decodes within `budget` and ahead on `workers`; all must outlive it and
    // the pictures it made.
    TextureCache(const FileSystem& files, DecodeBudget& budget, DecodeWorkers& workers)
        : files_(files), budget_(budget), workers_(workers)
    {
    }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture, or the newly loaded one; null when it cannot be loaded. Its uploaded copy
    // starts being made ready off the frame, for the scene asking for it.
    RefPtr<Texture> addImage(const std::string& name);
    // The same without making a copy ready: for pictures loaded ahead of the scenes that show
    // them (a preload), whose ready copies would wait in memory and queue ahead of those wanted now.
    RefPtr<Texture> loadImage(const std::string& name);
    // Decodes encoded picture bytes (an embedded particle picture) and caches them under `key`;
    // a texture already cached under the key is returned as it is. Bytes that do not decode leave
    // the key broken, like a file's name.
    RefPtr<Texture> addImageFromData(const std::string& key, const std::vector<unsigned char>& bytes);
    // A name or key whose picture could not be had, until removeAllTextures.
    bool isBroken(const std::string& key) const { return broken_.count(key) != 0; }
    // For a key whose bytes could not even be had (an embedded picture that does not inflate).
    void markBroken(const std::string& key) { broken_.insert(key); }
    RefPtr<Texture> getTextureForKey(const std::string& name) const;
    // A name that is not cached changes nothing. Sprites that still hold the texture keep it alive.
    // Both also drop the pictures still being prefetched under those names.
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    std::size_t count() const;

    // Starts decoding these pictures on the DecodeWorkers' threads (or in their idle time), so that a
    // later addImage of each only takes the finished texture. Nothing is cached (and nothing logged)
    // until that addImage, which waits for (or makes) a picture not yet decoded. Does nothing when
    // the DecodeWorkers run nothing ahead.
    void prefetchImages(const std::vector<std::string>& names);
    // The same for a picture the next frame draws (a splash's): it keeps its decoded pixels for
    // that frame, which then only uploads them rather than decoding the file again.
    void prefetchImageForNextFrame(const std::string& name);
    // Pictures prefetched and not yet taken by addImage.
    std::size_t prefetchCount() const;
    // Without decode threads, from now on the preload's pictures (not a next frame's, which is
    // wanted sooner than the answer would come) go to `decoder` (null: none) in the workers' idle
    // time; it must outlive this. Its pictures keep their pixels until first
    // drawn (a photograph's then go). A picture it refuses, or whose
    // pixels fail the checks of a decoding here, is decoded on the workers, with a log line; one
    // asked for by addImage before the answer is decoded there and then, and the answer dropped.
    void decodeAheadWith(LaterDecoder* decoder) { laterDecoder_ = decoder; }
    // Pictures handed to that decoder that it has not answered yet.
    std::size_t prefetchesUnanswered() const;

    // One line per texture ("name" W x H, KB) and a total line, for the log.
    std::string getCachedTextureInfo() const;
    // A one-line summary: the number of textures.
    std::string description() const;

private:
    // A picture handed to the later decoder: its answer (a picture, or null when even the header
    // failed), or after a refusal the workers' decoding.
    struct HandedOff {
        std::optional<RefPtr<Texture>> answer;
        std::future<RefPtr<Texture>> fallback;
        bool waiting() const { return !answer && !fallback.valid(); }
    };
    // A picture being decoded ahead, from the file its name led to when it was asked for (when its
    // hand-off started, for the later decoder): on the workers (`texture`) or by the later decoder
    // (`handedOff`).
    struct Prefetch {
        std::string path;
        std::future<RefPtr<Texture>> texture;
        std::shared_ptr<HandedOff> handedOff;
    };

    // `fromFile`: the bytes are the file FileSystem finds under `key`, which can be read again.
    RefPtr<Texture> decodeAndStore(const std::string& key, const std::vector<unsigned char>& bytes, bool fromFile);
    void prefetch(const std::string& name, bool keepPixels);
    void handOff(const std::string& name);
    void startHandOff(const std::string& name, const std::shared_ptr<HandedOff>& handedOff);
    RefPtr<Texture> takePrefetched(const std::string& name);
    RefPtr<Texture> takeHandedOff(const std::string& name, Prefetch& prefetch);
    void dropPrefetched(const std::string& name);

    const FileSystem& files_;
    DecodeBudget& budget_;
    DecodeWorkers& workers_;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> broken_;
    std::map<std::string, Prefetch> prefetched_;
    LaterDecoder* laterDecoder_ = nullptr;
};

}  // namespace engine
