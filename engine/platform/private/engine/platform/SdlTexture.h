#pragma once

#include <memory>
#include <optional>
#include <unordered_set>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/CompactPixels.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/DecodeSources.h"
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
// while (UploadedPictures). The encoded bytes are never kept. A picture from a file that cannot be
// kept compact (a photograph) keeps nothing once a renderer holds its copy, nor at all when it was
// decoded ahead of its use: it is read (through FileSystem, by name) and decoded again when next
// needed, through the same checks and budget as its first decoding, as whatever the file now holds.
// Pixels given as pixels, or decoded from bytes that came from no file, stay.
//
// A copy is made ready off the frame where it can be: expanding compact pixels, decoding a file
// again and shrinking to the view's size run on the decode workers (prepareCopy asks ahead, as a
// scene is built), and while a new copy is not ready the one at hand (at the previous size) is
// drawn. A picture that cannot be read is tried again when next drawn, at most once a second of
// game time, and hides nothing under it meanwhile. Platform-internal: the game sees only Texture.
class SdlTexture : public Texture {
public:
    // When a picture from a file is first drawn: one decoded ahead (a preload) that cannot be kept
    // compact lets its pixels go at once rather than hold them until then.
    enum class FirstDraw { Soon, Later };

    // Decodes PNG or JPEG bytes; null when they are not a picture or would pass DecodeBudget's caps
    // (the reason in `failure`).
    static RefPtr<SdlTexture> createFromEncoded(const DecodeSources& sources, const std::string& name,
                                                const std::vector<unsigned char>& bytes, std::string& failure);
    // The same for the bytes of the file FileSystem finds under `name`.
    static RefPtr<SdlTexture> createFromFile(const DecodeSources& sources, const std::string& name,
                                             const std::vector<unsigned char>& bytes, std::string& failure,
                                             FirstDraw firstDraw = FirstDraw::Soon);
    // Straight-alpha ARGB pixels (the upload layout) another decoder made of a file's `bytes`: the
    // bytes' header passes the same checks and budget as a decoding here, and the pixels must be
    // the size it declares.
    static RefPtr<SdlTexture> createFromDecodedFile(const DecodeSources& sources, const std::string& name,
                                                    const std::vector<unsigned char>& bytes, int width, int height,
                                                    const unsigned char* argb, std::string& failure,
                                                    FirstDraw firstDraw);
    // Whether bytes pass the checks made before any decoder sees them (a PNG or JPEG whose size can
    // be read, within the largest side and what the budget has left now).
    static bool headerAllows(DecodeBudget& budget, const std::vector<unsigned char>& bytes, std::string& failure);
    // The decoders' one-time set-up, on the thread that starts decode workers and before any of
    // them decodes: it is not safe to race.
    static void prepareDecoding();
    // Straight-alpha pixels, row by row from the top; null when the sizes do not match.
    static RefPtr<SdlTexture> createFromPixels(const DecodeSources& sources, const std::string& name, int width,
                                               int height, const std::vector<Color4B>& pixels);
    ~SdlTexture() override;

    int pixelsWide() const override;
    int pixelsHigh() const override;
    const std::string& getName() const override;
    // False while the picture cannot be drawn: it then hides nothing.
    bool isOpaque() const override;
    // One colour in every pixel (the whole picture, no margin): the colour, drawn as a fill.
    std::optional<Color4B> singleColour() const;
    // Bytes of decoded pixels held here, whole or compact (not counting a renderer's copy).
    std::size_t byteSize() const;

