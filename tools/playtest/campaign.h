#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The campaign player: a new game played from the first launch by taps and keys alone. It reads the
// game's tables and state to plan (the quest log, the map graph, who stands where, what the hero
// can do) but never writes them.

namespace playtest {

/// What the player carries over a restart of the game, besides the saved slot.
struct CampaignCarry {
    int64_t playedMs = 0;
    int deaths = 0;
    int drinks = 0;
    int rests = 0;
    int slot = 0;
    int chapter = 1;
    /// The game time at which the chapter began; -1 when not told (taken as the time played).
    int64_t chapterBeganMs = -1;
    /// The game as it stood when saved (map, level, money, party, quests done), which the loaded
    /// game must match; empty when not told.
    std::string saved;
};

struct CampaignRun {
    int heroClass = 0;
    uint32_t seed = 1;
    /// How many chapters to play; 0 for all that are authored.
    int chapters = 0;
    /// Set when this program was started again after saving and quitting: the slot is loaded.
    bool resumed = false;
    CampaignCarry carry;
};

struct ScreenPoint {
    int x = 0, y = 0;
};

/// Where on the screen a tap is taken for that cell of the map itself. The game moves a tap on a
/// free cell onto someone standing below it, or beside it for a tap high in one of its sides; the
/// point keeps to a side where nobody stands. Nothing when someone stands on all three.
std::optional<ScreenPoint> tapPointOnCell(int x, int y);

/// Plays the campaign. Prints a line for each chapter and "finished" at the end; answers 0 then,
/// and 1 with the reason on standard error and a screenshot "campaign-stuck.png" when stuck. Once
/// in each chapter, in a town, it saves, quits and starts this program again to load the slot.
int runCampaign(const CampaignRun& run);

}  // namespace playtest
