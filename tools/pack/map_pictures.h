#pragma once

#include <filesystem>

// Pictures of the authored maps, for looking at: every cell drawn with its tile set's tiles at half
// size, the upper layer over the ground, blocking cells hatched, and the map's NPCs, objects and
// spawn points marked (yellow, blue and red rings; the monsters that running quests bring on a tile
// of their own, such as the bosses, red too).

namespace pack {

/// Writes "map_NNN_KEY.png" into `folder` for every map that content/maps authors; 1 when the
/// content has faults (told on standard error), else 0.
int writeMapPictures(const std::filesystem::path& contentRoot, const std::filesystem::path& folder);

}  // namespace pack
