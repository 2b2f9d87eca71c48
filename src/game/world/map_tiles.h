#pragma once

#include <cstdint>

#include "game/data/map_records.h"
#include "runtime/bit_field.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The current map's tile list: each distinct tile it uses, with its group, and the image of each
// entry. Cells name tiles by their place in this list.

/// An entry of the tile list; -1 is no entry.
struct MapTileWord {
    using Id = BitField<23, 0>;      // the image's number in the map's tile set file
    using Group = BitField<31, 24>;  // the row of the tile group table it lies in
};

extern Pool<int, kMaxMapTiles> MapTile_nInfo;
extern int MapTile_nCount;
/// The image of each tile list entry.
extern Pool<MediaHandle, kMaxMapTiles> imgMapTile;

/// Empties the tile list and frees every tile image.
void MapTile_Init();
/// Appends a tile; its entry, or -1 when it lies in no group or the list is full.
int MapTile_Add(int id);
void MapTile_Set(int i, int group, int id);
/// The tile id of entry i, -1 for no entry.
int MapTile_GetID(int i);
/// The first tile group holding the id, or -1.
int MapTile_FindGroup(int id);
/// The entry holding the id, or -1.
int MapTile_Find(int id);

/// Reads the image of every tile list entry from the map's tile set file. False when the file
/// cannot be read; entries whose image is missing keep none.
bool Map_LoadImageData(int map);
