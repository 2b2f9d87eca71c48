#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Rules that hold in every frame of a running game, whatever the player did to reach it. They
// only read the game's state. Each broken rule is one line that names the records involved.

namespace playtest {

/// Checks that every item in use has exactly one owner (a bag, a bag place, a worn slot, the
/// ground, the carried item, the open shop's goods or the crafting grid, or the kept stock that
/// waits for the next visit to a shop of the map) and that nothing names a free item.
void checkItemOwners(std::vector<std::string>* faults);

/// Checks that the object grid and the records agree: every character, NPC and ground item on
/// the grid is a record in use standing there, and every living member of the field stands on it.
void checkGrid(std::vector<std::string>* faults);

/// Checks the pools besides items: learned actions, effect rows, action objects and hate entries
/// belong to characters in use, and the party names living records.
void checkPools(std::vector<std::string>* faults);

/// Checks that every character and NPC record in use has a holder. A character stands on the
/// grid, is a hero (a member, or one waiting in the heroes' room), is an opponent of online combat,
/// or was lifted off the grid by a scene. An NPC stands on its cell, is one its map keeps off the
/// grid (the heroes' room desk, the online town's keeper), or was lifted off it by a scene.
void checkHolders(std::vector<std::string>* faults);

/// All of the above, while a game is running.
std::vector<std::string> checkGame();

/// The records in use of one pool, and how many it has.
struct PoolUse {
    std::string name;
    int used = 0;
    int size = 0;
    /// A pool that the game lets fill: it refuses or recycles what comes when it is full.
    bool mayFill = false;
    /// False for a count that play raises for good, as loot fills the bags.
    bool watchGrowth = true;
};

/// The pools of the running game: characters, NPCs, items (all of them, and those that neither
/// the party nor the ground holds: the shops' goods and kept stock, the crafting grid), learned
/// actions, effect rows, action objects, hate entries and ground entries.
std::vector<PoolUse> countPools();

/// Watches the pools' counts over a run. A leak that no owner check sees still shows: the pool
/// fills up, or its count on a map climbs sample after sample past anything the map showed before.
class PoolGrowth {
public:
    /// Samples in a row on one map, each at least the one before, over which the count must rise
    /// by `kRise` or more, past every earlier sample there, for the pool to count as growing.
    static constexpr int kSamples = 6;
    static constexpr int kRise = 6;

    /// Notes the counts (for `peaks`) and adds a fault for each pool that is full, unless the game
    /// lets it fill.
    void watch(const std::vector<PoolUse>& pools, std::vector<std::string>* faults);
    /// Takes a sample on map `map`; adds a fault for each watched pool that keeps growing there.
    void sample(int map, const std::vector<PoolUse>& pools, std::vector<std::string>* faults);
    /// The highest count each pool reached, "name used/size" in the order they came.
    std::string peaks() const;

private:
    /// The samples of each pool on each map, oldest first.
    std::map<std::pair<int, std::string>, std::vector<int>> samples_;
    std::vector<PoolUse> peaks_;
};

}  // namespace playtest
