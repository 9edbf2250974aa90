#include "engine/platform/SdlTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/JpegRowReader.h"
#include "engine/platform/PictureShrinker.h"

namespace engine {
namespace {

// One pixel layout for every uploaded picture: the software renderer blits it without conversion.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
// A picture with no alpha (a JPEG) is kept as its decoder gives it, at three bytes a pixel.
constexpr Uint32 kOpaqueFormat = SDL_PIXELFORMAT_RGB24;
// Rows converted to the upload layout at a time: a photograph never exists whole at four bytes a
// pixel beside the renderer's copy.
constexpr int kUploadBandRows = 64;

// Larger pictures are refused before decoding, so a tiny file cannot ask for gigabytes.
constexpr int kLargestSide = 8192;

int bigEndian16(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return (bytes[at] << 8) | bytes[at + 1];
}

long bigEndian32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return (static_cast<long>(bigEndian16(bytes, at)) << 16) | bigEndian16(bytes, at + 2);
}

bool isPng(const std::vector<unsigned char>& bytes)
{
    static const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool isJpeg(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

// A JPEG's frame size, found the way libjpeg finds it: after the start of image, any bytes before a
// marker's 0xFF and any run of 0xFF fill bytes are skipped; markers without a length (restarts, TEM,
// a stuffed zero) are passed over; every other segment is skipped by its length until a
// start-of-frame (any of the thirteen). A scan, the end of the image or a second start before it
// means libjpeg would refuse the file.
std::optional<std::pair<long, long>> jpegFrameSize(const std::vector<unsigned char>& bytes)
{
    constexpr unsigned char kStartOfImage = 0xd8;
    constexpr unsigned char kEndOfImage = 0xd9;
    constexpr unsigned char kStartOfScan = 0xda;
    std::size_t at = 2;
    for (;;) {
        while (at < bytes.size() && bytes[at] != 0xff) {
            ++at;
        }
        while (at < bytes.size() && bytes[at] == 0xff) {
            ++at;
        }
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        const unsigned char marker = bytes[at++];
        const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        const bool standalone = marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
        if (marker == kStartOfImage || marker == kEndOfImage || marker == kStartOfScan) {
            return std::nullopt;
        }
        if (standalone) {
            continue;
        }
        if (at + 2 > bytes.size()) {
            return std::nullopt;
        }
        if (startOfFrame) {
            // Length, precision, height, width.
            if (at + 7 > bytes.size()) {
                return std::nullopt;
            }
            return std::make_pair(static_cast<long>(bigEndian16(bytes, at + 5)), static_cast<long>(bigEndian16(bytes, at + 3)));
        }
        const std::size_t length = static_cast<std::size_t>(bigEndian16(bytes, at));
        if (length < 2) {
            return std::nullopt;
        }
        at += length;
    }
}

// Width and height from a PNG's IHDR or a JPEG's start-of-frame marker, when they can be read.
std::optional<std::pair<long, long>> declaredSize(const std::vector<unsigned char>& bytes)
{
    if (isPng(bytes)) {
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
            return std::nullopt;
        }
        return std::make_pair(bigEndian32(bytes, 16), bigEndian32(bytes, 20));
    }
    return isJpeg(bytes) ? jpegFrameSize(bytes) : std::nullopt;
}

// The game ships PNG and JPEG only. SDL_image's other readers stay shut: the size guard below knows
// only these two headers, and the SVG reader leaks on a broken file.
using Decoder = SDL_Surface* (*)(SDL_RWops*);

Decoder decoderFor(const std::vector<unsigned char>& bytes)
{
    if (isPng(bytes)) {
        return IMG_LoadPNG_RW;
    }
    return isJpeg(bytes) ? IMG_LoadJPG_RW : nullptr;
}

// SDL_image's loaders begin with IMG_Init, which updates a global without a lock, so decode workers
// must not run them at once: they take turns here. Reading files and converting pixels stay parallel.
std::mutex& imageLoaderTurn()
{
    static std::mutex turn;
    return turn;
}

// Deflate packs at most 1032 bytes into one, so image data of fewer bytes than that share of the
// rows cannot hold the picture: libpng would decode row after row of nothing before it fails.
constexpr std::size_t kDeflateMostRatio = 1032;

// The fewest bytes libpng must inflate for the picture's rows: a filter byte and one sample per pixel.
std::size_t pngFewestRowBytes(const std::vector<unsigned char>& bytes)
{
    constexpr std::size_t kBitDepthAt = 24;
    const std::size_t width = static_cast<std::size_t>(bigEndian32(bytes, 16));
    const std::size_t height = static_cast<std::size_t>(bigEndian32(bytes, 20));
    const std::size_t bitDepth = bytes.size() > kBitDepthAt ? bytes[kBitDepthAt] : 1;
    return height * (1 + (width * bitDepth + 7) / 8);
}

// SDL_image's PNG reader ignores short reads, so a PNG cut short can send libpng round a chunk for
// ever. Every chunk must lie inside the bytes, up to and including IEND, and the image data must be
// enough for the size the header declares.
bool pngChunksComplete(const std::vector<unsigned char>& bytes)
{
    constexpr std::size_t kSignatureBytes = 8;
    // Length, type and CRC around each chunk's data.
    constexpr std::size_t kChunkFrame = 12;
    constexpr long kLongestChunk = 0x7fffffff;
    std::size_t at = kSignatureBytes;
    std::size_t imageDataBytes = 0;
    while (at + kChunkFrame <= bytes.size()) {
        const long length = bigEndian32(bytes, at);
        if (length > kLongestChunk) {
            return false;
        }
        const std::size_t end = at + kChunkFrame + static_cast<std::size_t>(length);
        if (end > bytes.size()) {
            return false;
        }
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
            imageDataBytes += static_cast<std::size_t>(length);
        }
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) {
            return imageDataBytes * kDeflateMostRatio >= pngFewestRowBytes(bytes);
        }
        at = end;
    }
    return false;
}

