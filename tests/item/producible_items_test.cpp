#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/ids/event_commands.h"
#include "game/data/ids/items.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/item/drops.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/overlay/products.h"
#include "game/save/prefs.h"
#include "game/save/serialiser.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"
#include "pack/maps.h"
#include "pack/obtainable.h"
#include "runtime/random.h"
#include "runtime/strings.h"
#include "shipped_tables.h"

// Every item that the game's tables and grants can make, made as the game makes it, must come out of
// the repair untouched and read back from a save byte for byte: a record the repair would change
// is one that a save and load would change.

namespace item_test {
namespace {

class ProducibleItems : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadShippedTables());
        ItemLinks_Reset();
        CharMan_Init();
        MapGrid_Reset();
        ItemMan_Init();
        Inven_Init();
        ItemMap_Init();
        Cursor_Init();
        nPlayerList.fill(kNone);
        tSaveVariable[Pref::GameMode] = 7;
        Map_nID = 1;
        RandSeed(2024);
        for (int bag = 0; bag < kBagCount; ++bag) Bag_nItem[bag] = ItemMan_Produce(ItemId::Satchel16, 0, 0);
        Inven_nItem[0][0] = ItemMan_Produce(ItemId::Money, 0, 1);
    }

    /// Takes what a grant stored in the bags or dropped on the map.
    static std::vector<int> harvest() {
        std::vector<int> found;
        Inven_ForEach([&](int bag, int slot, int item) {
            if (bag == 0 && slot == InvenPos::kMoney) return;
            found.push_back(item);
            Inven_nItem[bag][slot] = kNone;
        });
        for (int& entry : ItemMap_nInfo) {
            if (entry == ItemMapEntry::kFree) continue;
            found.push_back(ItemMapEntry::item(entry));
            entry = ItemMapEntry::kFree;
        }
        return found;
    }

    /// Checks one made item and frees it; answers its kind.
    static int check(int item, const std::string& source) {
        const int id = Item_GetItemData(item);
        EXPECT_FALSE(MediaText(ItemData_strName[id]).empty()) << source << " makes unnamed item " << id;
        // The repair renames an old option of this one kind on purpose, and loading repairs; what
        // must survive both unchanged is the item in its renamed form.
        if (id == ItemId::LegacyOptionUnique) Item_FixError(item);
        const ItemRecord made = itemPool[item];
        const int copy = ItemMan_Copy(item);
        EXPECT_NE(copy, kNone);
        if (copy == kNone) return id;
        EXPECT_EQ(Item_FixError(copy), copy) << source << ": the repair throws item " << id << " away";
        EXPECT_TRUE(itemPool[copy] == made) << source << ": the repair changes item " << id;
        ItemMan_Dellocate(copy);

        std::array<uint8_t, kMaxItemRecordBytes> saved{}, again{};
        Data_Init(0);
        const int bytes = Data_SaveItem(saved, item);
        Data_Init(0);
        const int loaded = Data_LoadItem(saved);
        EXPECT_NE(loaded, kNone) << source << ": item " << id << " does not load";
        if (loaded != kNone) {
            Data_Init(0);
            EXPECT_EQ(Data_SaveItem(again, loaded), bytes);
            EXPECT_EQ(saved, again) << source << ": item " << id << " saves other bytes once loaded";
            ItemMan_Dellocate(loaded);
        }
        ItemMan_Dellocate(item);
        return id;
    }

    /// Checks what a source makes as it makes it; `take` is handed each new item, `stored` is called
    /// after a grant that stores into the bags.
    struct Sink {
        std::string source;
        std::set<int>& kinds;
        void take(int item) const {
            if (item != kNone) kinds.insert(check(item, source));
        }
        void stored() const {
            for (int item : harvest()) take(item);
        }
    };
};

constexpr int kRolls = 12;

