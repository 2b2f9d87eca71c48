/*
 * Runs pack::checkShops over small sets of item, class and recipe rows and compares the problems
 * it lists with the ones expected. Each table case starts from its own blank content, has its
 * cells edited in, and is checked into its own Problems, so no case sees another's rows or faults.
 * An empty reason means that the list must stay empty; any other text must occur in the first
 * problem. The gear tests also mark their item rows as authored before the check runs.
 */
#include <gtest/gtest.h>

#include "game/data/tables/items.h"
#include "pack/checks.h"
#include "pack/fixture.h"

namespace {

TEST(ShopChecks, StallConsumablesOpeningTabsAndRecipeItems) {
    std::vector<pack::CellEdit> drinks = {{ItemClass, 12, "nCategory", 12}};
    // Ids 293 to 302 make ten items of class 12, all with the sold flag 0x40. Ten is one too many,
    // and the check reports the whole lot as a single problem.
    for (int id = 293; id < 303; ++id) {
        drinks.push_back({ItemData, id, "nClass", 12});
        drinks.push_back({ItemData, id, "nType", 0x40});
    }
    pack::Content content = pack::blankContent();
    for (const pack::CellEdit& cell : drinks) pack::edit(content, {cell});
    pack::Problems tooMany;
    pack::checkShops(content, tooMany);
    ASSERT_EQ(tooMany.list.size(), 1u);
    EXPECT_NE(tooMany.list[0].reason.find("10 consumables are sold at the stall"), std::string::npos);
    // Item 302 keeps its sold flag but leaves class 12, so nine drinks remain. The same content is
    // checked again into a new Problems, since the first one still holds the report about ten.
    pack::edit(content, {{ItemData, 302, "nClass", 23}});
    pack::Problems nine;
    pack::checkShops(content, nine);
    EXPECT_TRUE(nine.list.empty()) << "the stall never sells class 23";

    // In the recipe cases a slot counts as used through its nCount. Item 700 in nMaterial4 is a
    // fault while nCount4 is 1, but passes when only nCount1 is set. The number of a recipe also
    // fixes its result: recipe 3 may make 322 and not 40, so the later cases for recipe 3 set 322
    // to keep that rule out of the way.
    const struct {
        const char* what;
        std::vector<pack::CellEdit> cells;
        const char* reason;
    } cases[] = {
        {"nothing authored", {}, ""},
        {"armour shop opening on class 9",
         {{ItemClass, 9, "nType", 0x20}, {ItemClass, 4, "nType", 0x20}},
         ""},
        {"armour shop without class 9", {{ItemClass, 4, "nType", 0x20}}, "class 9 opens the shop"},
        {"weapon shop without class 1", {{ItemClass, 2, "nType", 0x10}}, "class 1 opens the shop"},
        {"recipe of items",
         {{MixInfo, 21, "nResult", 299}, {MixInfo, 21, "nMaterial1", 41}, {MixInfo, 21, "nCount1", 2}},
         ""},
        {"recipe improving any wearable",
         {{MixInfo, 4, "nResult", 11000}, {MixInfo, 4, "nMaterial2", 10000}, {MixInfo, 4, "nCount2", 1}},
         ""},
        {"recipe making what its number does not",
         {{MixInfo, 3, "nResult", 40}, {MixInfo, 3, "nCount1", 1}},
         "recipe 3 makes 322 in the game, not 40"},
        {"material of no item",
         {{MixInfo, 3, "nResult", 322}, {MixInfo, 3, "nMaterial4", 700}, {MixInfo, 3, "nCount4", 1}},
         "MixInfo_nMaterial4: 700"},
        {"unused material slot",
         {{MixInfo, 3, "nResult", 322}, {MixInfo, 3, "nMaterial4", 700}, {MixInfo, 3, "nCount1", 1}},
         ""},
        {"material beyond a stack",
         {{MixInfo, 3, "nResult", 322}, {MixInfo, 3, "nCount1", 60}},
         "more pieces than a stack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pack::Content one = pack::blankContent();
        // The cells come from a vector, so each is passed as a list of one.
        for (const pack::CellEdit& cell : c.cells) pack::edit(one, {cell});
        pack::Problems found;
        pack::checkShops(one, found);
        // The first character decides, so a reason may be empty but must never be null.
        if (!*c.reason) {
            // The message is streamed only when the expectation fails, and then the list has a
            // first entry to show.
            EXPECT_TRUE(found.list.empty()) << found.list[0].reason;
            continue;
        }
        ASSERT_EQ(found.list.size(), 1u) << found.list[0].reason;
        EXPECT_NE(found.list[0].reason.find(c.reason), std::string::npos) << found.list[0].reason;
    }
}

// A smith whose band reaches a plain piece must sell it, so that the late towns' shelves go on
// where the first towns' stop; epic and unique pieces are never on them.
TEST(ShopChecks, SmithsSellThePlainGearOfTheirBand) {
    // kWeapons goes into a class's nType; the other three go into the item's and combine there,
    // unique and sold being 0x20 | 0x40 = 0x60. The same 0x20 on a class marks the armour shop in
    // the test above.
    constexpr int kSword = 20, kWeapons = 0x10, kSold = 0x40, kFixed = 0x04, kUnique = 0x20;
    // The level picks the maps that have to sell the piece: 60 concerns maps 200 and 205, 32
    // concerns five maps from 184 to 205, and 90 lies above them all. A piece with fixed options
    // may be sold or not, while a unique one is a fault only when sold.
    const struct {
        const char* what;
        int itemClass, level, type;
        const char* reason;
    } cases[] = {
        {"plain, above every band", 0, 90, 0, ""},
        {"plain, in the late band, unsold", 0, 60, 0, "maps 200, 205 sell its level"},
        {"plain, in the middle bands, unsold", 0, 32, 0, "maps 184, 189, 196, 200, 205"},
        {"plain, sold", 0, 32, kSold, ""},
        {"fixed options, unsold", 0, 60, kFixed, ""},
        {"fixed options, sold", 0, 60, kFixed | kSold, ""},
        {"unique, unsold", 0, 60, kUnique, ""},
        {"unique, sold", 0, 60, kUnique | kSold, "is epic or unique but sold"},
        {"a class without a tab", 18, 60, 0, ""},
        {"a class of no shop", 2, 60, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pack::Content content = pack::blankContent();
        // Class 1 is set because a weapon shop without it is a fault of its own, which would upset
        // the expected counts. Class 18 has the shop's flag but no tab, and class 2 is left
        // without the flag.
        pack::edit(content, {{ItemClass, 0, "nType", kWeapons},
                             {ItemClass, 1, "nType", kWeapons},
                             {ItemClass, 18, "nType", kWeapons},
                             {ItemData, kSword, "nClass", c.itemClass},
                             {ItemData, kSword, "nLevelLimit", c.level},
                             {ItemData, kSword, "nType", c.type}});
        pack::authorRow(content, ItemData, kSword);
        pack::Problems found;
        pack::checkShops(content, found);
        if (!*c.reason) {
            EXPECT_TRUE(found.list.empty()) << found.list[0].reason;
            continue;
        }
        ASSERT_EQ(found.list.size(), 1u);
        EXPECT_NE(found.list[0].reason.find(c.reason), std::string::npos) << found.list[0].reason;
    }
}

// A tab lists its band's goods three to a row; two side by side must look different, while one
// above the other or at the end of a row and the start of the next may share an icon.
TEST(ShopChecks, GoodsSideBySideOnATabShowIconsOfTheirOwn) {
    constexpr int kWeapons = 0x10, kSold = 0x40;
    // With three to a row, indexes 0 to 2 form the first row and 3 to 5 the second. In {5, 6, 7,
    // 7} the equal icons are at 2 and 3, in different rows; in {5, 6, 7, 8, 8} they are at 3 and
    // 4, side by side, which are items 23 and 24.
    const struct {
        const char* what;
        std::vector<int> icons;  // of swords 20, 21, ... at level 40
        const char* reason;
    } cases[] = {
        {"all different", {5, 6, 7, 5}, ""},
        {"the first two alike",
         {5, 5, 7},
         "items 20 (sword_0) and 21 (sword_1) stand side by side on map 184"},
        {"the end of a row and the start of the next", {5, 6, 7, 7}, ""},
        {"the second row's first two", {5, 6, 7, 8, 8}, "items 23 (sword_3) and 24 (sword_4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pack::Content content = pack::blankContent();
        pack::edit(content, {{ItemClass, 0, "nType", kWeapons}, {ItemClass, 1, "nType", kWeapons}});
        for (size_t i = 0; i < c.icons.size(); ++i) {
            const int id = 20 + static_cast<int>(i);
            pack::authorRow(content, ItemData, id);
            // Written after authorRow, so that this key is the one that stands. The expected
            // reasons quote it, as in "23 (sword_3)".
            content.tables.at("ItemData").keys[static_cast<size_t>(id)] = "sword_" + std::to_string(i);
            pack::edit(content, {{ItemData, id, "nClass", 0},
                                 {ItemData, id, "nLevelLimit", 40},
                                 {ItemData, id, "nType", kSold},
                                 {ItemData, id, "nImageIndex", c.icons[i]}});
        }
        pack::Problems found;
        pack::checkShops(content, found);
        if (!*c.reason) {
            EXPECT_TRUE(found.list.empty()) << found.list[0].reason;
            continue;
        }
        // The same two stand side by side in every band that sells level 40.
        ASSERT_FALSE(found.list.empty());
        EXPECT_NE(found.list[0].reason.find(c.reason), std::string::npos) << found.list[0].reason;
        // One pair is therefore reported five times, where each fault in the tests above is
        // reported once. A case with a second matching pair would need another number here.
        EXPECT_EQ(found.list.size(), 5u);
    }
}

}  // namespace
