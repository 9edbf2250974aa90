/*
 * Pins the ResourceNames table, whose entries are addressed by number: chosen positions must hold
 * exact file names, positions 45 to 168 must hold PNG pictures, and no name may occur twice.
 * Inserting or removing an entry shifts those behind it and fails the anchors.
 */
#include "game/common/ResourceNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// The entries other screens reach by position.
TEST(ResourceNames, FixedEntriesSitAtTheirPositions)
{
    const std::pair<std::size_t, const char*> anchors[] = {
        {0, "logobg.jpg"},       {1, "home_bg.jpg"},     {2, "home_best.png"},   {13, "home-4player.png"},
        {14, "game_bg1.jpg"},    {15, "game_bg2.jpg"},   {16, "game_bt_menu.png"}, {17, "game_bt_paused.png"},
        {18, "game_line.png"},   {19, "game_plus5.png"}, {24, "game_text_add.png"}, {25, "game_text_sub.png"},
        {26, "red.png"},         {27, "win_bg.png"},     {31, "winner_bg.png"},  {33, "paused_bg.png"},
        {35, "paused_bt_home.png"}, {36, "home.wav"},    {37, "game.mp3"},       {38, "homebtn.wav"},
        {39, "addtime.wav"},     {40, "correct.wav"},    {41, "error.wav"},      {42, "pause.wav"},
        {43, "start321.wav"},    {44, "win.wav"},        {45, "barracuda1.png"}, {64, "compass.png"},
        {80, "conch16.png"},     {86, "dophin.png"},     {141, "seaturtle.png"}, {142, "shark.png"},
        {168, "worm5.png"},      {169, "game_time.png"},
    };
    for (const auto& [index, name] : anchors) {
        EXPECT_STREQ(ResourceNames[index], name) << index;
    }
}

TEST(ResourceNames, CreatureRangeHoldsOnlyDistinctPictures)
{
    std::set<std::string> names;
    for (std::size_t index = 45; index <= 168; ++index) {
        const std::string name = ResourceNames[index];
        // Needs a name of at least four characters; with a shorter one the unsigned subtraction
        // wraps and substr throws.
        EXPECT_EQ(name.substr(name.size() - 4), ".png") << index;
        names.insert(name);
    }
    // Positions 45 to 168 inclusive are 168 - 45 + 1 = 124 entries, so a smaller set means a
    // repeated picture.
    EXPECT_EQ(names.size(), 124u);
    std::set<std::string> all(std::begin(ResourceNames), std::end(ResourceNames));
    EXPECT_EQ(all.size(), ResourceNamesCount);
}

}  // namespace
