// Frame cost of N sprites drawn through the engine (scene walk, draw list, SdlView's renderer)
// against the same quads drawn by a bare SDL_Renderer loop, both on SDL's software renderer
// into an 800 x 1280 frame, as headless runs draw.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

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

engine::RefPtr<engine::SdlTexture> picture()
{
    std::vector<engine::Color4B> pixels(kPictureSide * kPictureSide);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
            pixels[y * kPictureSide + x] = inside ? engine::Color4B(static_cast<std::uint8_t>(x * 4), 160, 220, 255)
                                                  : engine::Color4B(0, 0, 0, 0);
        }
    }
    return engine::SdlTexture::createFromPixels("bench-fish", kPictureSide, kPictureSide, pixels);
}

void engineFrame(benchmark::State& state)
{
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createHeadless(kFrameWidth, kFrameHeight);
    director->setOpenGLView(view);
    engine::RefPtr<engine::SdlTexture> texture = picture();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    for (const Placement& place : layout(static_cast<int>(state.range(0)))) {
        engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(place.x, place.y);
        sprite->setRotation(place.degrees);
        sprite->setScale(place.scale);
        sprite->setColor({place.colour.r, place.colour.g, place.colour.b});
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    for (auto _ : state) {
        director->drawScene();
    }
    director->reset();
}

void bareSdlFrame(benchmark::State& state)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    engine::RefPtr<engine::SdlTexture> source = picture();
    auto alive = std::make_shared<const bool>(true);
    SDL_Texture* texture = source->textureFor(renderer, alive);
    const std::vector<Placement> placements = layout(static_cast<int>(state.range(0)));
    const SDL_Rect whole{0, 0, kPictureSide, kPictureSide};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placement& place : placements) {
            const float side = kPictureSide * place.scale;
            const SDL_FRect target_rect{place.x - side / 2.0f, kFrameHeight - place.y - side / 2.0f, side, side};
            SDL_SetTextureColorMod(texture, place.colour.r, place.colour.g, place.colour.b);
            SDL_SetTextureAlphaMod(texture, place.colour.a);
            SDL_RenderCopyExF(renderer, texture, &whole, &target_rect, place.degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    }
    alive.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(engineFrame)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(bareSdlFrame)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
