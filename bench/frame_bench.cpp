// The heaviest scene the game draws: a four-player board of 24 creatures (some spinning, from the
// 22nd board on), the board furniture (background, dashed lines, pause button, four counters), two
// celebration bursts and an emitter of the home menu's bubbles, at 800 x 1280.
//
// Figures, in one run:
//   software renderer: the engine's frame (Director::stepFrame + drawScene) against a bare
//     SDL_Renderer loop that draws the same quads (recorded from the engine's draw lists beforehand,
//     so the loop only issues SDL calls);
//   the engine's own share: stepFrame + building the draw list, rasterising switched off;
//   SDL's OpenGL renderer in a window (under Xvfb with Mesa): the engine's frame against the bare
//     loop on the same renderer, and the same quads drawn with SFML as a second peer.
// Rounds alternate between the variants so a busy moment of the machine falls on all alike; a ratio
// is the median of the rounds' own ratios.
//
//   bench_frame_bench [rounds [scene.png]]
// The window figures need DISPLAY, wide enough for two 800 x 1280 windows side by side:
//   xvfb-run -a -s "-screen 0 2400x1400x24" bench_frame_bench
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#if defined(TIDEPOOL_WITH_SFML)
#include <SFML/Graphics.hpp>
#endif

#include "BenchSupport.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleEmitter.h"
#include "game/multi/TripleLayer.h"
#include "game/play/GameScene.h"
#include "game/shell/StoredKeys.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.0f / 60.0f;
// The two bursts restart in turn every 36 frames, so every stretch of frames looks alike.
constexpr int kBurstCycle = 36;
constexpr int kRecordedFrames = 2 * kBurstCycle;
constexpr int kBoardsBeforeSpinning = 21;
constexpr int kWantedSpinners = 3;

engine::Director* director()
{
    return engine::Director::getInstance();
}

// ---------------------------------------------------------------- the scene

class HeaviestScene {
public:
    // Plays a seeded four-player game up to its 22nd board, whose 24 creatures spin in part, then
    // adds the home bubbles (run for their 16 s lifespan so they are all there) and two bursts.
    bool build()
    {
        for (std::uint64_t seed = 1; seed < 50; ++seed) {
            if (buildWithSeed(seed)) {
                return true;
            }
        }
        return false;
    }

    // One frame of the game, restarting the bursts in turn.
    void step()
    {
        if (frame_ % kBurstCycle == 0) {
            bursts_[0]->resetSystem();
        }
        if (frame_ % kBurstCycle == kBurstCycle / 2) {
            bursts_[1]->resetSystem();
        }
        ++frame_;
        director()->stepFrame(kFrame);
    }

    int creatures() const { return static_cast<int>(layer_->getBoard().size()); }
    int spinners() const
    {
        int spinning = 0;
        for (const auto& creature : layer_->getBoard()) {
            spinning += creature->getNumberOfRunningActions() > 0 ? 1 : 0;
        }
        return spinning;
    }

private:
    bool buildWithSeed(std::uint64_t seed)
    {
        director()->reset();
        director()->setOpenGLView(engine::SdlView::createHeadless(kWidth, kHeight));
        engine::Random::seed(seed);
        engine::KeyValueStore::getInstance()->setBoolForKey(StoredKeys::kIsQuat, true);
        engine::RefPtr<GameScene> scene = GameScene::create();
        scene->setupQuadrupleLayer();
        director()->runWithScene(scene);
        stepSeconds(3.0);
        layer_ = findLayer(scene.get());
        if (!layer_) {
            return false;
        }
        for (int board = 0; board < kBoardsBeforeSpinning; ++board) {
            winBoard(board % 4);
        }
        if (layer_->getStage() != kBoardsBeforeSpinning || spinners() < kWantedSpinners) {
            return false;
        }
        engine::RefPtr<engine::ParticleEmitter> bubbles = engine::ParticleEmitter::create("home_pao.plist");
        layer_->addChild(bubbles, 99);
        stepSeconds(16.0);
        const engine::Vec2 centres[] = {{kWidth / 4.0f, kHeight * 0.75f}, {kWidth * 0.75f, kHeight / 4.0f}};
        for (int i = 0; i < 2; ++i) {
            bursts_[i] = engine::ParticleEmitter::create("ture_pao.plist");
            bursts_[i]->setPosition(centres[i]);
            layer_->addChild(bursts_[i], 99);
        }
        frame_ = 0;
        return true;
    }

