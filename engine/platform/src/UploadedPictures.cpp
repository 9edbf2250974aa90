#include "engine/platform/UploadedPictures.h"

#include <vector>

#include "engine/platform/SdlTexture.h"

namespace engine {

void UploadedPictures::releaseUnseen()
{
    std::vector<const SdlTexture*> unseen;
    for (const auto& [picture, time] : lastDrawn_) {
        if (now_ - time >= kSecondsKeptUnseen) {
            unseen.push_back(picture);
        }
    }
    // Each picture forgets itself here as it lets its copy go.
    for (const SdlTexture* picture : unseen) {
        picture->releaseUpload();
    }
}

void UploadedPictures::stillShowing(double time)
{
    for (auto& [picture, drawnAt] : lastDrawn_) {
        if (drawnAt == now_) {
            drawnAt = time;
        }
    }
    now_ = time;
}

void UploadedPictures::releaseAllBut(const std::unordered_set<const SdlTexture*>& kept)
{
    std::vector<const SdlTexture*> others;
    for (const auto& [picture, time] : lastDrawn_) {
        if (kept.count(picture) == 0) {
            others.push_back(picture);
        }
    }
    for (const SdlTexture* picture : others) {
        picture->releaseUpload();
    }
}

void UploadedPictures::setScale(float scale)
{
    if (scale != scale_) {
        scaleChangedAt_ = now_;
    }
    scale_ = scale;
    latestScale_ = scale;
}

}  // namespace engine
