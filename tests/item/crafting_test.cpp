/*
 * Tests enchanting, the crafting grid and the use of items from the bags. An item is an index into
 * itemPool, and the bags, the grid, the equipment and the cursor hold such indices in globals, so
 * a test sets these up, calls one entry point and reads the globals back. Freeing an item and
 * clearing the place that names it are separate steps, and several tests check both. Calls out to
 * characters go through g_itemLinks, whose entries a test can replace.
 */
#include "game/item/crafting.h"

#include <algorithm>
#include <utility>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/data/ids/items.h"
#include "game/data/tables/items.h"
#include "game/item/enchanting.h"
#include "game/item/held_item.h"
#include "game/item/item_creation.h"
#include "game/item/item_use.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "item_fixture.h"
#include "shipped_tables.h"

namespace item_test {
namespace {

using Enchanting = ItemTest;

// The first argument is the level: going from 5 to 29 cuts the rate from 66 to 6. Raising the
// second from 25 to 35 lifts it from 66 to 114, so the result is not capped at 100.
TEST_F(Enchanting, RateFallsWithTheLevel) {
    EXPECT_EQ(Item_GetEnchantRate(5, 25), 66);
    EXPECT_EQ(Item_GetEnchantRate(5, 35), 114);
    EXPECT_EQ(Item_GetEnchantRate(29, 25), 6);
}

TEST_F(Enchanting, AScrollRaisesTheValueAndTheOriginalComesBack) {
    tSaveVariable[Pref::GameMode] = 0;
    const int sword = make(Sword, 1, 1000);
    const int scroll = make(WeaponScroll, 3);
    EXPECT_EQ(Item_Enchant(sword, scroll), 1);
    // One step adds a tenth: 1000 + 100.
    EXPECT_EQ(Item_GetValue(sword), 1100);
    EXPECT_EQ(Item_GetEnchantLevel(sword), 1);
    EXPECT_EQ(Item_GetOriginalValue(sword), 1000);
    const int small = make(Sword, 1, 5);
    // A tenth of 5 is less than one, yet each step adds at least 1: 5, 6, 7, 8, 9. The one stack
    // of three scrolls serves all five enchants here, so the count is not what limits the direct
    // call.
    for (int level = 0; level < 4; ++level) Item_Enchant(small, scroll);
    EXPECT_EQ(Item_GetValue(small), 9);
    // Both sides are checked: a potion cannot be enchanted, and a potion cannot enchant.
    EXPECT_EQ(Item_Enchant(make(Potion), scroll), 0);
    EXPECT_EQ(Item_Enchant(sword, make(Potion)), 0);
}

TEST_F(Enchanting, AFailedEnchantBreaksBackToTheOriginal) {
    const int sword = make(Sword, 1, 2000);
    Item_SetEnchantLevel(sword, 29);
    const int scroll = make(WeaponScroll, 1);
    int broke = 0;
    for (int attempt = 0; attempt < 40 && !broke; ++attempt) {
        // A success lifts the sword to the top level. Setting it back to 29 keeps every attempt at
        // the same 6 % chance.
        if (Item_GetEnchantLevel(sword) == kMaxEnchantLevel) Item_SetEnchantLevel(sword, 29);
        // Read before the attempt, so the check does not rest on what a break leaves behind.
        const int original = Item_GetOriginalValue(sword);
        Item_Enchant(sword, scroll);
        // The level was 29 before the call, so 0 can only mean that the sword broke.
        if (Item_GetEnchantLevel(sword) == 0) {
            broke = 1;
            EXPECT_EQ(Item_GetValue(sword), original);
        }
    }
    EXPECT_TRUE(broke) << "a 6 % chance cannot hold forty times";
}

TEST_F(Enchanting, AnEtherStoneTakesTheNextSlotOrItsOwn) {
    const int stone = make(Ether3);
    Item_SetOptionCount(stone, 1);
    Item_SetOptionData(stone, 0, 4);
    Item_SetOptionValue(stone, 0, 3);
    const int five = make(Sword);
    Item_SetOptionCount(five, 5);
    // The stone's option is appended at index 5, the first free one, and the count grows from 5 to
    // 6. The sword remembers that index as its ether slot, so the second stone finds it there and
    // writes over it although all six places are now taken.
    EXPECT_EQ(Item_Enchant(five, stone), 1);
    EXPECT_EQ(Item_GetOptionCount(five), 6);
    EXPECT_EQ(Item_GetEtherIndex(five), 5);
    EXPECT_EQ(Item_GetOptionData(five, 5), 4);
    Item_SetOptionValue(stone, 0, 9);
    EXPECT_EQ(Item_Enchant(five, stone), 1);
    EXPECT_EQ(Item_GetOptionValue(five, 5), 9) << "the ether slot is overwritten";
    const int six = make(Sword);
    // All six options are in use and none of them is an ether slot, so there is neither a free
    // place nor one to overwrite.
    Item_SetOptionCount(six, 6);
    EXPECT_EQ(Item_Enchant(six, stone), 0);
}

TEST_F(Enchanting, TheBombBlinksFaster) {
    Item_ExplosiveSetAni(0, 10, 63, 145);
    std::vector<int> icons;
    for (int i = 0; i < 12; ++i) icons.push_back(Item_ExplosiveAni());
    // A period of 10 shows each icon for five calls. After the full round the period is one
    // shorter, which is what makes the blinking speed up.
    const std::vector<int> expected{63, 63, 63, 63, 63, 145, 145, 145, 145, 145, 63, 63};
    EXPECT_EQ(icons, expected);
    EXPECT_EQ(gItemAni.period, 9);
}

class Crafting : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        // The grid is global, so whatever an earlier test left in it would count as a material.
        Array_nList.fill(kNone);
        fitBags(0);
    }
    /// Recipe 3: two stacks of materials and one wearable item make a strong ether stone.
    static bool loadRecipe() {
        return pack::loadTables(std::vector<pack::CellEdit>{{ItemData, Material, "nClass", 17},
                                                            {ItemData, Material, "nType", 1},
                                                            {ItemData, 322, "nClass", 24},
                                                            {ItemClass, 0, "nType", 30},
                                                            {MixInfo, 3, "nLevel", 10}} +
                                pack::recipe(3, 322, {{Material, 5}, {Money, 2}, {kAnyWearable, 1}}));
    }
};

