/*
 * Checks how heroes wear and swap items, how a seal hires a new hero, how monsters enter the map
 * and how a fallen hero is revived. Each test first loads its own table cells, then builds heroes
 * and items in the shared pools and calls the game functions directly, so the expected numbers
 * follow from the cells and values given here. Items are pool indices: a worn item sits in its
 * hero's equipment, a carried one in an inventory cell. Several tests compare the count of used
 * items before and after, because an item that no longer has an owner must be freed.
 */
#include <bit>

#include "character_fixture.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/equipment.h"
#include "game/character/experience.h"
#include "game/character/movement.h"
#include "game/character/shortcuts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/item/held_item.h"
#include "game/item/map_items.h"
#include "game/ui/message_box.h"
#include "game/world/map_grid.h"

namespace {

// Kinds: 5 a one-handed sword (attack 25), 6 a two-handed axe, 7 a shield, 8 a helmet that only
// class 0 wears from level 20.
constexpr int kSword = 5, kAxe = 6, kShield = 7, kHelmet = 8;
// Works out to 16 + 8 = 24. Both weapon classes below carry it, while the shield and helmet
// classes leave their type alone.
constexpr int kWeaponFlags = (1 << 4) | (1 << 3);
// An item kind names its class, and the class row decides the wear slot and who may wear it. The
// character class cell is a bit mask: 63 has bits 0 to 5 set and admits all six hero classes, 1
// admits class 0 alone. Sword and axe share wear slot 6 and differ in category, 1 against 2.
const std::initializer_list<pack::CellEdit> kGear{
    {ItemData, kSword, "nClass", 3},       {ItemClass, 3, "nCategory", 1},
    {ItemClass, 3, "nWearSlot", 6},        {ItemClass, 3, "nCharacterClass", 63},
    {ItemClass, 3, "nType", kWeaponFlags}, {ItemData, kAxe, "nClass", 2},
    {ItemClass, 2, "nCategory", 2},        {ItemClass, 2, "nWearSlot", 6},
    {ItemClass, 2, "nCharacterClass", 63}, {ItemClass, 2, "nType", kWeaponFlags},
    {ItemClass, 2, "nAttribute", 0},       {ItemData, kShield, "nClass", 13},
    {ItemClass, 13, "nWearSlot", 7},       {ItemClass, 13, "nCharacterClass", 63},
    {ItemClass, 13, "nAttribute", 13},     {ItemData, kHelmet, "nClass", 9},
    {ItemClass, 9, "nWearSlot", 0},        {ItemClass, 9, "nCharacterClass", 1},
    {ItemClass, 9, "nAttribute", 1},       {ItemData, kHelmet, "nLevelLimit", 20},
};

// Gives a reference into the pool, so each call reads what the slot holds at that moment.
int& slotOf(int row, int slot) {
    return charPool[row].equipment[slot];
}

// Passing true as the last argument fills a free slot but never swaps: a second sword is refused
// instead of replacing the first. The order matters too, as the same shield that fails at first is
// accepted once the sword is in the main hand.
TEST_F(CharacterTest, WearingAtCreationTakesOnlyFreeFittingSlots) {
    load(kGear);
    const int row = hero(1, 10);
    const int shield = item(kShield, 9);
    EXPECT_FALSE(Char_WearItem(row, shield, true));  // no weapon in the main hand yet
    const int sword = item(kSword, 25);
    EXPECT_TRUE(Char_WearItem(row, sword, true));
    EXPECT_FALSE(Char_WearItem(row, item(kSword), true));  // the main hand is taken
    EXPECT_TRUE(Char_WearItem(row, shield, true));
    EXPECT_EQ(slotOf(row, Equip::kOffHand), shield);
    EXPECT_FALSE(Char_WearItem(row, item(kHelmet, 4), true));  // class 1, level 10
    // The refused sword and helmet add nothing, so the attack is the first sword's 25 alone.
    EXPECT_EQ(Char_GetAttribute(row, Attr::Attack), 25);
    EXPECT_EQ(Char_GetAttribute(row, Attr::Defence), 9);  // the shield's defence counts into defence
}

// Class 3 may hold a one-handed weapon in each hand. The main hand is filled first, so the off
// hand can only have been chosen by the cursor.
TEST_F(CharacterTest, SecondSwordOfADualWielderGoesWhereTheCursorPoints) {
    load(kGear);
    const int row = hero(3, 10);
    const int first = item(kSword, 25);
    ASSERT_TRUE(Char_WearItem(row, first, true));
    const int second = item(kSword, 30);
    Inven_nItem[1][4] = second;
    nGameSubState = 9;
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Equipment, 0, Equip::kOffHand);
    ASSERT_TRUE(Char_WearFromInven(row, 1, 4));
    EXPECT_EQ(slotOf(row, Equip::kMainHand), first);
    EXPECT_EQ(slotOf(row, Equip::kOffHand), second);
    // The off hand was empty, so nothing comes back into the cell.
    EXPECT_EQ(Inven_nItem[1][4], kNone);
    // The off-hand weapon gives no attack of its own.
    EXPECT_EQ(Char_GetAttribute(row, Attr::Attack), 25);
}

