#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Size.h"

namespace engine {

// A decoded picture that sprites draw from. The platform supplies the real one; tests may
// supply their own. One point is one pixel (content scale 1).
class Texture : public Ref {
public:
    virtual int pixelsWide() const = 0;
    virtual int pixelsHigh() const = 0;
    // The cache key: the bare file name the picture was loaded under.
    virtual const std::string& getName() const = 0;
    // True when no pixel is transparent at all, so the picture hides whatever lies under it.
    virtual bool isOpaque() const { return false; }

    Size getContentSize() const { return {static_cast<float>(pixelsWide()), static_cast<float>(pixelsHigh())}; }
};

}  // namespace engine
