#pragma once

#include <map>
#include <set>
#include <string>

#include "content.h"
#include "maps.h"

// What a player can come to hold without the network: every item kind that the starting gear, the
// shops of the maps the party can walk to, the drops of the monsters it meets, the objects and
// chests, quests, recipes, events, dialogues and luck boxes can hand out. The report counts these
// kinds; the item tests make each of them as the game makes it.

namespace pack {

/// The gear each hero class starts with, as the game makes a new hero (item kinds).
inline constexpr int kStartingGear[6][2] = {{115, 0}, {87, 70}, {87, 70}, {103, 0}, {115, 0}, {103, 32}};

/// Whether a kill ever rolls this row of monster_drops. A material there is a quest drop, rolled
/// only while a collecting quest asks for it; any other kind is the monster's own drop, which only
/// a kill that leaves loot rolls: not a breakable monster's, which bursts into its drop events
/// instead, nor the two whose kill leaves nothing.
bool monsterDropRolls(const Content& content, int row);

/// Whether a row of object_drops is ever rolled: a chest's always, a monster's only when that
/// monster is breakable, since every other kill leaves its loot instead.
bool dropEventRolls(const Content& content, int row);

/// The monsters the party can meet: those spawned on a map it can walk to, a hunt's spawns on such
/// a map and the monsters that scenes bring.
std::set<int> monstersMet(const Content& content, const World& world);

/// Each item kind a player can obtain offline, with the sources that give it ("shop stock",
/// "monster drops", ...).
std::map<int, std::set<std::string>> obtainableItems(const Content& content, const World& world);

}  // namespace pack
