#include "app/web/StoreMirror.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace {

// 1 restored, 0 nothing stored, -1 unreadable copy or no local storage.
EM_JS(int, restoreFromLocalStorage, (const char* key, const char* path), {
    try {
        var text = localStorage.getItem(UTF8ToString(key));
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
        localStorage.setItem(UTF8ToString(key), btoa(binary));
        return 1;
    } catch (error) {
        return 0;
    }
});

std::string readWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

StoreMirror::StoreMirror(std::string filePath, std::string storageKey)
    : filePath_(std::move(filePath)), storageKey_(std::move(storageKey))
{
}

void StoreMirror::restore()
{
    if (restoreFromLocalStorage(storageKey_.c_str(), filePath_.c_str()) < 0) {
        engine::Log::write("StoreMirror: the saved progress in local storage is unreadable; starting from defaults");
        return;
    }
    lastSaved_ = readWholeFile(filePath_);
}

void StoreMirror::saveIfChanged()
{
    std::string bytes = readWholeFile(filePath_);
    if (bytes.empty() || bytes == lastSaved_) {
        return;
    }
    const bool saved = saveToLocalStorage(storageKey_.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size())) == 1;
    if (!saved && !saveRefused_) {
        engine::Log::write("StoreMirror: local storage refuses the progress; it lasts until the page closes");
    }
    saveRefused_ = !saved;
    lastSaved_ = std::move(bytes);
}