TEST_F(Crafting, TheGridMustHoldExactlyTheMaterials) {
    ASSERT_TRUE(loadRecipe());
    // Recipes count money in thousands, so the 2 asked for is one item of value 2000. The grid
    // holds money, sword, material while the recipe lists material, money, wearable: the order
    // does not matter.
    Array_nList[0] = make(Money, 1, 2000);
    Array_nList[1] = make(Sword);
    Array_nList[2] = make(Material, 5);
    EXPECT_EQ(Mix_MakeItem(), MixResult::NoRecipe) << "an unknown recipe is never tried";
    // The recipe item's value is the recipe's row, and having it in a bag is enough to make recipe
    // 3 known.
    Inven_nItem[0][1] = make(Recipe, 1, 3);
    Array_nList[3] = make(Potion);
    EXPECT_EQ(Mix_MakeItem(), MixResult::NoRecipe) << "the fourth, empty slot needs an empty entry";
    // Freeing the item does not empty the grid, so the entry has to be reset by hand.
    ItemMan_Dellocate(Array_nList[3]);
    Array_nList[3] = kNone;
    // The recipe item in the bag is counted here too. It is not used up by crafting, or the
    // difference would be three.
    const int used = ItemMan_CountUsed();
    const int result = Mix_MakeItem();
    // Failures are negative codes, while a result from 0 up is the index of the item made.
    ASSERT_GE(result, 0);
    EXPECT_EQ(Item_GetItemData(result), 322);
    EXPECT_EQ(Array_nList[0], result);
    for (int entry = 1; entry < kCraftingGridSize; ++entry) EXPECT_EQ(Array_nList[entry], kNone);
    EXPECT_EQ(ItemMan_CountUsed(), used - 2) << "three materials freed, one result made";
}

