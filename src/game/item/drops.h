#pragma once

// The loot of killed monsters and where it lands.

/// The first monster-drop row of an item and a monster, or -1.
int DropMon_Find(int id, int monster);
/// A money amount 1-10,000 for a monster of that maximum HP.
int Item_CalMoneyFromMon(int maxHp);
/// The tile to drop on at or beside (x, y).
void ItemMan_CheckDropLoc(int x, int y, int& outX, int& outY, int mode);
/// True when an NPC, a map object or a waiting hero holds the cell: no one can stand there, so
/// nothing lying there could be picked up.
bool ItemMap_IsHeldCell(int x, int y);
/// The tile beside a held cell where what would lie on it goes instead: the first neighbour that
/// takes a drop and holds no item, else one that holds items, else the nearest open tile further
/// out. False when there is none within eight steps.
bool ItemMap_FindTileBeside(int x, int y, int& outX, int& outY);
/// The per-cent cut of every drop chance for a monster below the party's average level.
int Drop_LevelPenalty(int monsterLevel, int averageLevel);
/// Drops the loot of the killed monster in `row` beside it.
void ItemMan_Generate(int row);
/// True on the maps that pay little money and give extra drops.
bool Drop_IsSpecialMap(int mapId);
