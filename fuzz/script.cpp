// The automation script as the binary reads it, one line at a time.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScriptCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    std::string error;
    while (std::getline(input, line)) {
        ScriptCommand::parse(line, error);
    }
    return 0;
}
