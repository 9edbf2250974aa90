#include "engine/platform/LargeBlocks.h"

// Any C library header defines __GLIBC__ where glibc is the C library.
#include <cstddef>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

#if defined(__GLIBC__)
// glibc's own starting thresholds: the first kept fixed, the second set back after a resize.
constexpr int kOwnMappingFrom = 128 * 1024;
constexpr int kFreeTopKeptUpTo = 128 * 1024;
// While resizing: the most glibc allows (above a back buffer at any size the game's window takes
// on a usual screen), and a free heap top kept whatever its size, so a back buffer freed at the
// top is not handed back just before the next one is made.
constexpr int kOwnMappingWhileResizing = 32 * 1024 * 1024;
constexpr int kFreeTopKeptWhileResizing = 256 * 1024 * 1024;
#endif

std::mutex& resizesLock()
{
    static std::mutex lock;
    return lock;
}

int& resizesUnderWay()
{
    static int count = 0;
    return count;
}

}  // namespace

void LargeBlocks::mapAlone()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

void LargeBlocks::reuseWhileResizing()
{
    const std::lock_guard<std::mutex> hold(resizesLock());
    if (resizesUnderWay()++ > 0) {
        return;
    }
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingWhileResizing);
    mallopt(M_TRIM_THRESHOLD, kFreeTopKeptWhileResizing);
#endif
}

void LargeBlocks::resizeEnded()
{
    const std::lock_guard<std::mutex> hold(resizesLock());
    if (resizesUnderWay() == 0 || --resizesUnderWay() > 0) {
        return;
    }
    mapAlone();
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, kFreeTopKeptUpTo);
    malloc_trim(0);
#endif
}

bool LargeBlocks::reusing()
{
    const std::lock_guard<std::mutex> hold(resizesLock());
    return resizesUnderWay() > 0;
}

}  // namespace engine
