#pragma once

namespace engine {

// glibc's rule for large blocks (decoded pictures, GL's frame buffers). By default glibc raises its
// threshold for giving a block a mapping of its own once such a block is freed, and keeps later
// ones in the heap when freed; the engine fixes the threshold, so every large block goes back to
// the system when freed, whichever thread frees it. Its price: every large block is a fresh
// mapping whose pages fault in on first touch. A window being resized is the exception: GL makes
// its back buffer (some 3 MB) again at every new width, and faulting each one in cost some 2 ms of
// main-thread work a frame. Meanwhile large blocks come from the heap and stay there when freed, so
// the next back buffer takes the last one's pages; copies of pictures are not remade during a drag
// (UploadedPictures), so little else lands there. Other C libraries: nothing to set.
class LargeBlocks {
public:
    LargeBlocks() = delete;

    // Every large block a mapping of its own, handed back when freed.
    static void mapAlone();
    // A resize has begun: large blocks are kept in the heap for reuse. Each call is matched by one
    // call to resizeEnded (renderers resize on their own).
    static void reuseWhileResizing();
    // A resize has ended: once none is under way large blocks are mapped alone again and the free
    // heap (the old back buffers) goes back to the system.
    static void resizeEnded();
    // Some resize is under way.
    static bool reusing();
};

}  // namespace engine
