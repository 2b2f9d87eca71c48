/*
 * Drives the monster spawner and the drop tables against a small authored content set, with no map
 * file loaded. The fixture's load() packs that content into the arena, empties the pools and
 * leaves a bare field on a 20 x 20 grid. Spawner tests queue points with GenData_Add, call
 * Gen_Init once, then advance time one tick per Gen_Process and read the outcome from the packed
 * timer words. Drop tests call the drop functions directly and look at the map's items, the
 * message band or the members' HP. The state is global, so each test calls load() before anything
 * else.
 */
#include <gtest/gtest.h>

#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/ids/items.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/texts.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"
#include "game/world/world_links.h"
#include "pack/fixture.h"
#include "runtime/random.h"
#include "runtime/strings.h"

namespace {

// Monster 3 roams (type 0, level 5); monster 4 comes once a visit (type 5); monster 7 is a
// breakable crate (type 1) that must stand on its own tile.
constexpr int kRoamer = 3, kOnce = 4, kCrate = 7;

// Holds no data of its own: its methods set up or read the game's globals, and the timer readers
// take a point's index, which is the order in which GenData_Add queued it.
class SpawnerTest : public ::testing::Test {
protected:
    // Builds blank tables, writes the shared monster rows, then applies the caller's cells and
    // texts after them. Rows that neither sets stay blank, so a test controls exactly which
    // monsters and drops are authored.
    void load(std::initializer_list<pack::CellEdit> extra = {},
              std::initializer_list<pack::TextEdit> texts = {}) {
        std::vector<pack::CellEdit> cells{
            {Monster, kRoamer, "nLevel", 5}, {Monster, kRoamer, "nImageIndex", 3},
            {Monster, kOnce, "nType", 5},    {Monster, kOnce, "nImageIndex", 3},
            {Monster, kCrate, "nType", 1},   {Monster, kCrate, "nImageIndex", 3},
            {MonImg, 3, "nLife", 100}};
        pack::Content content = pack::blankContent();
        for (const pack::CellEdit& cell : cells) pack::edit(content, {cell});
        pack::edit(content, extra, texts);
        pack::Problems problems;
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        ASSERT_TRUE(problems.empty());
        ASSERT_TRUE(pack::loadIntoArena(content, bundle));
        CharMan_Init();
        ItemMan_Init();
        ItemMap_Init();
        World_FillLinks();
        // A blank grid stands in for a loaded map; the coordinates the tests use must lie within
        // 0-19.
        MapGrid_Reset(20, 20);
        Spawner_Reset();
        InfoMsg_Init();
        Map_nID = 1;
        nGameState = GAMESTATE_FIELD;
        // Empty party slots let a test fill just the members it needs.
        nPlayerList.fill(kNone);
        // A fixed seed makes the random rolls repeat from run to run, which the counted drop tests
        // rely on.
        RandSeed(3);
    }
    void TearDown() override {
        InfoMsg_Init();
        CharMan_Init();
    }

    static uint32_t timer(int i) { return Gen_nData[i]; }
    static bool alive(int i) { return GenTimerWord::Alive::get(timer(i)); }
    static bool active(int i) { return GenTimerWord::Active::get(timer(i)); }
    static int countdown(int i) { return GenTimerWord::Countdown::get(timer(i)); }
    // The character pool row of the point's monster; read it while the point is alive.
    static int spawned(int i) { return GenTimerWord::Spawned::get(timer(i)); }

