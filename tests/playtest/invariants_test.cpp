/*
 * Checks the playtest code that looks for leaked pool entries: characters and NPCs that nothing
 * holds, items with no owner or two, and pools that fill up or keep growing. The tests build a
 * small game through the game's own calls, break a link such as a grid cell or a bag slot, and
 * compare the exact fault texts. checkHolders and checkItemOwners judge the state at one moment,
 * while PoolGrowth judges counts handed to it over time. The game state is global, so SetUp
 * rebuilds it, for the tables of cases also between one case and the next.
 */
#include "playtest/invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/data/ids/maps.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/story/npc_pool.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "pack/fixture.h"

namespace {

constexpr int kHero = 0;
constexpr int kWolf = 50;
constexpr int kElder = 3;
constexpr int kFieldMap = 5;
constexpr int kBagItem = 318;
constexpr int kSword = 1;

/// A game in the field of a blank 16 x 16 map: a main hero at (5,5) who leads the party.
class InvariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pack::loadTables({}));
        MapGrid_Reset(16, 16);
        CharMan_Init();
        Party_Init();
        ItemMan_Init();
        ItemMap_Init();
        Inven_Init();
        NpcPool_Reset();
        nState = ShellState::Game;
        nGameState = GAMESTATE_FIELD;
        Map_nID = kFieldMap;
        CharMan_Create(CharKind::Player, kHero);
        Save_nMainPlayer = kHero;
        // The party list holds the hero as well as his cell does, so he raises no fault even in
        // the case that clears (5,5).
        nPlayerList[0] = kHero;
        Char_SetLocation(kHero, 5, 5);
    }

    static int monsterAt(int x, int y) {
        // kNone leaves the choice of row to the pool; after SetUp that is row 6, the character 6
        // of the fault text.
        const int row = CharMan_Create(CharKind::Monster, kNone);
        charPool[row].monsterId = kWolf;
        Char_SetLocation(row, x, y);
        return row;
    }

    static std::vector<std::string> holders() {
        std::vector<std::string> faults;
        playtest::checkHolders(&faults);
        return faults;
    }

    static std::vector<std::string> owners() {
        std::vector<std::string> faults;
        playtest::checkItemOwners(&faults);
        return faults;
    }
};

struct HolderCase {
    const char* name;
    std::function<void()> make;
    std::vector<std::string> faults;
};

TEST_F(InvariantsTest, ACharacterRecordThatNothingHoldsIsNamed) {
    const HolderCase cases[] = {
        {"a monster on its cell", [] { monsterAt(2, 2); }, {}},
        {"a large monster by any cell of its body",
         [] {
             const int row = CharMan_Create(CharKind::Monster, kNone);
             charPool[row].bodySize = 2;
             Char_SetLocation(row, 8, 8);
             // A body of size 2 at (8,8) covers four cells. This clears (8,8), (9,8) and (8,9), so
             // only (9,9) still points to the monster, and one cell is enough to hold it.
             for (int cell : {0, 1, 2}) Map_ResetObject(8 + cell % 2, 8 + cell / 2);
         },
         {}},
        {"a monster taken off the grid",
         [] {
             monsterAt(2, 2);
             Map_ResetObject(2, 2);
         },
         {"character 6 (monster 50, at 2,2) is in use but nothing holds it: no cell, party or scene"}},
        {"a monster a scene lifted",
         [] {
             monsterAt(2, 2);
             Map_ResetObject(2, 2);
             // The same state as in the case before, but a scene is under way, and that excuses a
             // monster with no cell.
             nGameState = GAMESTATE_EVENT;
         },
         {}},
        {"a member off the grid, as a fallen one is", [] { Map_ResetObject(5, 5); }, {}},
        {"a hero waiting in the heroes' room", [] { CharMan_Create(CharKind::Player, 1); }, {}},
        {"a player record beyond the hero rows",
         [] { CharMan_Create(CharKind::Player, 7); },
         {"character 7 (hero of class 0, with no tile) is in use but nothing holds it: no cell, party or "
          "scene"}},
        {"an opponent of online combat",
         [] {
             CharMan_Create(CharKind::Player, 7);
             // Row 7 alone is the fault of the case before; the entry in nEnemyList is what holds
             // it here.
             nEnemyList[0] = 7;
         },
         {}},
    };
    for (const HolderCase& c : cases) {
        // Called by hand because gtest runs it once per test, while what one case leaves in the
        // pools would show up as faults of the next.
        SetUp();
        c.make();
        EXPECT_EQ(holders(), c.faults) << c.name;
    }
}

