#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "game/context/GameContext.h"
#include "game/shell/AppShell.h"
#include "game/shell/SceneManager.h"
#include "support/EngineHarness.h"

// A fresh engine (the harness's context) on the shipped res/ tree, found through the game's own
// search paths: seeded, silent recording audio, an empty texture cache, an empty in-memory store,
// and a fresh game context with the app's way home.
class GameFixture : public support::EngineHarness {
protected:
    void SetUp() override
    {
        support::EngineHarness::SetUp();
        useResourceRoot(TIDEPOOL_SOURCE_DIR);
        gameContext_.emplace(context());
        gameContext_->home().install([this] { SceneManager::goHome(*gameContext_); });
    }

    // The scenes go with the engine first: the game context must outlive them.
    void TearDown() override
    {
        support::EngineHarness::TearDown();
        gameContext_.reset();
    }

    GameContext& gameContext() { return *gameContext_; }

    // The game's search paths under another resource root.
    void useResourceRoot(const std::string& root)
    {
        engine::FileSystem* files = &context().files();
        files->reset();
        files->setResourceRoot(root);
        for (const char* path : AppShell::kSearchPaths) {
            files->addSearchPath(path);
        }
    }

    engine::KeyValueStore* store() { return &context().store(); }

    // The recorded audio calls without their times.
    std::vector<std::string> audioCalls()
    {
        std::vector<std::string> calls = context().audio().recordedCalls();
        for (std::string& call : calls) {
            call.erase(0, call.find(' ') + 1);
        }
        return calls;
    }
    long audioCount(const std::string& call)
    {
        const std::vector<std::string> calls = audioCalls();
        return std::count(calls.begin(), calls.end(), call);
    }
    void forgetAudio() { context().audio().clearRecordedCalls(); }

private:
    std::optional<GameContext> gameContext_;
};
