#include "game/combat/special_skills.h"

#include "combat/action_fixture.h"

namespace {

/// The volley, the charge and the spin on the same fighters and tables as the action objects.
class SpecialSkillTest : public ActionObjectTest {};

TEST_F(SpecialSkillTest, VolleyAlternatesBetweenTwoEnemiesThenStops) {
    const int hero = archer(5, 5, ActionId::Volley);
    const int up = target(5, 2);
    const int right = target(8, 5);
    CharRecord& h = charPool[hero];
    h.currentAction = learned;
    h.repeatCounter = 0;
    int aimedAt[4] = {};
    for (int shot = 0; shot < 4; ++shot) {
        ASSERT_NE(h.repeatCounter, kNone) << shot;
        Char_Action_Multishot(hero);
        aimedAt[shot] = actobjPool[shot].target;
        EXPECT_EQ(h.direction, aimedAt[shot] == up ? Direction::kUp : Direction::kRight);
    }
    EXPECT_EQ(aimedAt[0], up);  // the upper row is searched first
    EXPECT_EQ(aimedAt[1], right);
    EXPECT_EQ(aimedAt[2], up);
    EXPECT_EQ(aimedAt[3], right);
    EXPECT_EQ(h.repeatCounter, kNone);

    // With nobody in reach the volley ends at once.
    ActObjMan_Init();
    for (const int t : {up, right}) charPool[t].states.set(CharState::Dead);
    h.repeatCounter = 0;
    Char_Action_Multishot(hero);
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(h.repeatCounter, kNone);
}

TEST_F(SpecialSkillTest, ChargeLandsBesideItsTargetAndStrikes) {
    const int hero = archer(2, 5, ActionId::Charge);
    const int wolf = target(9, 5);
    CharRecord& h = charPool[hero];
    h.currentAction = learned;
    h.target = wolf;
    h.direction = Direction::kRight;
    pSelectedCharacter = kNone;
    Char_Action_BloodRush(hero);

    EXPECT_EQ(h.tileX, 8);
    EXPECT_EQ(h.tileY, 5);
    EXPECT_EQ(Map_GetObjectIDWithType(8, 5, MapObject::kCharacter), hero);
    EXPECT_EQ(Map_GetObject(2, 5), kNone);
    EXPECT_EQ(hp(hero), 95);  // a twentieth of 100
    // Its attack of 20 plus the 5 of its share, give or take their tenth.
    EXPECT_LE(hp(wolf), 100 - 22);
    EXPECT_GE(hp(wolf), 100 - 28);
    EXPECT_TRUE(charPool[wolf].has(CharState::Rooted));
    EXPECT_EQ(h.repeatCounter, (2 << 8) | 5);  // the tile it came from
}

TEST_F(SpecialSkillTest, ChargeIntoAnOccupiedCellStopsStandingWithItsTarget) {
    const int hero = archer(2, 5, ActionId::Charge);
    const int wolf = target(9, 5);
    target(8, 5);  // in the way
    CharRecord& h = charPool[hero];
    h.currentAction = learned;
    h.target = wolf;
    h.direction = Direction::kRight;
    Char_Action_BloodRush(hero);
    EXPECT_EQ(h.tileX, 2);
    EXPECT_EQ(hp(hero), 100);
    EXPECT_EQ(hp(wolf), 100);
    EXPECT_EQ(h.target, wolf);
}

TEST_F(SpecialSkillTest, ChargeNeverLeavesTheMap) {
    // Facing down at a target on the top row, the cell behind it is off the map.
    const int hero = archer(4, 5, ActionId::Charge);
    const int wolf = target(4, 0);
    CharRecord& h = charPool[hero];
    h.currentAction = learned;
    h.target = wolf;
    h.direction = Direction::kDown;
    Char_Action_BloodRush(hero);
    EXPECT_EQ(h.tileY, 5);
    EXPECT_EQ(hp(wolf), 100);
}

TEST_F(SpecialSkillTest, SpinTurnsBuffsItselfAndStrikesTheCellInFront) {
    const int hero = archer(5, 5, ActionId::Spin);
    const int left = target(4, 5);
    const int below = target(5, 6);
    CharRecord& h = charPool[hero];
    h.currentAction = learned;
    h.direction = Direction::kDown;

    h.repeatCounter = 0;  // a turn that has not begun does nothing
    Char_Action_WindSword(hero);
    EXPECT_EQ(hp(below), 100);
    EXPECT_FALSE(h.anyBuff());

    h.repeatCounter = 1;
    h.activeFramesDone = 1;  // the second active frame turns once more: to the left
    Char_Action_WindSword(hero);
    EXPECT_EQ(h.direction, Direction::kLeft);
    EXPECT_EQ(hp(below), 100);
    EXPECT_LE(hp(left), 100 - 24);  // 20 + 7, give or take its tenth
    EXPECT_GE(hp(left), 100 - 30);
    EXPECT_EQ(static_cast<int>(BuffSlot::Unit::get(h.buffs[0])), kSpinBuffUnit);
    EXPECT_EQ(h.buffTimers[0], g_nCurrentTime + 5000);
}

}  // namespace
