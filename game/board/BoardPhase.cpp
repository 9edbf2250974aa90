/*
 * Gives each phase a fixed lower-case word; a value outside the enum matches no case and gets an
 * empty string.
 */
#include "game/board/BoardPhase.h"

const char* nameOf(BoardPhase phase)
{
    switch (phase) {
    case BoardPhase::Countdown:
        return "countdown";
    case BoardPhase::Playing:
        return "playing";
    case BoardPhase::Advancing:
        return "advancing";
    case BoardPhase::Paused:
        return "paused";
    case BoardPhase::Resuming:
        return "resuming";
    case BoardPhase::Over:
        return "over";
    }
    return "";
}