// Every pixel at full alpha. Transparent pictures usually give themselves away in their first row.
bool hasNoTransparentPixel(const SDL_Surface* surface)
{
    if (surface->format->Amask == 0) {
        return true;
    }
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & surface->format->Amask) != surface->format->Amask) {
                return false;
            }
        }
    }
    return true;
}

// The pixels as a static texture in the upload layout, at `width` x `height` where that is
// smaller, converted or shrunk band by band where they differ from it.
SDL_Texture* upload(SDL_Renderer* renderer, const SDL_Surface* pixels, int width, int height)
{
    width = std::clamp(width, 1, pixels->w);
    height = std::clamp(height, 1, pixels->h);
    const bool shrink = width < pixels->w || height < pixels->h;
    SDL_Texture* texture = SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture || (!shrink && pixels->format->format == kPixelFormat)) {
        if (texture && SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        return texture;
    }
    const PictureShrinker shrinker(pixels, width, height);
    const int bandPitch = width * static_cast<int>(sizeof(Uint32));
    std::vector<Uint32> band(static_cast<std::size_t>(width) * kUploadBandRows);
    for (int top = 0; top < height; top += kUploadBandRows) {
        const SDL_Rect rows{0, top, width, std::min(kUploadBandRows, height - top)};
        const void* source = static_cast<const Uint8*>(pixels->pixels) + top * pixels->pitch;
        if (shrink) {
            shrinker.writeRows(rows.y, rows.h, band.data());
        } else if (SDL_ConvertPixels(rows.w, rows.h, pixels->format->format, source, pixels->pitch, kPixelFormat,
                                     band.data(), bandPitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        if (SDL_UpdateTexture(texture, &rows, band.data(), bandPitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    }
    return texture;
}

// Whole pixels in the upload layout at `width` x `height` where that is smaller; null when no
// memory is left. Runs on a worker.
SDL_Surface* inUploadLayout(SDL_Surface* pixels, int width, int height)
{
    width = std::clamp(width, 1, pixels->w);
    height = std::clamp(height, 1, pixels->h);
    if (width == pixels->w && height == pixels->h) {
        return SDL_ConvertSurfaceFormat(pixels, kPixelFormat, 0);
    }
    SDL_Surface* shrunk = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (shrunk) {
        // A surface of 32-bit pixels has no padding: its rows follow one another.
        PictureShrinker(pixels, width, height).writeRows(0, height, static_cast<std::uint32_t*>(shrunk->pixels));
    }
    return shrunk;
}

SDL_Texture* uploadWhole(SDL_Renderer* renderer, const SDL_Surface* pixels)
{
    return upload(renderer, pixels, pixels->w, pixels->h);
}

bool sameOwner(const std::weak_ptr<UploadedPictures>& held, const std::shared_ptr<UploadedPictures>& wanted)
{
    return !held.expired() && !held.owner_before(wanted) && !wanted.owner_before(held);
}

// A file that could not be read is tried again after this many seconds of game time.
constexpr double kSecondsBetweenReadTries = 1.0;

// The one colour of a picture kept compact with no margin, in the upload layout's ARGB.
std::optional<Color4B> onlyColourOf(const CompactPixels* compact, int width, int height)
{
    if (!compact || compact->format() != kPixelFormat || compact->keptWidth() != width ||
        compact->keptHeight() != height || !compact->onlyColour()) {
        return std::nullopt;
    }
    const std::uint32_t argb = *compact->onlyColour();
    return Color4B(static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                   static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24));
}

}  // namespace

struct SdlTexture::Decoded {
    SDL_Surface* surface;
    DecodeBudget::Reservation budget;
};

// Pixels made ready for an upload by a worker. Frees what the texture never took.
struct SdlTexture::Prepared {
    SDL_Surface* pixels = nullptr;
    // A file read again: the budget of what it decoded to, and whether it has transparent pixels.
    std::optional<DecodeBudget::Reservation> budget;
    bool opaque = false;
    std::string failure;

    Prepared() = default;
    Prepared(Prepared&& other) noexcept
        : pixels(std::exchange(other.pixels, nullptr)), budget(std::move(other.budget)), opaque(other.opaque),
          failure(std::move(other.failure))
    {
    }
    Prepared& operator=(Prepared&&) = delete;
    ~Prepared() { SDL_FreeSurface(pixels); }
};

namespace {

// Copies made ready ahead of their first draw wait in memory until drawn; a scene asking for many
// at once (every pad it may show) would otherwise hold them all. Beyond this they are made when
// drawn, within the frame's share of waiting or a frame late. An opaque picture (a background) is
// always made ahead: a frame that draws it waits for it, and it hides everything under it.
constexpr std::size_t kMostBytesPreparedAhead = 1024u * 1024u;

// Bytes of copies asked for ahead and not yet taken, and the pictures they are for; only the
// frame's thread touches them.
std::size_t& bytesPreparedAhead()
{
    static std::size_t bytes = 0;
    return bytes;
}

std::unordered_set<const SdlTexture*>& picturesPreparedAhead()
{
    static std::unordered_set<const SdlTexture*> pictures;
    return pictures;
}

}  // namespace

struct SdlTexture::Pending {
    CopySize size;
    std::future<Prepared> result;
    // Counted in bytesPreparedAhead, and its picture in picturesPreparedAhead, while this waits.
    std::size_t aheadBytes = 0;
    const SdlTexture* aheadFor = nullptr;

    ~Pending()
    {
        bytesPreparedAhead() -= aheadBytes;
        picturesPreparedAhead().erase(aheadFor);
    }
};

RefPtr<SdlTexture> SdlTexture::createFromEncoded(const DecodeSources& sources, const std::string& name,
                                                 const std::vector<unsigned char>& bytes, std::string& failure)
{
    return createDecoded(sources, name, bytes, failure, false, FirstDraw::Soon);
}

RefPtr<SdlTexture> SdlTexture::createFromFile(const DecodeSources& sources, const std::string& name,
                                              const std::vector<unsigned char>& bytes, std::string& failure,
                                              FirstDraw firstDraw)
{
    return createDecoded(sources, name, bytes, failure, true, firstDraw);
}

RefPtr<SdlTexture> SdlTexture::createDecoded(const DecodeSources& sources, const std::string& name,
                                             const std::vector<unsigned char>& bytes, std::string& failure,
                                             bool fromFile, FirstDraw firstDraw)
{
    std::optional<Decoded> decoded = decodeWithin(sources.budget, bytes, failure);
    return decoded ? RefPtr<SdlTexture>(new SdlTexture(sources, name, decoded->surface, fromFile, firstDraw,
                                                        std::move(decoded->budget)))
                   : nullptr;
}

// Every decoding, first or again, goes through here: the header's size is checked and reserved
// before any decoder runs, and the pixels must fit what was reserved.
std::optional<SdlTexture::Decoded> SdlTexture::decodeWithin(DecodeBudget& budget,
                                                            const std::vector<unsigned char>& bytes,
                                                            std::string& failure)
{
    std::optional<DecodeBudget::Reservation> reserved = reserveFor(budget, bytes, failure);
    if (!reserved) {
        return std::nullopt;
    }
    SDL_Surface* surface = decode(bytes, failure);
    if (surface && static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h) > reserved->bytes()) {
        failure = "it decoded larger than its header said";
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    if (!surface) {
        return std::nullopt;
    }
    return Decoded{surface, std::move(*reserved)};
}

// The pixels the header declares, taken from the decode budget before any decoder runs.
std::optional<DecodeBudget::Reservation> SdlTexture::reserveFor(DecodeBudget& budget,
                                                                const std::vector<unsigned char>& bytes,
                                                                std::string& failure)
{
    if (!decoderFor(bytes)) {
        failure = "not a PNG or JPEG picture";
        return std::nullopt;
    }
    const std::optional<std::pair<long, long>> size = declaredSize(bytes);
    if (!size) {
        failure = "its size cannot be read";
        return std::nullopt;
    }
    if (size->first > kLargestSide || size->second > kLargestSide) {
        failure = "larger than " + std::to_string(kLargestSide) + " pixels a side";
        return std::nullopt;
    }
    const std::size_t pixels = static_cast<std::size_t>(size->first) * static_cast<std::size_t>(size->second);
    return budget.reserve(pixels * SDL_BYTESPERPIXEL(kPixelFormat), failure);
}

SDL_Surface* SdlTexture::decode(const std::vector<unsigned char>& bytes, std::string& failure)
{
    const Decoder decode = decoderFor(bytes);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) || !decode) {
        failure = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (decode == IMG_LoadPNG_RW && !pngChunksComplete(bytes)) {
        failure = "a PNG cut short, with a broken chunk or too little image data";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = nullptr;
    if (source) {
        std::lock_guard<std::mutex> turn(imageLoaderTurn());
        decoded = decode(source);
        SDL_RWclose(source);
    }
    if (!decoded) {
        failure = IMG_GetError();
        return nullptr;
    }
    if (decoded->format->format == kOpaqueFormat) {
        return decoded;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, kPixelFormat, 0);
    SDL_FreeSurface(decoded);
    if (!converted) {
        failure = SDL_GetError();
    }
    return converted;
}

RefPtr<SdlTexture> SdlTexture::createFromDecodedFile(const DecodeSources& sources, const std::string& name,
                                                     const std::vector<unsigned char>& bytes, int width, int height,
                                                     const unsigned char* argb, std::string& failure,
                                                     FirstDraw firstDraw)
{
    std::optional<DecodeBudget::Reservation> reserved = reserveFor(sources.budget, bytes, failure);
    if (!reserved) {
        return nullptr;
    }
    if (!argb || std::make_pair(static_cast<long>(width), static_cast<long>(height)) != declaredSize(bytes)) {
        failure = "it decoded to another size than its header says";
        return nullptr;
    }
    SDL_Surface* given = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(argb), width, height, 32,
                                                            width * 4, kPixelFormat);
    SDL_Surface* surface = given ? SDL_ConvertSurfaceFormat(given, kPixelFormat, 0) : nullptr;
    SDL_FreeSurface(given);
    if (!surface) {
        failure = SDL_GetError();
        return nullptr;
    }
    return RefPtr<SdlTexture>(new SdlTexture(sources, name, surface, true, firstDraw, std::move(*reserved)));
}

bool SdlTexture::headerAllows(DecodeBudget& budget, const std::vector<unsigned char>& bytes, std::string& failure)
{
    return reserveFor(budget, bytes, failure).has_value();
}

void SdlTexture::prepareDecoding()
{
    // Once only: a second IMG_Init could race a worker's decoder.
    static const bool prepared = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        // SDL shares one description per pixel layout between all surfaces, made by whoever first
        // asks for it. Made here, the layouts the decoders give and this file reads exist before any
        // worker runs, so no worker reads one another worker is making; they are kept for the process.
        for (const Uint32 format : {kPixelFormat, kOpaqueFormat, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)}) {
            SDL_AllocFormat(format);
        }
        return true;
    }();
    static_cast<void>(prepared);
}

