/*
 * Builds a fade whose end opacity the constructor fixes at 255.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

RefPtr<FadeIn> FadeIn::create(float duration)
{
    return RefPtr<FadeIn>(new FadeIn(duration));
}

}  // namespace engine
