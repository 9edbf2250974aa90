#pragma once

#include <cstddef>
#include <unordered_map>

namespace engine {

class SdlTexture;

// The pictures one renderer holds an uploaded copy of, with the frame each was last drawn in, so
// that the copies of pictures off screen for a while are let go: a software GL keeps every copy in
// the process. A picture uploads again from its compact pixels (or its file) when next drawn.
// Owned by the Renderer; a picture holds it weakly, as the sign that its copy is still there.
class UploadedPictures {
public:
    // A copy not drawn for this many frames (half a second) is released.
    static constexpr unsigned long kFramesKeptUnseen = 30;

    void beginFrame() { ++frame_; }
    void drawn(const SdlTexture* picture) { lastDrawn_[picture] = frame_; }
    // The picture no longer has a copy here (it died, or moved to another renderer).
    void forget(const SdlTexture* picture) { lastDrawn_.erase(picture); }
    // Releases every copy not drawn in the last kFramesKeptUnseen frames.
    void releaseUnseen();
    std::size_t size() const { return lastDrawn_.size(); }

private:
    unsigned long frame_ = 0;
    std::unordered_map<const SdlTexture*, unsigned long> lastDrawn_;
};

}  // namespace engine
