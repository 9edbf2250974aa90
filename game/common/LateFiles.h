#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>

namespace engine {
class FileSystem;
}  // namespace engine

// The build whose boards' pictures and sounds arrive after the start (the browser's, which fetches
// them while the home menu runs) says so here. Until they do, the start's preload and the home's
// music leave out a file that is not here yet, instead of logging it as missing; every other build
// loads, and logs, as it always did.
class LateFiles {
public:
    explicit LateFiles(const engine::FileSystem& files) : files_(files) {}

    void expect(bool expected);
    // True when `name` is one the start may go without for now: expected later and not here yet.
    bool notHereYet(const char* name) const;

private:
    bool isHere(const std::string& name) const;
    const std::unordered_set<std::string>& filesIn(const std::filesystem::path& folder) const;

    const engine::FileSystem& files_;
    bool expected_ = false;
    // What each search folder held when first asked about, by path inside it. Until the late files
    // arrive no file comes or goes, and on the page a look-up of a file that is not there searches
    // every folder through the browser's file system: the start asks after some 160 names, which
    // took it tenths of a second on a slow phone.
    mutable std::map<std::filesystem::path, std::unordered_set<std::string>> filesHere_;
};
