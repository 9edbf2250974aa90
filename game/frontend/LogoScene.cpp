#include "game/frontend/LogoScene.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/common/LateFiles.h"
#include "game/common/ResourceNames.h"
#include "game/common/SoundManager.h"

namespace {

const char* const kLogo = "logobg.jpg";
const char* const kFirstFrameKey = "first frame";
const char* const kPrefetchKey = "prefetch";

// Table ranges preloaded as pictures: the creatures with the bonus clock, then the game, result,
// winner and pause pictures. The boards then find them all in the cache.
struct EntryRange {
    int first;
    int last;
};
constexpr EntryRange kCreaturePictures{45, 169};
constexpr EntryRange kScreenPictures{14, 35};
// The home menu's own pictures, which the scene switch at the end of the loading frame loads.
constexpr EntryRange kHomePictures{1, 13};

// Table positions of the effects and the two music files, in their loading order.
constexpr std::array<int, 7> kEffects = {41, 44, 42, 38, 40, 43, 39};
constexpr std::array<int, 2> kMusic = {37, 36};

// Files that come after the start are prefetched when they arrive and loaded by the screens.
bool present(const GameContext& game, const char* name)
{
    return !game.lateFiles().notHereYet(name);
}

// The number of the range's pictures that are not here yet.
int loadPictures(GameContext& game, EntryRange range)
{
    int absent = 0;
    for (int entry = range.first; entry <= range.last; ++entry) {
        if (present(game, ResourceNames[entry])) {
            game.images().loadTexture(ResourceNames[entry]);
        } else {
            ++absent;
        }
    }
    return absent;
}

void addNames(const GameContext& game, std::vector<std::string>& names, EntryRange range)
{
    for (int entry = range.first; entry <= range.last; ++entry) {
        if (present(game, ResourceNames[entry])) {
            names.emplace_back(ResourceNames[entry]);
        }
    }
}

}  // namespace

engine::RefPtr<engine::Scene> LogoScene::createScene(GameContext& game, std::function<void()> loaded)
{
    return engine::Scene::createWith(create(game, std::move(loaded)));
}

engine::RefPtr<LogoScene> LogoScene::create(GameContext& game, std::function<void()> loaded)
{
    return make(new LogoScene(game, std::move(loaded)));
}

LogoScene::LogoScene(GameContext& game, std::function<void()> loaded)
    : game_(game), loaded_(std::move(loaded))
{
}

bool LogoScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    loadTextures();
    setupNodes();
    prefetchAfterTheFirstFrame();
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kPreloadDelay),
        engine::CallFunc::create([this] { preloadAndMoveOn(); }),
    }));
    return true;
}

void LogoScene::loadTextures()
{
    game_.images().description();
    game_.images().loadTexture(kLogo);
    game_.images().description();
}

void LogoScene::setupNodes()
{
    const engine::Size window = game_.gc().winsize();
    engine::RefPtr<engine::Sprite> logo = engine::Sprite::create(game_.images().frameForImageName(kLogo));
    logo->setPosition(window.width / 2.0f, window.height / 2.0f);
    addChild(logo);
}

// Decoding on the workers would compete with the first frame (the logo's upload, the GL set-up), so
// it starts in the frame after: a timer set while timers fire first counts in the next frame.
void LogoScene::prefetchAfterTheFirstFrame()
{
    scheduleOnce([this](float) { scheduleOnce([this](float) { prefetchGameFiles(game_); }, 0.0f, kPrefetchKey); }, 0.0f,
                 kFirstFrameKey);
}

// Decoding runs through the logo's half second; the loading frame then takes the
// finished pictures and sounds, in the same order and with the same log lines as a serial load.
void LogoScene::prefetchGameFiles(GameContext& game)
{
    std::vector<std::string> pictures;
    for (EntryRange range : {kCreaturePictures, kScreenPictures, kHomePictures}) {
        addNames(game, pictures, range);
    }
    game.engine().textures().prefetchImages(pictures);
    engine::AudioEngine* audio = &game.engine().audio();
    for (int entry : kEffects) {
        if (present(game, ResourceNames[entry])) {
            audio->prefetchEffect(ResourceNames[entry]);
        }
    }
    for (int entry : kMusic) {
        if (present(game, ResourceNames[entry])) {
            audio->prefetchBackgroundMusic(ResourceNames[entry]);
        }
    }
}

void LogoScene::preloadAndMoveOn()
{
    int absent = loadPictures(game_, kCreaturePictures);
    for (int entry : kEffects) {
        if (present(game_, ResourceNames[entry])) {
            game_.sounds().preloadEffect(ResourceNames[entry]);
        } else {
            ++absent;
        }
    }
    for (int entry : kMusic) {
        if (present(game_, ResourceNames[entry])) {
            game_.sounds().preloadBackgroundMusic(ResourceNames[entry]);
        } else {
            ++absent;
        }
    }
    absent += loadPictures(game_, kScreenPictures);
    if (absent > 0) {
        engine::Log::info("LogoScene: %d of the preload's files are not here yet", absent);
    }
    preloaded_ = true;
    if (loaded_) {
        loaded_();
    }
}

void LogoScene::cleanup()
{
    Layer::cleanup();
    game_.images().unloadTexture(kLogo);
    game_.images().description();
    engine::Log::info("Logo Scene cleanup");
}

void LogoScene::describeProps(engine::NodeProps& props) const
{
    Layer::describeProps(props);
    props.set("preloaded", preloaded_);
}