    static TripleLayer* findLayer(engine::Node* scene)
    {
        for (const auto& child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<TripleLayer*>(child.get())) {
                return layer;
            }
        }
        return nullptr;
    }

    // Taps the twin's copy in one quadrant (taking turns keeps every score below 10).
    void winBoard(int quadrant)
    {
        const float middleX = kWidth / 2.0f;
        const float middleY = kHeight / 2.0f;
        const auto inQuadrant = [&](const engine::Vec2& p) {
            const bool upper = p.y > middleY;
            const bool left = p.x < middleX;
            const int index = upper ? (left ? 0 : 3) : (left ? 1 : 2);
            return index == quadrant;
        };
        for (const auto& creature : layer_->getBoard()) {
            if (creature->getID() == layer_->getTargetId() && inQuadrant(creature->getPosition())) {
                const engine::Vec2 spot = creature->getPosition();
                director()->getTouchDispatcher()->queueTouchBegan(0, spot);
                director()->stepFrame(kFrame);
                director()->getTouchDispatcher()->queueTouchEnded(0, spot);
                director()->stepFrame(kFrame);
                break;
            }
        }
        stepSeconds(1.2);
    }

    static void stepSeconds(double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60.0)); ++frame) {
            director()->stepFrame(kFrame);
        }
    }

    TripleLayer* layer_ = nullptr;
    engine::RefPtr<engine::ParticleEmitter> bursts_[2];
    int frame_ = 0;
};

// ---------------------------------------------------------------- recorded quads

// One quad as a hand-written SDL loop would hold it: pixels, a turn, a tint, a blend mode.
struct Quad {
    std::string picture;  // "" for a plain colour quad
    SDL_Rect source;
    SDL_FRect target;
    double degrees;
    SDL_RendererFlip flip;
    SDL_Color colour;
    bool additive;
};

struct RecordedFrame {
    SDL_Color clear;
    std::vector<Quad> quads;
};

Quad quadFor(const engine::DrawCommand& command)
{
    const engine::AffineTransform& t = command.transform;
    const float width = command.size.width;
    const float height = command.size.height;
    const engine::Vec2 centre = t.apply(engine::Vec2(width / 2.0f, height / 2.0f));
    const float scaleX = std::hypot(t.a, t.b);
    const float scaleY = std::hypot(t.c, t.d);
    const float shownWidth = width * scaleX;
    const float shownHeight = height * scaleY;
    Quad quad;
    quad.picture = command.texture ? command.texture->getName() : "";
    quad.source = {static_cast<int>(command.textureRect.origin.x), static_cast<int>(command.textureRect.origin.y),
                   static_cast<int>(command.textureRect.size.width), static_cast<int>(command.textureRect.size.height)};
    // Design points are pixels here (an 800 x 1280 frame); SDL's y runs down and its turn is clockwise.
    quad.target = {centre.x - shownWidth / 2.0f, kHeight - centre.y - shownHeight / 2.0f, shownWidth, shownHeight};
    quad.degrees = std::atan2(-t.b, t.a) * 180.0 / std::numbers::pi;
    quad.flip = t.a * t.d - t.b * t.c < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    quad.colour = {command.color.r, command.color.g, command.color.b, command.color.a};
    quad.additive = command.blend.destination == 1;
    return quad;
}

std::vector<RecordedFrame> recordFrames(HeaviestScene& scene, int count)
{
    std::vector<RecordedFrame> frames;
    engine::DrawList list;
    for (int frame = 0; frame < count; ++frame) {
        scene.step();
        director()->buildDrawList(list);
        RecordedFrame recorded{{list.clearColor.r, list.clearColor.g, list.clearColor.b, 255}, {}};
        for (const engine::DrawCommand& command : list.commands) {
            if (command.color.a > 0) {
                recorded.quads.push_back(quadFor(command));
            }
        }
        frames.push_back(std::move(recorded));
    }
    return frames;
}

std::string fullPath(const std::string& picture)
{
    return engine::FileSystem::getInstance()->fullPathForFilename(picture);
}

