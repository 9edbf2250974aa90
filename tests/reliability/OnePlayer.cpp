/*
 * Plays by looking at one dump at a time and answering with the tap to send next, or with an empty
 * string when there is nothing to touch. Outside a game it starts one from the home scene; inside,
 * playOn() taps the target creature until the clock has ended, then the menu item on the score
 * pad. Stages and ended games are tallied on the way for the tests to compare with the store.
 */
#include "reliability/OnePlayer.h"

#include <algorithm>
#include <vector>

#include "app/JsonValue.h"

namespace {

// Depth first, parent before children; the result points into the dump's tree and lives no longer
// than it.
const JsonValue* findType(const JsonValue& node, const std::string& type)
{
    if (node["type"].string() == type) {
        return &node;
    }
    for (const JsonValue& child : node["children"].array()) {
        if (const JsonValue* found = findType(child, type)) {
            return found;
        }
    }
    return nullptr;
}

void findAllOfType(const JsonValue& node, const std::string& type, std::vector<const JsonValue*>& found)
{
    if (node["type"].string() == type) {
        found.push_back(&node);
    }
    for (const JsonValue& child : node["children"].array()) {
        findAllOfType(child, type, found);
    }
}

std::string tapAtCentreOf(const JsonValue& node)
{
    // The box is x, y, width, height: 100, 40, 60, 20 taps at 130, 50.
    const JsonValue::Array& box = node["box"].array();
    const double x = box[0].number() + box[2].number() / 2.0;
    const double y = box[1].number() + box[3].number() / 2.0;
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

std::string OnePlayer::nextLines(const JsonValue& dump)
{
    const JsonValue& scene = dump["scene"];
    if (const JsonValue* layer = findType(scene, "SingleLayer")) {
        return playOn(scene, *layer);
    }
    endSeen_ = false;
    const JsonValue* home = findType(scene, "HomeScene");
    if (home != nullptr && !(*home)["props"]["startPressed"].boolean()) {
        std::vector<const JsonValue*> bubbles;
        findAllOfType(scene, "BallBtn", bubbles);
        for (const JsonValue* bubble : bubbles) {
            if ((*bubble)["props"]["num"].number() == 1) {
                return tapAtCentreOf((*bubble)["children"].array().front());
            }
        }
    }
    return "";
}

std::string OnePlayer::playOn(const JsonValue& scene, const JsonValue& layer)
{
    const int stage = static_cast<int>(layer["props"]["stage"].number());
    stagesSeen_.insert(stage);
    // KillTest looks up the stored presentStage in this set, and a kill can come before a dump
    // shows the next stage; stage 4 therefore admits 4 and 5.
    stagesSeen_.insert(stage + 1);
    const JsonValue* clock = findType(scene, "GameClock");
    if (clock != nullptr && (*clock)["props"]["ended"].boolean()) {
        // The same end can show in several dumps; endSeen_ counts it once, until a dump without a
        // SingleLayer clears it.
        if (!endSeen_) {
            endSeen_ = true;
            ++gamesEnded_;
        }
        bestEnded_ = std::max(bestEnded_, stage);
        const JsonValue* pad = findType(scene, "ScoreLabel");
        const JsonValue* next = pad ? findType(*pad, "MenuItemImage") : nullptr;
        return next ? tapAtCentreOf(*next) : "";
    }
    const double target = layer["props"]["targetId"].number();
    std::vector<const JsonValue*> creatures;
    findAllOfType(layer, "SeaSprite", creatures);
    for (const JsonValue* creature : creatures) {
        if ((*creature)["props"]["id"].number() == target) {
            return tapAtCentreOf(*creature);
        }
    }
    return "";
}
