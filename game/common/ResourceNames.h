#pragma once

#include <cstddef>
#include <iterator>

// Every picture and sound the game ships, by position: the splash, the home menu and the boards
// walk ranges of this table, so an entry must never move.
inline constexpr const char* const ResourceNames[] = {
    // 0: splash background
    "logobg.jpg",
    // 1-13: home menu
    "home_bg.jpg", "home_best.png", "home_logo.png", "home_sound_off.png", "home_sound_on.png",
    "home-1ball.png", "home-1player.png", "home-2ball.png", "home-2player.png", "home-3ball.png",
    "home-3player.png", "home-4ball.png", "home-4player.png",
    // 14-26: game screen
    "game_bg1.jpg", "game_bg2.jpg", "game_bt_menu.png", "game_bt_paused.png", "game_line.png",
    "game_plus5.png", "game_scorepad.png", "game_start1.png", "game_start2.png", "game_start3.png",
    "game_text_add.png", "game_text_sub.png", "red.png",
    // 27-30: one-player result pad
    "win_bg.png", "win_new.png", "win_next_normal.png", "win_next_press.png",
    // 31-32: multi-player winner pad
    "winner_bg.png", "winner_next.png",
    // 33-35: pause pad
    "paused_bg.png", "paused_bt_go.png", "paused_bt_home.png",
    // 36-37: background music
    "home.wav", "game.mp3",
    // 38-44: sound effects
    "homebtn.wav", "addtime.wav", "correct.wav", "error.wav", "pause.wav", "start321.wav", "win.wav",
    // 45-168: creature pictures
    "barracuda1.png", "barracuda2.png", "barracuda3.png", "barracuda4.png", "barracuda5.png",
    "barracuda6.png", "barracuda7.png", "barracuda8.png", "bullhead1.png", "bullhead2.png",
    "bullhead3.png", "circlefish1.png", "circlefish2.png", "circlefish3.png", "circlefish4.png",
    "circlefish5.png", "circlefish6.png", "circlefish7.png", "circlefish8.png", "compass.png",
    "conch1.png", "conch2.png", "conch3.png", "conch4.png", "conch5.png", "conch6.png", "conch7.png",
    "conch8.png", "conch9.png", "conch10.png", "conch11.png", "conch12.png", "conch13.png",
    "conch14.png", "conch15.png", "conch16.png", "corkhoop.png", "crab1.png", "crab2.png",
    "divingsuit1.png", "divingsuit2.png", "dophin.png", "driftbottle1.png", "driftbottle2.png",
    "driftbottle3.png", "driftbottle4.png", "driftbottle5.png", "fishbone1.png", "fishbone2.png",
    "flashlight.png", "flipper.png", "glove.png", "goggles1.png", "goggles2.png", "hermitcrab1.png",
    "hermitcrab2.png", "hydrophyte1.png", "hydrophyte2.png", "hydrophyte3.png", "jellyfish1.png",
    "jellyfish2.png", "jellyfish3.png", "lobster1.png", "lobster2.png", "mantaray1.png",
    "mantaray2.png", "mantaray3.png", "octopus1.png", "octopus2.png", "oxygentank.png", "pipefish1.png",
    "pipefish2.png", "pipefish3.png", "pipefish4.png", "pipefish5.png", "pipefish6.png",
    "pipefish7.png", "pipefish8.png", "salmon1.png", "salmon2.png", "salmon3.png", "salmon4.png",
    "salmon5.png", "salmon6.png", "salmon7.png", "salmon8.png", "saury1.png", "saury2.png",
    "saury3.png", "saury4.png", "seaeel1.png", "seaeel2.png", "seaeel3.png", "seaeel4.png",
    "seahorse1.png", "seahorse2.png", "seaturtle.png", "shark.png", "shorts1.png", "shorts2.png",
    "shorts3.png", "shorts4.png", "starfish1.png", "starfish2.png", "starfish3.png", "starfish4.png",
    "starfish5.png", "starfish6.png", "starfish7.png", "starfish8.png", "starfish9.png", "trepang1.png",
    "trepang2.png", "trepang3.png", "waterplants1.png", "waterplants2.png", "waterplants3.png",
    "whale1.png", "whale2.png", "worm1.png", "worm2.png", "worm3.png", "worm4.png", "worm5.png",
    // 169: bonus clock picture
    "game_time.png",
};

inline constexpr std::size_t ResourceNamesCount = std::size(ResourceNames);
static_assert(ResourceNamesCount == 170, "the asset catalogue has a fixed length");

// The home menu's pictures by table position, in the order they are loaded when the menu is built
// and unloaded when it is torn down.
inline constexpr int HomePictureEntries[] = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