// With the cursor on slot 2, which is neither hand, the choice falls back on what the hands hold:
// a free off hand is filled, and when both are full the main hand gives way.
TEST_F(CharacterTest, DualWielderCursorOnAnotherSlotUsesTheHandRule) {
    load(kGear);
    const int row = hero(3, 10);
    const int first = item(kSword, 25);
    ASSERT_TRUE(Char_WearItem(row, first, true));
    const int second = item(kSword, 30);
    Inven_nItem[0][3] = second;
    nGameSubState = 9;
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Equipment, 0, 2);
    ASSERT_TRUE(Char_WearFromInven(row, 0, 3));
    EXPECT_EQ(slotOf(row, Equip::kOffHand), second);  // main hand full, off hand empty
    const int third = item(kSword, 40);
    Inven_nItem[0][3] = kNone;
    Inven_nItem[0][5] = third;
    nGameSubState = 0;
    ASSERT_TRUE(Char_WearFromInven(row, 0, 5));
    EXPECT_EQ(slotOf(row, Equip::kMainHand), third);  // both full: the main hand is swapped
    EXPECT_EQ(slotOf(row, Equip::kOffHand), second);
    // The displaced sword lands in the very cell its replacement came from, so a swap needs no
    // other free cell.
    EXPECT_EQ(Inven_nItem[0][5], first);
}

// The axe pushes out both the sword and the shield, but its own cell can take back only one of
// them. The other needs a further free cell, and without one the whole change is refused.
TEST_F(CharacterTest, TwoHandedWeaponNeedsRoomForBothHands) {
    load(kGear);
    const int row = hero(1, 10);
    const int sword = item(kSword, 25);
    const int shield = item(kShield, 9);
    ASSERT_TRUE(Char_WearItem(row, sword, true));
    ASSERT_TRUE(Char_WearItem(row, shield, true));
    const int axe = item(kAxe, 60);
    Inven_nItem[1][0] = axe;  // no bag is fitted: the inventory has no free cell
    // Cleared first, so that the 62 checked below can only come from the refused call.
    Msg_nTextID = 0;
    EXPECT_FALSE(Char_WearFromInven(row, 1, 0));
    EXPECT_EQ(Msg_nTextID, 62);
    // A refusal must leave everything in place: the sword is still worn and the axe is still in
    // its cell.
    EXPECT_EQ(slotOf(row, Equip::kMainHand), sword);
    EXPECT_EQ(Inven_nItem[1][0], axe);

    // With the shield off, the sword goes back into the cell.
    Char_UnwearToInven(row, Equip::kOffHand, 2, 2);
    EXPECT_EQ(Inven_nItem[2][2], shield);
    ASSERT_TRUE(Char_WearFromInven(row, 1, 0));
    EXPECT_EQ(slotOf(row, Equip::kMainHand), axe);
    EXPECT_EQ(Inven_nItem[1][0], sword);
    EXPECT_EQ(Char_GetAttribute(row, Attr::Attack), 60);
    // While the axe takes both hands, the shield that was worn before no longer fits the off hand.
    EXPECT_FALSE(Char_CheckWearState(row, shield, Equip::kOffHand));
}