TEST_F(Crafting, MaterialsMoveFromTheBagsIntoTheGrid) {
    const int stack = make(Material, 9);
    Inven_nItem[4][2] = stack;
    // The cursor word names the source, bag 4 and slot 2, and Cursor_nCount says how many pieces
    // to take from it.
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 4, 2);
    Cursor_nCount = 4;
    EXPECT_EQ(Mix_SetFromInven(), 1);
    // Taking 4 of 9 splits the stack: the original item stays in the bag with 5, and the grid gets
    // a new one.
    EXPECT_EQ(Item_GetCumCount(stack), 5);
    ASSERT_NE(Array_nList[0], kNone);
    EXPECT_EQ(Item_GetCumCount(Array_nList[0]), 4);
    Cursor_nCount = 5;
    EXPECT_EQ(Mix_SetFromInven(), 1);
    EXPECT_EQ(Item_GetCumCount(Array_nList[0]), 9) << "the rest joins the stack in the grid";
    EXPECT_EQ(Inven_nItem[4][2], kNone);
    // The last five pieces merge into the grid's item, so the emptied stack must give up both its
    // bag slot and its pool record.
    EXPECT_TRUE(itemPool[stack].isFree());
}

TEST_F(Crafting, EveryShippedRecipeCraftsFromItsOwnMaterials) {
    // All recipes known at once, so that one which an earlier recipe's grid takes over shows too.
    ASSERT_TRUE(loadShippedTables());
    Party_nRecipeBook.fill(~0u);
    int crafted = 0;
    for (int recipe = 0; recipe < MixInfo.rows; ++recipe) {
        const int result = MixInfo_nResult[recipe];
        // The tables keep each material and count in a column of its own. Pointers to them let the
        // loop below use the grid slot as the index.
        const Column<>* materials[] = {&MixInfo_nMaterial1, &MixInfo_nMaterial2, &MixInfo_nMaterial3,
                                       &MixInfo_nMaterial4};
        const Column<>* counts[] = {&MixInfo_nCount1, &MixInfo_nCount2, &MixInfo_nCount3, &MixInfo_nCount4};
        bool used = false;
        for (int slot = 0; slot < kCraftingGridSize; ++slot) {
            const int material = (*materials[slot])[recipe], count = (*counts[slot])[recipe];
            // A count of 0 marks an unused material, and its grid entry must stay kNone for the
            // recipe to match.
            if (count == 0) continue;
            used = true;
            int item = kNone;
            // kAnyWearable is a marker, not an item to produce, so item 0 serves as the wearable.
            // Money takes its amount as a value in thousands; other materials get their count
            // below if they stack.
            if (material == kAnyWearable)
                item = ItemMan_Produce(0, 0, 1);
            else if (material == Money)
                item = ItemMan_Produce(Money, count * 1000, 1);
            else
                item = ItemMan_Produce(material, 0, 1);
            ASSERT_NE(item, kNone) << "recipe " << recipe << " asks for item " << material;
            if (Item_Check_Cumulate(item)) Item_SetCumCount(item, count);
            Array_nList[slot] = item;
        }
        // The improving recipe and the seal's need the game server.
        if (!used || result == kChaosResult || result == ItemId::RewardSeal) {
            // No crafting uses these materials up, so they are freed here. The exchange empties
            // each entry as it hands over the index, and the next recipe finds a clean grid.
            for (int& entry : Array_nList) ItemMan_Dellocate(std::exchange(entry, kNone));
            continue;
        }
        const int made = Mix_MakeItem();
        ASSERT_GE(made, 0) << "recipe " << recipe << " does not craft from its own materials";
        // If another recipe took over the same grid, crafting would still succeed, but with a
        // different result.
        EXPECT_EQ(Item_GetItemData(made), result) << "recipe " << recipe;
        // A result count of 0 in the table means one piece.
        const int pieces = std::max<int>(MixInfo_nResultCnt[recipe], 1);
        EXPECT_EQ(Item_GetCumCount(made), Item_Check_Cumulate(made) ? pieces : 1) << "recipe " << recipe;
        // Crafting has already cleared the other entries, so only the result is left to free.
        ItemMan_Dellocate(std::exchange(Array_nList[0], kNone));
        ++crafted;
    }
    // Guards against a pass in which nearly every recipe was skipped.
    EXPECT_GE(crafted, 20) << "the shipped recipes of the first fields";
}

