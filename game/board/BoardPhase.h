#pragma once

#include <cstdint>
#include <initializer_list>

// Where a game's board cycle stands; every mode moves through the same phases.
enum class BoardPhase {
    // Before the first board.
    Countdown,
    // A board is in play.
    Playing,
    // A board was won; the next one is on its way.
    Advancing,
    // The pause pad is up and the game is held.
    Paused,
    // Go was taken: the game is still held while the go button pulses (and, for one player, while
    // the pad shrinks away).
    Resuming,
    // Time ran out, or a player won.
    Over,
};

const char* nameOf(BoardPhase phase);

// A set of phases: how a mode says when its board refuses touches or may be paused.
class BoardPhases {
public:
    constexpr BoardPhases(std::initializer_list<BoardPhase> phases)
    {
        for (BoardPhase phase : phases) {
            bits_ |= 1u << static_cast<unsigned>(phase);
        }
    }

    constexpr bool contains(BoardPhase phase) const { return ((bits_ >> static_cast<unsigned>(phase)) & 1u) != 0; }

private:
    std::uint32_t bits_ = 0;
};
