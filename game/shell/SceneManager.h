#pragma once

#include "engine/core/RefPtr.h"

class GameContext;

namespace engine {
class Scene;
}  // namespace engine

// Turns a scene number into a ready scene, and owns the way from a game back home. No state of
// its own: the scenes it makes are handed the game context.
class SceneManager {
public:
    SceneManager() = delete;

    static constexpr int kLogoScene = 0;
    static constexpr int kHomeScene = 1;

    // A new scene, not yet running. The splash moves on to the home scene once it has loaded. The
    // home scene first adds "res/home" to the search paths and loads its 13 pictures. An unknown
    // number gives null and a log line.
    static engine::RefPtr<engine::Scene> sceneForName(GameContext& game, int number);
    // Replaces the running scene at once, without a transition; an unknown number changes nothing.
    static void enter(GameContext& game, int number);
    // Leaves a game for a new home menu, at once: every effect stops, then "pause.wav" plays.
    static void goHome(GameContext& game);
    // Starts making the home menu's first frame ready to draw, off the frame, a few frames before a
    // press that leads home: that frame then waits for no decoding (HomeScene::getFirstFrameReady).
    static void getHomeReady(GameContext& game);
};
