#pragma once

#include "game/data/character_packs.h"
#include "runtime/pool.h"

// Creating hired heroes and monsters, and placing characters on the map.

/// A hero hired from a seal item, at the level of `userRow` (the main hero); the row or -1.
int Char_CreateHero(int userRow, int sealItem);
/// A monster at (x, y) or the nearest free tile (exactly there with `exactPlace`); the row or -1.
int CharMan_CreateMonster(int monsterId, int level, int x, int y, int direction, bool withSkills,
                          bool exactPlace);
/// Places a character at the free tile nearest to (x, y). Without `sameMap` the old map's object
/// grid is left alone.
void Char_SetToMap(int row, int x, int y, int direction, bool sameMap);

#include "game/character/character_pool.h"

/// Moves the party to a map (the same map re-places it); a column or row of 48 means the map's
/// last. Answers -1 when an event starts on arrival, else 1.
int CharMan_MoveToMap(int mapId, int x, int y);

/// The two starting items (item data ids) of each hero class.
extern const Pool<Pool<int, 2>, kHeroClasses> Class_BaseItem;

/// The animation type of a monster image set, 0 for one outside the table.
int MonImg_GetType(int imageSet);