using ItemUse = ItemTest;

TEST_F(ItemUse, APotionIsSharedByWhatEachMemberMisses) {
    struct Member {
        int hp, maxHp;
    };
    // Static, because the lambdas below use it without capturing anything.
    static Member members[2];
    members[0] = {700, 1000};
    members[1] = {1900, 2000};
    g_itemLinks.partyMember = [](int place) { return place < 2 ? place : -1; };
    g_itemLinks.characterAttribute = [](int row, int attribute) {
        return attribute == 8 ? members[row].maxHp : attribute == 14 ? members[row].hp : 0;
    };
    // Returns what was really added, which is less than the amount offered once the maximum is
    // reached.
    g_itemLinks.restore = [](int row, int, int amount) {
        const int added = std::min(amount, members[row].maxHp - members[row].hp);
        members[row].hp += added;
        return added;
    };
    fitBags();
    // The members miss 300 and 100, 400 together, so the 900 points split into 900 * 300 / 400 =
    // 675 and 900 * 100 / 400 = 225. What goes beyond a member's need is lost.
    const int potion = make(Potion, 2, 900);
    Inven_nItem[0][1] = potion;
    g_nCurrentTime = 5000;
    Potion_nCoolTime = 3;
    Potion_nTime = 0;
    Item_Use(potion);
    // The cool time is in seconds and the clock in milliseconds: 5000 + 3 * 1000.
    EXPECT_EQ(Potion_nTime, 8000) << "a used potion starts the cool-down";
    EXPECT_EQ(Pause_nTime, 5000);
    EXPECT_EQ(members[0].hp, 1000) << "675 capped at the maximum";
    EXPECT_EQ(members[1].hp, 2000) << "225 capped at the maximum";
    EXPECT_EQ(Item_GetCumCount(potion), 1);
    Item_Use(potion);
    EXPECT_EQ(Item_GetCumCount(potion), 1) << "nobody misses anything: not used";
}

TEST_F(ItemUse, ASkillBookAsksOnlyWhenItCanTeach) {
    // A learned level of 0 means the hero lacks the skill. openedBit is counted from bit 12 of the
    // player's info word, and -1 leaves the word at 0.
    struct Case {
        int action, learned, heroLevel, openedBit;
        Text expected;
    };
    const Case cases[] = {
        {5, 0, 40, -1, Text::LevelTooLow},       // another class's skill
        {21, 10, 40, -1, Text::SkillNotOpened},  // learned, not yet high enough for books
        {21, 16, 40, -1, Text::SkillBookQuestion},
        {21, 20, 40, -1, Text::SkillMastered},
        {22, 1, 40, -1, Text::SkillMastered},  // a single-level skill is never raised
        {21, 0, 40, -1, Text::SkillNotOpened},
        {21, 0, 40, 1, Text::LevelTooLow},  // opened but not learned: the book does not teach it
        {25, 0, 10, -1, Text::SkillNeedsLevel},
        {25, 0, 30, -1, Text::SkillBookQuestion},
        {22, 0, 40, -1, Text::LevelTooLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " learned " << c.learned);
        // The pools are global, so each case starts from empty records, or a skill from the
        // previous case would still be known.
        charPool[0] = CharRecord{};
        charPool[0].heroClass = 0;
        charPool[0].levelWord.setMain(c.heroLevel);
        playerData[0].info = c.openedBit < 0 ? 0 : 1u << (12 + c.openedBit);
        actPool[0] = ActRecord{};
        if (c.learned > 0) {
            actPool[0].actionId = c.action;
            actPool[0].level = c.learned;
            // Links the hero to action record 0. Without this link the record alone does not make
            // the skill learned.
            charPool[0].actionSlots[0] = 0;
        }
        const int book = make(SkillBook, 1, c.action);
        // Cleared so that the message of the previous case cannot satisfy this one.
        Msg_nTextID = -1;
        Item_Use(book);
        EXPECT_EQ(Msg_nTextID, static_cast<int>(c.expected));
        EXPECT_FALSE(itemPool[book].isFree()) << "only the answer uses the book up";
        ItemMan_Dellocate(book);
    }
}

