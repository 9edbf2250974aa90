#pragma once

// The four ways to play, numbered by their players: the home menu's bubbles 1 to 4.
enum class GameMode {
    OnePlayer = 1,
    TwoPlayers = 2,
    ThreePlayers = 3,
    FourPlayers = 4,
};

inline constexpr int playersOf(GameMode mode)
{
    return static_cast<int>(mode);
}
