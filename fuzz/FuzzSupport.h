#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"

namespace fuzz {

// A private asset tree for one fuzzing process: the input is written as a file under res/ and the
// engine finds it by bare name, the same way the game finds its shipped files.
class ScratchTree {
public:
    static ScratchTree& get()
    {
        static ScratchTree tree;
        return tree;
    }

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path resFolder() const { return root_ / "res"; }

    void write(const std::string& relative, const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream file(root_ / relative, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    void remove(const std::string& relative) const
    {
        std::error_code ignored;
        std::filesystem::remove(root_ / relative, ignored);
    }

    // The engine reads from this tree only, and log lines (one per bad file) are dropped: printing
    // them would cost more than the parsing under test.
    engine::EngineContext& useAsResources() const
    {
        static engine::EngineContext context(engine::Size(800.0f, 1280.0f));
        engine::FileSystem& files = context.files();
        files.reset();
        files.setResourceRoot(root_.string());
        files.addSearchPath("res");
        engine::Log::setSink([](const std::string&) {});
        return context;
    }

private:
    ScratchTree()
    {
        // Memory-backed when the machine has it: every input is a file write.
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/tidepool-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        std::filesystem::create_directories(resFolder());
        std::atexit([] { std::filesystem::remove_all(get().root_); });
    }

    std::filesystem::path root_;
};

}  // namespace fuzz