// The level limit is inclusive, with 19 failing and 20 passing. A high level does not make up for
// the class: the hero of class 2 is refused at level 40.
TEST_F(CharacterTest, LevelLimitAndClassDecideWearing) {
    load(kGear);
    const int low = hero(0, 19);
    const int high = hero(0, 20);
    const int other = hero(2, 40);
    const int helmet = item(kHelmet, 4);
    // The limit is written to the item record itself, beside the one in the kind's table row.
    itemPool[helmet].setLevelLimit(20);
    EXPECT_FALSE(Char_CheckItemWearable(low, helmet));
    EXPECT_TRUE(Char_CheckItemWearable(high, helmet));
    EXPECT_FALSE(Char_CheckItemWearable(other, helmet));
    EXPECT_FALSE(Char_CheckItemWearable(high, kNone));
    // Wear state also compares the slot: the helmet's class names slot 0, so slot 1 is refused for
    // the same hero and item.
    EXPECT_TRUE(Char_CheckWearState(high, helmet, 0));
    EXPECT_FALSE(Char_CheckWearState(high, helmet, 1));
}

// Seal kind 100 holds a hero class in its value.
constexpr int kSeal = 100;

// The seal's value 0 picks the class, and the level comes from the hiring hero, here 9.
TEST_F(CharacterTest, HiredHeroGetsLevelBonusAndKeepsEssenceSkills) {
    // Class 0 gets twelve skills in action rows 20 to 31. The first two are marked as essence
    // skills, the other ten get a maximum level of 15.
    load({{Class, 0, "nStatCount", 1},
          {ClassStat, 0, "nStatus", 2},
          {Class, 0, "nSkillIndex", 20},
          {Class, 0, "nSkillCount", 12},
          {ActData, 20, "nEssence", 1},
          {ActData, 21, "nEssence", 1},
          {ActData, 22, "nMaxLevel", 15},
          {ActData, 23, "nMaxLevel", 15},
          {ActData, 24, "nMaxLevel", 15},
          {ActData, 25, "nMaxLevel", 15},
          {ActData, 26, "nMaxLevel", 15},
          {ActData, 27, "nMaxLevel", 15},
          {ActData, 28, "nMaxLevel", 15},
          {ActData, 29, "nMaxLevel", 15},
          {ActData, 30, "nMaxLevel", 15},
          {ActData, 31, "nMaxLevel", 15}});
    const int main = hero(2, 9);
    const int seal = item(kSeal, 0);
    // The seal is already counted here, so an equal count at the end means that hiring leaves no
    // additional item in the pool.
    const int itemsBefore = ItemMan_CountUsed();
    const int row = Char_CreateHero(main, seal);
    ASSERT_NE(row, kNone);
    EXPECT_EQ(charPool[row].heroClass, 0);
    EXPECT_EQ(charPool[row].level(), 9);
    EXPECT_EQ(Char_GetStatusMain(row, 2), Create_nStatus[2] + 1);  // the roll, and a point for level 5
    // Level 9 brings 8 points, one fewer than the level.
    EXPECT_EQ(charPool[row].skillPoints, 8);
    EXPECT_EQ(charPool[row].side, Side::kPlayer);
    // One bit for each skill, set when it is closed. Bits 0 and 1, the mask 3, belong to action
    // rows 20 and 21.
    const int closedSkills = PlayerInfo::ClosedSkills::get(playerData[row].info);
    EXPECT_EQ(closedSkills & 3, 0);  // the two essence skills stay open
    // std::popcount takes only unsigned types, hence the cast. Between 4 and 6 closed bits leave 6
    // to 8 of the twelve skills open, and the draw may land anywhere in that range.
    const int open = 12 - std::popcount(static_cast<unsigned>(closedSkills));
    EXPECT_GE(open, 12 - 6);
    EXPECT_LE(open, 12 - 4);
    // The starting items cannot be worn with these tables; they are freed, not left ownerless.
    EXPECT_EQ(ItemMan_CountUsed(), itemsBefore);
    CharMan_Dellocate(row);
}

