#pragma once

#include <string>

// The key-value store's file lives in the page's memory, which a reload wipes. This keeps a copy of
// the file in the browser's local storage, written synchronously at the end of every frame that
// changed it, so a reload or a closed tab keeps every committed value.
class StoreMirror {
public:
    StoreMirror(std::string filePath, std::string storageKey);

    // Writes the stored copy, if there is one, to the file; call before the store opens it. An
    // unreadable copy leaves no file (the store starts from defaults) and says so in one log line.
    void restore();
    // Copies the file to local storage when its bytes differ from the last copy taken.
    void saveIfChanged();

private:
    std::string filePath_;
    std::string storageKey_;
    std::string lastSaved_;
    bool saveRefused_ = false;
};