TEST_F(ItemUse, AStatStoneAlwaysWorksForTheFirstFew) {
    Save_nMainPlayer = 0;
    PartyInfo::Counter::set(Party_nInfo, 3);
    const int before = Char_GetStatusMain(0, 2);
    fitBags();
    // The stone's value, 2, picks the attribute it raises, the same index that Char_GetStatusMain
    // reads.
    const int stone = make(StatStone, 1, 2);
    Inven_nItem[0][1] = stone;
    Item_Use(stone);
    EXPECT_EQ(Char_GetStatusMain(0, 2), before + 1);
    EXPECT_EQ(PartyInfo::Counter::get(Party_nInfo), 4);
    EXPECT_TRUE(itemPool[stone].isFree());
    EXPECT_EQ(Inven_nItem[0][1], kNone);
}

TEST_F(ItemUse, TheEnchantActsOnceAtTheMiddleOfTheSparkle) {
    fitBags();
    const int scroll = make(WeaponScroll, 2), sword = make(Sword, 1, 100);
    Inven_nItem[0][1] = scroll;
    Inven_nItem[0][2] = sword;
    // The scroll to apply is the cursor's item, while the cursor word points at the target, the
    // sword in slot 2.
    Cursor_nMoveItem = scroll;
    Cursor_nInfo = CursorWord::make(CursorMode::Apply, CursorSource::Bag, 0, 2);
    ItemEff_Set(ItemEffectKind::Enchant);
    int frames = 0;
    g_nCurrentFrame = 7;  // the game frame does not move: the effect must still act once
    // Starts at a value that the enchant does not write, so the 1 below must come from it.
    Save_nAutoType = -1;
    // The limit of 30 turns an effect that never ends into a failed check instead of a hang.
    while (ItemEff_nInfo[ItemEffSlot::Word] != ItemEffWord::kNone && frames < 30) {
        ItemEff_Draw(0, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    // One level gained and one scroll gone over 15 draws: the enchant ran on a single frame.
    EXPECT_EQ(Item_GetEnchantLevel(sword), 1);
    EXPECT_EQ(Item_GetCumCount(scroll), 1);
    EXPECT_EQ(Save_nAutoType, 1) << "a successful enchant asks for an auto-save";
    EXPECT_EQ(Cursor_GetMode(), CursorMode::Point);
}

TEST_F(ItemUse, EnchantingAWornItemRefreshesWhatItGives) {
    static std::vector<bool> calls;
    calls.clear();
    g_itemLinks.influenceFromItem = [](int, int, int, bool on) { calls.push_back(on); };
    const int stone = make(Ether3);
    Item_SetOptionCount(stone, 1);
    Item_SetOptionData(stone, 0, 4);
    const int sword = make(Sword);
    world().equipment[6] = sword;
    fitBags();
    Inven_nItem[0][1] = stone;
    Cursor_nMoveItem = stone;
    Cursor_nInfo = CursorWord::make(CursorMode::Apply, CursorSource::Equipment, 0, 6);
    ItemEff_Set(ItemEffectKind::Enchant);
    for (int frame = 0; frame < 15; ++frame) ItemEff_Draw(0, 0);
    // The sword's influence is taken off before the change and put back after it, so the hero
    // loses what the old options gave and gains what the new ones give.
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    // The sword had no options, so the stone's lands at index 0.
    EXPECT_EQ(Item_GetEtherIndex(sword), 0);
}

}  // namespace
}  // namespace item_test
