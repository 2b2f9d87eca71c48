/*
 * Takes the game from one map to another. Map_Load clears what belonged to the old map, lays the
 * new record into the grids, and then sets up visitors, images, spawners, events, warps and
 * camera. A record is either one area or a list of pieces; both ways go through Map_LoadArea for
 * the cells and Map_LoadObject for NPCs and spawn points. Map_nID and the spawner list are shared
 * by these steps, so their order matters.
 */
#include "game/world/map_load.h"

#include <cstdio>

#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/hate.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/combat/action_objects.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/strings.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/item/item_creation.h"
#include "game/item/map_items.h"
#include "game/shell/analytics.h"
#include "game/shell/sound_cues.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/touch/tap_to_move.h"
#include "game/touch/virtual_pad.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_files.h"
#include "game/world/map_grid.h"
#include "game/world/map_tiles.h"
#include "game/world/map_warps.h"
#include "game/world/mini_map.h"
#include "game/world/quest_state.h"
#include "game/world/spawner.h"
#include "platform/kernel.h"
#include "runtime/arena_image.h"
#include "runtime/random.h"

int Map_nPrevID = kNone;
int g_npcstateAniCount = 0;

namespace {

// Maps and NPCs the loader treats apart.
constexpr int kBonusFirst = 245;  // the bonus area past the hub: every spawn point stays
constexpr int kBonusLast = 254;
constexpr int kNpcStall = 9;  // the wandering stall, met now and then on monster maps
constexpr int kNpcLockedChest = 138;
constexpr int kNpcChestFirst = 140;  // a chest of the map's level: 140 + level / 10
constexpr int kNpcChestLast = 147;
constexpr int kNpcOnlineKeeper = 178;
constexpr int kNpcWaitingHero = 159;
constexpr int kEventSiegeOpen = 75;

// Chances, in 100.
constexpr int kChestChance = 33;  // kept when Rand(0, 100) <= this
constexpr int kLockedChestChance = 5;
constexpr int kStallChance = 10;  // kept when Rand(0, 100) < this
// Level 70 gives NPC 140 + 70 / 10 = 147, which is kNpcChestLast; a higher cap would lead past the
// chest numbers.
constexpr int kChestLevelCap = 70;

/// Spawner kinds.

bool questRunning(int quest) {
    // A quest number outside the table counts as not running.
    return Quest_nData.contains(quest) && QuestWord::State::get(Quest_nData[quest]) == QuestState::Running;
}

/// The fixed spawners inside the siege keep.
constexpr struct { int x, y; } kSiegeKeepSpawns[] = {{3, 10}, {12, 11}, {7, 14}};

/// The chance in 100 that a spawn point of a once-a-visit monster type exists on this load.
int spawnChance(int monsterType) {
    // placeSpawnPoint drops the point when its roll is at or above this number: type 6 stays for
    // rolls 0 to 39.
    switch (monsterType) {
    case 4: return 100;
    case 5: return 70;
    case 6: return 40;
    case 7: return 10;
    default: return 100;
    }
}

// The notice slot and kind of the map's name.
constexpr int kAnalyticsMapEntered = 4;

/// One NPC-140 entry a map: further ones are left out.
bool g_chestConsidered = false;

bool isBonusMap(int map) {
    return map >= kBonusFirst && map <= kBonusLast;
}

bool isChestOrStall(int npcData) {
    return npcData == kNpcStall || (npcData >= kNpcLockedChest && npcData <= kNpcChestLast);
}

/// An upper cell's or object's place: 4 + 2 bits of x and 6 of y after the first byte.
struct Placed {
    int value;
    int x;
    int y;
};

Placed readPlacement(ByteReader& reader, int x0, int y0) {
    // The word is taken from the reader even when the data has run out, so callers test
    // reader.ok() before they use the result.
    const uint32_t word = reader.bigEndian(2);
    return {Placement::Value::get(word), placedCoordinate(Placement::X::get(word), x0),
            placedCoordinate(Placement::Y::get(word), y0)};
}

// lastLevel is the level of the latest monster spawn point kept from the same object list, 1
// before the first. The order of entries in a record therefore sets the level of its chests.
void placeNpc(int id, int x, int y, int& lastLevel) {
    int level = 1;
    if (id == kNpcChestFirst) {
        if (g_chestConsidered) return;
        // Set before the roll, so the map's first such entry decides for the later ones even when
        // it loses.
        g_chestConsidered = true;
        if (Rand(0, 100) > kChestChance) return;
        // After a level 40 monster the roll starts at 1 and is bounded by 40; a level of 25 turns
        // the NPC into 140 + 2 = 142.
        level = Rand(1, lastLevel < kChestLevelCap ? lastLevel : kChestLevelCap);
        id = kNpcChestFirst + level / 10;
    } else if (id == kNpcLockedChest) {
        if (Rand(0, 100) > kLockedChestChance) return;
        level = lastLevel;
    }
    const int slot = NPCMan_Create(NpcObject::Npc, id, level, x, y);
    if (Map_nID == MapId::CreationStage) NPC_SetState(slot, NpcState::None);
}

// On the siege map the point becomes an opponent spawner whatever monster the record names, and
// lastLevel is left as it was. Elsewhere the roll may drop the point, except on bonus maps, where
// no roll is made.
void placeSpawnPoint(int monster, int x, int y, int& lastLevel) {
    if (Map_nID == MapId::Siege) {
        GenData_Add(SpawnKind::kOpponent, x, y, kOpponentRespawnTicks, 0);
        return;
    }
    if (!isBonusMap(Map_nID) && Rand(0, 100) >= spawnChance(Monster_nType[monster])) return;
    GenData_Add(SpawnKind::kMonster, x, y, kMonsterRespawnTicks, monster);
    // Reached only by a point that was kept, so one lost to the roll does not change the level of
    // later chests.
    lastLevel = Monster_nLevel[monster];
}

/// The remap table of a piece: record tile index -> tile list entry.
struct Remap {
    int entry[kMaxPieceTiles];
    int count = 0;
    // An index past the table is passed on unchanged. With entries {12, 3}, cell byte 1 lays tile
    // 3.
    int operator()(int index) const { return index < count ? entry[index] : index; }
};

/// Lays the ground and info of a record's cells and answers false when the record is cut short.
bool layGround(ByteReader& reader, int x0, int y0, int width, int height, const Remap* remap) {
    // One byte a cell for the tiles, then half a byte a cell for the info, rounded up: 3 x 3 cells
    // take 9 and 5 bytes.
    const ByteView ground = reader.bytes(static_cast<size_t>(width * height));
    const ByteView info = reader.bytes(static_cast<size_t>((width * height + 1) / 2));
    // Tested before the first write, so a record cut short here leaves the cells as they were.
    if (!reader.ok()) return false;
    for (int cell = 0; cell < width * height; ++cell) {
        const int x = x0 + cell % width, y = y0 + cell / width;
        // The cell is skipped but still counted, so a record wider than the grid keeps its rows in
        // line.
        if (!Map_CheckCoord(x, y)) continue;
        // Map_SetTile and Map_SetInfo change only the ground's fields and marks; zeroing the word
        // also removes an upper tile and an item mark.
        Map_nTileIndex[y * kMapMaxTiles + x] = 0;
        Map_SetTile(x, y, remap ? (*remap)(ground[cell]) : ground[cell]);
        const uint8_t pair = info[static_cast<size_t>(cell / 2)];
        // The even cell has the high half: byte 0xA3 gives 10 to cell 0 (blocking, height 2) and 3
        // to cell 1 (passable, height 3).
        Map_SetInfo(x, y, cell % 2 == 0 ? pair >> 4 : pair & 15);
    }
    return true;
}

bool layUpper(ByteReader& reader, int x0, int y0, const Remap* remap) {
    // A count, then three bytes an entry: the tile and its placement. This must follow layGround,
    // which zeroes the whole cell word. A second entry for the same cell replaces the first.
    const int count = static_cast<int>(reader.bigEndian(2));
    for (int i = 0; i < count && reader.ok(); ++i) {
        const int tile = reader.byte();
        const Placed at = readPlacement(reader, x0, y0);
        if (!reader.ok()) break;
        Map_SetSpriteTile(at.x, at.y, remap ? (*remap)(tile) : tile);
        Map_SetSpriteInfo(at.x, at.y, at.value);
    }
    return reader.ok();
}

/// A piece's tiles are shared with the pieces laid before it: each id is listed once.
Remap listPieceTiles(ByteReader& reader, int count) {
    Remap remap;
    for (int i = 0; i < count; ++i) {
        // Read even when the table is full, so that the reader still ends at the ground bytes.
        const int id = static_cast<int>(reader.bigEndian(2));
        if (remap.count >= kMaxPieceTiles) continue;
        const int found = MapTile_Find(id);
        // The count is taken before MapTile_Add as the index of the entry being added: with 12
        // tiles listed, a new id maps to 12.
        remap.entry[remap.count++] = found != kNone ? found : MapTile_nCount;
        if (found == kNone) MapTile_Add(id);
    }
    return remap;
}

/// The record of a map or piece; empty when the bundle has none.
struct Record {
    int length = 0;  // before bytes, which the read fills it beside
    uint8_t* bytes = nullptr;
    Record(int id, int pattern) : bytes(getMapBinData(id, pattern, &length)) {}
    ~Record() { MC_knlFree(bytes); }
    // A copy would free the same memory a second time.
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    // Without bytes the view has size 0, so the laying code stops at its first check of the
    // reader.
    ByteView view() const { return {bytes, static_cast<size_t>(bytes ? length : 0)}; }
};

void layPatternMap(ByteView data) {
    ByteReader reader(data);
    reader.byte();
    const int width = reader.byte(), height = reader.byte();
    if (!reader.ok()) return;
    MapGrid_Reset(width < kMapMaxTiles ? width : kMapMaxTiles, height < kMapMaxTiles ? height : kMapMaxTiles);
    // The loops use the sizes before the cut to 48, so that each piece byte is consumed and the
    // reader ends at the map's own object list. Cells past the edge are dropped in layGround.
    for (int row = 0; row < height / kPieceSide; ++row)
        for (int column = 0; column < width / kPieceSide; ++column) {
            const int piece = reader.byte();
            if (!reader.ok()) return;
            const Record record(piece, 1);
            // Also places the piece's own objects, shifted to the piece's corner; the call after
            // the loops adds those of the whole map, counted from (0, 0).
            Map_LoadArea(column * kPieceSide, row * kPieceSide, record.view(), 1);
        }
    Map_LoadObject(0, 0, data, static_cast<int>(reader.position()));
}

// Steps of Map_Load.

void dropOldMap() {
    DoStopSound(0);
    ActObjMan_Init();
    InfoMsg_Init();
    Hate_Init();
    MapTile_Init();
    Map_InitObject();
    CharImg_InitMap();
    ItemMap_Clear();
    NPCMan_Init();
    GenData_Clear();
    Warp_Reset();
    // Cleared here and not in Map_LoadObject, which runs once for each piece of a pattern map; the
    // limit is for the whole map.
    g_chestConsidered = false;
}

void layMap(int map) {
    MapGrid_Reset(0, 0);  // a record that is missing leaves nothing of the old map
    const Record record(map, 0);
    if (MapPatternInfo[static_cast<size_t>(map)] == 1)
        layPatternMap(record.view());
    else
        Map_LoadArea(0, 0, record.view(), 0);
}

/// A spawn point's cell, or false when it has none inside the map.
bool spawnCell(int& x, int& y) {
    if (GenData_nCount <= 0) return false;
    const uint32_t point = GenData_nData[Rand(0, GenData_nCount)];
    x = GenDataWord::X::get(point);
    y = GenDataWord::Y::get(point);
    return Map_CheckCoord(x, y);
}

void placeChanceVisitors(int map) {
    if (GenData_nCount <= 0 || map == MapId::Arena || map == MapId::Siege || map == MapId::SiegeKeep) return;
    int x = 0, y = 0;
    // There is one try: if the drawn cell is taken or holds an item, no stall comes on this visit.
    if (Rand(0, 100) < kStallChance && spawnCell(x, y) && Map_GetObject(x, y) == kNone && !Map_GetItem(x, y))
        NPCMan_Create(NpcObject::Npc, kNpcStall, 1, x, y);
    if (!isBonusMap(map)) return;
    // Each coin draws its own cell, so two may land on the same one.
    for (int n = Rand(1, 3); n > 0; --n)
        if (spawnCell(x, y)) ItemMan_ProduceOnMap(ItemId::FestivalCoin, 0, 0, x, y, 0);
}

/// An event loading the map places its own NPCs: the map's chests and stall give way.
void clearForEvent() {
    for (int slot = 0; slot < kNpcPoolSize; ++slot) {
        if (npcPool[slot].isFree()) continue;
        // Chests and the stall also give up their cell in the object grid; the others only change
        // state. A map object is left out even when its number lies in the chest range.
        if (NPC_GetObjectType(slot) != NpcObject::MapObject && isChestOrStall(NPC_GetNPCData(slot)))
            Map_ResetObject(NPC_GetTileX(slot), NPC_GetTileY(slot));
        NPC_SetState(slot, NpcState::None);
    }
}

void placeCamera() {
    Focus_SetLimits(Map_nRowTileCnt, Map_nColTileCnt);
    Map_nRepaint = 0;
    // The multiplication binds before the |, which moves an even size off the line between two
    // tiles. If a tile were 16 pixels, 20 cells would give 160 | 8 = 168 and 21 cells 168 too, the
    // middle of cell 10.
    Focus_nX = Focus_GetValidX(Map_nRowTileCnt * (kTileSize / 2) | (kTileSize / 2));
    Focus_nY = Focus_GetValidY(Map_nColTileCnt * (kTileSize / 2) | (kTileSize / 2));
    Focus_ChangeLocation();
}

void setWorldPlace(int map) {
    int place = kNone;
    // The last matching row wins, and a map without a row leaves the party's stored place
    // unchanged.
    for (int i = 0; i < MiniMap.rows; ++i)
        if (MiniMap_nMap[i] == map) place = i;
    if (place != kNone) PartyInfo::WorldMapPlace::set(Party_nInfo, place);
}

void announce(int map, int showName) {
    // A map past the table has no name to show or report: strMapID is emptied and no event is
    // sent.
    if (map >= MapInfo.rows) {
        strMapID[0] = 0;
        return;
    }
    if (showName) InfoMsg_Create(kInfoBand, InfoKind::kText, MapInfo_strName[map], kNone, kNone, kNone);
    const std::string_view name = WV_mediaText(MapInfo_strNameAnalytics[map]);
    // The length is passed because a string_view need not end in a null; snprintf cuts a name that
    // is too long and terminates it.
    std::snprintf(strMapID, sizeof strMapID, "%.*s", static_cast<int>(name.size()), name.data());
    Analytics_Event(kAnalyticsMapEntered, 0);
}
}  // namespace

