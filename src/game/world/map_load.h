#pragma once

#include <cstdint>

#include "runtime/byte_stream.h"

// Loading a map and making it current: the grid from its record (whole, or piece by piece), its
// objects and spawn points with their chances, tile images, warps, camera limits, world-map place
// and name. Everything tied to the old map is dropped first.

/// The map before the last load; -1 before the first.
extern int Map_nPrevID;
/// The frame counter of the NPC state marks, restarted by every load.
extern int g_npcstateAniCount;

/// Loads the map and makes it current. checkEvents 1 looks for an event the map starts (its id goes
/// to Evt_nEvent; nothing is started here); showName 1 shows the map's name.
void Map_Load(int map, int checkEvents, int showName);
/// Lays a plain map (at 0, 0, pattern 0) or a pattern piece (pattern 1) onto the grid at (x0, y0),
/// then creates its objects. Byte 0 of the record, or -1 when the record is cut short.
int Map_LoadArea(int x0, int y0, ByteView data, int pattern);
/// Creates the objects of the list at byte `pos` of data, their cells offset by (x0, y0). False
/// when the list is cut short; the objects before the cut are made.
bool Map_LoadObject(int x0, int y0, ByteView data, int pos);
/// Adds the spawners of the running quests that hunt on the current map.
void QuestGen_Load();
/// Fills the home map with the heroes who wait outside the party.
void Map_LoadHero();

/// Forgets the current map, for a new game.
void MapLoad_Reset();
