/*
 * Feeds tile records, object lists and whole built worlds to the map loader and checks what lands
 * in the global grid, tile list, spawn list and NPC pool. Tests on the first fixture replace the
 * data tables, set Map_nID by hand and call single load steps; those on the second build a bundle
 * and go through Map_Load. The results gather in globals that outlive a single step, so tests
 * empty them with GenData_Clear, NPCMan_Init or resetWorld before a fresh count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "character/image_pack_fixture.h"
#include "game/character/character_images.h"
#include "game/character/hate.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/shell/analytics.h"
#include "game/world/info_messages.h"
#include "game/world/quest_state.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"
#include "runtime/strings.h"
#include "world_fixture.h"

namespace {

using namespace world_testing;

/// A plain record of the given cells; ground index and info nibble per cell.
Bytes plainRecord(int width, int height, std::vector<int> tileIds, std::vector<UpperCell> upper = {},
                  std::vector<MapObjectEntry> objects = {}, int ground = 0, int nibble = 0) {
    TileRecord record;
    record.width = width;
    record.height = height;
    record.tileIds = std::move(tileIds);
    // Every cell starts with the same ground index and nibble, so a test that needs an odd cell
    // patches the encoded bytes afterwards.
    record.ground.assign(static_cast<size_t>(width * height), static_cast<uint8_t>(ground));
    record.info.assign(static_cast<size_t>(width * height), CellInfo::fromNibble(nibble));
    record.upper = std::move(upper);
    record.objects = std::move(objects);
    return encodeTileRecord(record);
}

// Steps such as Map_LoadObject depend on Map_nID, so a test sets it before calling them. A test
// may call load again with its own cells; that replaces the blank tables SetUp put in and resets
// the world once more.
class MapLoadTest : public ::testing::Test {
protected:
    void SetUp() override { load({}); }
    void TearDown() override { MapLoad_Reset(); }

    /// Tables of just these cells, tile ids 0-999 in one group.
    void load(std::initializer_list<pack::CellEdit> cells) {
        pack::Content content = pack::blankContent();
        // The group ends at 999, which makes id 1000 the smallest id that belongs to no group; the
        // first test depends on that.
        pack::edit(content, {{TileGrp, 0, "nEnd", 999}});
        pack::edit(content, cells);
        pack::Problems problems;
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        ASSERT_TRUE(problems.empty());
        ASSERT_TRUE(pack::loadIntoArena(content, bundle));
        resetWorld();
    }

    // Keeps the list's order, so comparing the result also pins the indices by which grid cells
    // refer to their tiles.
    static std::vector<int> tileList() {
        std::vector<int> ids;
        for (int i = 0; i < MapTile_nCount; ++i) ids.push_back(MapTile_GetID(i));
        return ids;
    }
};

TEST_F(MapLoadTest, APlainRecordFillsTheGridAndListsItsTilesAsTheyStand) {
    // Four tile ids, ground index 0 everywhere, and one upper cell: tile 1 at (4, 3) with nibble
    // 10, which is height 2 plus the blocking bit 8.
    Bytes record = plainRecord(5, 4, {7, 3, 7, 1000}, {{1, CellInfo::fromNibble(8 | 2), 4, 3}});
    // Cell (1, 0): tile 2, info 11 (height 3, blocking); cell (2, 0): info 7 (height 7, open).
    const size_t ground = 4 + 2 * 4;
    // Ground indices begin at byte 12, after 4 header bytes and four 2-byte tile ids. They take
    // one byte a cell in row order, so the next byte belongs to cell (1, 0).
    record[ground + 1] = 2;
    // The 20 ground bytes of a 5 x 4 map are followed by the info, two cells to a byte with the
    // earlier cell in the high nibble. 0x0b therefore gives cell 0 the value 0 and cell 1 the
    // value 11.
    record[ground + 20] = 0x0b;  // cells 0 and 1
    record[ground + 21] = 0x70;  // cells 2 and 3
    // A successful load returns the record's first byte, so 42 shows that the record was read to
    // its end.
    record[0] = 42;
    ASSERT_EQ(Map_LoadArea(0, 0, record, 0), 42);
    EXPECT_EQ(Map_nRowTileCnt, 5);
    EXPECT_EQ(Map_nColTileCnt, 4);
    EXPECT_EQ(tileList(), (std::vector<int>{7, 3, 7}))
        << "duplicates kept, the id outside every group left out";
    EXPECT_EQ(Map_GetTile(1, 0), 2);
    EXPECT_EQ(Map_GetTileHeight(1, 0), 3);
    EXPECT_TRUE(Map_IsBlocking(1, 0));
    EXPECT_EQ(Map_GetTileHeight(2, 0), 7);
    EXPECT_FALSE(Map_IsBlocking(2, 0));
    EXPECT_EQ(Map_GetTileHeight(0, 0), 0);
    EXPECT_EQ(Map_GetSpriteTile(4, 3), 1);
    EXPECT_EQ(Map_GetSpriteTileHeight(4, 3), 2);
    EXPECT_TRUE(Map_IsSpriteBlocking(4, 3));
    EXPECT_EQ(Map_GetSpriteTile(3, 3), 0);

    // A record cut short stops where it ends and says so.
    record.resize(record.size() - 3);
    // Byte 0 is still 42 here, yet the result is kNone, so a caller can tell a truncated record
    // from a complete one. An empty view fails the same way.
    EXPECT_EQ(Map_LoadArea(0, 0, record, 0), kNone);
    EXPECT_EQ(Map_LoadArea(0, 0, ByteView{}, 0), kNone);
}

TEST_F(MapLoadTest, PiecesShareTheTilesTheyHaveInCommon) {
    // The whole map is sized beforehand, because a load with 1 as its last argument places a piece
    // and does not set the size. Two 16 x 16 pieces fill 32 x 16.
    MapGrid_Reset(32, 16);
    Bytes first = plainRecord(16, 16, {5, 9}, {}, {}, 1);
    // Index 0 means id 9 in this piece, but 9 already stands at index 1 of the shared list, so its
    // ground cells must become 1. Id 12 is new and goes to index 2; the upper cell that names it
    // moves from (2, 2) to (18, 2).
    Bytes second = plainRecord(16, 16, {9, 12}, {{1, {}, 2, 2}}, {}, 0);
    ASSERT_EQ(Map_LoadArea(0, 0, first, 1), 0);
    ASSERT_EQ(Map_LoadArea(16, 0, second, 1), 0);
    EXPECT_EQ(tileList(), (std::vector<int>{5, 9, 12}));
    EXPECT_EQ(Map_GetTile(0, 0), 1);   // id 9
    EXPECT_EQ(Map_GetTile(16, 0), 1);  // id 9 again, through the remap
    EXPECT_EQ(Map_GetSpriteTile(18, 2), 2) << "upper cells are placed and remapped too";
    EXPECT_EQ(Map_nRowTileCnt, 32) << "a piece leaves the map's size alone";
}

TEST_F(MapLoadTest, ObjectPlacesAreOffsetAndKeptToSixBits) {
    load({{Monster, 3, "nLevel", 12}});
    Map_nID = 10;
    MapGrid_Reset();
    // After a zero byte and the count come 3 bytes an entry: the id, then kind and x / 4 in two
    // nibbles, then the low two bits of x above six bits of y. 0x12 0x45 is kind 1, x = 2 x 4 + 1
    // = 9, y = 5, before the offset of 16.
    const Bytes list{0, 2, 3, 0x12, 0x45, 3, 0x1f, 0xff};  // spawn points of monster 3
    ASSERT_TRUE(Map_LoadObject(16, 0, list, 0));
    ASSERT_EQ(spawns().size(), 2u);
    EXPECT_EQ(spawns()[0], (Spawn{0, 25, 5, 20, 3})) << "x = 2 x 4 + 1 + 16";
    // 0x1f 0xff gives x = 15 x 4 + 3 = 63. Adding 16 makes 79, which wraps to 15 instead of
    // leaving the six-bit range.
    EXPECT_EQ(spawns()[1], (Spawn{0, (63 + 16) % 64, 63, 20, 3}));
    // The count promises two entries but the bytes end inside the first, so the load reports
    // failure.
    EXPECT_FALSE(Map_LoadObject(0, 0, Bytes{0, 2, 3, 0x12}, 0));
}

/// An object list of `count` copies of one entry at (1, 1).
Bytes objectList(int kind, int id, int count) {
    // The count has a single byte, so a list can hold at most 255 entries; the longest one asked
    // for here has 200.
    Bytes list{0, static_cast<uint8_t>(count)};
    for (int i = 0; i < count; ++i) {
        list.push_back(static_cast<uint8_t>(id));
        list.push_back(static_cast<uint8_t>(kind << 4));
        // With the low nibble before it at 0, the top bits 01 make x = 1 and the low six bits make
        // y = 1.
        list.push_back(0x41);
    }
    return list;
}

TEST_F(MapLoadTest, SpecialMapsTreatObjectsTheirOwnWay) {
    Map_nID = 241;
    Map_LoadObject(0, 0, objectList(0, 30, 3), 0);
    Map_LoadObject(0, 0, objectList(1, 30, 3), 0);
    EXPECT_TRUE(npcs().empty()) << "the arena makes nothing";
    EXPECT_TRUE(spawns().empty());

    Map_nID = 242;
    // Both spawn points keep their place, but the monster id 30 is dropped: the last field is 0
    // and the first is 2, where an ordinary map gives 0.
    Map_LoadObject(0, 0, objectList(1, 30, 2), 0);
    EXPECT_EQ(spawns(), (std::vector<Spawn>{{2, 1, 1, 3, 0}, {2, 1, 1, 3, 0}}));

    GenData_Clear();
    Map_nID = 243;
    // The list has no entries at all, so the three spawn points come from the loader itself and
    // not from the record.
    Map_LoadObject(0, 0, objectList(2, 0, 0), 0);
    EXPECT_EQ(spawns(), (std::vector<Spawn>{{2, 3, 10, 3, 0}, {2, 12, 11, 3, 0}, {2, 7, 14, 3, 0}}));

    Map_nID = 10;
    Map_LoadObject(0, 0, objectList(2, 77, 1), 0);
    EXPECT_EQ(npcs(), (std::vector<Npc>{{2, 77, 1, 1, 1}})) << "a map object";
}

TEST_F(MapLoadTest, OnceAVisitMonstersExistByChanceExceptInTheBonusArea) {
    load({{Monster, 4, "nType", 7}, {Monster, 5, "nType", 4}});
    Map_nID = 10;
    // The expected count is 200 x 10 / 100 = 20. The limits of 6 and 44 lie far enough around it
    // to allow for the spread of the draws, while still ruling out that all or none are kept.
    Map_LoadObject(0, 0, objectList(1, 4, 200), 0);
    EXPECT_GT(spawns().size(), 5u);
    EXPECT_LT(spawns().size(), 45u) << "about 10 in 100";
    GenData_Clear();
    // Monster 5 has type 4 and is not subject to the chance, so on the same map all 50 entries
    // must come through.
    Map_LoadObject(0, 0, objectList(1, 5, 50), 0);
    EXPECT_EQ(spawns().size(), 50u);
    for (const int map : {245, 254}) {
        GenData_Clear();
        Map_nID = map;
        Map_LoadObject(0, 0, objectList(1, 4, 50), 0);
        EXPECT_EQ(spawns().size(), 50u) << map;
    }
}

TEST_F(MapLoadTest, OneChestAMapOfTheLastSpawnPointsLevel) {
    load({{Monster, 6, "nLevel", 45}});
    Map_nID = 10;
    int made = 0;
    // Whether a chest appears is a draw, so one load proves little. Sixty seeds show both
    // outcomes, and the limits after the loop bound how often a chest is made.
    for (int seed = 0; seed < 60; ++seed) {
        RandSeed(seed);
        NPCMan_Init();
        MapLoad_Reset();  // the one-chest rule starts afresh, as on every load
        // The spawn point of monster 6 stands before the two chests, because a chest takes its
        // level from the spawn point read last. The chests are NPC entries (kind 0) of id 140 at
        // (1, 2) and (1, 3).
        Bytes list{0, 3, 6, 0x10, 0x41, 140, 0x00, 0x42, 140, 0x00, 0x43};
        Map_LoadObject(0, 0, list, 0);
        ASSERT_LE(npcs().size(), 1u);
        if (npcs().empty()) continue;
        ++made;
        const Npc chest = npcs().front();
        // Row 2 in every round also means that the second chest gets no turn of its own when the
        // first one's draw fails; otherwise some seeds would yield row 3.
        EXPECT_EQ(chest.y, 2) << "only the first entry is ever made";
        EXPECT_GE(chest.level, 1);
        EXPECT_LT(chest.level, 45);
        // The id grows by one for each ten levels: a chest of level 37 becomes 140 + 3 = 143, and
        // levels 1 to 44 span ids 140 to 144.
        EXPECT_EQ(chest.data, 140 + chest.level / 10);
    }
    EXPECT_GT(made, 8);
    EXPECT_LT(made, 35);
}

TEST_F(MapLoadTest, RunningQuestsAddTheirSpawnersOnTheirMap) {
    // Just row 0 meets both conditions. Row 1 is on the right map, but its quest has already
    // reached its goal; row 2 belongs to the running quest, but on map 13.
    load({{QuestGen, 0, "nMap", 12},
          {QuestGen, 0, "nQuest", 5},
          {QuestGen, 0, "nGenTime", 9},
          {QuestGen, 1, "nMap", 12},
          {QuestGen, 1, "nQuest", 6},
          {QuestGen, 2, "nMap", 13},
          {QuestGen, 2, "nQuest", 5}});
    QuestState_Reset();
    QuestWord::State::set(Quest_nData[5], QuestState::Running);
    QuestWord::State::set(Quest_nData[6], QuestState::GoalReached);
    Map_nID = 12;
    QuestGen_Load();
    EXPECT_EQ(spawns(), (std::vector<Spawn>{{1, 0, 0, 9, 0}}));
    QuestGen_Load();  // a loaded game asks again after its map's load
    EXPECT_EQ(spawns(), (std::vector<Spawn>{{1, 0, 0, 9, 0}})) << "not twice";
}

TEST_F(MapLoadTest, TheHomeMapSeatsTheHeroesOutsideTheParty) {
    for (int row = 0; row < 4; ++row) charPool[row].kind = CharKind::Player;
    nPlayerList.fill(kNone);
    // Row 0 is the whole party, which leaves rows 1 to 3 as candidates for a seat.
    nPlayerList[0] = 0;
    // A leftover value that the load has to clear, as checked below.
    g_nMonster = 12;
    // Rows 1 and 3 are of a class whose packs the bundle has; row 2's class has none.
    testpacks::files().clear();
    testpacks::files()[CharBodyFileName[1]] = testpacks::pack("imgChar", 58, 10);
    setResourceReader(testpacks::read);
    CharImg_InitGame();
    for (const int row : {1, 3}) charPool[row].heroClass = 1;
    for (int head = 0; head < 32; ++head)  // whatever head a row's name gives it
        testpacks::files()["class_" + std::to_string(head) + ".tve"] = testpacks::pack("imgHead", 55, 20);
    charPool[2].heroClass = 2;
    Map_LoadHero();
    // The reader is shared by the whole program, so it is taken out as soon as the load is over.
    setResourceReader(nullptr);
    EXPECT_EQ(npcs(), (std::vector<Npc>{{1, 159, 1, -1, -1}}));
    EXPECT_EQ(g_nSelectedNPC, 0);
    EXPECT_EQ(g_nMonster, kNone);
    for (const int row : {1, 3}) {
        EXPECT_EQ(charPool[row].tileX, Hero_nX[row]) << row;
        // The grid must agree with the pool: the seat's cell carries the row as its id, under the
        // waiting-hero type and not as an ordinary character.
        EXPECT_EQ(Map_GetObjectIDWithType(Hero_nX[row], Hero_nY[row], MapObject::kWaitingHero), row) << row;
    }
    EXPECT_EQ(charPool[0].tileX, kNone) << "not the party's";
    EXPECT_EQ(charPool[2].tileX, kNone) << "nor one whose images did not load";
    CharImg_InitGame();
}

// Goes through Map_Load as a whole. Each test builds the bundle itself, since the content differs
// from test to test.
class MapLoadWorldTest : public ::testing::Test {
protected:
    WorldBundle bundle;
};

TEST_F(MapLoadWorldTest, EveryMapIdLoads) {
    bundle.build(worldContent());
    // The ids must be loaded in ascending order without a gap, because each pass expects the
    // previous id to be map - 1. For map 0 that is -1, the value of kNone.
    for (int map = 0; map < kMapIds; ++map) {
        Map_Load(map, 1, 1);
        ASSERT_EQ(Map_nID, map);
        EXPECT_EQ(Map_nPrevID, map - 1);
        EXPECT_TRUE(Map_nRowTileCnt >= 1 && Map_nRowTileCnt <= 48) << map;
        EXPECT_TRUE(Map_nColTileCnt >= 1 && Map_nColTileCnt <= 48) << map;
        ASSERT_GT(MapTile_nCount, 0) << map;
        std::set<int> ids;
        for (int i = 0; i < MapTile_nCount; ++i) {
            EXPECT_GT(WV_mediaCapacity(imgMapTile[i]), kTileSize * kTileSize) << map << " entry " << i;
            ids.insert(MapTile_GetID(i));
        }
        // Maps put together from pieces merge the tile lists, so an id may stand there once. A map
        // stored whole keeps its duplicates and is exempt.
        if (MapPatternInfo[static_cast<size_t>(map)]) {
            EXPECT_EQ(ids.size(), static_cast<size_t>(MapTile_nCount)) << map << ": each id once";
        }
        for (int y = 0; y < Map_nColTileCnt; ++y)
            for (int x = 0; x < Map_nRowTileCnt; ++x) ASSERT_LT(Map_GetTile(x, y), MapTile_nCount) << map;
        EXPECT_TRUE(Focus_nX >= Focus_nLimitLeft && Focus_nX <= Focus_nLimitRight) << map;
        EXPECT_TRUE(Focus_nY >= Focus_nLimitUp && Focus_nY <= Focus_nLimitDown) << map;
        EXPECT_EQ(Evt_nEvent, kNone);
    }
}

TEST_F(MapLoadWorldTest, ALoadForgetsWhoHatedWhomOnTheOldMap) {
    bundle.build(worldContent());
    Map_Load(1, 0, 0);
    // The first and the last entry are filled, so that a clear which misses either end of the
    // table is noticed.
    Hate_nInfo[0] = 0x01020304u;
    Hate_nInfo[kHateEntries - 1] = 7;
    Map_Load(2, 0, 0);
    for (const uint32_t entry : Hate_nInfo) EXPECT_EQ(entry, HateEntry::kFree);
}

TEST_F(MapLoadWorldTest, TheCreationStageAndTheOnlineTown) {
    bundle.build(worldContent({{MiniMap, 4, "nMap", 240}, {MiniMap, 9, "nMap", 240}}));
    Party_nInfo = 0;
    // 255 is neither 4 nor 9, the rows that list map 240, so any write by a load shows up.
    PartyInfo::WorldMapPlace::set(Party_nInfo, 255);
    Evt_nEvent = 5;
    Map_Load(238, 0, 0);
    EXPECT_EQ(Map_nRowTileCnt, 15);
    EXPECT_EQ(Map_nColTileCnt, 10);
    EXPECT_TRUE(Map_IsValid(3, 6));
    EXPECT_TRUE(Map_IsBlocking(0, 0)) << "the hedge";
    EXPECT_EQ(Screen_bBiggerW, 0) << "15 tiles fill the screen exactly";
    EXPECT_EQ(Focus_nX, 240);
    EXPECT_EQ(Evt_nEvent, 5) << "no event check was asked for";
    EXPECT_FALSE(InfoMsg_InUse(kInfoBand));
    EXPECT_EQ(PartyInfo::WorldMapPlace::get(Party_nInfo), 255) << "a map of no place leaves it";
    EXPECT_EQ(std::strcmp(strMapID, ""), 0) << "blank content words no names";

    Map_Load(240, 1, 1);
    EXPECT_EQ(Map_nPrevID, 238);
    EXPECT_EQ(Evt_nEvent, -1) << "the scan ran and found no event in blank content";
    EXPECT_TRUE(InfoMsg_InUse(kInfoBand)) << "the map's name";
    EXPECT_EQ(PartyInfo::WorldMapPlace::get(Party_nInfo), 9) << "the last listed place wins";
    for (int x = 11; x <= 13; ++x) EXPECT_TRUE(Map_IsValid(x, 14)) << x;
    EXPECT_EQ(npcs(), (std::vector<Npc>{{0, 178, 1, -1, -1}})) << "the keeper of online play, unplaced";
}

TEST_F(MapLoadWorldTest, AnEventsLoadClearsTheMapsChestsAndStallsAndQuietsEveryNpc) {
    // NPC 30 has a dialogue open, so field play marks it.
    bundle.build(worldContent(
        {{DlgProc, 0, "nNPC", 30}, {DlgProc, 0, "nCondType", 0}},
        {{"event.map", mapSource(155, grassGrid(8, 8), {"npc 9 2 2", "npc 30 4 4", "object 141 5 5"})}}));
    DlgProc_nState.fill(0);
    Map_Load(155, 0, 0);
    EXPECT_NE(Map_GetObject(2, 2), kNone) << "in field play the stall stays";
    ASSERT_EQ(npcs().size(), 3u);
    EXPECT_EQ(NPC_GetState(NPCMan_GetNPC(30)), NpcState::DialogueOpen);

    nGameState = GAMESTATE_EVENT;
    Map_Load(155, 0, 0);
    // All three stay in the pool; the stall at (2, 2) loses its mark on the grid, not its slot.
    ASSERT_EQ(npcs().size(), 3u);
    EXPECT_EQ(Map_GetObject(2, 2), kNone);
    EXPECT_NE(Map_GetObject(4, 4), kNone);
    EXPECT_NE(Map_GetObject(5, 5), kNone) << "a map object of a chest's id is no chest";
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(NPC_GetState(slot), NpcState::None) << slot;
}

TEST_F(MapLoadWorldTest, BonusMapsKeepEverySpawnPointAndScatterCoins) {
    // The grass piece keeps the key of the piece it replaces, so that the maps built on it still load.
    std::string piece = "piece 3 rescue_shaft\nlegend\n. grass\ngrid\n";
    for (int y = 0; y < kPieceSide; ++y) piece += std::string(kPieceSide, '.') + "\n";
    piece += "objects\n";
    // Monster 4 is of the type that an ordinary map keeps about one time in ten, so finding all
    // eight under five seeds cannot pass for luck.
    for (int x = 1; x <= 8; ++x) piece += "monster 4 " + std::to_string(x) + " 3\n";
    bundle.build(
        worldContent({{Monster, 4, "nType", 7}, {Monster, 4, "nLevel", 60}},
                     {{"piece.map", piece}, {"bonus.map", "map 246 bonus_field\npieces\nrescue_shaft\n"}}));
    for (int seed = 0; seed < 5; ++seed) {
        resetWorld();
        RandSeed(seed);
        Map_Load(246, 0, 0);
        EXPECT_EQ(spawns().size(), 8u);
        int coins = 0;
        for (int y = 0; y < kPieceSide; ++y)
            for (int x = 0; x < kPieceSide; ++x) coins += ItemMap_GetCount(x, y);
        EXPECT_TRUE(coins == 1 || coins == 2) << coins;
    }
}

}  // namespace