// Answers the record's first byte, or kNone when the record is cut short; whatever was laid before
// the cut stays. For a piece, (x0, y0) is its corner on the map.
int Map_LoadArea(int x0, int y0, ByteView data, int pattern) {
    ByteReader reader(data);
    const int reserved = reader.byte();
    const int width = reader.byte(), height = reader.byte();
    const int tiles = reader.byte();
    if (!reader.ok()) return kNone;
    Remap remap;
    // A piece must not reset the grid, as that would wipe the pieces already laid. A whole map
    // adds its tiles to a list emptied by dropOldMap, so its cell bytes are list indices and need
    // no remap.
    if (pattern) {
        remap = listPieceTiles(reader, tiles);
    } else {
        MapGrid_Reset(width < kMapMaxTiles ? width : kMapMaxTiles,
                      height < kMapMaxTiles ? height : kMapMaxTiles);
        for (int i = 0; i < tiles; ++i) MapTile_Add(static_cast<int>(reader.bigEndian(2)));
    }
    const Remap* through = pattern ? &remap : nullptr;
    if (!reader.ok() || !layGround(reader, x0, y0, width, height, through) ||
        !layUpper(reader, x0, y0, through))
        return kNone;
    return Map_LoadObject(x0, y0, data, static_cast<int>(reader.position())) ? reserved : kNone;
}

