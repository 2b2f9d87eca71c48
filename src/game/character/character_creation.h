#pragma once

// Creating hired heroes and monsters, and placing characters on the map.

/// A hero hired from a seal item, at the level of `userRow` (the main hero); the row or -1.
int Char_CreateHero(int userRow, int sealItem);
/// A monster at (x, y) or the nearest free tile (exactly there with `exactPlace`); the row or -1.
int CharMan_CreateMonster(int monsterId, int level, int x, int y, int direction, bool withSkills,
                          bool exactPlace);
/// Places a character at the free tile nearest to (x, y). Without `sameMap` the old map's object
/// grid is left alone.
void Char_SetToMap(int row, int x, int y, int direction, bool sameMap);

/// The animation type of a monster image set (5 = drawn with hero images and equipment).
int MonImg_GetType(int imageSet);
