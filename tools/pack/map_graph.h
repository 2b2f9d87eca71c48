#pragma once

#include <set>

#include "content.h"
#include "maps.h"

// The ways the party can travel: warps, map edges that join, and the places where event scripts
// put the hero. Each map is cut into the stretches of ground that a walker can cross without
// leaving it; a way joins the stretch holding its cell to the stretch where it lands on the other
// map. The party starts where the first event places the hero.

namespace pack {

/// The maps that the party can walk onto from the start: a way leads onto ground of theirs that
/// can be walked to.
std::set<int> walkableMaps(const Content& content, const World& world);

/// Every warp and joined edge lands on free, walkable ground inside its map (a warp cell itself
/// must not block, or the game never makes the warp), the two stretches of a joined edge are
/// equally long, no way leads to a map nobody authored, and from every stretch of ground that the
/// party can reach it can also get back to the start. Every NPC and sign of a map the party reaches
/// has a cell beside it that the party can walk to, and every spawn point on open ground stands on
/// such ground (one on a blocked cell sends its monsters to the nearest open one). Maps with spawn
/// points of ordinary monsters need the monster that may come in their place (205 on wooded maps,
/// 206 elsewhere). Every world-map place stands for a map the party can walk to, and the first map
/// is one of them. Every warp cell shows its way: a stair or doorway at or beside it, an opening in a
/// wall, or the map's edge beyond it.
void checkMapGraph(const Content& content, const World& world, Problems& problems);

}  // namespace pack
