#pragma once

#include <vector>

#include "engine/platform/LaterDecoder.h"

// The browser's own picture decoders for the page's preload: createImageBitmap decodes a file on
// the browser's threads, and its pixels come back through a 2d canvas a task later, one file at a
// time, so the page's one thread only copies pixels (a few short tasks a picture) where the
// engine's decoder would spend a long task on each. A browser without createImageBitmap, one that
// refuses the file, or one that has not answered in kPatienceMs refuses it.
//
// The canvas stores its pixels with premultiplied alpha, so a colour comes back rounded by about
// 255 / alpha / 2 levels and a fully transparent pixel comes back black; both are drawn at the
// weight of their alpha, which makes the rounding at most half a level on screen.
class BrowserPictures : public engine::LaterDecoder {
public:
    BrowserPictures() = default;
    BrowserPictures(const BrowserPictures&) = delete;
    BrowserPictures& operator=(const BrowserPictures&) = delete;

    void decode(const std::vector<unsigned char>& bytes, Answer answer) override;

    static constexpr int kPatienceMs = 5000;
    // No picture the game ships comes near this: an answer larger is refused before it is copied.
    static constexpr long kMostPixels = 4096L * 4096L;
};
