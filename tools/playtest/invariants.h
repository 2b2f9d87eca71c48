#pragma once

#include <string>
#include <vector>

// Rules that hold in every frame of a running game, whatever the player did to reach it. They
// only read the game's state. Each broken rule is one line that names the records involved.

namespace playtest {

/// Checks that every item in use has exactly one owner (a bag, a bag place, a worn slot, the
/// ground, the shop's goods or kept stock, the crafting grid, the carried item, a laid bomb) and
/// that nothing names a free item.
void checkItemOwners(std::vector<std::string>* faults);

/// Checks that the object grid and the records agree: every character, NPC and ground item on
/// the grid is a record in use standing there, and every living member of the field stands on it.
void checkGrid(std::vector<std::string>* faults);

/// Checks the pools besides items: learned actions, effect rows, action objects and hate entries
/// belong to characters in use, and the party names living records.
void checkPools(std::vector<std::string>* faults);

/// All of the above, while a game is running.
std::vector<std::string> checkGame();

}  // namespace playtest
