// Frame cost of N sprites drawn through the engine (scene walk, draw list, SdlView's renderer)
// against the same quads drawn by a bare SDL_Renderer loop, both on SDL's software renderer
// into an 800 x 1280 frame, as headless runs draw. Round by round the two take turns, so a busy
// moment of the machine falls on both; the ratio is the median of the rounds' own ratios.
//
//   bench_render_bench [rounds]
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "BenchSupport.h"

#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlTexture.h"
#include "engine/platform/SdlView.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 1280;
constexpr int kPictureSide = 64;

// Where one sprite sits, turned and scaled as board creatures are.
struct Placement {
    float x;
    float y;
    float degrees;
    float scale;
    engine::Color4B colour;
};

// A fixed pseudo-random layout, the same for both loops.
std::vector<Placement> layout(int count)
{
    std::vector<Placement> placements;
    std::uint32_t state = 12345u;
    auto next = [&state](float range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (int i = 0; i < count; ++i) {
        placements.push_back({next(kFrameWidth), next(kFrameHeight), next(360.0f), 0.6f + next(0.8f),
                              {255, static_cast<std::uint8_t>(128 + next(127.0f)), 255, 255}});
    }
    return placements;
}

// A disc on a transparent square, row by row from the top.
std::vector<engine::Color4B> picturePixels()
{
    std::vector<engine::Color4B> pixels(kPictureSide * kPictureSide);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
            pixels[y * kPictureSide + x] = inside ? engine::Color4B(static_cast<std::uint8_t>(x * 4), 160, 220, 255)
                                                  : engine::Color4B(0, 0, 0, 0);
        }
    }
    return pixels;
}

engine::RefPtr<engine::SdlTexture> picture()
{
    return engine::SdlTexture::createFromPixels(bench::benchEngine().decodeSources(), "bench-fish", kPictureSide, kPictureSide, picturePixels());
}

// The same picture as a hand-written program uploads it: the whole square, straight from its pixels.
SDL_Texture* barePicture(SDL_Renderer* renderer)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPictureSide, kPictureSide, 32, SDL_PIXELFORMAT_ARGB8888);
    const std::vector<engine::Color4B> pixels = picturePixels();
    for (int y = 0; y < kPictureSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kPictureSide; ++x) {
            const engine::Color4B& pixel = pixels[static_cast<std::size_t>(y * kPictureSide + x)];
            row[x] = SDL_MapRGBA(surface->format, pixel.r, pixel.g, pixel.b, pixel.a);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The engine's scene of `count` sprites, drawn a frame at a time.
class EngineFrames {
public:
    explicit EngineFrames(int count) : texture_(picture())
    {
        engine::Director* director = (&bench::benchEngine().director());
        director->reset();
        view_ = engine::SdlView::createHeadless(kFrameWidth, kFrameHeight);
        director->setOpenGLView(view_);
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        for (const Placement& place : layout(count)) {
            engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture_);
            sprite->setPosition(place.x, place.y);
            sprite->setRotation(place.degrees);
            sprite->setScale(place.scale);
            sprite->setColor({place.colour.r, place.colour.g, place.colour.b});
            scene->addChild(sprite);
        }
        director->runWithScene(scene);
    }
    ~EngineFrames() { bench::benchEngine().director().reset(); }
    EngineFrames(const EngineFrames&) = delete;
    EngineFrames& operator=(const EngineFrames&) = delete;

    void draw() { bench::benchEngine().director().drawScene(); }

private:
    engine::RefPtr<engine::SdlTexture> texture_;
    engine::RefPtr<engine::SdlView> view_;
};

// The same quads, by hand.
class BareFrames {
public:
    explicit BareFrames(int count)
        : target_(SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(target_)),
          texture_(barePicture(renderer_)),
          placements_(layout(count))
    {
    }
    ~BareFrames()
    {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    BareFrames(const BareFrames&) = delete;
    BareFrames& operator=(const BareFrames&) = delete;

    void draw()
    {
        const SDL_Rect whole{0, 0, kPictureSide, kPictureSide};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Placement& place : placements_) {
            const float side = kPictureSide * place.scale;
            const SDL_FRect target{place.x - side / 2.0f, kFrameHeight - place.y - side / 2.0f, side, side};
            SDL_SetTextureColorMod(texture_, place.colour.r, place.colour.g, place.colour.b);
            SDL_SetTextureAlphaMod(texture_, place.colour.a);
            SDL_RenderCopyExF(renderer_, texture_, &whole, &target, place.degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Surface* target_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    std::vector<Placement> placements_;
};

double millisecondsPerFrame(const std::function<void()>& draw, int frames)
{
    const bench::Clock::time_point start = bench::Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        draw();
    }
    return bench::millisecondsSince(start) / frames;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The engine the frames are drawn through: its context must exist before any of them.
    bench::benchEngine();
    std::printf("render: N sprites on the software renderer, 800 x 1280, median of %d rounds (engine and bare in turn)\n",
                rounds);
    for (const int count : {50, 500, 5000}) {
        EngineFrames engineFrames(count);
        BareFrames bareFrames(count);
        // About the same time a round for every count.
        const int frames = std::max(1, 2000 / count);
        std::vector<double> engineTimes;
        std::vector<double> bareTimes;
        std::vector<double> ratios;
        for (int round = -1; round < rounds; ++round) {
            const double engine = millisecondsPerFrame([&] { engineFrames.draw(); }, frames);
            const double bare = millisecondsPerFrame([&] { bareFrames.draw(); }, frames);
            if (round >= 0) {
                engineTimes.push_back(engine);
                bareTimes.push_back(bare);
                ratios.push_back(engine / bare);
            }
        }
        const std::string sprites = std::to_string(count) + " sprites: ";
        bench::printFigure(sprites + "engine frame", bench::median(engineTimes), "ms/frame");
        bench::printFigure(sprites + "bare SDL loop", bench::median(bareTimes), "ms/frame");
        bench::printGoal(sprites + "ratio engine / bare", bench::median(ratios), "x", "<=", 1.15);
    }
    return 0;
}