bool Map_LoadObject(int x0, int y0, ByteView data, int pos) {
    ByteReader reader(data, static_cast<size_t>(pos));
    const int count = static_cast<int>(reader.bigEndian(2));
    int lastLevel = 1;
    for (int i = 0; i < count && reader.ok(); ++i) {
        const int id = reader.byte();
        const Placed at = readPlacement(reader, x0, y0);
        // On the arena map the entries are still read but none is placed, so the result goes on
        // telling whether the list was whole.
        if (!reader.ok() || Map_nID == MapId::Arena) continue;
        switch (static_cast<MapObjectKind>(at.value)) {
        case MapObjectKind::Npc: placeNpc(id, at.x, at.y, lastLevel); break;
        case MapObjectKind::MonsterSpawn: placeSpawnPoint(id, at.x, at.y, lastLevel); break;
        case MapObjectKind::MapObject: NPCMan_Create(NpcObject::MapObject, id, 1, at.x, at.y); break;
        default: break;
        }
    }
    if (Map_nID == MapId::SiegeKeep)
        for (const auto& spawn : kSiegeKeepSpawns)
            GenData_Add(SpawnKind::kOpponent, spawn.x, spawn.y, kOpponentRespawnTicks, 0);
    return reader.ok();
}

// Loading a game loads its map, which adds the quest spawners, and then asks for them again: a row
// already on the map is not added twice, or a quest's monster would come two at a time.
void QuestGen_Load() {
    auto present = [](int row) {
        // Kind and id are compared together, because a monster spawner's id is a monster number
        // and may equal a quest row.
        for (int i = 0; i < GenData_nCount; ++i)
            if (GenDataWord::Kind::get(GenData_nData[i]) == SpawnKind::kQuest &&
                GenDataWord::Id::get(GenData_nData[i]) == row)
                return true;
        return false;
    };
    for (int row = 0; row < QuestGen.rows; ++row)
        if (QuestGen_nMap[row] == Map_nID && questRunning(QuestGen_nQuest[row]) && !present(row))
            GenData_Add(SpawnKind::kQuest, 0, 0, QuestGen_nGenTime[row], row);
}

