/*
 * Checks how character rows are handed out, reset, linked and freed, together with the items,
 * actions and hate entries tied to them. Each test first calls load, which fills the tables and
 * resets every manager, then creates rows and sets their fields by hand. Most of the expectations
 * are about what remains after a row is retaken or freed: counts of free rows and used items,
 * flags, and the other end of a link. The last test covers the lookups by party place and by
 * monster number.
 */
#include <vector>

#include "character_fixture.h"
#include "game/character/attributes.h"
#include "game/data/tables/items.h"

namespace {

// Item kind 5: a one-handed weapon (class 3) that any hero class wears in the main hand.
constexpr int kSword = 5;
// The item row only names class 3; the rules for wearing it sit in the class row, so both are
// needed. 63 has the low six bits set, one for each hero class.
const std::initializer_list<pack::CellEdit> kSwordTables{
    {ItemData, kSword, "nClass", 3},       {ItemClass, 3, "nCategory", 1},  {ItemClass, 3, "nWearSlot", 6},
    {ItemClass, 3, "nCharacterClass", 63}, {ItemClass, 3, "nAttribute", 0}, {ItemClass, 3, "nType", 1 << 4},
};

TEST_F(CharacterTest, MonsterRowsFillUpWhilePlayerRowsStayFree) {
    load({});
    std::vector<int> monsters;
    // Creates monsters until the pool refuses, so the length of the list is the number of rows
    // open to monsters.
    for (int row; (row = CharMan_Create(CharKind::Monster, kNone)) != kNone;) monsters.push_back(row);
    ASSERT_EQ(monsters.size(), size_t{kCharPoolSize - kFirstMonsterRow});
    EXPECT_EQ(monsters.front(), kFirstMonsterRow);
    // With every monster row taken, a player still gets row 0: the two kinds do not compete for
    // rows.
    EXPECT_EQ(CharMan_Create(CharKind::Player, kNone), 0);
    EXPECT_EQ(CharMan_GetPlayerCount(), 1);
    for (int row : monsters) CharMan_Dellocate(row);
    CharMan_Dellocate(0);
    CharMan_Dellocate(kCharPoolSize);  // ignored
    CharMan_Dellocate(kNone);
    EXPECT_EQ(freeRows(), kCharPoolSize);
}

TEST_F(CharacterTest, RetakenRowStartsIdleWithoutTheOldEquipment) {
    load(kSwordTables);
    const int row = hero(3, 10);
    // A reference to the pool row itself, so after the second CharMan_Create it shows the new
    // contents.
    CharRecord& c = charPool[row];
    c.equipment[Equip::kOffHand] = item(kSword);
    c.inCombat = 1;
    c.targetCount = 2;
    c.targetList[0] = 8;
    c.skillPoints = 4;
    c.repeatCounter = 2;

    // Asking for a row by number takes it even while it is in use, with no CharMan_Dellocate in
    // between. The reset alone must clear the old values.
    ASSERT_EQ(CharMan_Create(CharKind::Player, row), row);
    EXPECT_EQ(c.equipment, (Pool<int, Equip::kSlots>::filled(kNone)));
    // The off-hand chance is settled at 0, not left to be derived from the old off-hand sword.
    EXPECT_EQ(c.recalculate[static_cast<int>(Attr::OffHandChance)], 0);
    EXPECT_EQ(c.attributes[static_cast<int>(Attr::OffHandChance)], 0);
    // Attack, by contrast, is flagged to be worked out afresh.
    EXPECT_EQ(c.recalculate[static_cast<int>(Attr::Attack)], 1);
    EXPECT_EQ(c.inCombat, 0);
    EXPECT_EQ(c.targetCount, 0);
    // Row 0 is a valid character, so an empty target entry has to be kNone rather than 0.
    EXPECT_EQ(c.targetList, (Pool<int, kTargetListSize>::filled(kNone)));
    EXPECT_EQ(c.skillPoints, 0);
    EXPECT_EQ(c.repeatCounter, kNone);
    EXPECT_EQ(c.tileX, kNone);
    EXPECT_TRUE(c.has(CharState::Normal));
}

TEST_F(CharacterTest, FreeingReleasesItemsActionsHateAndLinks) {
    load(kSwordTables);
    const int itemsBefore = ItemMan_CountUsed();

    const int master = hero(1, 20);
    ASSERT_TRUE(Char_CheckValid(master) == false);  // 0 HP until its HP is set
    charPool[master].equipment[Equip::kMainHand] = item(kSword);
    // Action record 12 is filled and put in a slot by hand, which makes it the master's own,
    // unlike the shared stand and walk records.
    actPool[12] = ActRecord{.level = 1, .actionId = 7};
    charPool[master].actionSlots[2] = 12;
    const int summon = CharMan_Create(CharKind::Monster, kNone);
    Char_SetAttribute(summon, Attr::Hp, 40);
    ASSERT_TRUE(Char_CheckValid(summon));
    // A link is stored on both rows, a role and a partner on each, so both halves are set.
    charPool[master].setSummonRole(LinkRole::Master);
    charPool[master].setSummonPartner(summon);
    charPool[summon].setSummonRole(LinkRole::Linked);
    charPool[summon].setSummonPartner(master);
    Hate_Set(0, master, summon, 10);
    Hate_Set(1, summon, master, 10);
    // This entry does not involve the master and must survive its removal.
    Hate_Set(2, summon, summon, 10);

    CharMan_Dellocate(master);
    EXPECT_TRUE(charPool[master].isFree());
    EXPECT_EQ(ItemMan_CountUsed(), itemsBefore);
    // The shared stand and walk records stay; the row's own record is freed.
    EXPECT_TRUE(actPool[12].isFree());
    EXPECT_FALSE(actPool[SharedAct::kHeroStand].isFree());
    // Hate of the row and against it goes; the rest stays.
    EXPECT_EQ(Hate_nInfo[0], HateEntry::kFree);
    EXPECT_EQ(Hate_nInfo[1], HateEntry::kFree);
    EXPECT_EQ(Char_GetHatePoint(summon, summon), 10);
    // Losing the master kills the summon, but its row stays taken until it is freed itself further
    // down.
    EXPECT_EQ(Char_GetAttribute(summon, Attr::Hp), 0);
    EXPECT_FALSE(Char_CheckValid(summon));
    EXPECT_EQ(charPool[summon].summonRole(), LinkRole::None);
    CharMan_Dellocate(summon);
    EXPECT_EQ(freeRows(), kCharPoolSize);
}

TEST_F(CharacterTest, CuttingTheLinkOfASummonedCreatureDropsOnlyItself) {
    load({});
    const int master = hero(1, 20);
    const int summon = CharMan_Create(CharKind::Monster, kNone);
    // Both start with life, so the checks can tell which of the two the cut kills.
    Char_SetAttribute(master, Attr::Hp, 50);
    Char_SetAttribute(summon, Attr::Hp, 40);
    charPool[master].setSummonRole(LinkRole::Master);
    charPool[master].setSummonPartner(summon);
    charPool[summon].setSummonRole(LinkRole::Linked);
    charPool[summon].setSummonPartner(master);
    Char_InitSummon(summon);
    EXPECT_EQ(Char_GetAttribute(summon, Attr::Hp), 0);
    EXPECT_EQ(Char_GetAttribute(master, Attr::Hp), 50);
    EXPECT_EQ(charPool[master].summonRole(), LinkRole::None);
    // Code that follows a link must therefore look at the role before it uses the partner.
    EXPECT_EQ(charPool[summon].summonPartner(), master);  // partner bytes stay
}

TEST_F(CharacterTest, PartyIndexAndMonsterSearch) {
    load({});
    const int a = hero(0, 1);
    const int b = hero(2, 1);
    nPlayerList = {b, kNone, a};
    // The index is the place in nPlayerList, not the pool row.
    EXPECT_EQ(CharMan_GetPartyIndex(a), 2);
    EXPECT_EQ(CharMan_GetPartyIndex(b), 0);
    // The list does hold kNone, at place 1, but an empty place must not be found as a member.
    EXPECT_EQ(CharMan_GetPartyIndex(kNone), kNone);
    const int m = CharMan_Create(CharKind::Monster, kNone);
    charPool[m].monsterId = 44;
    EXPECT_EQ(CharMan_FindMonster(44), m);
    EXPECT_EQ(CharMan_FindMonster(45), kNone);
}

}  // namespace
