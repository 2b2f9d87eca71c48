#include "pack/obtainable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/data/ids/event_commands.h"
#include "game/data/ids/items.h"
#include "game/data/ids/services.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "pack/bundle.h"
#include "pack/fixture.h"
#include "pack/maps.h"

namespace {

constexpr int kShield = 20, kHighShield = 21, kPelt = 420, kTusk = 421, kCharm = 430, kScroll = 431,
              kLetter = 432, kSample = 433;

/// The game starts on the square 152, where the smith (NPC 2) keeps the armour shop of map 174's
/// levels but on the wrong map, and wolves (monster 7) roam. The smithy 174 with the real shop and
/// the boars (monster 8) is walled off: no warp leads there.
pack::Content world() {
    pack::Content content = pack::blankContent();
    content.mapFiles["terrains.tsv"] = "grass\t#40a040\t0\t0\t0\n";
    content.mapFiles["square.map"] = "map 152 square\n" + pack::grassRoom("npc 2 2 2\nmonster row_7 5 5\n");
    content.mapFiles["smithy_room.map"] = "piece 200 smithy_room\n" + pack::grassRoom("");
    content.mapFiles["smithy.map"] =
        "map 174 smithy\npieces\nsmithy_room\nobjects\nnpc 3 4 4\nmonster row_8 6 6\n";
    pack::edit(content, {{NPCSpec, 0, "nNPCData", 2},
                         {NPCSpec, 0, "nType", NpcFunc::ShopConsumables},
                         {NPCSpec, 1, "nNPCData", 3},
                         {NPCSpec, 1, "nType", NpcFunc::ShopWeapons},
                         {ItemClass, 9, "nType", 0x20},
                         {ItemData, kShield, "nClass", 9},
                         {ItemData, kShield, "nType", 0x40},
                         {ItemData, kShield, "nLevelLimit", 10},
                         {ItemData, kHighShield, "nClass", 9},
                         {ItemData, kHighShield, "nType", 0x40},
                         {ItemData, kHighShield, "nLevelLimit", 60},
                         {ItemClass, 21, "nCategory", 12},
                         {ItemData, ItemId::HealthPotion, "nClass", 21},
                         {ItemData, ItemId::HealthPotion, "nType", 0x40},
                         {ItemData, kPelt, "nClass", 17},
                         {ItemData, kTusk, "nClass", 17},
                         {ItemData, kCharm, "nClass", 17},
                         {ItemData, kScroll, "nClass", 17},
                         // The two are materials, which their monsters drop while a quest asks.
                         {QuestData, 6, "nType", 0},
                         {QuestData, 6, "nCBegin", 10},
                         {QuestData, 6, "nCEnd", 12},
                         {QuestC, 10, "nOption", kPelt},
                         {QuestC, 10, "nValue", 4},
                         {QuestC, 11, "nOption", kTusk},
                         {QuestC, 11, "nValue", 4},
                         {MixInfo, 1, "nResult", kScroll},  // a recipe that takes nothing is no recipe
                         {Evt, 0, "nDataIndex", 10},
                         {Evt, 0, "nDataCount", 2},
                         {EvtData, 10, "nCmd", EvtCmd::LoadMap},
                         {EvtData, 10, "nParam2", 152},
                         {EvtData, 11, "nCmd", EvtCmd::PlaceHero},
                         {EvtData, 11, "nParam3", 12 << 8 | 12}});
    // The wolves carry the pelt and the boars the tusk; two pelts make the charm.
    pack::edit(content, pack::monsterDrop(0, 7, kPelt, 30) + pack::monsterDrop(1, 8, kTusk, 30) +
                            pack::recipe(0, kCharm, {{kPelt, 2}}));
    for (int row : {0, 1}) pack::authorRow(content, NPCSpec, row);
    for (int row : {0, 1}) pack::authorRow(content, DropMon, row);
    for (int row : {7, 8}) pack::authorRow(content, Monster, row);
    for (int id : {kShield, kHighShield, static_cast<int>(ItemId::HealthPotion), kPelt, kTusk, kCharm,
                   kScroll, static_cast<int>(ItemId::Money)})
        pack::authorRow(content, ItemData, id);
    pack::authorRow(content, QuestData, 6);
    pack::authorRow(content, Evt, 0);
    pack::authorRow(content, EvtData, 10);
    pack::authorRow(content, EvtData, 11);
    return content;
}

TEST(Obtainable, CountsWhatTheReachableShopsAndTheMonstersMetHandOut) {
    const pack::Content content = world();
    pack::Problems problems;
    const pack::World laid = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;

    EXPECT_EQ(pack::monstersMet(content, laid), (std::set<int>{7}));
    const auto found = pack::obtainableItems(content, laid);
    const auto from = [&](int id) {
        return found.contains(id) ? *found.at(id).begin() : std::string("nothing");
    };
    EXPECT_EQ(from(ItemId::HealthPotion), "shop stock");
    EXPECT_EQ(from(kPelt), "monster drops");
    EXPECT_EQ(from(kCharm), "recipe results");
    EXPECT_EQ(from(ItemId::Money), "starting gear");
    // The class shop stands on a map nobody reaches, the boar is never met, and a recipe without
    // materials crafts nothing.
    for (int id : {kShield, kHighShield, kTusk, kScroll}) EXPECT_FALSE(found.contains(id)) << id;

    // A warp into the smithy opens its shop (within the map's levels) and its boars.
    pack::Content opened = content;
    pack::edit(opened, {{MapWarp, 0, "nMap1", 152},
                        {MapWarp, 0, "nX1", 1},
                        {MapWarp, 0, "nY1", 1},
                        {MapWarp, 0, "nMap2", 174},
                        {MapWarp, 0, "nX2", 5},
                        {MapWarp, 0, "nY2", 9}});
    pack::authorRow(opened, MapWarp, 0);
    const pack::World both = pack::readWorld(opened, problems);
    const auto more = pack::obtainableItems(opened, both);
    EXPECT_TRUE(more.contains(kShield));
    EXPECT_TRUE(more.contains(kTusk));
    EXPECT_FALSE(more.contains(kHighShield));  // level 60 is above the smithy's 1-30
    EXPECT_EQ(pack::monstersMet(opened, both), (std::set<int>{7, 8}));
}

TEST(Obtainable, CountsAMonstersOwnRowsOnlyWhereAKillRollsThem) {
    pack::Content content = world();
    pack::Problems problems;
    const pack::World laid = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    // No quest asks for pelts: the wolves' material row never drops.
    pack::Content unasked = content;
    pack::edit(unasked, {{QuestC, 10, "nOption", kSample}});
    EXPECT_FALSE(pack::obtainableItems(unasked, laid).contains(kPelt));

    // An own drop rolls with the wolf's loot, unless the wolf breaks and bursts into its drop
    // events instead.
    pack::edit(content, {{ItemData, kPelt, "nClass", 21}});
    EXPECT_TRUE(pack::obtainableItems(content, laid).contains(kPelt));
    pack::edit(content, {{Monster, 7, "nType", 1}});
    EXPECT_FALSE(pack::obtainableItems(content, laid).contains(kPelt));
}

TEST(Obtainable, CountsDropEventsOnlyWhereTheyAreRolled) {
    // Wolves (7) are met, boars (8) are not. A plain monster never rolls a drop event: only a
    // breakable one does, and only where it is met.
    pack::Content content = world();
    constexpr int kMonsterObject = 0, kExtraItem = 1;
    const int rows[][3] = {{0, 7, kScroll}, {1, 8, kSample}};  // row, monster, item
    for (const auto& [row, monster, item] : rows) {
        pack::edit(content, {{DropEvt, row, "nObjectType", kMonsterObject},
                             {DropEvt, row, "nObject", monster},
                             {DropEvt, row, "nType", kExtraItem},
                             {DropEvt, row, "nOption", item},
                             {DropEvt, row, "nProb", 500}});
        pack::authorRow(content, DropEvt, row);
    }
    pack::edit(content, {{ItemData, kSample, "nClass", 17}});
    pack::authorRow(content, ItemData, kSample);
    pack::Problems problems;
    const pack::World laid = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    EXPECT_FALSE(pack::obtainableItems(content, laid).contains(kScroll));

    // Breakable, the wolf rolls its events; the boar is never met.
    pack::edit(content, {{Monster, 7, "nType", 1}, {Monster, 8, "nType", 1}});
    const auto found = pack::obtainableItems(content, laid);
    EXPECT_EQ(found.count(kScroll) ? *found.at(kScroll).begin() : "", "object drops");
    EXPECT_FALSE(found.contains(kSample));
}

TEST(Obtainable, ATreasurePackageOpensToItsStonesAndDusts) {
    pack::Content content = world();
    const int opened[] = {ItemId::EtherStone4, ItemId::MagicDust, ItemId::SpiritDust};
    for (int id : opened) {
        pack::edit(content, {{ItemData, id, "nClass", 24}});
        pack::authorRow(content, ItemData, id);
    }
    pack::edit(content, {{ItemData, ItemId::TreasurePackage, "nClass", 25}});
    pack::authorRow(content, ItemData, ItemId::TreasurePackage);
    pack::Problems problems;
    const pack::World laid = pack::readWorld(content, problems);
    for (int id : opened) EXPECT_FALSE(pack::obtainableItems(content, laid).contains(id)) << id;

    // The wolves leave one now and then.
    pack::edit(content, {{DropMon, 0, "nItemData", ItemId::TreasurePackage}});
    const auto found = pack::obtainableItems(content, laid);
    for (int id : opened) EXPECT_EQ(found.count(id) ? *found.at(id).begin() : "", "treasure packages") << id;
}

TEST(Obtainable, ReportListsWhatNothingHandsOutLowestLevelFirst) {
    pack::Content content = world();
    pack::edit(content, {{ItemData, kTusk, "nLevelLimit", 5}});
    const std::string listed = pack::unobtainableReport(content);
    EXPECT_EQ(listed,
              "unobtainable 431 row_431 class 17 level 0\n"
              "unobtainable 421 row_421 class 17 level 5\n"
              "unobtainable 20 row_20 class 9 level 10\n"
              "unobtainable 21 row_21 class 9 level 60\n");
}

TEST(Obtainable, CountsWhatQuestsHandOutAndWhatTheBonusFieldLeaves) {
    pack::Content content = world();
    // Quest 3 gives a letter to carry; quest 4 only asks for a sample, which it never hands out.
    pack::edit(content, {{ItemData, kLetter, "nClass", 17},
                         {ItemData, kSample, "nClass", 17},
                         {QuestData, 3, "nType", 1},
                         {QuestData, 3, "nCBegin", 5},
                         {QuestData, 3, "nCEnd", 6},
                         {QuestC, 5, "nOption", kLetter},
                         {QuestC, 5, "nValue", 1},
                         {QuestData, 4, "nType", 0},
                         {QuestData, 4, "nCBegin", 6},
                         {QuestData, 4, "nCEnd", 7},
                         {QuestC, 6, "nOption", kSample},
                         {QuestC, 6, "nValue", 3},
                         {ItemData, ItemId::FestivalCoin, "nClass", 25},
                         {Monster, 8, "nLevel", 40},
                         {MapWarp, 0, "nMap1", 152},
                         {MapWarp, 0, "nX1", 1},
                         {MapWarp, 0, "nY1", 1},
                         {MapWarp, 0, "nMap2", 245},
                         {MapWarp, 0, "nX2", 5},
                         {MapWarp, 0, "nY2", 9}});
    for (int id : {kLetter, kSample, static_cast<int>(ItemId::FestivalCoin)})
        pack::authorRow(content, ItemData, id);
    for (int box = ItemId::LuckBox1; box <= ItemId::LuckBox5; ++box) {
        pack::edit(content, {{ItemData, box, "nClass", 25}});
        pack::authorRow(content, ItemData, box);
    }
    for (int quest : {3, 4}) pack::authorRow(content, QuestData, quest);
    for (int row : {5, 6}) pack::authorRow(content, QuestC, row);
    pack::authorRow(content, MapWarp, 0);
    content.mapFiles["bonus_room.map"] = "piece 201 bonus_room\n" + pack::grassRoom("");
    content.mapFiles["bonus.map"] = "map 245 bonus\npieces\nbonus_room\nobjects\nmonster row_8 4 4\n";
    pack::Problems problems;
    const pack::World laid = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;

    const auto found = pack::obtainableItems(content, laid);
    EXPECT_EQ(found.count(kLetter) ? *found.at(kLetter).begin() : "", "quest handouts");
    EXPECT_FALSE(found.contains(kSample));
    // The boar stands at level 50 there: a box of the third kind, and too low for coins of its
    // own; the coins are those that a visit lays by the spawn points.
    EXPECT_EQ(found.count(ItemId::LuckBox3) ? *found.at(ItemId::LuckBox3).begin() : "", "bonus field drops");
    for (int id : {static_cast<int>(ItemId::LuckBox1), static_cast<int>(ItemId::LuckBox4)})
        EXPECT_FALSE(found.contains(id)) << id;
    using Sources = std::set<std::string>;
    EXPECT_EQ(found.count(ItemId::FestivalCoin) ? found.at(ItemId::FestivalCoin) : Sources{},
              Sources{"bonus field ground"});

    // A boss of that level leaves coins with every kill, whether the map's point or a hunt's own
    // spawn brings it; a map without spawn points lays none.
    pack::edit(content, {{Monster, 8, "nType", 8}});
    EXPECT_EQ(pack::obtainableItems(content, laid).at(ItemId::FestivalCoin),
              (Sources{"bonus field drops", "bonus field ground"}));
    content.mapFiles["bonus.map"] = "map 245 bonus\npieces\nbonus_room\n";
    pack::edit(content, {{QuestData, 3, "nType", 3},
                         {QuestGen, 0, "nMap", 245},
                         {QuestGen, 0, "nType", 1},
                         {QuestGen, 0, "nID", 8},
                         {QuestGen, 0, "nQuest", 3}});
    pack::authorRow(content, QuestGen, 0);
    const pack::World hunted = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    EXPECT_EQ(pack::obtainableItems(content, hunted).at(ItemId::FestivalCoin), Sources{"bonus field drops"});
}

}  // namespace
