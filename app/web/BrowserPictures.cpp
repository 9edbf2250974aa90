#include "app/web/BrowserPictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace {

using Answer = engine::LaterDecoder::Answer;

EM_JS(int, browserDecodesPictures, (), {
    return typeof Worker === "function" && typeof OffscreenCanvas === "function" &&
        typeof createImageBitmap === "function" ? 1 : 0;
});

// Module.tidepoolPictures: a worker that decodes one file at a time and reads its pixels back as
// the engine lays them out (ARGB words: B, G, R, A in memory), sending them back whole, without a
// copy. decode(bytes, kind) (an ArrayBuffer, handed over, and its MIME type) is a promise of that
// ({ width, height, pixels }).
EM_JS(void, decodeInBrowser, (const unsigned char* bytes, int size, int patienceMs, Answer* answer), {
    var pictures = Module.tidepoolPictures;
    if (!pictures) {
        var work = function() {
            self.onmessage = function(event) {
                var options = { premultiplyAlpha: "none", colorSpaceConversion: "none" };
                var file = new Blob([event.data.bytes], { type: event.data.kind });
                createImageBitmap(file, options).then(function(bitmap) {
                    var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                    var context = canvas.getContext("2d", { willReadFrequently: true });
                    context.drawImage(bitmap, 0, 0);
                    bitmap.close();
                    var pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
                    for (var at = 0; at < pixels.length; at += 4) {
                        var red = pixels[at];
                        pixels[at] = pixels[at + 2];
                        pixels[at + 2] = red;
                    }
                    self.postMessage({ id: event.data.id, width: canvas.width, height: canvas.height,
                        pixels: pixels.buffer }, [pixels.buffer]);
                }).catch(function(error) {
                    self.postMessage({ id: event.data.id, error: String(error && error.message || error) });
                });
            };
        };
        var source = URL.createObjectURL(new Blob(["(" + work.toString() + ")()"], { type: "text/javascript" }));
        pictures = Module.tidepoolPictures = { worker: new Worker(source), asked: 0, answers: {}, waiting: [],
            busy: false, pixels: null };
        pictures.worker.onmessage = function(event) {
            var answer = pictures.answers[event.data.id];
            delete pictures.answers[event.data.id];
            if (answer) {
                answer(event.data);
            }
        };
        pictures.decode = function(bytes, kind, patienceMs) {
            var id = ++pictures.asked;
            return new Promise(function(resolve, reject) {
                var patience = setTimeout(function() {
                    delete pictures.answers[id];
                    reject(new Error("no answer in " + patienceMs + " ms"));
                }, patienceMs || 5000);
                pictures.answers[id] = function(data) {
                    clearTimeout(patience);
                    if (data.error !== undefined) {
                        reject(new Error(data.error));
                    } else {
                        resolve(data);
                    }
                };
                pictures.worker.postMessage({ id: id, bytes: bytes, kind: kind }, [bytes]);
            });
        };
        pictures.next = function() {
            var job = pictures.waiting.shift();
            pictures.busy = Boolean(job);
            if (!job) {
                return;
            }
            function answer(decoded) {
                pictures.pixels = decoded ? new Uint8Array(decoded.pixels) : null;
                Module._tidepool_picture_decoded(job.answer, decoded ? decoded.width : 0, decoded ? decoded.height : 0);
                pictures.pixels = null;
                pictures.next();
            }
            pictures.decode(job.bytes, job.kind, job.patienceMs).then(answer, function(error) {
                console.warn("tidepoolpair: the browser does not decode a picture: " + error.message);
                answer(null);
            });
        };
    }
    // The worker makes the file's Blob: making one asks the browser's own process, and waits for it.
    pictures.waiting.push({ bytes: HEAPU8.slice(bytes, bytes + size).buffer,
        kind: HEAPU8[bytes] === 0x89 ? "image/png" : "image/jpeg", patienceMs: patienceMs, answer: answer });
    if (!pictures.busy) {
        pictures.next();
    }
});

EM_JS(int, copyDecodedPixels, (unsigned char* into, int size), {
    var pixels = Module.tidepoolPictures.pixels;
    if (!pixels || pixels.length !== size) {
        return 0;
    }
    HEAPU8.set(pixels, into);
    return 1;
});

// Module.tidepoolPictures.compared[path]: what tidepool_compare_decoders found.
EM_JS(void, reportComparison, (const char* path, const char* json), {
    var pictures = Module.tidepoolPictures || (Module.tidepoolPictures = {});
    pictures.compared = pictures.compared || {};
    pictures.compared[UTF8ToString(path)] = JSON.parse(UTF8ToString(json));
});

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::shared_ptr<SDL_Surface>;

