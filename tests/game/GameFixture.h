#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "game/board/SeaSprite.h"
#include "game/content/DataModel.h"
#include "game/shell/AppShell.h"
#include "support/EngineHarness.h"

// A fresh engine on the shipped res/ tree, found through the game's own search paths: seeded,
// silent recording audio, an empty texture cache, an empty in-memory store and a content model
// that reads its files again.
class GameFixture : public support::EngineHarness {
protected:
    void SetUp() override
    {
        support::EngineHarness::SetUp();
        useResourceRoot(TIDEPOOL_SOURCE_DIR);
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AudioEngine::getInstance()->useRecordingBackend();
        store()->close();
        DataModel::destroyInstance();
    }

    void TearDown() override
    {
        support::EngineHarness::TearDown();
        DataModel::destroyInstance();
        store()->close();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileSystem::getInstance()->reset();
    }

    // The game's search paths under another resource root.
    static void useResourceRoot(const std::string& root)
    {
        engine::FileSystem* files = engine::FileSystem::getInstance();
        files->reset();
        files->setResourceRoot(root);
        for (const char* path : AppShell::kSearchPaths) {
            files->addSearchPath(path);
        }
    }

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

    // The recorded audio calls without their times.
    static std::vector<std::string> audioCalls()
    {
        std::vector<std::string> calls = engine::AudioEngine::getInstance()->recordedCalls();
        for (std::string& call : calls) {
            call.erase(0, call.find(' ') + 1);
        }
        return calls;
    }
    static long audioCount(const std::string& call)
    {
        const std::vector<std::string> calls = audioCalls();
        return std::count(calls.begin(), calls.end(), call);
    }
    static void forgetAudio() { engine::AudioEngine::getInstance()->clearRecordedCalls(); }

    static std::vector<SeaSprite*> creaturesOf(const SeaSpriteList& board)
    {
        std::vector<SeaSprite*> creatures;
        for (const engine::RefPtr<SeaSprite>& creature : board) {
            creatures.push_back(creature.get());
        }
        return creatures;
    }

    // Points inside the creature's box, its centre first, that no other creature of the board covers.
    static std::vector<engine::Vec2> uncoveredSpotsOn(const SeaSprite& creature, const std::vector<SeaSprite*>& board)
    {
        const engine::Rect box = creature.getBoundingBox();
        constexpr int kSteps = 8;
        std::vector<engine::Vec2> candidates{{box.getMidX(), box.getMidY()}};
        for (int i = 1; i < kSteps; ++i) {
            for (int j = 1; j < kSteps; ++j) {
                candidates.push_back({box.getMinX() + box.size.width * static_cast<float>(i) / kSteps,
                                      box.getMinY() + box.size.height * static_cast<float>(j) / kSteps});
            }
        }
        std::vector<engine::Vec2> uncovered;
        for (const engine::Vec2& spot : candidates) {
            const bool covered = std::any_of(board.begin(), board.end(), [&](const SeaSprite* other) {
                return other != &creature && other->getBoundingBox().containsPoint(spot);
            });
            if (!covered) {
                uncovered.push_back(spot);
            }
        }
        return uncovered;
    }
};
