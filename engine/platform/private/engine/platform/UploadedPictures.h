#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <unordered_map>
#include <unordered_set>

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
    // Copies at a new scale are made once it has held this long: not for every frame of a drag.
    static constexpr double kSecondsScaleSettles = 0.2;

    // The game time of the frame about to be drawn (DrawList::time).
    // The longest a frame waits, in all, for copies being made on the decode workers.
    static constexpr std::chrono::milliseconds kMostWaitInAFrame{4};

    void beginFrame(double time)
    {
        now_ = time;
        waited_ = {};
        showedStandIn_ = false;
    }
    // The frame drawn last is on screen still at game time `time` (not drawn again: nothing in it
    // changed), so its pictures count as drawn then.
    void stillShowing(double time);
    // Waits for `job` within what is left of the frame's wait; true when it is ready. A renderer
    // whose frames must show every picture (the software one: headless runs, screenshots) waits
    // for every copy.
    template <typename Result>
    bool waitWithinFrame(const std::future<Result>& job)
    {
        if (waitsForEveryCopy_) {
            job.wait();
            return true;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool ready = job.wait_for(kMostWaitInAFrame - waited_) != std::future_status::timeout;
        waited_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::steady_clock::now() - start);
        return ready;
    }
    double now() const { return now_; }
    void drawn(const SdlTexture* picture) { lastDrawn_[picture] = now_; }
    // A picture was drawn from a copy at another size than the one it is being made at.
    void drewStandIn() { showedStandIn_ = true; }
    bool showedStandIn() const { return showedStandIn_; }
    // The picture no longer has a copy here (it died, or moved to another renderer).
    void forget(const SdlTexture* picture) { lastDrawn_.erase(picture); }
    // Releases every copy not drawn in the last kSecondsKeptUnseen; a frame from earlier in the game
    // (a replayed one) releases nothing.
    void releaseUnseen();
    // Releases every copy but those of `kept` (a new screen's first frame: the pictures it draws).
    void releaseAllBut(const std::unordered_set<const SdlTexture*>& kept);
    std::size_t size() const { return lastDrawn_.size(); }

    // Copies are made at this share of a picture's size (1, or below it where the view shows
    // pictures smaller). A change lets no copy go: each is drawn scaled until the scale has settled
    // and its picture's copy at the new size is ready (SdlTexture makes it off the frame).
    void setScale(float scale);
    float scale() const { return scale_; }
    void setWaitsForEveryCopy(bool waits) { waitsForEveryCopy_ = waits; }
    // The scale has not changed in the last kSecondsScaleSettles.
    bool scaleSettled() const { return now_ - scaleChangedAt_ >= kSecondsScaleSettles || now_ < scaleChangedAt_; }
    // The scale the latest view set: copies asked for ahead of a frame (SdlTexture::prepareCopy)
    // are made at it. Only a hint: a copy made at another size is made again when drawn.
    static float latestScale() { return latestScale_.load(); }

private:
    double now_ = 0.0;
    std::chrono::steady_clock::duration waited_{};
    bool waitsForEveryCopy_ = false;
    bool showedStandIn_ = false;
    float scale_ = 1.0f;
    double scaleChangedAt_ = -kSecondsScaleSettles;
    std::unordered_map<const SdlTexture*, double> lastDrawn_;
    static inline std::atomic<float> latestScale_{1.0f};
};

}  // namespace engine