// ---------------------------------------------------------------- the bare SDL loop

class BareSdlLoop {
public:
    BareSdlLoop(SDL_Renderer* renderer, const std::vector<RecordedFrame>& frames) : renderer_(renderer), frames_(frames)
    {
        for (const RecordedFrame& frame : frames) {
            for (const Quad& quad : frame.quads) {
                if (!quad.picture.empty() && textures_.count(quad.picture) == 0) {
                    textures_[quad.picture] = load(quad.picture);
                }
            }
        }
    }
    ~BareSdlLoop()
    {
        for (auto& [name, texture] : textures_) {
            SDL_DestroyTexture(texture);
        }
    }
    BareSdlLoop(const BareSdlLoop&) = delete;
    BareSdlLoop& operator=(const BareSdlLoop&) = delete;

    void drawFrame()
    {
        const RecordedFrame& frame = frames_[next_];
        next_ = (next_ + 1) % frames_.size();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, 255);
        SDL_RenderClear(renderer_);
        for (const Quad& quad : frame.quads) {
            const SDL_BlendMode blend = quad.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (quad.picture.empty()) {
                SDL_SetRenderDrawBlendMode(renderer_, blend);
                SDL_SetRenderDrawColor(renderer_, quad.colour.r, quad.colour.g, quad.colour.b, quad.colour.a);
                SDL_RenderFillRectF(renderer_, &quad.target);
                continue;
            }
            SDL_Texture* texture = textures_[quad.picture];
            SDL_SetTextureBlendMode(texture, blend);
            SDL_SetTextureColorMod(texture, quad.colour.r, quad.colour.g, quad.colour.b);
            SDL_SetTextureAlphaMod(texture, quad.colour.a);
            if (quad.flip == SDL_FLIP_NONE && std::fabs(quad.degrees) < 0.01) {
                SDL_RenderCopyF(renderer_, texture, &quad.source, &quad.target);
            } else {
                SDL_RenderCopyExF(renderer_, texture, &quad.source, &quad.target, quad.degrees, nullptr, quad.flip);
            }
        }
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Texture* load(const std::string& picture)
    {
        SDL_Surface* decoded = IMG_Load(fullPath(picture).c_str());
        SDL_Surface* converted = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(decoded);
        SDL_Texture* texture = converted ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr;
        SDL_FreeSurface(converted);
        if (texture) {
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        } else {
            std::fprintf(stderr, "frame_bench: cannot load %s for the bare loop\n", picture.c_str());
        }
        return texture;
    }

    SDL_Renderer* renderer_;
    const std::vector<RecordedFrame>& frames_;
    std::map<std::string, SDL_Texture*> textures_;
    std::size_t next_ = 0;
};

// ---------------------------------------------------------------- SFML

#if defined(TIDEPOOL_WITH_SFML)
class SfmlLoop {
public:
    SfmlLoop(sf::RenderWindow& window, const std::vector<RecordedFrame>& frames) : window_(window)
    {
        for (const RecordedFrame& frame : frames) {
            for (const Quad& quad : frame.quads) {
                if (!quad.picture.empty() && textures_.count(quad.picture) == 0) {
                    textures_[quad.picture].loadFromFile(fullPath(quad.picture));
                    textures_[quad.picture].setSmooth(true);
                }
            }
        }
        for (const RecordedFrame& frame : frames) {
            frames_.push_back(spritesFor(frame));
        }
    }

    void drawFrame()
    {
        const Frame& frame = frames_[next_];
        next_ = (next_ + 1) % frames_.size();
        window_.clear(frame.clear);
        for (const Item& item : frame.items) {
            const sf::RenderStates states(item.additive ? sf::BlendAdd : sf::BlendAlpha);
            if (item.plain) {
                window_.draw(item.rectangle, states);
            } else {
                window_.draw(item.sprite, states);
            }
        }
        window_.display();
    }

private:
    struct Item {
        bool plain = false;
        bool additive = false;
        sf::Sprite sprite;
        sf::RectangleShape rectangle;
    };
    struct Frame {
        sf::Color clear;
        std::vector<Item> items;
    };