RefPtr<SdlTexture> SdlTexture::createFromPixels(const DecodeSources& sources, const std::string& name, int width,
                                                int height, const std::vector<Color4B>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (!surface) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const Color4B& pixel = pixels[static_cast<std::size_t>(y * width + x)];
            row[x] = SDL_MapRGBA(surface->format, pixel.r, pixel.g, pixel.b, pixel.a);
        }
    }
    return RefPtr<SdlTexture>(new SdlTexture(sources, name, surface, false, FirstDraw::Soon, {}));
}

SdlTexture::SdlTexture(const DecodeSources& sources, std::string name, SDL_Surface* surface, bool fromFile,
                       FirstDraw firstDraw, DecodeBudget::Reservation budget)
    : sources_(sources),
      name_(std::move(name)),
      width_(surface->w),
      height_(surface->h),
      opaque_(hasNoTransparentPixel(surface)),
      fromFile_(fromFile),
      budget_(std::move(budget)),
      surface_(surface)
{
    if (std::optional<CompactPixels> compact = CompactPixels::of(surface)) {
        compact_ = std::make_shared<const CompactPixels>(std::move(*compact));
    }
    singleColour_ = onlyColourOf(compact_.get(), width_, height_);
    if (compact_ || (fromFile_ && firstDraw == FirstDraw::Later)) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

SdlTexture::~SdlTexture()
{
    releaseUpload();
    SDL_FreeSurface(surface_);
}

int SdlTexture::pixelsWide() const
{
    return width_;
}

int SdlTexture::pixelsHigh() const
{
    return height_;
}

const std::string& SdlTexture::getName() const
{
    return name_;
}

bool SdlTexture::isOpaque() const
{
    return opaque_ && !unreadable_;
}

std::optional<Color4B> SdlTexture::singleColour() const
{
    return singleColour_;
}

std::size_t SdlTexture::byteSize() const
{
    const std::size_t whole = surface_ ? static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h) : 0;
    return whole + (compact_ ? compact_->byteSize() : 0);
}

