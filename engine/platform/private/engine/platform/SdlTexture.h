#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/CompactPixels.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/UploadedPictures.h"
#include "engine/scene/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The platform's picture. Its decoded pixels (32-bit straight alpha; 24-bit for a picture with no
// alpha, a JPEG) are kept in memory, so a texture loads with no window at all, and compact where
// they can be (CompactPixels: the game's palette pictures at about a byte a pixel); the renderer
// uploads them lazily at first draw and lets the copy go once the picture has been off screen a
// while (UploadedPictures). The encoded bytes are
// never kept. A picture from a file that cannot be kept compact (a photograph) keeps nothing once a
// renderer holds its copy, nor at all when it was decoded ahead of its use: it is read (through
// FileSystem, by name) and decoded again when next needed. Pixels given as pixels, or decoded from
// bytes that came from no file, stay. Platform-internal: the game sees only Texture.
class SdlTexture : public Texture {
public:
    // When a picture from a file is first drawn: one decoded ahead (a preload) that cannot be kept
    // compact lets its pixels go at once rather than hold them until then.
    enum class FirstDraw { Soon, Later };

    // Decodes PNG or JPEG bytes; null when they are not a picture or would pass DecodeBudget's caps
    // (the reason in `failure`).
    static RefPtr<SdlTexture> createFromEncoded(const std::string& name, const std::vector<unsigned char>& bytes,
                                                std::string& failure);
    // The same for the bytes of the file FileSystem finds under `name`.
    static RefPtr<SdlTexture> createFromFile(const std::string& name, const std::vector<unsigned char>& bytes,
                                             std::string& failure, FirstDraw firstDraw = FirstDraw::Soon);
    // The decoders' one-time set-up, on the thread that starts decode workers and before any of
    // them decodes: it is not safe to race.
    static void prepareDecoding();
    // Straight-alpha pixels, row by row from the top; null when the sizes do not match.
    static RefPtr<SdlTexture> createFromPixels(const std::string& name, int width, int height,
                                               const std::vector<Color4B>& pixels);
    ~SdlTexture() override;

    int pixelsWide() const override;
    int pixelsHigh() const override;
    const std::string& getName() const override;
    bool isOpaque() const override;
    // Bytes of decoded pixels held here, whole or compact (not counting a renderer's copy).
    std::size_t byteSize() const;

    // The uploaded copy for this renderer, made on first use and marked drawn in this frame.
    // `uploads` dies with the renderer (which frees its textures), so a stale handle is never touched.
    SDL_Texture* textureFor(SDL_Renderer* renderer, const std::shared_ptr<UploadedPictures>& uploads) const;
    // Lets the renderer's copy go (UploadedPictures, for pictures off screen); the next draw uploads again.
    void releaseUpload() const;
    // The part of the picture its uploaded copy holds, in picture pixels from the top left: all of
    // it, or for a compact picture the part inside its margin, which shows nothing under normal or
    // additive blending.
    Rect copiedPart() const;

private:
    SdlTexture(std::string name, SDL_Surface* surface, bool fromFile, FirstDraw firstDraw,
               DecodeBudget::Reservation budget);
    static RefPtr<SdlTexture> createDecoded(const std::string& name, const std::vector<unsigned char>& bytes,
                                            std::string& failure, bool fromFile, FirstDraw firstDraw);
    // Whole pixels to upload: the surface kept here, the compact pixels expanded, or the file decoded again.
    SDL_Surface* pixelsToUpload(bool& borrowed) const;
    // The pixels again, from the file; null when it is gone or broken now.
    SDL_Surface* decodeFileAgain() const;
    // The decoded size the header declares, taken from DecodeBudget; nothing (and why) when refused.
    static std::optional<DecodeBudget::Reservation> reserveFor(const std::vector<unsigned char>& bytes,
                                                               std::string& failure);
    // Null (and the reason in `failure`) when the bytes are not a picture the game may decode.
    static SDL_Surface* decode(const std::vector<unsigned char>& bytes, std::string& failure);

    std::string name_;
    int width_;
    int height_;
    bool opaque_;
    bool fromFile_;
    // Held while the texture lives, whether its pixels are here or in a renderer.
    DecodeBudget::Reservation budget_;
    mutable SDL_Surface* surface_;
    std::optional<CompactPixels> compact_;
    mutable SDL_Texture* uploaded_ = nullptr;
    mutable std::weak_ptr<UploadedPictures> uploadedFor_;
    mutable bool unreadable_ = false;
};

}  // namespace engine