TEST_F(InvariantsTest, AnNpcSlotThatNothingHoldsIsNamed) {
    const HolderCase cases[] = {
        {"an NPC on its cell", [] { NPCMan_Create(NpcObject::Npc, kElder, 1, 4, 4); }, {}},
        {"a sign board on its cell", [] { NPCMan_Create(NpcObject::MapObject, kElder, 1, 4, 4); }, {}},
        {"an NPC whose cell was emptied",
         [] {
             NPCMan_Create(NpcObject::Npc, kElder, 1, 4, 4);
             Map_ResetObject(4, 4);
         },
         {"NPC slot 0 (NPC 3, at 4,4, whose cell holds -1 on map 5) is in use but nothing holds it"}},
        {"an NPC whose cell a monster took",
         [] {
             NPCMan_Create(NpcObject::Npc, kElder, 1, 4, 4);
             Map_ResetObject(4, 4);
             // The cell is taken, but by the monster: a filled cell holds an NPC only when it
             // points to that NPC's slot.
             monsterAt(4, 4);
         },
         {"NPC slot 0 (NPC 3, at 4,4, whose cell holds 65542 on map 5) is in use but nothing holds it"}},
        {"an NPC outside the map",
         [] { NPCMan_Create(NpcObject::Npc, kElder, 1, 20, 4); },
         {"NPC slot 0 (NPC 3, at 20,4, whose cell holds -1 on map 5) is in use but nothing holds it"}},
        {"a chance visitor a scene lifted",
         [] {
             NPCMan_Create(NpcObject::Npc, kElder, 1, 4, 4);
             Map_ResetObject(4, 4);
             nGameState = GAMESTATE_EVENT;
         },
         {}},
        {"an NPC never placed",
         [] { NPCMan_Create(NpcObject::Npc, kElder, 1, kNone, kNone); },
         {"NPC slot 0 (NPC 3, off the grid on map 5) is in use but nothing holds it"}},
        {"the online town's keeper",
         [] {
             // An NPC without a cell is in order on this map; on the field map the same record is
             // a fault.
             Map_nID = MapId::OnlineTown;
             NPCMan_Create(NpcObject::Npc, kElder, 1, kNone, kNone);
         },
         {}},
        {"the heroes' room desk",
         [] {
             // The desk is excused by the map it is on: the next case has the same desk on map 5
             // and is a fault.
             Map_nID = MapId::HeroesRoom;
             NPCMan_Create(NpcObject::WaitingHero, kElder, 1, kNone, kNone);
         },
         {}},
        {"a desk on another map",
         [] { NPCMan_Create(NpcObject::WaitingHero, kElder, 1, kNone, kNone); },
         {"NPC slot 0 (NPC 3, off the grid on map 5) is in use but nothing holds it"}},
    };
    for (const HolderCase& c : cases) {
        SetUp();
        c.make();
        EXPECT_EQ(holders(), c.faults) << c.name;
    }
}

TEST_F(InvariantsTest, KeptStockIsTheShopsAloneAndAnItemNobodyHoldsIsNamed) {
    auto make = [](int id) {
        const int item = ItemMan_Allocate();
        Item_SetItemData(item, id);
        return item;
    };
    Bag_nItem[0] = make(kBagItem);
    // The second item allocated, so index 1; the texts below print index and data number, here
    // both 1.
    const int kept = make(kSword);
    Item_SetFix(kept, 1);
    EXPECT_EQ(owners(), std::vector<std::string>{}) << "kept stock waits unlisted for the next visit";

    Inven_nItem[0][3] = kept;
    EXPECT_EQ(owners(),
              std::vector<std::string>{"item 1 (data 1) is kept stock of the map's shops, but bag 0 "
                                       "slot 3 holds it too"});

    Inven_nItem[0][3] = kNone;
    Item_SetFix(kept, 0);
    EXPECT_EQ(owners(), std::vector<std::string>{"item 1 (data 1) is in use but nobody holds it"});
}