TEST_F(CharacterTest, SealOutsideTheHeroClassesHiresNobody) {
    load({});
    const int main = hero(2, 30);
    // The classes run from 0 to 5, so 6 is the first value past the end.
    for (int value : {6, 9, 63}) {
        const int seal = item(kSeal, value);
        EXPECT_EQ(Char_CreateHero(main, seal), kNone) << value;
    }
    EXPECT_EQ(CharMan_GetPlayerCount(), 1);
    // With the six player rows taken there is no room for another hero.
    for (int i = 1; i < kPlayerRows; ++i) hero(0, 1);
    // Value 1 is a valid class, so only the lack of a row can cause this refusal.
    EXPECT_EQ(Char_CreateHero(main, item(kSeal, 1)), kNone);
    EXPECT_EQ(freeRows(), kCharPoolSize - kPlayerRows);
}

TEST_F(CharacterTest, MonstersAreCreatedInPlaceAndFreedWithTheirItems) {
    // Monster 89: hero-like (image set 51) with three items it cannot wear here; monster 12 plain.
    load({{Monster, 89, "nImageIndex", 51},
          {Monster, 12, "nImageIndex", 3},
          {MonImg, 3, "nSize", 2},
          {MonImg, 3, "nLife", 100}});
    // Stands in for the search for a free place and always answers one tile to the right. A
    // monster asked for at x 4 therefore ends at 5 if the search is used, and at 4 if it is not.
    g_charLinks.findBestLoc = [](int x, int y, int, int& ox, int& oy) {
        ox = x + 1;
        oy = y;
        return true;
    };
    nPlayerList[0] = 0;  // a party of one leaves monster HP at its table share
    const int itemsBefore = ItemMan_CountUsed();
    // The last argument asks for the exact tile, so the search is skipped and the monster stays at
    // x 4.
    const int hero = CharMan_CreateMonster(89, 10, 4, 4, 3, true, true);
    ASSERT_NE(hero, kNone);
    EXPECT_EQ(charPool[hero].actionSlots[ActSlot::kStand], SharedAct::kHeroStand);
    EXPECT_EQ(charPool[hero].tileX, 4);
    // The items it could not wear have been freed again.
    EXPECT_EQ(ItemMan_CountUsed(), itemsBefore);

    const int wolf = CharMan_CreateMonster(12, 10, 4, 4, 2, true, false);
    ASSERT_NE(wolf, kNone);
    EXPECT_EQ(charPool[wolf].tileX, 5);
    EXPECT_EQ(charPool[wolf].bodySize, 2);
    EXPECT_EQ(charPool[wolf].kind, CharKind::Monster);
    EXPECT_EQ(charPool[wolf].side, Side::kMonsters);
    EXPECT_EQ(Char_GetAttribute(wolf, Attr::Hp), 200);
    EXPECT_EQ(charPool[wolf].experience, Mon_GetExperience(10, 30, 200, 400, 10, 3));

    // The wolf was placed at (5, 4), so finding it at (5, 5) shows that the grid holds its whole
    // body and not just its own tile.
    EXPECT_EQ(Map_GetObjectIDWithType(5, 5, MapObject::kCharacter), wolf);  // a 2 x 2 body
    EXPECT_EQ(CharMan_CreateMonster(12, 10, 5, 4, 2, true, true), kNone);   // the exact tile is taken
    // These are the first columns beyond the left and right edges.
    for (const int x : {-1, Map_nRowTileCnt})                               // nobody stands outside the map
        EXPECT_EQ(CharMan_CreateMonster(12, 10, x, 4, 2, true, true), kNone) << x;
    CharMan_Dellocate(hero);
    CharMan_Dellocate(wolf);
    EXPECT_EQ(freeRows(), kCharPoolSize);
}

}  // namespace