// The engine's decoding of the bytes, in its layout; null when SDL_image refuses them.
Surface engineDecoding(const std::vector<unsigned char>& bytes)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool png = !bytes.empty() && bytes[0] == 0x89;
    if (!source) {
        return nullptr;
    }
    SDL_Surface* decoded = png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    SDL_Surface* converted = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(decoded);
    return Surface(converted, SurfaceFree());
}

// How far the browser's pixels are from the engine's: alpha apart, and colour apart at the weight
// the larger alpha draws it with, as JSON.
std::string difference(const SDL_Surface& engine, const engine::LaterDecoder::Pixels& browser)
{
    if (engine.w != browser.width || engine.h != browser.height) {
        return "{\"sizes\":\"" + std::to_string(engine.w) + "x" + std::to_string(engine.h) + " and " +
               std::to_string(browser.width) + "x" + std::to_string(browser.height) + "\"}";
    }
    int mostAlpha = 0;
    double mostColour = 0.0;
    double colourSum = 0.0;
    for (int y = 0; y < engine.h; ++y) {
        const auto* ours = static_cast<const std::uint8_t*>(engine.pixels) + y * engine.pitch;
        const std::uint8_t* theirs = browser.argb + static_cast<std::size_t>(y) * static_cast<std::size_t>(engine.w) * 4u;
        for (int at = 0; at < engine.w * 4; at += 4) {
            const int alpha = std::max(ours[at + 3], theirs[at + 3]);
            mostAlpha = std::max(mostAlpha, std::abs(ours[at + 3] - theirs[at + 3]));
            for (int channel = 0; channel < 3; ++channel) {
                const double apart = std::abs(ours[at + channel] - theirs[at + channel]) * alpha / 255.0;
                mostColour = std::max(mostColour, apart);
                colourSum += apart;
            }
        }
    }
    const double meanColour = colourSum / (3.0 * engine.w * engine.h);
    return "{\"width\":" + std::to_string(engine.w) + ",\"height\":" + std::to_string(engine.h) +
           ",\"mostAlpha\":" + std::to_string(mostAlpha) + ",\"mostColour\":" + std::to_string(mostColour) +
           ",\"meanColour\":" + std::to_string(meanColour) + "}";
}

}  // namespace

extern "C" {

// For the page's tests and a maintainer's look at a browser's decoders: decodes the file at `path`
// (in the page's file system) with SDL_image, in the engine's layout, and with the browser, and
// tells the page how far apart they are, or which of them refused the file.
EMSCRIPTEN_KEEPALIVE void tidepool_compare_decoders(const char* path)
{
    std::string failure;
    const std::optional<std::string> text =
        engine::FileSystem::readRegularFile(path, engine::FileSystem::kMostPictureBytes, failure);
    const std::vector<unsigned char> bytes = text ? std::vector<unsigned char>(text->begin(), text->end())
                                                  : std::vector<unsigned char>();
    const Surface ours = engineDecoding(bytes);
    if (!ours) {
        reportComparison(path, "{\"refused\":\"engine\"}");
        return;
    }
    if (!BrowserPictures::available()) {
        reportComparison(path, "{\"refused\":\"browser lacks its decoders\"}");
        return;
    }
    BrowserPictures().decode(bytes, [file = std::string(path), ours](std::optional<engine::LaterDecoder::Pixels> theirs) {
        const std::string found = theirs ? difference(*ours, *theirs) : "{\"refused\":\"browser\"}";
        engine::Log::write("BrowserPictures: %s against the engine's decoding: %s", file.c_str(), found.c_str());
        reportComparison(file.c_str(), found.c_str());
    });
}

// The page's answer to decodeInBrowser: no size when the browser refused the file.
EMSCRIPTEN_KEEPALIVE void tidepool_picture_decoded(Answer* answer, int width, int height)
{
    const std::unique_ptr<Answer> owned(answer);
    const long pixels = static_cast<long>(width) * static_cast<long>(height);
    if (width <= 0 || height <= 0 || pixels > BrowserPictures::kMostPixels) {
        (*owned)(std::nullopt);
        return;
    }
    // Not zeroed: every byte is copied over.
    const std::size_t bytes = static_cast<std::size_t>(pixels) * 4u;
    const std::unique_ptr<unsigned char[]> argb(new unsigned char[bytes]);
    if (copyDecodedPixels(argb.get(), static_cast<int>(bytes)) == 0) {
        (*owned)(std::nullopt);
        return;
    }
    (*owned)(engine::LaterDecoder::Pixels{width, height, argb.get()});
}

}  // extern "C"

bool BrowserPictures::available()
{
    return browserDecodesPictures() != 0;
}

void BrowserPictures::decode(const std::vector<unsigned char>& bytes, Answer answer)
{
    decodeInBrowser(bytes.data(), static_cast<int>(bytes.size()), kPatienceMs, new Answer(std::move(answer)));
}
