#pragma once

#include <string_view>

// Usage events of the game, each named by a (category, type) pair. They go to the reporter of
// services/, which sends nothing unless the build gives it a key.

namespace AnalyticsCategory {
enum Id : int {
    Character = 0,
    Mercenary = 1,
    MatchupConnect = 2,
    Handle = 3,
    Dungeon = 4,
    Story = 5,
    Ranking = 6,
    ItemMake = 7,
    MenuOption = 8,
    MenuSave = 9,
    Review = 10,
    Plaza = 11,
    Etc = 12,
};
}  // namespace AnalyticsCategory

/// One event as it is logged: a name and a single parameter.
struct AnalyticsRecord {
    std::string_view name;
    std::string_view key;
    std::string_view value;
};

/// The record of a pair; false for a pair that logs nothing. Category 4 takes `mapName`.
bool Analytics_Describe(int category, int type, std::string_view mapName, AnalyticsRecord& out);

/// Starts the reporter with the build's key; without a key nothing ever leaves the machine.
void Analytics_Start();
void Analytics_Event(int category, int type);

/// The analytics name of the current map, which the map loader keeps up to date.
extern char strMapID[32];