SdlTexture::CopySize SdlTexture::copySizeAt(float scale) const
{
    const Rect part = copiedPart();
    const auto side = [scale](float pixels) {
        return std::clamp(static_cast<int>(std::lround(pixels * scale)), 1, std::max(1, static_cast<int>(pixels)));
    };
    return {side(part.size.width), side(part.size.height)};
}

SDL_Texture* SdlTexture::textureFor(SDL_Renderer* renderer, const std::shared_ptr<UploadedPictures>& uploads) const
{
    if (uploaded_ && !sameOwner(uploadedFor_, uploads)) {
        releaseUpload();
    }
    const CopySize wanted = copySizeAt(uploads->scale());
    // While a window is being resized the copy at hand is drawn scaled.
    if (!uploaded_ || (copySize_ != wanted && uploads->scaleSettled())) {
        makeCopy(renderer, uploads, wanted);
    }
    if (uploaded_) {
        uploads->drawn(this);
        if (copySize_ != wanted) {
            uploads->drewStandIn();
        }
    }
    return uploaded_;
}

void SdlTexture::makeCopy(SDL_Renderer* renderer, const std::shared_ptr<UploadedPictures>& uploads,
                          CopySize wanted) const
{
    if (surface_ && !(pending_ && pending_->size == wanted)) {
        replaceCopy(upload(renderer, surface_, wanted.width, wanted.height), wanted, uploads);
        // The renderer has its own copy now; a file's pixels can be had again from the file.
        if (fromFile_ && uploaded_) {
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
        }
        return;
    }
    // A job left for idle time (no threads) counts as ready: asking for it makes it there and then.
    const auto ready = [this] {
        return pending_->result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
    };
    // A job for a size no longer wanted (a window being resized) finishes unused.
    if (pending_ && pending_->size != wanted && ready()) {
        pending_.reset();
    }
    if (!pending_ && !startPreparing(wanted, uploads->now())) {
        return;
    }
    if (uploaded_ && (pending_->size != wanted || !ready())) {
        return;
    }
    if (pending_->size != wanted) {
        pending_->result.wait();
        pending_.reset();
        if (!startPreparing(wanted, uploads->now())) {
            return;
        }
    }
    // Nothing at hand: an opaque picture (a background) is waited for; any other is waited for
    // only within the frame's share, and otherwise shows from the next frame on.
    if (!opaque_ && !ready() && !uploads->waitWithinFrame(pending_->result)) {
        return;
    }
    finishPreparing(renderer, uploads, uploads->now());
}

