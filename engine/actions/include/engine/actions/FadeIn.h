#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
