// The bare SDL program the windowed benchmarks hold the game to: no engine, only what SDL needs to
// show the same thing in the same default window (9:16, 85 % of the desktop's usable height) with
// the same renderer (accelerated, vsync asked for).
//
//   bench_bare_window splash PICTURE   presents PICTURE once, fitted to the window's width and
//                                      centred as the game's splash shows it, prints "shown", and
//                                      waits for its input to close (the launch figures)
//   bench_bare_window quads FILE       draws the frames of quads in FILE (BareFrame.h) one after
//                                      another, round and round, at 60 frames a second until killed
//                                      (the idle figures)
//   bench_bare_window empty            presents a cleared window a few times, prints its peak
//                                      memory in KB and waits for its input to close (the footprint)
// Anything after the mode and picture is ignored (the benchmarks' child runner adds a script flag).
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "BareFrame.h"
#include "BareSdlLoop.h"

namespace {

void defaultWindowSize(int& width, int& height)
{
    SDL_Rect bounds{};
    width = 450;
    height = 800;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.h > 0) {
        height = static_cast<int>(bounds.h * 0.85);
        width = static_cast<int>(std::lround(height * 9.0 / 16.0));
    }
}

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

void waitForInputToClose()
{
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
}

// Paced as the game's window loop is: the wait for the frame's turn, then events, then the frame.
void drawRoundAndRound(SDL_Renderer* renderer, const std::vector<bench::BareFrame>& frames)
{
    if (frames.empty()) {
        std::fprintf(stderr, "bare_window: no frames to draw\n");
        return;
    }
    bench::BareSdlLoop loop(renderer);
    loop.load(frames);
    const auto interval = std::chrono::microseconds(1000000 / 60);
    auto start = std::chrono::steady_clock::now();
    for (std::size_t frame = 0;; frame = (frame + 1) % frames.size()) {
        std::this_thread::sleep_until(start + interval);
        start = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        loop.drawFrame(frames[frame]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // The picture to show, or the file of frames to draw.
    const char* fileArgument = argc > 2 ? argv[2] : "";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    int width = 0;
    int height = 0;
    defaultWindowSize(width, height);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* picture = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    if (mode == "splash") {
        SDL_Surface* decoded = IMG_Load(fileArgument);
        picture = decoded ? SDL_CreateTextureFromSurface(renderer, decoded) : nullptr;
        if (!picture) {
            std::fprintf(stderr, "bare_window: cannot show %s (%s)\n", fileArgument, SDL_GetError());
            return 1;
        }
        pictureWidth = decoded->w;
        pictureHeight = decoded->h;
        SDL_FreeSurface(decoded);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    }
    if (mode == "splash") {
        const float scale = static_cast<float>(width) / static_cast<float>(pictureWidth);
        const float shownHeight = static_cast<float>(pictureHeight) * scale;
        const SDL_FRect target{0.0f, (static_cast<float>(height) - shownHeight) / 2.0f, static_cast<float>(width), shownHeight};
        SDL_RenderClear(renderer);
        SDL_RenderCopyF(renderer, picture, nullptr, &target);
        SDL_RenderPresent(renderer);
        std::printf("shown\n");
        std::fflush(stdout);
        waitForInputToClose();
    } else if (mode == "quads") {
        drawRoundAndRound(renderer, bench::readFrames(fileArgument));
    } else if (mode == "empty") {
        for (int frame = 0; frame < 10; ++frame) {
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        std::printf("%ld\n", peakKilobytes());
        std::fflush(stdout);
        waitForInputToClose();
    } else {
        std::fprintf(stderr, "usage: bench_bare_window splash PICTURE | quads FILE | empty\n");
        return 2;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
