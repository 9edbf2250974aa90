#pragma once

namespace engine {

// glibc's rule for large blocks (decoded pictures, GL's frame buffers). By default glibc raises its
// threshold for giving a block a mapping of its own once such a block is freed, and keeps later
// ones in the heap when freed; the engine fixes the threshold, so every large block goes back to
// the system when freed, whichever thread frees it. Its price: every large block is a fresh
// mapping whose pages fault in on first touch (GL's back buffer, made again at every width while
// a window is resized, costs some 2 ms a frame so).
class LargeBlocks {
public:
    LargeBlocks() = delete;

    // Every large block a mapping of its own, handed back when freed.
    static void mapAlone();
};

}  // namespace engine
