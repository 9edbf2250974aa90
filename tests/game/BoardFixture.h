#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "GameFixture.h"
#include "engine/scene/MenuItem.h"
#include "game/board/SeaSprite.h"

// A game with a board of creatures on the shipped content: finds a spot on a creature that a
// touch really reaches and touches it there, as a player would.
class BoardFixture : public GameFixture {
protected:
    // The creatures of the board on show.
    virtual std::vector<SeaSprite*> board() const = 0;
    // Whether a touch at the spot counts for the creature; a shared board asks for its own region.
    virtual bool countsFor(const SeaSprite&, const engine::Vec2&) const { return true; }

    static std::vector<SeaSprite*> creaturesOf(const SeaSpriteList& board)
    {
        std::vector<SeaSprite*> creatures;
        for (const engine::RefPtr<SeaSprite>& creature : board) {
            creatures.push_back(creature.get());
        }
        return creatures;
    }

    // Any visible button under the point takes the touch before the board.
    bool onButton(const engine::Vec2& spot) const
    {
        for (engine::MenuItem* item : findAll<engine::MenuItem>()) {
            const engine::Rect box = item->getNodeToWorldTransform().apply(
                engine::Rect({0.0f, 0.0f}, item->getContentSize()));
            if (item->isVisibleInTree() && box.containsPoint(spot)) {
                return true;
            }
        }
        return false;
    }

    // A point inside the creature's box, its centre first, that no other creature and no button
    // covers and that counts for the creature.
    std::optional<engine::Vec2> clearSpotOn(const SeaSprite& creature) const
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
        const std::vector<SeaSprite*> creatures = board();
        for (const engine::Vec2& spot : candidates) {
            const bool covered = std::any_of(creatures.begin(), creatures.end(), [&](const SeaSprite* other) {
                return other != &creature && other->getBoundingBox().containsPoint(spot);
            });
            if (!covered && !onButton(spot) && countsFor(creature, spot)) {
                return spot;
            }
        }
        return std::nullopt;
    }

    void tapCreature(const SeaSprite& creature)
    {
        const std::optional<engine::Vec2> spot = clearSpotOn(creature);
        ASSERT_TRUE(spot) << "no clear spot on " << creature.getImageName();
        tap(spot->x, spot->y);
    }
};
