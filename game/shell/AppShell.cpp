/*
 * Ties the engine's launch, background and foreground calls to the game. Launch prepares the view,
 * the frame rate and the search paths and installs the ways home before it runs the logo scene, so
 * that the first scene already has them. Afterwards the screen recorded in the game context
 * decides whether the view may take a new shape and whether there is a game to pause.
 */
#include "game/shell/AppShell.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlView.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "game/frontend/HomeScene.h"
#include "game/shell/SceneManager.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

// A host that brings its own view (the desktop app, tests) keeps it; otherwise the game opens one.
engine::GLView* ensureView(engine::Director* director, const engine::GLView::ContextAttributes& attributes)
{
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::SdlView::createWindowed(AppShell::kWindowTitle,
                                                                static_cast<int>(AppShell::kDesignWidth),
                                                                static_cast<int>(AppShell::kDesignHeight),
                                                                attributes));
    }
    return director->getOpenGLView();
}

}  // namespace

AppShell::AppShell(engine::EngineContext& engine) : game_(engine) {}

AppShell::~AppShell()
{
    // Members are destroyed after this body has run, so the director has to let go of its scenes
    // here, while game_ still exists.
    game_.engine().director().reset();
}

bool AppShell::applicationDidFinishLaunching()
{
    engine::Director* director = &game_.engine().director();
    // Without a view only the design size and the colour are skipped; the rest of the launch still
    // runs.
    if (engine::GLView* view = ensureView(director, contextAttributes())) {
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::GLView::ResolutionPolicy::FixedWidth);
        view->setLetterboxColor(kLetterboxColor);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    for (const char* folder : kSearchPaths) {
        game_.engine().files().addSearchPath(folder);
    }
    // Both handlers capture this shell and must not be called once it is gone.
    game_.home().install([this] { SceneManager::goHome(game_); });
    game_.home().installGetReady([this] { SceneManager::getHomeReady(game_); });
    game_.showing(GameContext::Screen::Logo);
    director->runWithScene(SceneManager::sceneForName(game_, SceneManager::kLogoScene));
    return true;
}

void AppShell::applicationDidEnterBackground()
{
    game_.engine().director().stopAnimation();
    game_.engine().audio().pauseBackgroundMusic();
}

void AppShell::applicationWillEnterForeground()
{
    game_.engine().director().startAnimation();
    game_.engine().audio().resumeBackgroundMusic();
}

bool AppShell::canTakeNewShape() const
{
    return game_.screen() == GameContext::Screen::Logo || game_.screen() == GameContext::Screen::Home;
}

void AppShell::takeNewShape()
{
    engine::Director* director = &game_.engine().director();
    if (engine::GLView* view = director->getOpenGLView()) {
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::GLView::ResolutionPolicy::FixedWidth);
    }
    // The logo needs only the new design size; the home menu is also replaced.
    if (game_.screen() != GameContext::Screen::Home) {
        return;
    }
    // If no new menu can be made, the old one stays on show.
    if (engine::RefPtr<engine::Scene> home = HomeScene::createScene(game_)) {
        director->replaceScene(home);
    }
}

bool AppShell::pauseRunningGame()
{
    return game_.screen() == GameContext::Screen::Game && game_.pauseGame();
}

engine::GLView::ContextAttributes AppShell::contextAttributes() const
{
    return {8, 8, 8, 8, 24, 8};
}
