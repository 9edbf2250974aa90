#include "app/web/BrowserPictures.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <utility>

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

}  // namespace

extern "C" {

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
