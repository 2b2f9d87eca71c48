#include <array>
#include <functional>
#include <set>
#include <string>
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
    const std::vector<Source> sources{
        {"starting gear",
         [](const Sink& out) {
             for (const auto& gear : Class_BaseItem)
                 for (const int id : gear.records) out.take(ItemMan_Produce(id, 0, 0));
             for (const int id : {ItemId::Satchel12, ItemId::HealthPotionSmall})
                 out.take(ItemMan_Produce(id, 0, 1));
         }},
        {"shop stock",
         [](const Sink& out) {
             for (int id = 0; id < ItemData.rows; ++id)
                 if (ItemData_nType[id] & 0x40)
                     for (int options : {0, 2})
                         out.take(ItemMan_Produce(id, options, ItemData_nLevelLimit[id]));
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
        {"equipment and unique drops",
         [](const Sink& out) {
             for (int level = 1; level <= 100; ++level)
                 for (int i = 0; i < 3; ++i) {
                     out.take(ItemMan_MakeEquip(kNone, level, -1));
                     out.take(ItemMan_MakeUnique(level));
                 }
         }},
        {"money",
         [](const Sink& out) {
             for (int hp : {0, 40, 900, 100000})
                 out.take(ItemMan_Produce(ItemId::Money, Item_CalMoneyFromMon(hp), 5));
         }},
        {"quest rewards",
         [&](const Sink& out) {
             each(QuestF, [&](int row) {
                 const int id = QuestF_nOption[row], value = QuestF_nValue[row];
                 if (!ItemData.contains(id) || (id == 0 && value == 0)) return;
                 if (id == ItemId::Money) return;
                 if (id == ItemId::SkillBook || id == ItemId::Recipe) {
                     out.take(ItemMan_Produce(id, 0, value));
                 } else {
                     ItemMan_ProduceSave(id, QuestF_nRandom[row] ? ItemMan_CalOptCnt(id, 12, kNone) : 0,
                                         QuestF_nRandom[row] ? 12 : 0, value);
                     out.stored();
                 }
             });
         }},
        {"dialogue gifts",
         [&](const Sink& out) {
             each(DlgSel, [&](int row) {
                 const std::string_view text = MediaText(DlgSel_strOption[row]);
                 if (DlgSel_nType[row] != 1 || text.empty()) return;
                 ItemMan_ProduceSave(std::stoi(std::string(text)), 0, 0, 1);
                 out.stored();
             });
         }},
        {"event gifts",
         [&](const Sink& out) {
             each(EvtData, [&](int row) {
                 if (EvtData_nCmd[row] == EvtCmd::GiveItems && ItemData.contains(EvtData_nParam3[row])) {
                     ItemMan_ProduceSave(EvtData_nParam3[row], 0, 1, EvtData_nParam2[row]);
                     out.stored();
                 }
             });
         }},
        {"chests and object drops",
         [&](const Sink& out) {
             each(DropEvt, [&](int row) {
                 const int option = DropEvt_nOption[row];
                 if (DropEvt_nProb[row] == 0) return;
                 if (DropEvt_nType[row] <= DropOutcome::ExtraItem && ItemData.contains(option))
                     out.take(ItemMan_Produce(option, option == ItemId::Money ? 100 : 0, 1));
             });
         }},
        {"recipe results",
         [&](const Sink& out) {
             each(MixInfo, [&](int row) {
                 const int result = MixInfo_nResult[row];
                 if (MixInfo_nCount1[row] == 0 || !ItemData.contains(result)) return;
                 const int level = MixInfo_nLevel[row];
                 out.take(ItemMan_Produce(result, 0, level < 1 ? 1 : level));
             });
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
        const Sink sink{source.name, kinds};
        source.make(sink);
        sink.stored();
        EXPECT_EQ(ItemMan_Allocate(), kBagCount + 1) << source.name << " leaves records behind";
    }
    // The walk reached the kinds that the first region's play hands out.
    for (int id : {0, 32, 70, 87, 103, 115, 293, 296, 299, 312, 313, 319, 322, 326, 331, 336, 540})
        EXPECT_TRUE(kinds.contains(id)) << "no source made item " << id;
}

}  // namespace
}  // namespace item_test
