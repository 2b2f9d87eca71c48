#pragma once

#include <cstdint>

#include "playtest/start.h"

// The monkey: random taps, drags, keys, typing, suspends and resumes against the real game, with
// the game's rules checked as it goes. A run has three legs, each in a program of its own started
// afresh: a new game, then a game made at the start of a middle chapter, then one made at a late
// chapter or after the ending. Each leg ends by saving through the menu.

namespace playtest {

struct MonkeyRun {
    uint32_t seed = 1;
    /// Game frames over the whole run, shared out between the three legs.
    int64_t frames = 3000;
    /// The leg to play, 0-2; the later ones start from the save of the one before.
    int leg = 0;
    /// The slot the leg loads: the one its made game was saved in, or where the leg saved before
    /// the game ended itself.
    int slot = 0;
    /// Frames of this leg already played, when the game ended itself and the leg goes on.
    int64_t done = 0;
};

/// The game a later leg (1 or 2) of the seed's run starts from.
StartRun legStart(uint32_t seed, int leg);

/// Plays one leg and starts the program again for the next. Answers the exit status: 0 when the
/// run was clean, 1 after a fault (told on standard error, with a screenshot "monkey-fault.png"
/// in the working folder).
int runMonkey(const MonkeyRun& run);

}  // namespace playtest