    Frame spritesFor(const RecordedFrame& recorded)
    {
        Frame frame{sf::Color(recorded.clear.r, recorded.clear.g, recorded.clear.b), {}};
        for (const Quad& quad : recorded.quads) {
            Item item;
            item.additive = quad.additive;
            const sf::Color colour(quad.colour.r, quad.colour.g, quad.colour.b, quad.colour.a);
            const sf::Vector2f centre(quad.target.x + quad.target.w / 2.0f, quad.target.y + quad.target.h / 2.0f);
            if (quad.picture.empty()) {
                item.plain = true;
                item.rectangle.setSize({quad.target.w, quad.target.h});
                item.rectangle.setOrigin(quad.target.w / 2.0f, quad.target.h / 2.0f);
                item.rectangle.setPosition(centre);
                item.rectangle.setFillColor(colour);
            } else {
                item.sprite.setTexture(textures_[quad.picture]);
                item.sprite.setTextureRect({quad.source.x, quad.source.y, quad.source.w, quad.source.h});
                item.sprite.setOrigin(quad.source.w / 2.0f, quad.source.h / 2.0f);
                item.sprite.setPosition(centre);
                item.sprite.setRotation(static_cast<float>(quad.degrees));
                const float flip = quad.flip == SDL_FLIP_VERTICAL ? -1.0f : 1.0f;
                item.sprite.setScale(quad.target.w / static_cast<float>(quad.source.w),
                                     flip * quad.target.h / static_cast<float>(quad.source.h));
                item.sprite.setColor(colour);
            }
            frame.items.push_back(std::move(item));
        }
        return frame;
    }

    sf::RenderWindow& window_;
    std::map<std::string, sf::Texture> textures_;
    std::vector<Frame> frames_;
    std::size_t next_ = 0;
};
#endif

// ---------------------------------------------------------------- timing

struct Variant {
    std::string name;
    std::function<void()> frame;
    int framesPerRound;
    std::vector<double> rounds;
};

