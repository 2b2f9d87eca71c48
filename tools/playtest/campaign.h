#pragma once

#include <cstdint>

// The campaign player: a new game played from the first launch by taps and keys alone. It reads the
// game's tables and state to plan (the quest log, the map graph, who stands where, what the hero
// can do) but never writes them.

namespace playtest {

struct CampaignRun {
    int heroClass = 0;
    uint32_t seed = 1;
};

/// Plays the campaign. Prints a line for each chapter and "finished" at the end; answers 0 then,
/// and 1 with the reason on standard error and a screenshot "campaign-stuck.png" when stuck.
int runCampaign(const CampaignRun& run);

}  // namespace playtest
