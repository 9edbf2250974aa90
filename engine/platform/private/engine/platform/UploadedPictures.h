#pragma once

#include <atomic>
#include <cstddef>
#include <unordered_map>

namespace engine {

class SdlTexture;

// The pictures one renderer holds an uploaded copy of, with the game time each was last drawn at,
// so that the copies of pictures off screen for a while are let go: a software GL keeps every copy in
// the process. A picture uploads again from its compact pixels (or its file) when next drawn.
// Owned by the Renderer; a picture holds it weakly, as the sign that its copy is still there.
class UploadedPictures {
public:
    // A copy not drawn for this long, in seconds of game time, is released.
    static constexpr double kSecondsKeptUnseen = 0.5;

    // The game time of the frame about to be drawn (DrawList::time).
    void beginFrame(double time) { now_ = time; }
    double now() const { return now_; }
    void drawn(const SdlTexture* picture) { lastDrawn_[picture] = now_; }
    // The picture no longer has a copy here (it died, or moved to another renderer).
    void forget(const SdlTexture* picture) { lastDrawn_.erase(picture); }
    // Releases every copy not drawn in the last kSecondsKeptUnseen; a frame from earlier in the game
    // (a replayed one) releases nothing.
    void releaseUnseen();
    std::size_t size() const { return lastDrawn_.size(); }

    // Copies are made at this share of a picture's size (1, or below it where the view shows
    // pictures smaller). A change lets no copy go: each is drawn scaled until its picture's copy at
    // the new size is ready (SdlTexture makes it off the frame).
    void setScale(float scale);
    float scale() const { return scale_; }
    // The scale the latest view set: copies asked for ahead of a frame (SdlTexture::prepareCopy)
    // are made at it. Only a hint: a copy made at another size is made again when drawn.
    static float latestScale() { return latestScale_.load(); }

private:
    double now_ = 0.0;
    float scale_ = 1.0f;
    std::unordered_map<const SdlTexture*, double> lastDrawn_;
    static inline std::atomic<float> latestScale_{1.0f};
};

}  // namespace engine
