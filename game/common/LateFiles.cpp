#include "game/common/LateFiles.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unordered_set>

#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"

namespace {

bool expectedLater = false;

// What each search folder held when first asked about, by path inside it. Until the late files
// arrive no file comes or goes, and on the page a look-up of a file that is not there searches
// every folder through the browser's file system: the start asks after some 160 names, which took
// it tenths of a second on a slow phone.
std::map<std::filesystem::path, std::unordered_set<std::string>> filesHere;

const std::unordered_set<std::string>& filesIn(const std::filesystem::path& folder)
{
    auto [entry, added] = filesHere.try_emplace(folder);
    if (added) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error)) {
                entry->second.insert(it->path().lexically_relative(folder).generic_string());
            }
        }
    }
    return entry->second;
}

// The same answer as FileSystem::isFileExist, from the listings.
bool isHere(const engine::FileSystem& files, const std::string& name)
{
    if (engine::FileSystem::isRefusedName(name)) {
        return false;
    }
    const std::string& rootName = files.getResourceRoot();
    const std::filesystem::path root = rootName.empty() ? std::filesystem::path(".") : std::filesystem::path(rootName);
    for (const std::string& folder : files.getSearchPaths()) {
        if (filesIn(root / folder).contains(name)) {
            return true;
        }
    }
    std::error_code error;
    return std::filesystem::is_regular_file(root / name, error);
}

}  // namespace

void LateFiles::expect(bool expected)
{
    expectedLater = expected;
    filesHere.clear();
}

bool LateFiles::notHereYet(const char* name)
{
    return expectedLater && !isHere(engine::EngineContext::current().files(), name);
}
