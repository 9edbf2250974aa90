/*
 * Builds a fade whose end opacity the constructor fixes at 0.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

RefPtr<FadeOut> FadeOut::create(float duration)
{
    return RefPtr<FadeOut>(new FadeOut(duration));
}

}  // namespace engine
