#include "app/web/BrowserPictures.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <utility>

namespace {

using Answer = engine::LaterDecoder::Answer;

// Module.tidepoolPictures: the files waiting, and the pixels of the one being handed over. decode
// is the browser's decoding of one file, a promise of its straight-alpha RGBA.
EM_JS(void, decodeInBrowser, (const unsigned char* bytes, int size, int patienceMs, Answer* answer), {
    var pictures = Module.tidepoolPictures;
    if (!pictures) {
        pictures = Module.tidepoolPictures = { waiting: [], busy: false, canvas: null, pixels: null };
        pictures.decode = function(blob) {
            if (typeof createImageBitmap !== "function") {
                return Promise.reject(new Error("this browser has no createImageBitmap"));
            }
            var options = { premultiplyAlpha: "none", colorSpaceConversion: "none" };
            return createImageBitmap(blob, options).then(function(bitmap) {
                var canvas = pictures.canvas || (pictures.canvas = document.createElement("canvas"));
                canvas.width = bitmap.width;
                canvas.height = bitmap.height;
                var context = canvas.getContext("2d", { willReadFrequently: true });
                context.drawImage(bitmap, 0, 0);
                bitmap.close();
                var decoded = { width: canvas.width, height: canvas.height,
                    data: context.getImageData(0, 0, canvas.width, canvas.height).data };
                // The canvas lets its copy go until the next picture.
                canvas.width = 1;
                canvas.height = 1;
                return decoded;
            });
        };
        pictures.next = function() {
            var job = pictures.waiting.shift();
            pictures.busy = Boolean(job);
            if (!job) {
                return;
            }
            var patience;
            var late = new Promise(function(resolve, reject) {
                patience = setTimeout(function() { reject(new Error("no answer in " + job.patienceMs + " ms")); },
                                      job.patienceMs);
            });
            // The pixels go to the game in a task after the one that read them back.
            function answer(decoded) {
                clearTimeout(patience);
                setTimeout(function() {
                    pictures.pixels = decoded ? decoded.data : null;
                    Module._tidepool_picture_decoded(job.answer, decoded ? decoded.width : 0,
                                                     decoded ? decoded.height : 0);
                    pictures.pixels = null;
                    pictures.next();
                }, 0);
            }
            Promise.race([pictures.decode(job.blob), late]).then(answer, function(error) {
                console.warn("tidepoolpair: the browser does not decode a picture: " + error.message);
                answer(null);
            });
        };
    }
    var kind = HEAPU8[bytes] === 0x89 ? "image/png" : "image/jpeg";
    pictures.waiting.push({ blob: new Blob([HEAPU8.slice(bytes, bytes + size)], { type: kind }),
        patienceMs: patienceMs, answer: answer });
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
    std::vector<unsigned char> rgba(static_cast<std::size_t>(pixels) * 4u);
    if (copyDecodedPixels(rgba.data(), static_cast<int>(rgba.size())) == 0) {
        (*owned)(std::nullopt);
        return;
    }
    (*owned)(engine::LaterDecoder::Pixels{width, height, rgba.data()});
}

}  // extern "C"

void BrowserPictures::decode(const std::vector<unsigned char>& bytes, Answer answer)
{
    decodeInBrowser(bytes.data(), static_cast<int>(bytes.size()), kPatienceMs, new Answer(std::move(answer)));
}
