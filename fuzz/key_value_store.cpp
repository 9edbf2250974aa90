// The stored progress as the game opens it at launch: a store file (and its write-ahead log, as a
// crash leaves them) that may be torn, foreign or hostile. The store must open, answer, take the
// game's writes and keep them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The first two bytes say how much of the rest is the store file; the remainder is its log.
struct Split {
    std::size_t fileBytes;
    std::size_t walOffset;
};

Split splitInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return {size, size};
    }
    const std::size_t wanted = static_cast<std::size_t>(data[0]) << 8 | data[1];
    const std::size_t body = size - 2;
    const std::size_t fileBytes = wanted < body ? wanted : body;
    return {fileBytes, 2 + fileBytes};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ScratchTree& tree = fuzz::ScratchTree::get();
    tree.useAsResources();
    const std::filesystem::path folder = tree.root() / "data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    const std::string file = std::string("data/") + engine::KeyValueStore::kFileName;
    const Split split = splitInput(data, size);
    tree.write(file, data + (size < 2 ? 0 : 2), split.fileBytes);
    if (split.walOffset < size) {
        tree.write(file + "-wal", data + split.walOffset, size - split.walOffset);
    }

    engine::KeyValueStore store;
    store.open(folder.string());
    store.getBoolForKey("isQuat", false);
    store.setBoolForKey("isQuat", true);
    // The end of a one-player game, as the clock stores it.
    int before = 0;
    store.transact([&store, &before] {
        before = store.getIntegerForKey("bestStage", 0);
        store.setIntegerForKey("presentStage", 7);
        if (before < 12) {
            store.setIntegerForKey("bestStage", 12);
        }
    });
    store.flush();
    // Whatever the file held, what was just written reads back and the best never went down.
    if (store.getIntegerForKey("presentStage", 0) != 7 || store.getIntegerForKey("bestStage", 0) != std::max(before, 12) ||
        !store.getBoolForKey("isQuat", false)) {
        std::abort();
    }
    store.close();
    return 0;
}
