/*
 * Drives the targeting, readiness and hit rules through direct calls on a small hand-placed field,
 * without running the game loop. Fighters and monsters go on chosen tiles, then pool records and
 * attributes are edited to force one case. Within a test, later checks build on the state that
 * earlier ones left, so the order of the statements matters. Searches report through shared state:
 * the scratch count ArrTemp_nCount or the searcher's own target list.
 */
#include "combat_fixture.h"

#include "game/ui/list_widget.h"

namespace {

// A body's tile is its top-left corner. Size 3 at (5, 5) covers 5 to 7, so (7, 7) lies nearest to
// (10, 10). A large searcher is allowed for by shifting the other point instead: size 2 at x = 2
// ends at 3, six cells from 9, and 8 is likewise six cells from its corner at 2.
TEST_F(CombatTest, BodiesOfSeveralCellsMeasureFromTheirNearestCell) {
    int x = 0, y = 0;
    GetRealLocation(1, 10, 10, 3, 5, 5, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    GetRealLocation(2, 2, 2, 1, 9, 2, x, y);
    EXPECT_EQ(x, 8);
    // The body covers 5 to 6 on both axes, so (8, 6) shares a row with it and lies plainly to the
    // right, though its y differs from the corner's.
    EXPECT_EQ(GetDirectionFromLocation(2, 5, 5, 8, 6, 1, 1), Direction::kRight);
    EXPECT_EQ(GetDirectionFromLocation(2, 5, 5, 6, 8, 1, 1), Direction::kDown);
    EXPECT_EQ(GetDirectionFromLocation(1, 5, 5, 5, 5, 1, 1), 1);
}

TEST_F(CombatTest, SearchesStopAtTheScratchListAndAtSixTargets) {
    const int a = fighter(1, 10, 10);
    // 26 bodies of 2 x 2 cover 104 cells around the hero.
    int made = 0;
    for (int y = 1; y < 19 && made < 26; y += 2)
        for (int x = 1; x < 19 && made < 26; x += 2) {
            // Seven columns remain in each row, so 26 bodies fill the rows at y = 1, 3 and 5 and
            // five places at y = 7, all within 9 tiles of the hero.
            if (x == 9 || x == 11) continue;
            monster(1, x, y, 30, 1, 2);
            ++made;
        }
    Char_SearchTarget(a, 10, 10, 9);
    EXPECT_EQ(ArrTemp_nCount, kScratchListSize);
    Char_SelectCommonTarget(a, 9, 1);
    EXPECT_EQ(ArrTemp_nCount, kScratchListSize);

    Char_ResetTargetList(a);
    Char_SelectTargetArea(a, 10, 10, 9, 0, 1, 0);
    EXPECT_EQ(charPool[a].targetCount, kTargetListSize);
    // A body of four cells can be met four times in one search and must still take a single slot.
    // The count above shows that each slot is filled, so equal entries here could only be repeats.
    for (int i = 0; i < kTargetListSize; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NE(charPool[a].targetList[i], charPool[a].targetList[j]);
}

// Left and right both stand two tiles away, so only the facing separates them. The monster one
// tile below then wins although the hero faces up: distance is weighed before direction. Once
// invisible it drops out and the old tie returns.
TEST_F(CombatTest, BestTargetIsTheNearestAndThenTheOneAhead) {
    const int a = fighter(1, 10, 10);
    const int left = monster(1, 8, 10);
    const int right = monster(1, 12, 10);
    charPool[a].direction = Direction::kRight;
    EXPECT_EQ(Char_FindBestTarget(a), right);
    charPool[a].direction = Direction::kLeft;
    EXPECT_EQ(Char_FindBestTarget(a), left);
    charPool[a].direction = Direction::kUp;  // no preference: the first in scan order
    EXPECT_EQ(Char_FindBestTarget(a), left);
    const int near = monster(1, 10, 11);
    EXPECT_EQ(Char_FindBestTarget(a), near);
    charPool[near].states.set(CharState::Invisible);
    EXPECT_EQ(Char_FindBestTarget(a), left);
    // Outside the map there is never a target.
    EXPECT_EQ(Char_FindTargetOnTile(Side::kPlayer, 0, -1, 10), kNone);
    EXPECT_EQ(Char_FindTargetOnTile(Side::kPlayer, 0, 20, 10), kNone);
}

// Without a fight the lowest share of HP wins: 40 of 100 goes before 45 of 100. An ally with a
// maximum of 0 is picked ahead of both.
TEST_F(CombatTest, HealPickPrefersAnAllyUnderAttackOnceTheBestIsLow) {
    const int healer = fighter(1, 10, 10, 100);
    const int low = fighter(1, 10, 11, 100);
    const int hit = fighter(1, 11, 11, 100);
    const int empty = fighter(1, 9, 9, 100);
    Char_SetAttribute(healer, Attr::Hp, 90);
    Char_SetAttribute(low, Attr::Hp, 40);
    Char_SetAttribute(hit, Attr::Hp, 45);
    Char_SetAttribute(empty, Attr::MaxHp, 0);  // no maximum: no division
    EXPECT_EQ(Char_SelectTargetToHeal(healer, 3, 0), empty);
    Char_SetAttribute(empty, Attr::MaxHp, 100);
    Char_SetAttribute(empty, Attr::Hp, 100);
    EXPECT_EQ(Char_SelectTargetToHeal(healer, 3, 0), low);

    const int wolf = monster(1, 12, 12);
    // The fight is recorded on both sides: the wolf targets the ally and is in combat, and the
    // ally names the wolf as its last attacker. That lifts the ally at 45 over the one at 40.
    charPool[wolf].target = hit;
    charPool[wolf].inCombat = 1;
    charPool[hit].lastAttacker = wolf;
    Char_SetAttribute(wolf, Attr::Hp, 30);
    EXPECT_EQ(Char_SelectTargetToHeal(healer, 3, 0), hit);
    // With these arguments nobody qualifies, not even the healer, who is himself short of 10 HP.
    EXPECT_EQ(Char_SelectTargetToHeal(healer, 0, 1), kNone);
}

TEST_F(CombatTest, ConditionsOfPassiveActions) {
    const int a = fighter(1, 10, 10);
    const struct {
        int condition, expected;
    } cases[] = {{0, CheckResult::kMet},   {1, CheckResult::kNoShield}, {3, CheckResult::kUnmet},
                 {5, CheckResult::kUnmet}, {11, CheckResult::kMet},     {7, CheckResult::kUnmet}};
    for (const auto& k : cases) EXPECT_EQ(Char_CheckCondition(a, k.condition), k.expected) << k.condition;
    // Invisibility is all that changes between the table and this check, so it alone turns
    // condition 5 from unmet to met.
    charPool[a].states.set(CharState::Invisible);
    EXPECT_EQ(Char_CheckCondition(a, 5), CheckResult::kMet);
    Char_SetAttribute(a, Attr::Hp, 5);  // 5 of 100 is not above 5 %
    EXPECT_EQ(Char_CheckCondition(a, 11), CheckResult::kUnmet);
}

TEST_F(CombatTest, ReadinessOfALearnedAction) {
    const int a = fighter(1, 10, 10);
    const int attack = charPool[a].actionSlots[ActSlot::kDefaultAttack];
    EXPECT_EQ(Char_CheckDoAction(a, attack, g_nCurrentTime), CheckResult::kMet);
    actPool[attack].readyTime = g_nCurrentTime + 1;
    EXPECT_EQ(Char_CheckDoAction(a, attack, g_nCurrentTime), CheckResult::kCoolingDown);
    // The cooldown from the step above is still running, so this also fixes the order of the
    // answers: a held character is reported as blocked before cooling down is considered.
    charPool[a].states.set(CharState::Held);
    EXPECT_EQ(Char_CheckDoAction(a, attack, g_nCurrentTime), CheckResult::kBlocked);
}

// With both chances at 100 each hit would be returned for ever, so the exchange has to end by
// itself. The HP of both are summed, 100 + 1000 at the start, because either may take the final
// blow. The call still returns 0.
TEST_F(CombatTest, TwoMirrorsStopTurningAHitBack) {
    const int a = fighter(1, 10, 10);
    const int b = monster(1, 11, 10, 1000, 1);
    Char_SetAttribute(a, Attr::StrikeBackChance, 100);
    Char_SetAttribute(b, Attr::StrikeBackChance, 100);
    EXPECT_EQ(Char_Action_DD(a, b, 7, 50), 0);
    // After the last turn-back somebody takes the hit.
    EXPECT_LT(Char_GetAttribute(a, Attr::Hp) + Char_GetAttribute(b, Attr::Hp), 1100);
    EXPECT_EQ(Char_Action_MagicDD(a, b, 7, 50, 0), 0);
}

TEST_F(CombatTest, UnitsSkipTargetsThatFellSinceTheActionBegan) {
    const int a = fighter(1, 10, 10);
    const int fallen = fighter(1, 11, 10);
    const int wolf = monster(1, 10, 11, 500, 1);
    // Moved to the enemy side so that allegiance cannot be the reason for skipping it; only its
    // death can.
    charPool[fallen].side = Side::kMonsters;
    CharRecord& c = charPool[a];
    c.currentAction = c.actionSlots[ActSlot::kDefaultAttack];
    c.targetList[0] = fallen;
    c.targetList[1] = wolf;
    c.targetCount = 2;
    Char_SetAttribute(fallen, Attr::Hp, 0);
    Char_SetState(fallen, static_cast<int>(CharState::Dead), 0);
    Char_ProcessAction(a);
    EXPECT_EQ(Char_GetAttribute(fallen, Attr::Hp), 0);
    EXPECT_LT(Char_GetAttribute(wolf, Attr::Hp), 500);
    // The fallen target's slot is emptied in place, and the action still goes on to the wolf in
    // the next slot.
    EXPECT_EQ(c.targetList[0], kNone);
}

TEST_F(CombatTest, WanderingAlwaysSetsAnAction) {
    const int wolf = monster(1, 10, 10);
    CharRecord& c = charPool[wolf];
    int walked = 0;
    for (int i = 0; i < 200; ++i) {
        c.currentAction = c.actionSlots[ActSlot::kStand];
        // A nearly spent counter is planted before each call, so a call that left the action
        // untouched would show up as 40.
        c.frameCounter = 40;
        Char_Wander(wolf);
        EXPECT_EQ(c.frameCounter, 0);  // a fresh action, never a spent one
        walked += c.currentAction == c.actionSlots[ActSlot::kWalk];
    }
    EXPECT_GT(walked, 0);
    // Walking must happen, but in fewer than 60 of 200 calls, under 30 %; the rest leave the wolf
    // standing.
    EXPECT_LT(walked, 60);
    // A rooted character never steps.
    Char_SetState(wolf, static_cast<int>(CharState::Rooted), 5);
    // The action is not reset here, so the first pass may begin with a walk left by the loop
    // above, and rooting must turn that into standing too.
    for (int i = 0; i < 100; ++i) {
        Char_Wander(wolf);
        EXPECT_EQ(c.currentAction, c.actionSlots[ActSlot::kStand]);
    }
}

TEST_F(CombatTest, PhysicalHitWorkedByHand) {
    const int a = fighter(10, 10, 10, 100, 50);
    const int b = monster(1, 11, 10, 1000, 1);
    Char_SetAttribute(b, Attr::Defence, 4000);  // rate 4000 x 400 / (4000 + 4000 + 4000) = 133 -> 100
    EXPECT_EQ(Char_GetDefRate(a, 4000), 100);
    // Below the cap the rate is a whole-number division: 400000 / 9000 = 44.
    EXPECT_EQ(Char_GetDefRate(a, 1000), 1000 * 400 / (4000 + 1000 + 4000));
    EXPECT_EQ(Char_Action_DD(a, b, 7, 50), 1);  // fully defended hits still deal 1
    Char_SetAttribute(b, Attr::Defence, 0);
    Char_SetAttribute(a, Attr::PhysicalDamageBonus, 100);
    const int dealt = Char_Action_DD(a, b, 7, 50);
    // A bonus of 100 % doubles the blow, and the roll spreads it by a tenth: 50 gives 45 to 55,
    // hence 90 to 110.
    EXPECT_GE(dealt, 45 * 2);
    EXPECT_LE(dealt, 55 * 2);
    EXPECT_EQ(charPool[b].lastAttacker, a);
    // Hate adds up over hits by the damage dealt: 1 from the fully defended blow, then this one,
    // so a blow of 100 would leave 101.
    EXPECT_EQ(Char_GetHatePoint(b, a), 1 + dealt);
    Char_SetAttribute(a, Attr::HitRate, 0);
    EXPECT_EQ(Char_Action_DD(a, b, 7, 50), 0);  // a sure miss
}

}  // namespace
