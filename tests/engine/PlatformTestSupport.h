#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace platformtest {

// The small pictures, sounds and text files the platform tests read.
inline std::string fixtureRoot()
{
    return std::string(TIDEPOOL_SOURCE_DIR) + "/tests/fixtures/platform";
}

// Collects engine log lines for the life of the object.
class LogCapture {
public:
    LogCapture()
    {
        engine::Log::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& text) const
    {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace platformtest