void Map_LoadHero() {
    g_nSelectedNPC = NPCMan_Create(NpcObject::WaitingHero, kNpcWaitingHero, 1, kNone, kNone);
    g_nMonster = kNone;
    for (int row = 0; row < kPlayerRows; ++row) {
        // Passes over players who are in the party; the rest get images and are put in the room.
        if (charPool[row].kind != CharKind::Player || CharMan_GetPartyIndex(row) != kNone) continue;
        const int set = CharImg_Load(static_cast<int>(CharImgType::Hero), charPool[row].heroClass,
                                     CharImg_GetHeroIndex(row), kNone);
        // A player whose images could not be loaded is not put in the room either.
        if (set == kNone) continue;
        Char_SetImage(row, CharImg_GetFirstSlot(set));
        Hero_SetInRoom(row);
    }
}

void Map_Load(int map, int checkEvents, int showName) {
    // A number out of range leaves the current map untouched.
    if (map < 0 || map >= kMapIds) return;
    dropOldMap();
    Map_nPrevID = Map_nID;
    // Set before layMap, because the placing of NPCs and spawn points reads Map_nID for its
    // special maps.
    Map_nID = map;
    layMap(map);
    if (map == MapId::OnlineTown) NPCMan_Create(NpcObject::Npc, kNpcOnlineKeeper, 1, kNone, kNone);
    // Must come before QuestGen_Load: quest spawners are stored at (0, 0), and spawnCell could
    // then draw that cell for a visitor.
    placeChanceVisitors(map);
    // Comes after the record and the chance visitors, so that it reaches the stall and chests they
    // placed.
    if (nGameState == GAMESTATE_EVENT) clearForEvent();
    Map_LoadImageData(map);
    Gen_Init();
    QuestGen_Load();
    NPCLoc_Load();
    if (map == MapId::Siege) Evt_SetState(kEventSiegeOpen, 0);
    // Without checkEvents, Evt_nEvent keeps the value it had.
    if (checkEvents) Evt_nEvent = Evt_CheckAll();
    Warp_Make();
    placeCamera();
    g_npcstateAniCount = 0;
    setWorldPlace(map);
    SetPlayLoopSound(0);
    MiniMap_MakeData(MapPatternInfo[static_cast<size_t>(map)]);
    Key_Clear();
    if (CheckControlPad())
        ResetAliveObject();
    else
        InitDirectTarget();
    for (int slot = 0; slot < CharImg_nImgCnt; ++slot) CreateImageTex(imgCharacter[slot]);
    announce(map, showName);
}

// Puts the loader's state back to its starting values. The grids are emptied at the full 48 x 48
// size, unlike the 0 x 0 that layMap starts from, and Map_nID is not changed.
void MapLoad_Reset() {
    Map_nPrevID = kNone;
    g_npcstateAniCount = 0;
    g_chestConsidered = false;
    MapTile_Init();
    Warp_Reset();
    MapGrid_Reset();
}