    // The uploaded copy for this renderer, made on first use and marked drawn in this frame.
    // `uploads` dies with the renderer (which frees its textures), so a stale handle is never touched.
    SDL_Texture* textureFor(SDL_Renderer* renderer, const std::shared_ptr<UploadedPictures>& uploads) const;
    // Starts making the copy at the size the latest view shows pictures at, on the decode workers,
    // when the picture has none and its pixels must be expanded or read again.
    void prepareCopy() const;
    // Drops every copy being made ahead for a picture not in `drawn` (a new screen's first frame:
    // what it draws), so pixels made for a screen that never drew them do not wait in memory; such
    // a picture is made when it is first drawn.
    static void dropPreparedAheadBut(const std::unordered_set<const SdlTexture*>& drawn);
    // Lets the renderer's copy go (UploadedPictures, for pictures off screen); the next draw uploads again.
    void releaseUpload() const;
    // The part of the picture its uploaded copy holds, in picture pixels from the top left: all of
    // it, or for a compact picture the part inside its margin, which shows nothing under normal or
    // additive blending.
    Rect copiedPart() const;

private:
    struct Prepared;
    struct Pending;
    // A copy's size in pixels, as asked for at a view's scale.
    struct CopySize {
        int width = 0;
        int height = 0;
        bool operator==(const CopySize&) const = default;
    };
    SdlTexture(const DecodeSources& sources, std::string name, SDL_Surface* surface, bool fromFile, FirstDraw firstDraw,
               DecodeBudget::Reservation budget);
    static RefPtr<SdlTexture> createDecoded(const DecodeSources& sources, const std::string& name,
                                            const std::vector<unsigned char>& bytes, std::string& failure,
                                            bool fromFile, FirstDraw firstDraw);
    CopySize copySizeAt(float scale) const;
    // Makes or replaces the copy for `uploads`; keeps the one at hand while a new one is not ready.
    void makeCopy(SDL_Renderer* renderer, const std::shared_ptr<UploadedPictures>& uploads, CopySize wanted) const;
    // Starts a job making the copy ready; false when none can start (no pixels to make it from, or
    // a file that failed less than a second ago).
    void prepareShrunkCopy(CopySize size) const;
    bool startPreparing(CopySize wanted, double now) const;
    // The finished job's pixels uploaded (or its failure noted).
    void finishPreparing(SDL_Renderer* renderer, const std::shared_ptr<UploadedPictures>& uploads, double now) const;
    void replaceCopy(SDL_Texture* copy, CopySize size, const std::shared_ptr<UploadedPictures>& uploads) const;
    // Decoded pixels and the budget they were taken from; nothing (and why) when the bytes are
    // refused before or after decoding.
    struct Decoded;
    static std::optional<Decoded> decodeWithin(DecodeBudget& budget, const std::vector<unsigned char>& bytes,
                                               std::string& failure);
    // Worker jobs: the pixels in the upload layout at most `wanted` in size.
    static Prepared prepareFromCompact(const std::shared_ptr<const CompactPixels>& compact, CopySize wanted);
    static Prepared prepareFromFile(DecodeBudget& budget, const std::vector<unsigned char>& bytes, CopySize wanted);
    static Prepared prepareFromJpegRows(DecodeBudget& budget, const std::vector<unsigned char>& bytes, CopySize wanted);
    // The decoded size the header declares, taken from DecodeBudget; nothing (and why) when refused.
    static std::optional<DecodeBudget::Reservation> reserveFor(DecodeBudget& budget,
                                                               const std::vector<unsigned char>& bytes,
                                                               std::string& failure);
    // Null (and the reason in `failure`) when the bytes are not a picture the game may decode.
    static SDL_Surface* decode(const std::vector<unsigned char>& bytes, std::string& failure);

    // Where it is read again and its copies are made ready.
    DecodeSources sources_;
    std::string name_;
    int width_;
    int height_;
    // Of the pixels last decoded; a file read again may change it.
    mutable bool opaque_;
    std::optional<Color4B> singleColour_;
    bool fromFile_;
    // Held while the texture lives, whether its pixels are here or in a renderer.
    mutable DecodeBudget::Reservation budget_;
    mutable SDL_Surface* surface_;
    // Shared with the worker expanding it, which may outlive the texture.
    std::shared_ptr<const CompactPixels> compact_;
    mutable SDL_Texture* uploaded_ = nullptr;
    mutable CopySize copySize_;
    mutable std::weak_ptr<UploadedPictures> uploadedFor_;
    mutable std::unique_ptr<Pending> pending_;
    // The file could not be read the last time it was tried, at game time failedAt_.
    mutable bool unreadable_ = false;
    mutable double failedAt_ = 0.0;
};

}  // namespace engine
