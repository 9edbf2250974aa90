#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds asset files by bare name. The resource root is the folder that holds "res/"; search
// paths are folders relative to that root ("res", "res/fishes", ...), tried in the order they were
// added, then the root itself. Names that could reach outside the asset tree are refused.
//
// The app shell sets the root from --res (else the source tree's or the installed share folder)
// and the game appends its search paths at launch.
class FileSystem {
public:

    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const;
    // Appended at the end; the same folder may appear twice (the second entry changes nothing).
    // Absolute folders and folders with ".." are refused with a log line.
    void addSearchPath(const std::string& relativeFolder);
    const std::vector<std::string>& getSearchPaths() const;
    // Back to no root and no search paths: a fresh file system per test.
    void reset();

    // The full path of the first match, or "" when the name is not found or refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file, at most maxBytes of it; nothing when it is not found, refused, not a regular
    // file, larger or unreadable, and then `failure` says why ("not found" when there is no such file).
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name, std::size_t maxBytes,
                                                              std::string& failure) const;
    std::optional<std::string> getStringFromFile(const std::string& name, std::size_t maxBytes,
                                                 std::string& failure) const;
    // The same for a file of any kind, at most kMostBytes, without saying why not.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name) const;

    // A checked read of any path, safe on a worker (it logs nothing): only a regular file (a FIFO
    // or a device would block or never end), and never more than maxBytes, however the file grows
    // while it is read.
    static std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                      std::string& failure);

    // What a file of each kind may hold: a picture's bytes never need more than its decoded pixels
    // may take; music a few minutes of CD-quality WAV; text an embedded picture in a particle file.
    static constexpr std::size_t kMostPictureBytes = 32u << 20;
    static constexpr std::size_t kMostSoundBytes = 64u << 20;
    static constexpr std::size_t kMostTextBytes = 16u << 20;
    static constexpr std::size_t kMostBytes = kMostSoundBytes;

    // True for a name that is empty, absolute, holds a NUL or has a ".." component.
    static bool isRefusedName(const std::string& name);

private:
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
