/*
 * Tells whether a named file is still awaited, while files are expected to arrive late. Each
 * search folder is walked once and its listing kept, so repeated questions cost a set lookup.
 */
#include "game/common/LateFiles.h"

#include <system_error>

#include "engine/platform/FileSystem.h"

// Dropping the listings makes the next question walk the folders again; files that arrive after a
// walk stay unseen until then.
void LateFiles::expect(bool expected)
{
    expected_ = expected;
    filesHere_.clear();
}

bool LateFiles::notHereYet(const char* name) const
{
    return expected_ && !isHere(name);
}

const std::unordered_set<std::string>& LateFiles::filesIn(const std::filesystem::path& folder) const
{
    auto [entry, added] = filesHere_.try_emplace(folder);
    // A missing or unreadable folder keeps its empty entry, so it is not walked again either.
    if (added) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error)) {
                // Names are stored relative to the folder with forward slashes, such as "a/b.png".
                entry->second.insert(it->path().lexically_relative(folder).generic_string());
            }
        }
    }
    return entry->second;
}

// The same answer as FileSystem::isFileExist, from the listings.
bool LateFiles::isHere(const std::string& name) const
{
    if (engine::FileSystem::isRefusedName(name)) {
        return false;
    }
    const std::string& rootName = files_.getResourceRoot();
    const std::filesystem::path root = rootName.empty() ? std::filesystem::path(".") : std::filesystem::path(rootName);
    for (const std::string& folder : files_.getSearchPaths()) {
        if (filesIn(root / folder).contains(name)) {
            return true;
        }
    }
    std::error_code error;
    return std::filesystem::is_regular_file(root / name, error);
}
