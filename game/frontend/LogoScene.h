#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/context/GameContext.h"

// The launch splash: shows the logo, then, half a second later, loads every game picture and sound
// in one frame and tells its owner, who moves on to the home menu.
class LogoScene : public engine::Layer {
public:
    // A new scene whose only child is a new splash layer, which decodes ahead through the game's
    // engine's pictures and sounds; `loaded` runs at the end of the loading frame.
    static engine::RefPtr<engine::Scene> createScene(GameContext& game, std::function<void()> loaded);
    static engine::RefPtr<LogoScene> create(GameContext& game, std::function<void()> loaded);

    void cleanup() override;
    std::string getTypeName() const override { return "LogoScene"; }
    void describeProps(engine::NodeProps& props) const override;

    // Hands the preload's files that are here to the engine's decoders, so that the loading frame
    // (or the screens, for files that arrived after it) only takes them.
    static void prefetchGameFiles(GameContext& game);

    // How long the logo shows before the loading frame.
    static constexpr float kPreloadDelay = 0.5f;

private:
    LogoScene(GameContext& game, std::function<void()> loaded);
    bool init() override;
    void loadTextures();
    void setupNodes();
    void prefetchAfterTheFirstFrame();
    void preloadAndMoveOn();

    GameContext& game_;
    std::function<void()> loaded_;
    bool preloaded_ = false;
};
