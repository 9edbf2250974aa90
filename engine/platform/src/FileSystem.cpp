#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Backslashes count as separators too, so "..\\x" is caught even though Linux would not split it.
bool hasParentComponent(const std::string& name)
{
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0 && stop - start == 2) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

bool isAbsoluteName(const std::string& name)
{
    const std::filesystem::path path(name);
    return path.is_absolute() || path.has_root_name() || path.has_root_directory() || name.front() == '\\';
}

// Log lines show a NUL as "\0" instead of cutting the name short.
std::string printable(const std::string& name)
{
    std::string shown;
    for (char character : name) {
        shown += character == '\0' ? std::string("\\0") : std::string(1, character);
    }
    return shown;
}

bool isRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        Log::write("FileSystem: cannot read %s", path.c_str());
        return std::nullopt;
    }
    std::string contents((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        Log::write("FileSystem: read error in %s", path.c_str());
        return std::nullopt;
    }
    return contents;
}

}  // namespace

void FileSystem::setResourceRoot(const std::string& path)
{
    resourceRoot_ = path;
}

const std::string& FileSystem::getResourceRoot() const
{
    return resourceRoot_;
}

void FileSystem::addSearchPath(const std::string& relativeFolder)
{
    if (isRefusedName(relativeFolder)) {
        Log::write("FileSystem: refusing search path \"%s\"", printable(relativeFolder).c_str());
        return;
    }
    searchPaths_.push_back(relativeFolder);
}

const std::vector<std::string>& FileSystem::getSearchPaths() const
{
    return searchPaths_;
}

void FileSystem::reset()
{
    resourceRoot_.clear();
    searchPaths_.clear();
}

bool FileSystem::isRefusedName(const std::string& name)
{
    return name.empty() || name.find('\0') != std::string::npos || isAbsoluteName(name) || hasParentComponent(name);
}

std::string FileSystem::fullPathForFilename(const std::string& name) const
{
    if (isRefusedName(name)) {
        Log::write("FileSystem: refusing \"%s\" (empty, absolute or with \"..\")", printable(name).c_str());
        return "";
    }
    const std::filesystem::path root = resourceRoot_.empty() ? std::filesystem::path(".") : std::filesystem::path(resourceRoot_);
    for (const std::string& folder : searchPaths_) {
        const std::filesystem::path candidate = root / folder / name;
        if (isRegularFile(candidate)) {
            return candidate.string();
        }
    }
    const std::filesystem::path atRoot = root / name;
    return isRegularFile(atRoot) ? atRoot.string() : "";
}

bool FileSystem::isFileExist(const std::string& name) const
{
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileSystem::getStringFromFile(const std::string& name) const
{
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return std::nullopt;
    }
    return readWholeFile(path);
}

std::optional<std::vector<unsigned char>> FileSystem::getDataFromFile(const std::string& name) const
{
    std::optional<std::string> contents = getStringFromFile(name);
    if (!contents) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(contents->begin(), contents->end());
}

}  // namespace engine