TEST_F(ProducibleItems, EverySourceMakesItemsThatSurviveRepairAndSaving) {
    struct Source {
        const char* name;
        std::function<void(const Sink&)> make;
    };
    const auto each = [](const Table& table, auto&& visit) {
        for (int row = 0; row < table.rows; ++row) visit(row);
    };
    // What the tables and the maps hand out, as the bundle builder's report counts it.
    pack::Problems problems;
    const pack::Content content = pack::readContent(shippedContentRoot(), problems);
    const std::map<int, std::set<std::string>> obtainable =
        pack::obtainableItems(content, pack::readWorld(content, problems));
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    // The builder knows the starting gear that a new hero is given.
    for (size_t heroClass = 0; heroClass < std::size(pack::kStartingGear); ++heroClass)
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(Class_BaseItem[heroClass][i], pack::kStartingGear[heroClass][i])
                << "hero class " << heroClass;

    const std::vector<Source> sources{
        {"obtainable offline",
         [&](const Sink& out) {
             // The kinds as a shop makes them, bare and with options, as a quest with random
             // options does, and as a reward, gift or grant stores a few of them in the bags.
             for (const auto& [id, sources] : obtainable) {
                 const int level = ItemData_nLevelLimit[id] < 1 ? 1 : ItemData_nLevelLimit[id];
                 for (int options : {0, 2, ItemMan_CalOptCnt(id, 12, kNone)})
                     out.take(ItemMan_Produce(id, options, level));
                 ItemMan_ProduceSave(id, 0, 1, 3);
                 out.stored();
             }
         }},
        {"common drops",
         [&](const Sink& out) {
             for (int level : {1, 8, 15, 40, 90})
                 for (int i = 0; i < kRolls; ++i) out.take(Drop_GetItemEtc(level));
         }},
        {"monster drops",
         [&](const Sink& out) {
             each(DropMon, [&](int row) {
                 const int monster = DropMon_nMonster[row];
                 if (DropMon_nItemData[row] == 0 && monster == 0) return;
                 for (int i = 0; i < kRolls; ++i)
                     out.take(ItemMan_MakeSpecial(monster, Monster_nLevel[monster]));
             });
         }},
        {"equipment drops",
         [](const Sink& out) {
             for (int level = 1; level <= 100; ++level)
                 for (int i = 0; i < 3; ++i) out.take(ItemMan_MakeEquip(kNone, level, -1));
         }},
        {"unique drops",
         [](const Sink& out) {
             for (int level = 1; level <= 100; ++level)
                 for (int i = 0; i < 3; ++i) out.take(ItemMan_MakeUnique(level));
         }},
        {"money",
         [](const Sink& out) {
             for (int hp : {0, 40, 900, 100000})
                 out.take(ItemMan_Produce(ItemId::Money, Item_CalMoneyFromMon(hp), 5));
         }},
        {"luck boxes",
         [](const Sink& out) {
             for (int box = ItemId::LuckBox1; box <= ItemId::LuckBox5; ++box)
                 for (int opening : {LuckBoxOpening::Plain, LuckBoxOpening::WithWeaponScroll,
                                     LuckBoxOpening::WithArmourScroll})
                     for (int i = 0; i < kRolls; ++i) {
                         const int made = ItemMan_Produce(box, 0, 50);
                         out.take(made == kNone ? kNone : Item_OpenLuckBox(made, opening));
                     }
         }},
        {"special fields",
         [](const Sink& out) {
             for (int level : {1, 20, 60, 100}) {
                 const int coins = ItemMan_Produce(ItemId::FestivalCoin, 0, level);
                 Item_SetCumCount(coins, level * level / 1000 + 1);
                 out.take(coins);
                 const int box = ItemId::LuckBox1 + level / 20;
                 out.take(ItemMan_Produce(box < ItemId::LuckBox5 ? box : ItemId::LuckBox5, 0, level));
             }
         }},
        {"boxes and packages",
         [](const Sink& out) {
             for (int heroClass = 0; heroClass < 6; ++heroClass) {
                 out.take(ItemMan_Produce(ItemId::HeroBadge, 0, heroClass));
                 out.take(ItemMan_Produce(ItemId::HeroBadgeBox, 0, heroClass));
             }
             out.take(ItemMan_Produce(ItemId::RewardSeal, 0, 1));
             for (int id : {ItemId::EtherStone4, ItemId::MagicDust, ItemId::SpiritDust}) {
                 ItemMan_ProduceSave(id, 0, 1, 5);
                 out.stored();
             }
             for (int i = 0; i < kRolls; ++i)
                 for (int id = ItemId::EtherStone1; id <= ItemId::EtherStone4; ++id)
                     out.take(ItemMan_Produce(id, 0, 0));
         }},
        {"store products",
         [](const Sink& out) {
             for (const PurchaseItem& p : g_PurchaseItem) {
                 const int size = p.count / p.pieces;
                 for (int i = 0; i < p.pieces; ++i) {
                     ItemMan_ProduceSave(p.item, 0, p.pieces <= 1 && p.option != kNone ? p.option : 0, size);
                     out.stored();
                 }
             }
         }},
        {"hero tokens and bombs",
         [](const Sink& out) {
             for (int row : {0, 3, 5}) out.take(ItemMan_Produce(ItemId::FallenHeroToken, 0, row));
             out.take(ItemMan_Produce(ItemId::Bomb, 0, 0));
         }},
    };
    std::set<int> kinds;
    for (const Source& source : sources) {
        std::set<int> made;
        const Sink sink{source.name, made};
        source.make(sink);
        sink.stored();
        EXPECT_EQ(ItemMan_Allocate(), kBagCount + 1) << source.name << " leaves records behind";
        // What every monster's random drops make, the builder's walk counts as obtainable too.
        // (Uniques drop from no group that the shipped tables give a chance.)
        const std::string_view name = source.name;
        if (name == "common drops" || name == "equipment drops") {
            for (int id : made) EXPECT_TRUE(obtainable.contains(id)) << name << " makes item " << id;
        }
        kinds.merge(made);
    }
    // The walk reached the kinds that the first region's play hands out.
    for (int id : {0, 32, 70, 87, 103, 115, 293, 296, 299, 312, 313, 319, 322, 326, 331, 336, 540})
        EXPECT_TRUE(kinds.contains(id)) << "no source made item " << id;
}

}  // namespace
}  // namespace item_test
