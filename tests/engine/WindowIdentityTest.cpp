#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/WindowIdentity.h"

namespace {

const char* const kClassVariables[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

// SDL's X11 and Wayland video take the class from these as they start; a user's own choice stays.
TEST(WindowIdentity, ClaimsTheClassUnlessTheUserChoseOne)
{
    for (const char* name : kClassVariables) {
        ::unsetenv(name);
    }
    engine::WindowIdentity::claim("io.example.Game");
    for (const char* name : kClassVariables) {
        EXPECT_EQ(variable(name), "io.example.Game") << name;
        ::setenv(name, "chosen", 1);
    }
    engine::WindowIdentity::claim("io.example.Other");
    for (const char* name : kClassVariables) {
        EXPECT_EQ(variable(name), "chosen") << name;
        ::unsetenv(name);
    }
}