namespace {

constexpr int kToken = 291, kPotion = 300;

// The potion's value is a percentage of the maximum. With 90 HP and 40 MP at full, 50 gives 45 + 1
// = 46 HP and 20 MP.
TEST_F(CharacterTest, RevivingTakesTheFallenTokensAndUsesTheItem) {
    load({{Status, 0, "nAttribute", 8},
          {Status, 0, "nClass", 2},
          {Status, 0, "nCalculate", 3},
          {Status, 0, "nExpress", 90},
          {Status, 1, "nAttribute", 9},
          {Status, 1, "nClass", 2},
          {Status, 1, "nCalculate", 3},
          {Status, 1, "nExpress", 40},
          {ItemData, kPotion, "nType", 1 << 1}});
    // The free place is always one tile below the one asked for, so reviving beside the hero at
    // (3, 3) puts the fallen one at (3, 4).
    g_charLinks.findBestLoc = [](int x, int y, int, int& ox, int& oy) {
        ox = x;
        oy = y + 1;
        return true;
    };
    const int reviver = hero(0, 5);
    Char_SetLocation(reviver, 3, 3);
    const int fallen = hero(1, 5);
    charPool[fallen].states = Flags<CharState>(CharState::Dead);
    // A token's value is the pool row of the hero it stands for, which is how the right one is
    // found among several.
    const int token = item(kToken, fallen);
    const int otherToken = item(kToken, reviver);
    ItemMap_nInfo[0] = ItemMapEntry::make(token, 8, 8, 0);
    ItemMap_nInfo[1] = ItemMapEntry::make(otherToken, 9, 8, 0);
    Map_SetItem(8, 8);
    // Tokens picked up into the bags: the fallen hero's goes with his revival, the other stays.
    Bag_nItem[1] = item(kPotion, 6);
    const int carried = item(kToken, fallen);
    const int otherCarried = item(kToken, reviver);
    Inven_nItem[1][2] = otherCarried;
    Inven_nItem[1][4] = carried;
    const int potion = item(kPotion, 50);
    const int itemsBefore = ItemMan_CountUsed();

    ASSERT_TRUE(Char_ReviveByItem(reviver, fallen, potion));
    EXPECT_EQ(charPool[fallen].tileX, 3);
    EXPECT_EQ(charPool[fallen].tileY, 4);
    EXPECT_EQ(Char_GetAttribute(fallen, Attr::Hp), 90 * 50 / 100 + 1);
    EXPECT_EQ(Char_GetAttribute(fallen, Attr::Mp), 40 * 50 / 100);
    EXPECT_TRUE(charPool[fallen].has(CharState::Rising));
    EXPECT_FALSE(charPool[fallen].has(CharState::Dead));
    EXPECT_EQ(ItemMap_nInfo[0], ItemMapEntry::kFree);
    // The grid keeps its own mark for an item on a tile, and it has to go together with the map
    // entry.
    EXPECT_FALSE(Map_GetItem(8, 8));
    EXPECT_NE(ItemMap_nInfo[1], ItemMapEntry::kFree);  // another hero's token stays
    EXPECT_EQ(Inven_nItem[1][4], kNone);
    EXPECT_EQ(Inven_nItem[1][2], otherCarried);
    EXPECT_EQ(ItemMan_CountUsed(), itemsBefore - 3);  // both tokens and the used-up potion

    // From here no free place is ever found, so reviving at a given tile must fail.
    g_charLinks.findBestLoc = [](int, int, int, int&, int&) { return false; };
    EXPECT_FALSE(Char_Revive(fallen, 3, 3, 0, 10, 10));
    EXPECT_TRUE(Char_Revive(fallen, kNone, 0, 0, 10, 0));  // in place
    EXPECT_EQ(Char_GetAttribute(fallen, Attr::Hp), 10);
}

}  // namespace