void SdlTexture::prepareCopy() const
{
    if (uploaded_ || pending_ || unreadable_ || !sources_.workers.runsAhead()) {
        return;
    }
    const CopySize size = copySizeAt(UploadedPictures::latestScale());
    if (surface_) {
        prepareShrunkCopy(size);
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4u;
    if ((!opaque_ && bytesPreparedAhead() + bytes > kMostBytesPreparedAhead) || !startPreparing(size, 0.0)) {
        return;
    }
    pending_->aheadBytes = bytes;
    pending_->aheadFor = this;
    bytesPreparedAhead() += bytes;
    picturesPreparedAhead().insert(this);
}

// Pixels kept whole (a picture the browser decoded) that are drawn smaller: without threads the
// shrinking is a job of its own in idle time, not a part of the frame that first draws them. The
// job holds its own reference to the pixels, which the picture may let go of first.
void SdlTexture::prepareShrunkCopy(CopySize size) const
{
    if (sources_.workers.isThreaded() || (size.width == width_ && size.height == height_)) {
        return;
    }
    ++surface_->refcount;
    pending_.reset(new Pending{size, sources_.workers.submit<Prepared>([pixels = surface_, size] {
        Prepared prepared;
        prepared.pixels = inUploadLayout(pixels, size.width, size.height);
        SDL_FreeSurface(pixels);
        return prepared;
    })});
}

void SdlTexture::dropPreparedAheadBut(const std::unordered_set<const SdlTexture*>& drawn)
{
    std::vector<const SdlTexture*> unused;
    for (const SdlTexture* picture : picturesPreparedAhead()) {
        if (drawn.count(picture) == 0) {
            unused.push_back(picture);
        }
    }
    // A job still running finishes on its worker and its pixels go with it.
    for (const SdlTexture* picture : unused) {
        picture->pending_.reset();
    }
}

bool SdlTexture::startPreparing(CopySize wanted, double now) const
{
    std::function<Prepared()> job;
    if (compact_) {
        job = [compact = compact_, wanted] { return prepareFromCompact(compact, wanted); };
    } else if (fromFile_) {
        if (unreadable_ && now >= failedAt_ && now - failedAt_ < kSecondsBetweenReadTries) {
            return false;
        }
        // Read here, through the file system's own checks; decoded on a worker, as any picture is.
        std::string failure;
        std::optional<std::vector<unsigned char>> bytes =
            sources_.files.getDataFromFile(name_, FileSystem::kMostPictureBytes, failure);
        if (!bytes) {
            Prepared missing;
            missing.failure = "the file is gone or cannot be read: " + failure;
            std::promise<Prepared> failed;
            failed.set_value(std::move(missing));
            pending_.reset(new Pending{wanted, failed.get_future()});
            return true;
        }
        job = [budget = &sources_.budget, bytes = std::move(*bytes), wanted] {
            return prepareFromFile(*budget, bytes, wanted);
        };
    } else {
        return false;
    }
    prepareDecoding();
    pending_.reset(new Pending{wanted, sources_.workers.submit<Prepared>(std::move(job))});
    return true;
}

void SdlTexture::finishPreparing(SDL_Renderer* renderer, const std::shared_ptr<UploadedPictures>& uploads,
                                 double now) const
{
    const CopySize size = pending_->size;
    Prepared prepared = pending_->result.get();
    pending_.reset();
    if (!prepared.pixels) {
        if (!unreadable_) {
            Log::write("SdlTexture: cannot read %s again to draw it (%s)", name_.c_str(), prepared.failure.c_str());
        }
        unreadable_ = true;
        failedAt_ = now;
        return;
    }
    if (prepared.budget) {
        budget_ = std::move(*prepared.budget);
        opaque_ = prepared.opaque;
    }
    unreadable_ = false;
    replaceCopy(uploadWhole(renderer, prepared.pixels), size, uploads);
    if (fromFile_ && uploaded_ && surface_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

void SdlTexture::replaceCopy(SDL_Texture* copy, CopySize size, const std::shared_ptr<UploadedPictures>& uploads) const
{
    if (!copy) {
        return;
    }
    releaseUpload();
    uploaded_ = copy;
    copySize_ = size;
    uploadedFor_ = uploads;
    SDL_SetTextureBlendMode(uploaded_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded_, SDL_ScaleModeLinear);
}

SdlTexture::Prepared SdlTexture::prepareFromCompact(const std::shared_ptr<const CompactPixels>& compact,
                                                    CopySize wanted)
{
    Prepared prepared;
    SDL_Surface* whole = compact->expandKept();
    if (!whole) {
        prepared.failure = "no memory left to expand it";
        return prepared;
    }
    prepared.pixels = inUploadLayout(whole, wanted.width, wanted.height);
    SDL_FreeSurface(whole);
    return prepared;
}

// The file as it is now: another picture in its place is decoded with its own checks and drawn in
// the place of the old one.
SdlTexture::Prepared SdlTexture::prepareFromFile(DecodeBudget& budget, const std::vector<unsigned char>& bytes,
                                                 CopySize wanted)
{
    Prepared prepared;
#ifndef __EMSCRIPTEN__
    // Shrunk, a photograph is read row by row; at its own size, decoded whole it converts faster.
    const std::optional<std::pair<long, long>> size = declaredSize(bytes);
    if (isJpeg(bytes) && size && (wanted.width < size->first || wanted.height < size->second)) {
        return prepareFromJpegRows(budget, bytes, wanted);
    }
#endif
    std::optional<Decoded> decoded = decodeWithin(budget, bytes, prepared.failure);
    if (!decoded) {
        return prepared;
    }
    prepared.opaque = hasNoTransparentPixel(decoded->surface);
    prepared.pixels = inUploadLayout(decoded->surface, wanted.width, wanted.height);
    SDL_FreeSurface(decoded->surface);
    if (!prepared.pixels) {
        prepared.failure = "no memory left to convert it";
        return prepared;
    }
    prepared.budget = std::move(decoded->budget);
    return prepared;
}

#ifndef __EMSCRIPTEN__
// A photograph shrunk as libjpeg decodes its rows, so it never exists whole beside its copy; the
// header's checks and the decode budget come first, as for any decoding.
SdlTexture::Prepared SdlTexture::prepareFromJpegRows(DecodeBudget& budget, const std::vector<unsigned char>& bytes,
                                                     CopySize wanted)
{
    Prepared prepared;
    std::optional<DecodeBudget::Reservation> reserved = reserveFor(budget, bytes, prepared.failure);
    if (!reserved) {
        return prepared;
    }
    const std::pair<long, long> size = *declaredSize(bytes);
    prepared.pixels = JpegRowReader::readShrunk(bytes, static_cast<int>(size.first), static_cast<int>(size.second),
                                                wanted.width, wanted.height, prepared.failure);
    if (prepared.pixels) {
        prepared.opaque = true;
        prepared.budget = std::move(*reserved);
    }
    return prepared;
}
#endif

Rect SdlTexture::copiedPart() const
{
    if (!compact_) {
        return Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    }
    return Rect(static_cast<float>(compact_->keptX()), static_cast<float>(compact_->keptY()),
                static_cast<float>(compact_->keptWidth()), static_cast<float>(compact_->keptHeight()));
}

void SdlTexture::releaseUpload() const
{
    if (const std::shared_ptr<UploadedPictures> uploads = uploadedFor_.lock()) {
        uploads->forget(this);
        SDL_DestroyTexture(uploaded_);
    }
    uploaded_ = nullptr;
    copySize_ = {};
    uploadedFor_.reset();
}

}  // namespace engine
