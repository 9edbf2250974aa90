#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "game/common/GC.h"
#include "game/common/HomeRoute.h"
#include "game/common/ImageManager.h"
#include "game/common/LateFiles.h"
#include "game/common/SoundManager.h"
#include "game/content/DataModel.h"
#include "game/context/GameMode.h"
#include "game/context/HomeMenu.h"
#include "game/context/Progress.h"
#include "game/context/SoundSetting.h"

namespace engine {
class EngineContext;
}  // namespace engine

// What the game keeps from one scene to the next, for one engine: the content model for the
// current design size, the stored progress, the sound setting, the way home and the mode being
// played, and the game's ways to that engine's window, pictures, sounds and late files. The app's
// top owns one and hands it to the scenes it makes; scenes hand it to their layers and widgets. It
// must outlive them.
class GameContext {
public:
    // The screen on show, as the scenes report it when they enter: what may follow a page that
    // changes shape (the logo, and the home menu until a bubble is pressed).
    enum class Screen { None, Logo, Home, HomeLeaving, Game };

    explicit GameContext(engine::EngineContext& engine);
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    engine::EngineContext& engine() { return engine_; }
    const GC& gc() const { return gc_; }
    ImageManager& images() { return images_; }
    SoundManager& sounds() { return sounds_; }
    LateFiles& lateFiles() { return lateFiles_; }
    engine::Random& random();
    const LateFiles& lateFiles() const { return lateFiles_; }

    // The content model for the design size the director has now: read from the content files at
    // its first use and again whenever the design size changed since (a page that changed shape).
    DataModel& content();
    // The content files are read again at the next use (a test that changed the resource tree).
    void forgetContent();

    Progress& progress() { return progress_; }
    SoundSetting& sound() { return sound_; }
    HomeRoute& home() { return home_; }

    GameMode mode() const { return mode_; }
    // The mode about to start; "isQuat" is stored for it as it always was.
    void chooseMode(GameMode mode);

    Screen screen() const { return screen_; }
    void showing(Screen screen) { screen_ = screen; }
    // How the game on show is paused, given by its scene while it runs; empty otherwise.
    void setPauseGame(std::function<void()> pause) { pauseGame_ = std::move(pause); }
    // Presses the pause button of the game on show; false when there is none.
    bool pauseGame();
    // The home menu from its entering to its exit; null while none is on show. A menu built again
    // enters before the one it replaces leaves, and that one's leaving keeps the new one.
    void showingHome(HomeMenu& menu) { homeMenu_ = &menu; }
    void leftHome(const HomeMenu& menu);
    HomeMenu* homeMenu() const { return homeMenu_; }

private:
    engine::EngineContext& engine_;
    GC gc_;
    ImageManager images_;
    SoundManager sounds_;
    LateFiles lateFiles_;
    engine::RefPtr<DataModel> content_;
    Progress progress_;
    SoundSetting sound_;
    HomeRoute home_;
    GameMode mode_ = GameMode::OnePlayer;
    Screen screen_ = Screen::None;
    std::function<void()> pauseGame_;
    HomeMenu* homeMenu_ = nullptr;
};