// Runs every variant once per round, in turn; each round's figure is its mean time per frame.
void timeRounds(std::vector<Variant>& variants, int rounds)
{
    for (Variant& variant : variants) {
        for (int warm = 0; warm < variant.framesPerRound / 4 + 1; ++warm) {
            variant.frame();
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (Variant& variant : variants) {
            const bench::Clock::time_point start = bench::Clock::now();
            for (int frame = 0; frame < variant.framesPerRound; ++frame) {
                variant.frame();
            }
            variant.rounds.push_back(bench::millisecondsSince(start) / variant.framesPerRound);
        }
    }
}

double medianOf(const Variant& variant)
{
    return bench::median(variant.rounds);
}

// The median of the rounds' own ratios: each pairs two runs a moment apart, so a busy stretch of
// the machine (other builds) weighs on both sides of it alike.
void printRatio(const std::string& label, const Variant& measured, const Variant& baseline)
{
    std::vector<double> ratios;
    for (std::size_t round = 0; round < measured.rounds.size() && round < baseline.rounds.size(); ++round) {
        ratios.push_back(measured.rounds[round] / baseline.rounds[round]);
    }
    bench::printFigure(label, bench::median(ratios), "x");
}

void softwareFigures(HeaviestScene& scene, const std::vector<RecordedFrame>& frames, int rounds)
{
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createHeadless(kWidth, kHeight);
    director()->setOpenGLView(view);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    engine::DrawList list;
    std::vector<Variant> variants;
    {
        BareSdlLoop bare(renderer, frames);
        variants.push_back({"engine frame (update + draw)", [&] {
                                scene.step();
                                director()->drawScene();
                            },
                            40, {}});
        variants.push_back({"bare SDL loop, same quads", [&] { bare.drawFrame(); }, 40, {}});
        variants.push_back({"engine's own share (update + draw list)", [&] {
                                scene.step();
                                director()->buildDrawList(list);
                            },
                            2000, {}});
        timeRounds(variants, rounds);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);

    std::printf("software renderer, 800 x 1280 (median of %d rounds)\n", rounds);
    for (const Variant& variant : variants) {
        bench::printFigure(variant.name, medianOf(variant), "ms/frame");
    }
    printRatio("ratio engine / bare SDL loop", variants[0], variants[1]);
}

// The scene as the engine draws it, to look at.
void screenshot(const std::string& pngPath)
{
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createHeadless(kWidth, kHeight);
    director()->setOpenGLView(view);
    director()->drawScene();
    view->screenshot(pngPath);
}

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Three windows side by side (SFML left, the engine's centred, the bare loop right), their rounds in
// turn. SDL remembers which of its GL contexts it made current and SFML does the same, so before
// each round the context in use is made current again explicitly.
void windowFigures(HeaviestScene& scene, const std::vector<RecordedFrame>& frames, int rounds)
{
    if (!hasDisplay()) {
        std::printf("OpenGL renderer: skipped (no DISPLAY; run under xvfb-run)\n");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createWindowed("frame_bench engine", kWidth, kHeight);
    if (!view) {
        std::printf("OpenGL renderer: skipped (no window)\n");
        return;
    }
    director()->setOpenGLView(view);
    director()->drawScene();
    SDL_Window* engineWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext engineContext = SDL_GL_GetCurrentContext();
    SDL_DisplayMode display{};
    SDL_GetDesktopDisplayMode(0, &display);
    SDL_Window* window = SDL_CreateWindow("frame_bench bare", std::max(0, display.w - kWidth), SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const auto useSdl = [&] { SDL_GL_MakeCurrent(engineWindow, engineContext); };
    std::vector<Variant> variants;
    {
        BareSdlLoop bare(renderer, frames);
        variants.push_back({"engine frame (update + draw)", [&] {
                                useSdl();
                                view->pollEvents();
                                scene.step();
                                director()->drawScene();
                            },
                            40, {}});
        variants.push_back({"bare SDL loop, same quads", [&] {
                                useSdl();
                                SDL_PumpEvents();
                                bare.drawFrame();
                            },
                            40, {}});
#if defined(TIDEPOOL_WITH_SFML)
        sf::RenderWindow sfmlWindow(sf::VideoMode(kWidth, kHeight), "frame_bench SFML", sf::Style::None);
        sfmlWindow.setPosition({0, std::max(0, (display.h - kHeight) / 2)});
        sfmlWindow.setVerticalSyncEnabled(false);
        SfmlLoop sfml(sfmlWindow, frames);
        sfmlWindow.setActive(false);
        variants.push_back({"SFML, same quads (one sf::Sprite each)", [&] {
                                sfmlWindow.setActive(true);
                                sf::Event event;
                                while (sfmlWindow.pollEvent(event)) {
                                }
                                sfml.drawFrame();
                                sfmlWindow.setActive(false);
                            },
                            40, {}});
#endif
        timeRounds(variants, rounds);
        useSdl();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);

    std::printf("SDL renderer \"%s\" in an 800 x 1280 window (median of %d rounds)\n", info.name, rounds);
    for (const Variant& variant : variants) {
        bench::printFigure(variant.name, medianOf(variant), "ms/frame");
    }
    printRatio("ratio engine / bare SDL loop", variants[0], variants[1]);
#if defined(TIDEPOOL_WITH_SFML)
    printRatio("ratio engine / SFML", variants[0], variants[2]);
#else
    std::printf("  SFML peer: not built (scripts/install-deps --bench installs libsfml-dev)\n");
#endif
    director()->setOpenGLView(nullptr);
    view->end();
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::useGameResources();
    HeaviestScene scene;
    std::vector<RecordedFrame> frames;
    {
        bench::QuietLog quiet;
        if (!scene.build()) {
            std::fprintf(stderr, "frame_bench: could not play a four-player game to its spinning boards\n");
            return 1;
        }
        frames = recordFrames(scene, kRecordedFrames);
    }
    std::size_t quads = 0;
    for (const RecordedFrame& frame : frames) {
        quads += frame.quads.size();
    }
    std::printf("frame: four-player board, %d creatures (%d spinning), furniture, 2 bursts, home bubbles; "
                "%.0f quads a frame\n",
                scene.creatures(), scene.spinners(), static_cast<double>(quads) / static_cast<double>(frames.size()));
    {
        bench::QuietLog quiet;
        if (argc > 2) {
            screenshot(argv[2]);
        }
        softwareFigures(scene, frames, rounds);
        windowFigures(scene, frames, rounds);
        director()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    return 0;
}