    /// What the band shows.
    static std::string band() { return std::string(MediaText(infomsgPool[kInfoBand].text)); }
};

TEST_F(SpawnerTest, EveryPointTriesAtOnceAndComesBackAfterItsRespawnTime) {
    load();
    GenData_Add(SpawnKind::kMonster, 3, 3, kMonsterRespawnTicks, kRoamer);
    GenData_Add(SpawnKind::kMonster, 12, 12, kMonsterRespawnTicks, kOnce);
    Gen_Init();
    Gen_Process();
    ASSERT_TRUE(alive(0));
    ASSERT_TRUE(alive(1));
    EXPECT_EQ(charPool[spawned(0)].kind, CharKind::Monster);
    // Alive and Active are separate: this point's monster is standing, yet the point has already
    // been retired by that one spawn.
    EXPECT_FALSE(active(1)) << "a type 4-7 monster comes once a visit";

    // The row is kept because two calls need it: Gen_Remove releases the point and starts its
    // countdown, and CharMan_Dellocate frees the character.
    const int first = spawned(0);
    Gen_Remove(0, first);
    CharMan_Dellocate(first);
    EXPECT_FALSE(alive(0));
    EXPECT_EQ(countdown(0), kMonsterRespawnTicks);
    // Starting at 1 makes this 19 calls, one short of the respawn time; the single call after the
    // check is the twentieth.
    for (int tick = 1; tick < kMonsterRespawnTicks; ++tick) Gen_Process();
    EXPECT_FALSE(alive(0)) << "19 ticks are not yet 20";
    Gen_Process();
    EXPECT_TRUE(alive(0));

    // The first argument is the kind of thing removed, not a point index: 0 means a monster, and
    // the pool row is what identifies point 1.
    Gen_Remove(0, spawned(1));
    for (int tick = 0; tick < 30; ++tick) Gen_Process();
    EXPECT_FALSE(alive(1)) << "the once-a-visit point never tries again";
}

TEST_F(SpawnerTest, AFailedTryWaitsSixtyTicksAndTheListHoldsSixtyPoints) {
    load({{Monster, 206, "nImageIndex", 100}});      // the occasional stand-in cannot come either
    Map_SetObject(MapObject::kCharacter, 40, 5, 5);  // someone stands where the crate must go
    GenData_Add(SpawnKind::kMonster, 5, 5, kMonsterRespawnTicks, kCrate);
    Gen_Init();
    Gen_Process();
    EXPECT_FALSE(alive(0));
    EXPECT_EQ(countdown(0), kSpawnRetryTicks);

    // Together with the crate's point this asks for 1 + 64 = 65 points; those past the sixtieth
    // are dropped and the count stays at the limit.
    for (int i = 1; i < kSpawnPoints + 5; ++i) GenData_Add(SpawnKind::kMonster, 1, 1, 20, kRoamer);
    EXPECT_EQ(GenData_nCount, kSpawnPoints);
}

TEST_F(SpawnerTest, ARespawnOfZeroEndsThePoint) {
    load();
    GenData_Add(SpawnKind::kMonster, 3, 3, 0, kRoamer);
    Gen_Init();
    Gen_Process();
    ASSERT_TRUE(alive(0));
    // The same number under kind 1 names an item, so the point must ignore it even though its
    // monster has that very row.
    Gen_Remove(1, spawned(0));
    EXPECT_TRUE(alive(0)) << "an item picked up is not this point's monster";
    Gen_Remove(0, spawned(0));
    EXPECT_FALSE(active(0));
}

TEST_F(SpawnerTest, ExtraRollsComeBesideTheMainRowAndLevelLimitsHold) {
    // Rows of monster 3: an extra item that always rolls, a main item from level 5, and a main
    // item from level 50 that a lower monster never reaches.
    load({{DropEvt, 0, "nObject", kRoamer},
          {DropEvt, 0, "nType", DropOutcome::ExtraItem},
          {DropEvt, 0, "nProb", 10000},
          {DropEvt, 0, "nOption", ItemId::HealthPotion},
          {DropEvt, 1, "nObject", kRoamer},
          {DropEvt, 1, "nType", DropOutcome::Item},
          {DropEvt, 1, "nProb", 10000},
          {DropEvt, 1, "nLevelLimit", 5},
          {DropEvt, 1, "nOption", ItemId::ManaPotion},
          {DropEvt, 2, "nObject", kRoamer},
          {DropEvt, 2, "nType", DropOutcome::Item},
          {DropEvt, 2, "nProb", 10000},
          {DropEvt, 2, "nLevelLimit", 50},
          {DropEvt, 2, "nOption", ItemId::ManaPotionLarge}},
         {{"TextStr_strText", 167, "Empty."}});
    // At level 10 the extra row and the level 5 row both pay out, while the level 50 row is out of
    // reach, giving two items. Each event uses its own tile so that the counts do not mix.
    DropEvt_OnEvent(DropObject::kMonster, kRoamer, 10, 2, 2);
    EXPECT_EQ(ItemMap_GetCount(2, 2), 2);
    DropEvt_OnEvent(DropObject::kMonster, kRoamer, 1, 4, 4);
    ASSERT_EQ(ItemMap_GetCount(4, 4), 1) << "below the level limit only the extra roll comes";

    // No drop row names NPC 141, so the event falls through to the message authored above as text
    // 167.
    DropEvt_OnEvent(DropObject::kNpc, 141, 10, 6, 6);
    EXPECT_EQ(band(), "Empty.") << "a container that holds nothing says so";
    EXPECT_EQ(ItemMap_GetCount(6, 6), 0);
}

TEST_F(SpawnerTest, HealingAndTrapsTouchEveryMember) {
    load({{DropEvt, 0, "nObjectType", DropObject::kNpc},
          {DropEvt, 0, "nObject", 20},
          {DropEvt, 0, "nType", DropOutcome::HealHp},
          {DropEvt, 0, "nProb", 10000},
          {DropEvt, 0, "nOption", 50},
          {DropEvt, 1, "nObjectType", DropObject::kNpc},
          {DropEvt, 1, "nObject", 21},
          {DropEvt, 1, "nType", DropOutcome::Trap},
          {DropEvt, 1, "nProb", 10000},
          {DropEvt, 1, "nOption", 10}});
    // Two sturdy fighters stand in for the party.
    for (int slot = 0; slot < 2; ++slot) {
        // Putting the monsters' pool rows in the party list is enough for drop events to treat
        // them as members.
        nPlayerList[slot] = CharMan_CreateMonster(kRoamer, 30, 3 + 3 * slot, 3, 0, true, true);
        ASSERT_NE(nPlayerList[slot], kNone);
    }
    const int members[] = {nPlayerList[0], nPlayerList[1]};
    for (const int row : members) {
        // Above 20 the trap's tenth is at least 2 after integer division, and healing from 1 by
        // half stays below the maximum, so no cap hides the result.
        ASSERT_GT(Char_GetAttribute(row, Attr::MaxHp), 20);
        Char_SetAttribute(row, Attr::Hp, 1);
    }
    // The option is a percentage of each member's maximum: with a maximum of 100, healing by 50
    // takes HP from 1 to 51, and the trap's 10 then takes it to 41.
    DropEvt_OnEvent(DropObject::kNpc, 20, 1, 2, 2);
    for (const int row : members)
        EXPECT_EQ(Char_GetAttribute(row, Attr::Hp), 1 + Char_GetAttribute(row, Attr::MaxHp) / 2) << row;
    DropEvt_OnEvent(DropObject::kNpc, 21, 1, 2, 2);
    for (const int row : members) {
        const int full = Char_GetAttribute(row, Attr::MaxHp);
        EXPECT_EQ(Char_GetAttribute(row, Attr::Hp), 1 + full / 2 - full / 10) << row;
    }
}

// An ambush takes ordinary monsters up to ten levels below what set it off, and never a row that
// nobody authored, whatever its blank level.
TEST_F(SpawnerTest, AnAmbushBringsOnlyAuthoredOrdinaryMonsters) {
    load();
    for (int level : {5, 10, 15}) {
        // Emptying the pool each round keeps one ambush's monsters out of the next count. Level 15
        // is the edge case, exactly ten above the roamer's level 5.
        CharMan_Init();
        Monster_RegenSudden(level, 3, 10, 10);
        int made = 0;
        for (int row = 0; row < kCharPoolSize; ++row) {
            if (!Char_CheckValid(row)) continue;
            ++made;
            EXPECT_EQ(charPool[row].monsterId, kRoamer) << "at level " << level;
        }
        // Without this an ambush that brought nobody would pass, since the loop would have checked
        // no row.
        EXPECT_GT(made, 0) << "at level " << level;
    }
}

TEST_F(SpawnerTest, MiscellaneousDropsGrowWithTheLevel) {
    load({{Drop, 0, "nProbability", 500},
          {Drop, 0, "nItemData", ItemId::LuckBox1},
          {Drop, 1, "nProbability", 500},
          {Drop, 1, "nItemData", ItemId::LuckBox1},
          {Drop, 1, "nLevelLimit", 200}});
    int found = 0;
    for (int i = 0; i < 40; ++i) {
        // 45 / 20 gives two whole steps, so the authored first box becomes the third.
        const int item = Drop_GetItemEtc(45);
        if (item == kNone) continue;
        ++found;
        EXPECT_EQ(Item_GetItemData(item), ItemId::LuckBox3) << "one box step every 20 levels";
        // Every drop takes an item from the pool, so each is given back once checked.
        ItemMan_Dellocate(item);
    }
    EXPECT_GT(found, 5);
    EXPECT_LT(found, 35) << "the second row's level limit is never met";
    int top = kNone;
    // Level 199 is just under the second row's limit of 200, so only the first row can answer. Its
    // nine steps would run far past the fifth box, which shows the cap; the loop stops at the
    // first drop.
    for (int i = 0; i < 40 && top == kNone; ++i) top = Drop_GetItemEtc(199);
    ASSERT_NE(top, kNone);
    EXPECT_EQ(Item_GetItemData(top), ItemId::LuckBox5) << "and no further than the last box";
}

}  // namespace
