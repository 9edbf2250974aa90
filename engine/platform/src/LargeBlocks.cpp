#include "engine/platform/LargeBlocks.h"

// Any C library header defines __GLIBC__ where glibc is the C library.
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

#if defined(__GLIBC__)
// glibc's own starting threshold, kept fixed.
constexpr int kOwnMappingFrom = 128 * 1024;
#endif

}  // namespace

void LargeBlocks::mapAlone()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

}  // namespace engine
