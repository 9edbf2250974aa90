#pragma once

#include <string>

namespace engine {

// Where the game keeps what it writes (stored keys, the desktop log) when no folder is named.
class DataFolder {
public:
    DataFolder() = delete;

    // SDL's preference folder for the game, created when missing; "" when the system has none.
    static std::string userDefault();
};

}  // namespace engine
