#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

std::string megabytes(std::size_t bytes)
{
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// Closes the descriptor on every path out.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

// Opened without blocking, so a FIFO put in a picture's place cannot hold the open either; what is
// opened is checked, not the name, so a file swapped after the lookup is checked too.
std::optional<std::string> FileSystem::readRegularFile(const std::string& path, std::size_t maxBytes,
                                                       std::string& failure)
{
    const OpenFile file(path);
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        failure = "not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&](std::size_t size) {
        failure = megabytes(size) + ", more than the " + megabytes(maxBytes) + " a file of its kind may hold";
        return std::nullopt;
    };
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        return tooLarge(static_cast<std::size_t>(status.st_size));
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failure = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) {
            return contents;
        }
        // The file may grow while it is read.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            return tooLarge(contents.size() + static_cast<std::size_t>(got));
        }
        contents.append(chunk, static_cast<std::size_t>(got));
    }
}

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

std::optional<std::string> FileSystem::getStringFromFile(const std::string& name, std::size_t maxBytes,
                                                      std::string& failure) const
{
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        failure = "not found";
        return std::nullopt;
    }
    return readRegularFile(path, maxBytes, failure);
}

std::optional<std::vector<unsigned char>> FileSystem::getDataFromFile(const std::string& name, std::size_t maxBytes,
                                                                      std::string& failure) const
{
    std::optional<std::string> contents = getStringFromFile(name, maxBytes, failure);
    if (!contents) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(contents->begin(), contents->end());
}

std::optional<std::string> FileSystem::getStringFromFile(const std::string& name) const
{
    std::string failure;
    return getStringFromFile(name, kMostBytes, failure);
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
