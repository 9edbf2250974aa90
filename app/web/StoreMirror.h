#pragma once

#include <string>

namespace engine {
class KeyValueStore;
}  // namespace engine

// The key-value store's file lives in the page's memory, which a reload wipes. This keeps a copy of
// the file in the browser's local storage, written synchronously at the end of every frame that
// changed it, so a reload or a closed tab keeps every committed value.
//
// Every tab of the game shares that copy. A tab takes the others' writes before its next frame
// reads (the storage event marks them), and a tab about to save over a copy that changed since it
// last looked merges first: the best stage is the highest either holds, the present stage the
// newest, the sound switch the newest, and the four-player flag stays the tab's own.
class StoreMirror {
public:
    // Mirrors `store`'s file, which must outlive this.
    StoreMirror(engine::KeyValueStore& store, std::string filePath, std::string storageKey);

    // Writes the stored copy, if there is one, to the file; call before the store opens it. An
    // unreadable copy leaves no file (the store starts from defaults) and says so in one log line.
    void restore();
    // After the store opened the restored file: when the store set it aside (not the game's store,
    // or damaged), the stored copy is kept under "<key>.set-aside" too, and the new file is saved.
    void keepWhatTheStoreSetAside();
    // At the start of a frame: when another tab's save was announced (the storage event), the store
    // takes its values. Cheap: it reads local storage only then.
    void takeOthersWrites();
    // Copies the file to local storage when its bytes differ from the last copy taken, merging
    // first when another tab saved in between. A store that fell back to memory (its stored copy
    // refuses writes) gets a new file first, the old copy kept under "<key>.set-aside". Once
    // progress is saved, asks the browser to keep the site's storage.
    void saveIfChanged();

    static constexpr const char* kSetAsideSuffix = ".set-aside";

private:
    struct Values;
    Values readStore() const;
    static bool hasProgress(const Values& values);
    void startOverBesideUnwritableCopy();
    std::string keepStoredCopyAside();
    // Replaces the store's file with the shared copy, then writes back the merge of `ours` into it.
    void mergeSharedCopy(const Values& ours, bool oursAreNewer);

    engine::KeyValueStore& store_;
    std::string filePath_;
    std::string storageKey_;
    std::string lastSaved_;
    bool saveRefused_ = false;
    bool setAsideDone_ = false;
    bool persistAsked_ = false;
};