TEST_F(InvariantsTest, PoolsAreCountedAsTheGameUsesThem) {
    monsterAt(2, 2);
    NPCMan_Create(NpcObject::Npc, kElder, 1, 4, 4);
    // A bag with a sword in it, and a sword the shops keep.
    for (int id : {kBagItem, kSword, kSword}) Item_SetItemData(ItemMan_Allocate(), id);
    // Items are numbered in the order allocated: 0 is the bag, 1 the sword put in it, 2 the one
    // kept by the shops, which is the only one counted as away from the party.
    Bag_nItem[0] = 0;
    Inven_nItem[0][0] = 1;
    Item_SetFix(2, 1);
    auto used = [](const std::string& name) {
        for (const playtest::PoolUse& pool : playtest::countPools())
            if (pool.name == name) return pool.used;
        return -1;
    };
    EXPECT_EQ(used("characters"), 2);
    EXPECT_EQ(used("NPCs"), 1);
    EXPECT_EQ(used("items"), 3);
    EXPECT_EQ(used("items away from the party and the ground"), 1);
}

std::vector<playtest::PoolUse> itemsInUse(int used) {
    return {{"items", used, 185}};
}

TEST_F(InvariantsTest, APoolThatKeepsGrowingOnAMapOrFillsUpIsNamed) {
    using playtest::PoolGrowth;
    std::vector<std::string> faults;
    {
        // A count that rises a little at every sample on the map, never falling.
        PoolGrowth growth;
        // Gives 40, 41, 43, 44, 46, 47: six samples on one map, a rise of 7 without a fall.
        for (int n = 0; n < PoolGrowth::kSamples; ++n)
            growth.sample(kFieldMap, itemsInUse(40 + n + n / 2), &faults);
        EXPECT_EQ(faults,
                  std::vector<std::string>{"the items pool keeps growing on map 5: from 40 to 47 over 6 "
                                           "samples, never falling"});
    }
    faults.clear();
    faults.clear();
    {
        // Past what the map showed before a fight emptied it.
        PoolGrowth growth;
        // The fall to 30 starts the count anew. The sixth sample from there is 39, past the
        // earlier 38, and so the rise is named.
        for (int used : {30, 38, 36, 30, 31, 33, 35, 37, 39})
            growth.sample(kFieldMap, itemsInUse(used), &faults);
        EXPECT_EQ(faults,
                  std::vector<std::string>{"the items pool keeps growing on map 5: from 30 to 39 over 6 "
                                           "samples, never falling, past the 38 it reached there before"});
    }
    faults.clear();
    {
        // Monsters coming back to where they stood before, a rise broken by a fall, a rise spread
        // over other maps in between, and one too small.
        PoolGrowth growth;
        // The last six go from 48 to 54 without a fall, but 54 was reached before, so this is no
        // growth.
        for (int used : {54, 48, 48, 49, 51, 52, 54}) growth.sample(kFieldMap, itemsInUse(used), &faults);
        // The fall to 43 leaves five rising samples, one short of the six.
        for (int used : {40, 42, 44, 43, 45, 47, 49, 50})
            growth.sample(kFieldMap + 1, itemsInUse(used), &faults);
        for (int n = 0; n < PoolGrowth::kSamples; ++n) {
            // The map alternates with n, so two maps see three samples each: 60, 64, 68 and 62,
            // 66, 70.
            growth.sample(kFieldMap + 2 + n % 2, itemsInUse(60 + 2 * n), &faults);
            // 60, 60, 61, 61, 62, 62: six samples without a fall, but a rise of only 2.
            growth.sample(kFieldMap + 4, itemsInUse(60 + n / 2), &faults);
            // Loot that lies where it fell: the ground gives its oldest entry to the next.
            growth.sample(kFieldMap + 5, {{"ground entries", n, 10, true, false}}, &faults);
        }
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
    {
        PoolGrowth growth;
        growth.watch({{"characters", 52, 53}, {"items", 20, 185}}, &faults);
        EXPECT_EQ(faults, std::vector<std::string>{});
        // 53 of 53 is full where 52 was not. The ground entries stand at 10 of 10 and are not
        // named, as their sample carries the extra flags.
        growth.watch({{"characters", 53, 53}, {"items", 10, 185}, {"ground entries", 10, 10, true, false}},
                     &faults);
        EXPECT_EQ(faults, std::vector<std::string>{"the characters pool is full: 53 of 53 in use"});
        // Peaks keep the highest count seen: items stay at 20 though the last sample had 10.
        EXPECT_EQ(growth.peaks(), "characters 53/53, items 20/185, ground entries 10/10");
    }
}

}  // namespace
