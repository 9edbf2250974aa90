#include "engine/core/Ref.h"

namespace engine {

void Ref::release()
{
    if (--referenceCount_ <= 0) {
        delete this;
    }
}

}  // namespace engine
