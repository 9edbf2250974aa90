#include "app/web/StoreMirror.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/common/StoredKeys.h"

namespace {

// The page remembers the text it last read or wrote under the key (Module.tidepoolStoreSeen), and
// the storage event, which only other tabs' writes fire, marks that text stale.
EM_JS(void, watchOtherTabs, (const char* key), {
    var name = UTF8ToString(key);
    Module.tidepoolStoreStale = false;
    window.addEventListener("storage", function(event) {
        if (event.key === name || event.key === null) {
            Module.tidepoolStoreStale = true;
        }
    });
});

EM_JS(int, othersMarkedStale, (), {
    return Module.tidepoolStoreStale ? 1 : 0;
});

// Also looks at the stored text itself: the storage event comes a little after the other tab wrote.
EM_JS(int, othersSavedSince, (const char* key), {
    try {
        var text = localStorage.getItem(UTF8ToString(key));
        return Module.tidepoolStoreStale || text !== Module.tidepoolStoreSeen ? 1 : 0;
    } catch (error) {
        return 0;
    }
});

// 1 restored, 0 nothing stored, -1 unreadable copy or no local storage.
EM_JS(int, restoreFromLocalStorage, (const char* key, const char* path), {
    try {
        var text = localStorage.getItem(UTF8ToString(key));
        Module.tidepoolStoreSeen = text;
        Module.tidepoolStoreStale = false;
        if (text === null) {
            return 0;
        }
        var binary = atob(text);
        var bytes = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; ++i) {
            bytes[i] = binary.charCodeAt(i);
        }
        FS.writeFile(UTF8ToString(path), bytes);
        return 1;
    } catch (error) {
        return -1;
    }
});

// 1 saved, 0 refused (no local storage, or it is full).
EM_JS(int, saveToLocalStorage, (const char* key, const unsigned char* data, int size), {
    try {
        var bytes = HEAPU8.subarray(data, data + size);
        var binary = "";
        for (var i = 0; i < bytes.length; i += 0x8000) {
            binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        var text = btoa(binary);
        localStorage.setItem(UTF8ToString(key), text);
        Module.tidepoolStoreSeen = text;
        return 1;
    } catch (error) {
        return 0;
    }
});

// Keeps the stored copy the store could not write under a key of its own (nothing is thrown
// away), so that a new one can take the key. 1 when there was a copy to keep.
EM_JS(int, setAsideStoredCopy, (const char* key, const char* asideKey), {
    try {
        var text = localStorage.getItem(UTF8ToString(key));
        if (text === null) {
            return 0;
        }
        localStorage.setItem(UTF8ToString(asideKey), text);
        localStorage.removeItem(UTF8ToString(key));
        Module.tidepoolStoreSeen = null;
        return 1;
    } catch (error) {
        return 0;
    }
});

// A browser may clear an unpersisted site's storage after some days unused; once there is progress
// to lose, the page asks to keep it (the browser may say no, or ask the player).
EM_JS(void, askToPersistStorage, (), {
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persisted().then(function(persisted) {
            return persisted || navigator.storage.persist();
        }).catch(function() {});
    }
});

void logStartingOver(const std::string& whereTheCopyWent)
{
    engine::Log::write("StoreMirror: the saved progress is a store this game cannot write; %s, starting a new one",
                       whereTheCopyWent.c_str());
}

// With the C library's streams: an iostream would link the C++ locales into the page's wasm.
std::string readWholeFile(const std::string& path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::string bytes;
    if (!file) {
        return bytes;
    }
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
        bytes.append(chunk, got);
    }
    return bytes;
}


}  // namespace

struct StoreMirror::Values {
    int presentStage = StoredKeys::kPresentStageDefault;
    int bestStage = StoredKeys::kBestStageDefault;
    bool isQuat = StoredKeys::kIsQuatDefault;
    bool soundOn = StoredKeys::kSoundOnDefault;
};

StoreMirror::StoreMirror(engine::KeyValueStore& store, std::string filePath, std::string storageKey)
    : store_(store), filePath_(std::move(filePath)), storageKey_(std::move(storageKey))
{
    watchOtherTabs(storageKey_.c_str());
}

void StoreMirror::restore()
{
    if (restoreFromLocalStorage(storageKey_.c_str(), filePath_.c_str()) < 0) {
        engine::Log::write("StoreMirror: the saved progress in local storage is unreadable; starting from defaults");
        return;
    }
    lastSaved_ = readWholeFile(filePath_);
}

// Moves the stored copy to "<key>.set-aside" and says where it went, for the log line.
std::string StoreMirror::keepStoredCopyAside()
{
    const std::string asideKey = storageKey_ + kSetAsideSuffix;
    if (setAsideStoredCopy(storageKey_.c_str(), asideKey.c_str()) != 1) {
        return "nothing was stored";
    }
    return "set aside as \"" + asideKey + "\"";
}

