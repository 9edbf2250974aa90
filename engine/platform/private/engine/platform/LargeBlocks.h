#pragma once

namespace engine {

// glibc's rule for large blocks (decoded pictures, GL's frame buffers). By default glibc raises its
// threshold for giving a block a mapping of its own once such a block is freed, and keeps later
// ones in the heap when freed; the engine fixes the threshold, so every large block goes back to
// the system when freed, whichever thread frees it. A window being resized is the exception: GL
// makes its frame's buffers (some 3 MB) again at every new size, and a fresh mapping's pages fault
// in on first touch (about 2 ms a frame), so meanwhile large blocks come from the heap, where the
// last size's buffer is reused.
class LargeBlocks {
public:
    LargeBlocks() = delete;

    // Every large block a mapping of its own, handed back when freed; the heap's free top goes
    // back to the system too.
    static void mapAlone();
    // Large blocks from the heap, kept there for reuse when freed.
    static void keepInHeap();
};

}  // namespace engine
