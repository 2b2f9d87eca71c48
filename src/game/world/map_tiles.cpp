/*
 * Holds the current map's tiles as packed words, with a parallel pool of images under the same
 * index. Tiles must be added before Map_LoadImageData, which reads images just for the entries
 * then counted.
 */
#include "game/world/map_tiles.h"

#include "game/data/tables/maps.h"
#include "game/world/map_files.h"
#include "runtime/media_arena.h"

Pool<int, kMaxMapTiles> MapTile_nInfo = Pool<int, kMaxMapTiles>::filled(kNone);
int MapTile_nCount = 0;
Pool<MediaHandle, kMaxMapTiles> imgMapTile;

void MapTile_Init() {
    MapTile_nInfo.fill(kNone);
    MapTile_nCount = 0;
    for (MediaHandle& image : imgMapTile) SetMediaSize(image, 0);
}

int MapTile_FindGroup(int id) {
    for (int group = 0; group < TileGrp.rows; ++group)
        if (TileGrp_nBegin[group] <= id && id <= TileGrp_nEnd[group]) return group;
    return kNone;
}

// The id is not looked up first: adding one twice fills two entries, and MapTile_Find returns the
// lower.
int MapTile_Add(int id) {
    const int group = MapTile_FindGroup(id);
    if (group == kNone || MapTile_nCount >= kMaxMapTiles) return kNone;
    MapTile_Set(MapTile_nCount, group, id);
    return MapTile_nCount++;
}

// Leaves MapTile_nCount alone, so an entry written past the count stays unseen by MapTile_Find and
// the image loading.
void MapTile_Set(int i, int group, int id) {
    if (!MapTile_nInfo.contains(i)) return;
    uint32_t word = 0;
    MapTileWord::Group::set(word, group);
    MapTileWord::Id::set(word, id);
    MapTile_nInfo[i] = static_cast<int>(word);
}

int MapTile_GetID(int i) {
    // An empty entry is all ones and would decode as id 16777215, hence the test before unpacking.
    if (!MapTile_nInfo.contains(i) || MapTile_nInfo[i] == kNone) return kNone;
    return MapTileWord::Id::get(static_cast<uint32_t>(MapTile_nInfo[i]));
}

int MapTile_Find(int id) {
    for (int i = 0; i < MapTile_nCount; ++i)
        if (MapTile_GetID(i) == id) return i;
    return kNone;
}

bool Map_LoadImageData(int map) {
    Bin_Init();
    if (!Bin_Open(tileSetFileName(map))) return false;
    for (int i = 0; i < MapTile_nCount; ++i) {
        Bin_SetOffset(Bin_binData, MapTile_GetID(i));
        const int size = Bin_Load();
        if (size <= 0 || !SetMediaSize(imgMapTile[i], size)) continue;
        MemCpyMedia2(imgMapTile[i], 0, Bin_CurBinData, 0, size, MediaCopy::Bytes);
    }
    Bin_Close();
    return true;
}
