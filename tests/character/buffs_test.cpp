/*
 * Drives buffs, damage over time, character states, effect rows and stealing through the combat
 * fixture, against a few hand-written unit rows. Each test puts fighters and monsters on a 20 by
 * 20 grid, calls the action functions directly and reads the outcome from the shared character,
 * effect and map item pools. The clock starts at 1000 ms, so expected end times are written as
 * 1000 plus a duration. Only the poison test plays frames; the others look at the state right
 * after a call.
 */
#include "game/character/buffs.h"
#include "combat_fixture.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"

namespace {

constexpr int kStatUnit = 5;
constexpr int kPoisonUnit = 6;
constexpr int kGuardUnit = 9;

class BuffsTest : public CombatTest {
protected:
    void SetUp() override {
        load({{ActUnit, kStatUnit, "nType", 15},
              {ActUnit, kStatUnit, "nOption2", 0},
              {ActUnit, kPoisonUnit, "nType", 3},
              {ActUnit, kPoisonUnit, "nOption1", 4},
              {ActUnit, kPoisonUnit, "nOption2", 14},
              {ActUnit, kGuardUnit, "nType", 6},
              {ActUnit, kGuardUnit, "nOption2", 1}});
        MapGrid_Reset(20, 20);
        // The window covers the whole grid, so nobody is off screen until a test narrows it.
        Process_nBeginTileX = Process_nBeginTileY = 0;
        Process_nEndTileX = Process_nEndTileY = 19;
        KeySet_Create(0);
        g_nCurrentTime = 1000;
        pSelectedCharacter = kNone;
    }
};

TEST_F(BuffsTest, RenewingAStatBuffMovesTheBonusOnlyByTheChange) {
    const int a = fighter(1, 5, 5);
    EXPECT_EQ(Char_Action_Buf(a, a, kStatUnit, 10, 5, 0), 1);
    EXPECT_EQ(Char_GetStatusSub(a, 0), 10);
    EXPECT_EQ(Char_Action_Buf(a, a, kStatUnit, 14, 5, 0), 1);  // a renewal
    // The renewal adds only the difference, 14 - 10 = 4. Adding the full value again would give
    // 24.
    EXPECT_EQ(Char_GetStatusSub(a, 0), 14);
    EXPECT_EQ(charPool[a].buffTimers[0], 1000 + 5000);
    // Only the low 10 bits are kept, and exactly those are given and taken back.
    EXPECT_EQ(Char_Action_Buf(a, a, kStatUnit, 1024 + 3, 5, 0), 1);
    // 1024 + 3 keeps 3 in its low 10 bits, so this renewal lowers the total from 14 to 3.
    EXPECT_EQ(Char_GetStatusSub(a, 0), 3);
    Char_ClearBuf(a, kNone);
    EXPECT_EQ(Char_GetStatusSub(a, 0), 0);
    EXPECT_EQ(charPool[a].buffs[0], 0u);
    // An ended slot holds nothing: a new buff there adds its value again.
    EXPECT_EQ(Char_Action_Buf(a, a, kStatUnit, 7, 5, 0), 1);
    EXPECT_EQ(Char_GetStatusSub(a, 0), 7);
}

TEST_F(BuffsTest, PoisonTicksEveryTwoSecondsThenEnds) {
    const int a = fighter(1, 5, 5, 100);
    const int wolf = monster(1, 6, 5, 100, 0);
    pSelectedCharacter = a;
    Char_SetState(wolf, static_cast<int>(CharState::Stunned), 60);  // keeps it from moving about
    EXPECT_EQ(Char_Action_DOT(a, wolf, kPoisonUnit, 10, 3, 0, 0), 10);
    int ticks = 0;
    int last = Char_GetAttribute(wolf, Attr::Hp);
    for (int frame = 0; frame < 200; ++frame) {
        tick();
        // Ticks are counted as changes of HP. The loop runs on past the third so that a fourth
        // would be noticed, and the final 70 is 100 less three times 10.
        if (Char_GetAttribute(wolf, Attr::Hp) != last) {
            ++ticks;
            last = Char_GetAttribute(wolf, Attr::Hp);
        }
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(Char_GetAttribute(wolf, Attr::Hp), 70);
    EXPECT_FALSE(charPool[wolf].anyBuff());
}

TEST_F(BuffsTest, AFullSetOfSlotsGivesUpTheOneEndingFirst) {
    const int a = fighter(1, 5, 5);
    const int lifetimes[kBuffSlots] = {50, 20, 40, 30, 60};
    // Each buff has a unit of its own and so a slot of its own. The shortest lifetime, 20, lands
    // in slot 1.
    for (int s = 0; s < kBuffSlots; ++s) EXPECT_EQ(Char_Action_Buf(a, a, 20 + s, 1, lifetimes[s], 1), 1);
    EXPECT_EQ(Char_GetEmptyBufSlot(a, 20), 0);  // the same unit stays where it is
    EXPECT_EQ(Char_GetEmptyBufSlot(a, kGuardUnit), 1);
    // Asking for a slot is not a mere query: the call above has already ended the buff that was in
    // the way.
    EXPECT_FALSE(BuffSlot::Active::get(charPool[a].buffs[1]));
}

TEST_F(BuffsTest, StatesResistanceImmunityAndShortening) {
    const int a = fighter(1, 5, 5);
    const int b = fighter(1, 6, 5);
    // Resistance counts only between opposing sides, so the caster is moved to the other side
    // first.
    charPool[b].side = Side::kMonsters;
    const int stun = static_cast<int>(CharState::Stunned);
    EXPECT_EQ(Char_Action_ChangeState(b, a, 0, stun, 6, 100), 1);
    EXPECT_EQ(charPool[a].stateEnds[stun], 1000 + 3000);  // halved and kept within 1-3 s
    Char_SetAttribute(a, Attr::MagicResist, 100);
    EXPECT_EQ(Char_Action_ChangeState(b, a, 0, stun, 6, 100), 0);  // resisted
    charPool[b].side = Side::kPlayer;
    EXPECT_EQ(Char_Action_ChangeState(b, a, 0, stun, 1, 100), 1);  // a friend is never resisted
    // The new end replaces the old one even though it is earlier: 4000 becomes 2000.
    EXPECT_EQ(charPool[a].stateEnds[stun], 1000 + 1000);
    // The third argument is a bit mask of states to take away. With its only state gone the
    // character is Normal again.
    EXPECT_EQ(Char_Action_ChangeState(b, a, 1 << stun, 0, 0, 100), 1);  // a cure
    EXPECT_TRUE(charPool[a].has(CharState::Normal));
}

TEST_F(BuffsTest, EffectRowsAreReclaimedFromMonstersOffTheWindow) {
    const int hero = fighter(1, 5, 5);
    pSelectedCharacter = hero;
    int far = kNone;
    for (int i = 0; i < kEffectRows; ++i) {
        const int m = monster(1, i % 10 + 5, i / 10 + 10);
        // Monsters stand in columns 5 to 14, ten to a line, so number 4 is in column 9, the first
        // column past the narrowed window.
        if (i == 4) far = m;
        ASSERT_NE(Char_AddEffect(hero, m, EffectType::kCast, 0), kNone);
    }
    EXPECT_EQ(Char_AddEffect(hero, hero, EffectType::kCast, 0), kNone);  // all taken on screen
    Process_nEndTileX = 8;  // now the monsters from column 9 on are off the window
    const int row = Char_AddEffect(hero, hero, EffectType::kCast, 0);
    EXPECT_NE(row, kNone);
    // The monster that lost its row must forget the number, or it would point at the hero's
    // effects.
    EXPECT_EQ(charPool[far].effectRow, kNone);
    EXPECT_EQ(effectPool[row].count, 1u);
    // Damage numbers only between the selected hero and others.
    EXPECT_EQ(Char_AddEffect(far, far, EffectType::kDamage, 5), kNone);
}

}  // namespace

namespace {

TEST_F(BuffsTest, StealDropsTheLootBesideItsVictimExceptInOnlineCombat) {
    const int thief = fighter(1, 5, 5);
    const int wolf = monster(1, 6, 5);
    Char_Action_Steal(thief, wolf, 100, 0);  // ten times 100 in a thousand: always money, never an item
    ASSERT_EQ(ItemMap_GetCount(6, 5), 1);
    const int coins = ItemMapEntry::item(ItemMap_nInfo[0]);
    EXPECT_EQ(Item_GetItemData(coins), ItemId::Money);

    Map_nID = MapId::Arena;
    Char_Action_Steal(thief, wolf, 100, 100);
    // Still the one pile from the first theft, so the theft in the arena added nothing.
    EXPECT_EQ(ItemMap_GetCount(6, 5), 1);
}

}  // namespace
