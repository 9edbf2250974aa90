#pragma once

#include <string>

// Where the folder that holds res/ is, when --res does not say.
class ResourceRoot {
public:
    ResourceRoot() = delete;

    // A binary beside a CMakeCache.txt runs from a build tree and uses the source tree. Any other
    // binary is installed: it looks in ../share/tidepoolpair next to its own folder (so a moved
    // install still works), then in the share folder it was installed for.
    static std::string locate(const std::string& executablePath);
    // This process's executable ("" when the system cannot tell).
    static std::string currentExecutable();
};
