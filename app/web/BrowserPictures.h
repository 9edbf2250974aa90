#pragma once

#include <vector>

#include "engine/platform/LaterDecoder.h"

// The browser's own picture decoders for the page's preload: a worker of the page decodes a file
// with createImageBitmap and reads its pixels back through an OffscreenCanvas in the engine's
// layout, one file at a time, and hands them over without a copy; the page's one thread only copies
// them into the game (a short task a picture) where the engine's decoder would spend a long task
// on each. A file the browser refuses, or does not answer in kPatienceMs, is refused.
//
// The canvas stores its pixels with premultiplied alpha, so a colour comes back rounded by about
// 255 / alpha / 2 levels and a fully transparent pixel comes back black; both are drawn at the
// weight of their alpha, which makes the rounding at most half a level on screen.
class BrowserPictures : public engine::LaterDecoder {
public:
    BrowserPictures() = default;
    BrowserPictures(const BrowserPictures&) = delete;
    BrowserPictures& operator=(const BrowserPictures&) = delete;

    // Whether this browser has what it takes: workers, OffscreenCanvas and createImageBitmap.
    static bool available();
    void decode(const std::vector<unsigned char>& bytes, Answer answer) override;

    static constexpr int kPatienceMs = 5000;
    // No picture the game ships comes near this: an answer larger is refused before it is copied.
    static constexpr long kMostPixels = 4096L * 4096L;
};
