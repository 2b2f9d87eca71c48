/*
 * Declares the map tables: the maps themselves, the links and warps that join them, marked places,
 * portals, tile groups and the monster collection. Map ids are rows of MapInfo and are stored
 * elsewhere as U8, which leaves 255 free to mean no map.
 */
#pragma once

#include "game/data/column.h"
#include "game/data/tables/padding.h"

/* The 255 rows take ids 0 to 254. One more map would take 255, the value of kNoMap, and blank
   links would then match it. */
inline constexpr Table MapInfo{"MapInfo", 255, "maps"};
inline TextColumn<MapInfo> MapInfo_strName{"strName"};
inline Column<> MapInfo_nSound{MapInfo, "nSound", S8};
inline Column<> MapInfo_nWood{MapInfo, "nWood", U1};
inline Column<> MapInfo_nPattern{MapInfo, "nPattern", U8};
inline Column<> MapInfo_nNotSave{MapInfo, "nNotSave", U1, {.compiled = true}};

inline constexpr Table MapLink{"MapLink", 123, "map_links"};
/* Both ends are blank as kNoMap, so an unauthored link joins nothing. A zero would attach it to
   map 0. */
inline Column<> MapLink_nMap1{MapLink, "nMap1", U8, {.blank = kNoMap}};
inline Column<> MapLink_nMap2{MapLink, "nMap2", U8, {.blank = kNoMap}};
inline Column<> MapLink_nDirection{MapLink, "nDirection", U1};
inline Column<> MapLink_nBegin1{MapLink, "nBegin1", U8};
inline Column<> MapLink_nEnd1{MapLink, "nEnd1", U8};
inline Column<> MapLink_nBegin2{MapLink, "nBegin2", U8};
inline Column<> MapLink_nEnd2{MapLink, "nEnd2", U8};

inline constexpr Table MapWarp{"MapWarp", 222, "map_warps"};
inline Column<> MapWarp_nMap1{MapWarp, "nMap1", U8};
inline Column<> MapWarp_nMap2{MapWarp, "nMap2", U8};
inline Column<> MapWarp_nDir1{MapWarp, "nDir1", U2};
inline Column<> MapWarp_nX1{MapWarp, "nX1", U8};
inline Column<> MapWarp_nY1{MapWarp, "nY1", U8};
inline Column<> MapWarp_nDir2{MapWarp, "nDir2", U2};
inline Column<> MapWarp_nX2{MapWarp, "nX2", U8};
inline Column<> MapWarp_nY2{MapWarp, "nY2", U8};

inline constexpr Table MiniMap{"MiniMap", 31, "places"};
inline Column<> MiniMap_nMap{MiniMap, "nMap", U8, {.blank = kNoMap}};
inline Column<> MiniMap_nX{MiniMap, "nX", U16};
inline Column<> MiniMap_nY{MiniMap, "nY", U16};

inline constexpr Table TileGrp{"TileGrp", 1, "tile_groups"};
inline Column<> TileGrp_nBegin{TileGrp, "nBegin", U16};
inline Column<> TileGrp_nEnd{TileGrp, "nEnd", U16};

inline constexpr Table Portal{"Portal", 13, "portals"};
/* NPC 0 exists, so a blank portal names kNoNpc instead. */
inline Column<> Portal_nNPCData{Portal, "nNPCData", U8, {.blank = kNoNpc}};
inline Column<> Portal_nMap{Portal, "nMap", U8};
inline Column<> Portal_nX{Portal, "nX", U8};
inline Column<> Portal_nY{Portal, "nY", U8};

inline constexpr Table NScroll{"NScroll", 50, "collection"};
/* Monster 0 is real too, so an entry without an author is kept away from it by kNoMonster. */
inline Column<> NScroll_nMonster{NScroll, "nMonster", U8, {.blank = kNoMonster}};
inline Column<> NScroll_nHigh{NScroll, "nHigh", U1};
inline TextColumn<NScroll> NScroll_strDesc{"strDesc"};