void StoreMirror::keepWhatTheStoreSetAside()
{
    const std::filesystem::path file(filePath_);
    const std::string asideStem = file.filename().string() + ".corrupt-";
    std::vector<std::filesystem::path> setAside;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        if (entry.path().filename().string().rfind(asideStem, 0) == 0) {
            setAside.push_back(entry.path());
        }
    }
    if (setAside.empty()) {
        return;
    }
    logStartingOver(keepStoredCopyAside());
    // The page's copy is kept in local storage; the one in memory is not needed again.
    for (const std::filesystem::path& path : setAside) {
        std::filesystem::remove(path, error);
    }
    setAsideDone_ = true;
    lastSaved_.clear();
}

void StoreMirror::takeOthersWrites()
{
    if (othersMarkedStale() == 1) {
        mergeSharedCopy(readStore(), false);
    }
}

void StoreMirror::saveIfChanged()
{
    if (store_.getFilePath().empty() && !setAsideDone_) {
        startOverBesideUnwritableCopy();
    }
    std::string bytes = readWholeFile(filePath_);
    if (bytes.empty() || bytes == lastSaved_) {
        return;
    }
    if (othersSavedSince(storageKey_.c_str()) == 1) {
        mergeSharedCopy(readStore(), true);
        bytes = readWholeFile(filePath_);
    }
    const bool saved = saveToLocalStorage(storageKey_.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size())) == 1;
    if (!saved && !saveRefused_) {
        engine::Log::write("StoreMirror: local storage refuses the progress; it lasts until the page closes");
    }
    saveRefused_ = !saved;
    lastSaved_ = std::move(bytes);
    if (saved && !persistAsked_ && hasProgress(readStore())) {
        persistAsked_ = true;
        askToPersistStorage();
    }
}

bool StoreMirror::hasProgress(const Values& values)
{
    return values.bestStage != StoredKeys::kBestStageDefault || values.presentStage != StoredKeys::kPresentStageDefault;
}

// The store fell back to memory: the stored copy opened but refuses writes (a store of another
// shape under the same name). Every later game would be lost, so the copy is set aside and a new
// store, holding what this run has, takes its place.
void StoreMirror::startOverBesideUnwritableCopy()
{
    setAsideDone_ = true;
    const Values ours = readStore();
    const std::string kept = keepStoredCopyAside();
    std::error_code error;
    std::filesystem::remove(filePath_, error);
    std::filesystem::remove(filePath_ + "-journal", error);
    const std::string folder = std::filesystem::path(filePath_).parent_path().string();
    if (!store_.open(folder)) {
        return;
    }
    logStartingOver(kept);
    store_.setIntegerForKey(StoredKeys::kPresentStage, ours.presentStage);
    store_.setIntegerForKey(StoredKeys::kBestStage, ours.bestStage);
    store_.setBoolForKey(StoredKeys::kIsQuat, ours.isQuat);
    store_.setBoolForKey(StoredKeys::kSoundOn, ours.soundOn);
    store_.flush();
    lastSaved_.clear();
}

StoreMirror::Values StoreMirror::readStore() const
{
    Values values;
    values.presentStage = store_.getIntegerForKey(StoredKeys::kPresentStage, StoredKeys::kPresentStageDefault);
    values.bestStage = store_.getIntegerForKey(StoredKeys::kBestStage, StoredKeys::kBestStageDefault);
    values.isQuat = store_.getBoolForKey(StoredKeys::kIsQuat, StoredKeys::kIsQuatDefault);
    values.soundOn = store_.getBoolForKey(StoredKeys::kSoundOn, StoredKeys::kSoundOnDefault);
    return values;
}

void StoreMirror::mergeSharedCopy(const Values& ours, bool oursAreNewer)
{
    store_.close();
    const int restored = restoreFromLocalStorage(storageKey_.c_str(), filePath_.c_str());
    if (restored < 0) {
        engine::Log::write("StoreMirror: another tab's saved progress is unreadable; keeping this tab's");
    }
    if (restored == 1) {
        // What the shared copy holds: any change the merge makes below is then saved.
        lastSaved_ = readWholeFile(filePath_);
    }
    store_.open(std::filesystem::path(filePath_).parent_path().string());
    const Values theirs = readStore();
    const int best = std::max(ours.bestStage, theirs.bestStage);
    if (best != theirs.bestStage) {
        store_.setIntegerForKey(StoredKeys::kBestStage, best);
    }
    const int present = oursAreNewer || restored != 1 ? ours.presentStage : theirs.presentStage;
    if (present != theirs.presentStage) {
        store_.setIntegerForKey(StoredKeys::kPresentStage, present);
    }
    if (ours.isQuat != theirs.isQuat) {
        store_.setBoolForKey(StoredKeys::kIsQuat, ours.isQuat);
    }
    // Like the present stage: the switch pressed last, in whichever tab.
    const bool soundOn = oursAreNewer || restored != 1 ? ours.soundOn : theirs.soundOn;
    if (soundOn != theirs.soundOn) {
        store_.setBoolForKey(StoredKeys::kSoundOn, soundOn);
    }
    store_.flush();
}
