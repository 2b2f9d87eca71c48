/*
 * Gives the item tests a known starting state and short ways to build items in it. Before each
 * test SetUp loads the catalogue, puts the global game state back and then fills g_itemLinks with
 * stubs. While a test runs, the item rules call these stubs, which answer with fixed values or
 * read and write the shared World, where the test can look at the outcome. Test bodies add their
 * own records with make and fitBags, which write straight to the pool and bags instead of going
 * through the creation code under test.
 */
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/save/prefs.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "pack/fixture.h"
#include "runtime/random.h"

// A small catalogue of item kinds (class values grow by ten a level), an empty 48 x 48 map and a party whose
// links record what the item rules asked of them.

namespace item_test {

// Each value is the kind's row in the ItemData table, so a number here and its rows in
// loadCatalogue have to change together. Tests use further rows, such as 214 or 312, by number.
enum Kind : int {
    Sword = 0,
    LevelTenSword = 10,
    Greatsword = 40,
    Cloak = 86,
    Armour = 87,
    Unique = 192,
    FixedArmour = 344,
    Token = 291,
    Money = 292,
    Potion = 293,
    StatStone = 305,
    WeaponScroll = 306,
    SkillBook = 308,
    Satchel9 = 316,
    Satchel16 = 318,
    Ether3 = 321,
    Recipe = 324,
    LuckBox = 336,
    Material = 412,
    Coin = 540,
};

// What the stubs remember in place of real characters. A slot of -1 is bare, and shortcutClears
// keeps its row and item pairs in call order.
struct World {
    int equipment[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::pair<int, int>> shortcutClears;
    std::vector<int> releasedParts;
    int heroX = 5, heroY = 5;
};

// The stubs capture nothing and reach their state through this function. As a static inside an
// inline function there is one instance for all test files of the program.
inline World& world() {
    static World instance;
    return instance;
}

// Each entry names a table, a row, a field and its value. Rules follow a kind to its class: Armour
// is row 87 and names class 7, which has category 3 and wear slot 4, so a new kind needs a class
// row that suits it. Tests quote numbers from here, such as Unique's level limit of 30, and break
// when these change.
inline bool loadCatalogue() {
    return pack::loadTables(
        {
            {ItemClass, 0, "nCategory", 1},
            {ItemClass, 0, "nWearSlot", 6},
            {ItemClass, 0, "nType", 30},
            {ItemClass, 2, "nCategory", 2},
            {ItemClass, 2, "nWearSlot", 6},
            {ItemClass, 2, "nType", 30},
            {ItemClass, 7, "nCategory", 3},
            {ItemClass, 7, "nWearSlot", 4},
            {ItemClass, 7, "nType", 46},
            {ItemClass, 16, "nCategory", 8},
            {ItemClass, 16, "nWearSlot", 7},
            {ItemClass, 16, "nType", 11},
            {ItemClass, 17, "nCategory", 11},
            {ItemClass, 17, "nWearSlot", 8},
            {ItemClass, 19, "nType", 2},
            {ItemClass, 20, "nType", 2},
            {ItemClass, 21, "nType", 2},
            {ItemClass, 23, "nType", 2},
            {ItemClass, 24, "nType", 2},
            {ItemData, Sword, "nPriceIndex", 40},
            {ItemData, LevelTenSword, "nLevelLimit", 10},
            {ItemData, LevelTenSword, "nPriceExp", 1},
            {ItemData, Greatsword, "nClass", 2},
            {ItemData, Cloak, "nClass", 16},
            {ItemData, Armour, "nClass", 7},
            {ItemData, Armour, "nVarVal", 1},
            {ItemData, Unique, "nType", 32},
            {ItemData, Unique, "nLevelLimit", 30},
            {ItemData, 214, "nType", 36},
            {ItemData, 214, "nLevelLimit", 40},
            {ItemData, FixedArmour, "nClass", 7},
            {ItemData, FixedArmour, "nType", 4},
            {ItemData, FixedArmour, "nLevelLimit", 20},
            {ItemData, Token, "nClass", 26},
            {ItemData, Money, "nClass", 25},
            {ItemData, Potion, "nClass", 21},
            {ItemData, Potion, "nType", 75},
            {ItemData, StatStone, "nClass", 24},
            {ItemData, StatStone, "nType", 2},
            {ItemData, WeaponScroll, "nClass", 20},
            {ItemData, WeaponScroll, "nType", 131},
            {ItemData, SkillBook, "nClass", 23},
            {ItemData, 314, "nClass", 19},
            {ItemData, 315, "nClass", 19},
            {ItemData, Satchel9, "nClass", 19},
            {ItemData, 317, "nClass", 19},
            {ItemData, Satchel16, "nClass", 19},
            {ItemData, 319, "nClass", 24},
            {ItemData, 320, "nClass", 24},
            {ItemData, Ether3, "nClass", 24},
            {ItemData, 322, "nClass", 24},
            {ItemData, Ether3, "nLevelLimit", 51},
            {ItemData, Recipe, "nClass", 24},
            {ItemData, LuckBox, "nClass", 24},
            {ItemData, LuckBox, "nType", 2},
            {ItemData, 535, "nClass", 20},
            {ItemData, 535, "nType", 3},
            {ItemData, Material, "nClass", 17},
            {ItemData, Material, "nType", 1},
            {ItemData, Coin, "nClass", 17},
            {ItemData, Coin, "nType", 1},
            {ItemOpt, 19, "nType", 1},
            {ItemData, 312, "nClass", 24},
            {ItemData, 313, "nClass", 24},
            {ItemData, 539, "nClass", 24},
            {ItemOpt, 21, "nType", 2},
            {ItemOpt, 22, "nType", 2},
            // Hero class 0 has the skills 20-31: 21 a ranked skill, 22 a single-level one, 25 its
            // hidden skill.
            {Class, 0, "nSkillIndex", 20},
            {Class, 0, "nSkillCount", 12},
            {ActData, 21, "nMaxLevel", 20},
            {ActData, 22, "nMaxLevel", 5},
            {ActData, 25, "nMaxLevel", 5},
            {ActData, 25, "nHidden", 1},
            {ActData, 25, "nBeginLevel", 30},
        },
        {{"ItemData_strName", LevelTenSword, "Short sword"},
         {"ItemClass_strExpress", 0, "V 10 *"},
         {"ItemClass_strExpress", 2, "V 10 *"},
         {"ItemClass_strExpress", 7, "V 10 *"},
         {"Symbol_strText", 5, " +"},
         {"ConstString_strText", 1, "%d gold"}});
}

// Each test file gives this class an alias of its own, so TEST_F lists the tests under separate
// suite names while they share one setup.
class ItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no rule
        // runs on missing tables.
        ASSERT_TRUE(loadCatalogue());
        world() = World{};
        // The links are reset before the stubs go in, since a later reset would throw them away.
        ItemLinks_Reset();
        MapGrid_Reset();
        // Reads World at the time of the call, so a test can move the hero after SetUp.
        g_itemLinks.characterTile = [](int, int& x, int& y) {
            x = world().heroX;
            y = world().heroY;
        };
        // No characters: a party of nobody, heroes that wear nothing on pick-up.
        g_itemLinks.partyMember = [](int) { return -1; };
        g_itemLinks.controlledHero = [] { return 0; };
        g_itemLinks.wearInFreeSlot = [](int, int) { return false; };
        g_itemLinks.characterLevel = [](int) { return 1; };
        g_itemLinks.characterAttribute = [](int, int) { return 0; };
        g_itemLinks.monsterId = [](int) { return -1; };
        g_itemLinks.isAlive = [](int row) { return row != -1; };
        g_itemLinks.isDead = [](int) { return false; };
        g_itemLinks.influenceFromItem = [](int, int, int, bool) {};
        g_itemLinks.saveAfterUse = [] { return true; };
        g_itemLinks.monsterDefaultAttribute = [](int, int level) { return 100 * level; };
        g_itemLinks.equipment = [](int, int slot) { return world().equipment[slot]; };
        g_itemLinks.setEquipment = [](int, int slot, int item) { world().equipment[slot] = item; };
        g_itemLinks.releaseWornPart = [](int, int slot) { world().releasedParts.push_back(slot); };
        // Only records the request and leaves playerData alone; a test that wants the rows cleared
        // has to reset the links first.
        g_itemLinks.removeShortcuts = [](int row, int item) {
            world().shortcutClears.emplace_back(row, item);
        };
        tSaveVariable[Pref::GameMode] = 7;
        Map_nID = 1;
        pSelectedCharacter = 0;
        // A fixed seed makes the draws of each test repeatable, whatever ran before it.
        RandSeed(1234);
        // Pool, bags, map items and cursor are globals that outlive a test, so leftovers of the
        // previous one are cleared here.
        ItemMan_Init();
        Inven_Init();
        ItemMap_Init();
        Cursor_Init();
    }

    /// A fresh record of a kind, written by hand so that a test fixes every field it reads.
    static int make(int id, int count = 1, int value = 0) {
        const int item = ItemMan_Allocate();
        // The kind goes in first because later setters depend on it: money ignores an ether slot,
        // and the limits of a value differ by kind.
        Item_SetItemData(item, id);
        Item_SetCumCount(item, count);
        // Slot 0 is a valid ether slot, so having none needs this explicit mark.
        Item_SetEtherIndex(item, kNoEtherSlot);
        // The setter clamps, so a sword made with the default value 0 ends up holding 1.
        Item_SetValue(item, value);
        return item;
    }

    /// Gives bag 0 sixteen slots, bag 4 sixteen, and a purse.
    static void fitBags(int money = 0) {
        // The value 16 is the slot count. Bag 4 takes the materials, and the other bags stay
        // without slots until a test gives them a bag item.
        Bag_nItem[0] = make(Satchel16, 1, 16);
        Bag_nItem[4] = make(Satchel16, 1, 16);
        // The purse lives in slot 0 of bag 0, which leaves 15 slots there for items.
        Inven_nItem[0][0] = make(Money, 1, money);
    }
};

}  // namespace item_test
