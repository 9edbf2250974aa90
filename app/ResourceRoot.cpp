/*
 * Finds the folder containing res by looking around the running binary, with paths fixed at build
 * time as the other answers.
 */
#include "app/ResourceRoot.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool holdsResources(const fs::path& root)
{
    std::error_code error;
    return fs::is_directory(root / "res", error);
}

}  // namespace

std::string ResourceRoot::locate(const std::string& executablePath)
{
    fs::path binaryFolder = fs::path(executablePath).parent_path();
    std::error_code error;
    if (fs::exists(binaryFolder / "CMakeCache.txt", error)) {
        return TIDEPOOL_SOURCE_RES_ROOT;
    }
    // For /opt/game/bin/tidepoolpair this gives /opt/game/share/tidepoolpair, used only if it
    // holds a res folder.
    fs::path besideInstall = binaryFolder.parent_path() / "share" / "tidepoolpair";
    if (holdsResources(besideInstall)) {
        return besideInstall.lexically_normal().string();
    }
    return TIDEPOOL_INSTALLED_RES_ROOT;
}

std::string ResourceRoot::currentExecutable()
{
    std::error_code error;
    // Linux keeps a link to the running binary here.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? "" : self.string();
}
