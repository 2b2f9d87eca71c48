#pragma once

#include <string>

// Games made at the start of a chapter: a new game whose story is carried through the chapters
// before by the game's own quest, event, reward, party and item code, then saved through the
// menu. The monkey starts its later legs from them, and the campaign player can resume one.

namespace playtest {

/// The chapter after the last one: the far shore, once the ending has played.
inline constexpr int kAfterTheEnding = 8;

struct StartRun {
    /// 1-7, or kAfterTheEnding.
    int chapter = 1;
    /// The leading hero's class, 0-5.
    int heroClass = 0;
    /// The save slot written, 0-2.
    int slot = 0;
};

/// Makes the game and saves it in its slot. Prints what the game holds and answers 0; 1 with the
/// reason on standard error and a screenshot "start-stuck.png" when the story could not be carried.
int runStart(const StartRun& run);

/// Runs `playtest start` in a program of its own (the one running now, started again) and waits
/// for it; true when it made the game. Its output goes to standard error.
bool makeStartGame(const StartRun& run, std::string* error);

}  // namespace playtest
