#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/MenuItemImage.h"
#include "game/board/SeaSprite.h"
#include "game/common/LayerTags.h"
#include "game/content/DataModel.h"
#include "game/multi/MultiLayer.h"
#include "game/play/GameScene.h"
#include "game/common/StoredKeys.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/WinnerPad.h"

// A multi-player game on the real content; helpers find, touch and win boards the way players
// would.
class MultiLayerFixture : public BoardFixture {
protected:
    void TearDown() override
    {
        scene_.reset();
        if (!catalogueDir_.empty()) {
            std::filesystem::remove_all(catalogueDir_);
        }
        GameFixture::TearDown();
    }

    // Plays on the shipped layouts with the given creature catalogue (and no pictures).
    void useCatalogue(const std::string& fishXml)
    {
        char folder[] = "/tmp/tidepool-catalogue-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        catalogueDir_ = folder;
        std::filesystem::create_directories(catalogueDir_ / "res");
        std::ofstream(catalogueDir_ / "res" / "fish.xml") << fishXml;
        std::filesystem::create_symlink(std::filesystem::path(TIDEPOOL_SOURCE_DIR) / "res" / "stage.xml",
                                        catalogueDir_ / "res" / "stage.xml");
        engine::FileSystem* files = &context().files();
        files->reset();
        files->setResourceRoot(catalogueDir_.string());
        files->addSearchPath("res");
        gameContext().forgetContent();
    }

    // Runs a game scene of the mode; the scene is where the layer's restart lands. The game music's
    // start is forgotten: the tests hear what the game does.
    template <typename T>
    T* startGame(GameMode mode)
    {
        scene_ = GameScene::create(gameContext(), mode);
        forgetAudio();
        runScene(scene_);
        return layer<T>();
    }

    template <typename T>
    T* layer() const
    {
        return find<T>();
    }

    MultiLayer& game() const { return *find<MultiLayer>(); }

    static engine::Vec2 centreOf(const engine::Node& node)
    {
        return node.convertToWorldSpace(node.getAnchorPointInPoints());
    }

    // Steps until the game shows a board that takes touches (at most `limit` seconds).
    bool waitForBoard(double limit = 5.0)
    {
        for (double waited = 0.0; waited <= limit; waited += kFrame) {
            if (!game().getBoard().empty() && game().isTouchEnabled() && !game().isAdvancing()) {
                return true;
            }
            stepFrames(1);
        }
        return false;
    }

    std::vector<SeaSprite*> board() const override { return creaturesOf(game().getBoard()); }

    std::vector<SeaSprite*> twins() const
    {
        std::vector<SeaSprite*> copies;
        for (SeaSprite* creature : board()) {
            if (creature->getID() == game().getTargetId()) {
                copies.push_back(creature);
            }
        }
        return copies;
    }

    // The game's own region numbering of a point: the player it belongs to, 0 for none.
    virtual int regionOf(const engine::Vec2& p) const = 0;
    bool countsFor(const SeaSprite& creature, const engine::Vec2& spot) const override
    {
        return regionOf(spot) == regionOf(centreOf(creature));
    }

    SeaSprite* twinIn(int player) const
    {
        for (SeaSprite* copy : twins()) {
            if (regionOf(centreOf(*copy)) == player) {
                return copy;
            }
        }
        return nullptr;
    }

    SeaSprite* otherCreatureIn(int player) const
    {
        for (SeaSprite* creature : board()) {
            if (creature->getID() == 0 && regionOf(centreOf(*creature)) == player && clearSpotOn(*creature)) {
                return creature;
            }
        }
        return nullptr;
    }

    // Touches the player's twin copy and waits for the next board (or the end of the game).
    void winBoard(int player)
    {
        ASSERT_TRUE(waitForBoard());
        SeaSprite* twin = twinIn(player);
        ASSERT_NE(twin, nullptr);
        tapCreature(*twin);
        step(0.6);
    }

    // Creatures on the board by region, and how many copies of each picture each region shows.
    std::map<int, std::vector<SeaSprite*>> creaturesByRegion() const
    {
        std::map<int, std::vector<SeaSprite*>> regions;
        for (SeaSprite* creature : board()) {
            regions[regionOf(centreOf(*creature))].push_back(creature);
        }
        return regions;
    }

    int score(int player) const { return game().getScoreLabel(player)->getScore(); }

    PausePad& pausePad() const
    {
        return *dynamic_cast<PausePad*>(game().getChildByTag(LayerTags::kPausePad));
    }
    engine::Node& dimmer() const { return *game().getChildByTag(LayerTags::kDimmer); }

    float height() const { return director()->getWinSize().height; }
    void pressPauseButton() { tap(400.0f, height() / 2.0f); }
    void pressGoButton()
    {
        const engine::Vec2 go = centreOf(*pausePad().getResetItem());
        tap(go.x, go.y);
    }

    engine::RefPtr<GameScene> scene_;
    std::filesystem::path catalogueDir_;
};
