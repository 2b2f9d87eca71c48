/*
 * Checks how a character gains, upgrades, times and runs its actions, from small tables written in
 * the test instead of the game's data. The fixture loads the rows, empties the map grid and sets
 * the clock; a test then creates characters, calls the rules by row number and reads the result
 * back from charPool, actPool and playerData. Pools, clock, game state and current event are
 * globals, so a test sets what it depends on before the call. The walking tests at the end also
 * step the character frame by frame and stop on a change of action or event.
 */
#include "combat_fixture.h"
#include "game/character/buffs.h"
#include "game/data/tables/events.h"
#include "game/story/events.h"

namespace {

// A second skill row sits at kSkill + 1. The two differ in nMaxLevel, which decides how fast the
// required character level rises.
constexpr int kSkill = 30;

class ActionsTest : public CombatTest {
protected:
    void SetUp() override {
        // Row 7 is the attack of the off-hand test; its nDistance of 1 reaches a target on the
        // next cell. The nCoolTime of 4 is in seconds, while the clock counts milliseconds.
        load({{ActData, 0, "nFrameIndex", 0},
              {ActData, 0, "nAfterAction", 1},
              {ActData, 1, "nFrameIndex", 1},
              {ActData, 1, "nAfterAction", 2},
              {ActData, 7, "nFrameIndex", 3},
              {ActData, 7, "nTargetType", 2},
              {ActData, 7, "nAfterAction", 2},
              {ActData, 7, "nDistance", 1},
              {ActData, kSkill, "nSkill", 1},
              {ActData, kSkill, "nFrameIndex", 2},
              {ActData, kSkill, "nMaxLevel", 15},
              {ActData, kSkill, "nBeginLevel", 10},
              {ActData, kSkill, "nCoolTime", 4},
              {ActData, kSkill + 1, "nMaxLevel", 10},
              {ActData, kSkill + 1, "nBeginLevel", 10}});
        MapGrid_Reset(20, 20);
        // Expected end times build on this value: a state of 3 seconds ends at 1000 + 3 x 1000 =
        // 4000.
        g_nCurrentTime = 1000;
    }
};

TEST_F(ActionsTest, LevelRulesOfTheTables) {
    // Both skills begin at character level 10, and skill level 2 is one step above that: 10 + 3 =
    // 13 with a maximum of 15, 10 + 5 = 15 with a maximum of 10.
    EXPECT_EQ(ActData_GetLevelLimit(kSkill, 2), 13);  // slow-rising skills: 3 levels a step
    EXPECT_EQ(ActData_GetLevelLimit(kSkill + 1, 2), 15);
    EXPECT_EQ(ActData_GetProperLevel(kSkill, 50), 7);    // 50 x 15 / 100
    EXPECT_EQ(ActData_GetProperLevel(kSkill, 2), 1);     // never below 1
    EXPECT_EQ(ActData_GetProperLevel(kSkill, 200), 15);  // never above the maximum
}

TEST_F(ActionsTest, UpgradeReplacesTheRecordEverywhereItWasNamed) {
    const int row = hero(0, 20);
    const int old = Char_AddAction(row, kSkill, 1, 1);
    ASSERT_NE(old, kNone);
    EXPECT_EQ(Player_FindSCKey(row, SCKeyKind::Action, old), 0);
    EXPECT_EQ(Char_AddAction(row, kSkill, 1, 1), kNone);  // the same level is refused
    CharRecord& c = charPool[row];
    // These fields hold pool indices, not copies. An upgrade frees the old record, so an index
    // left behind in any of them would name a free one.
    c.currentAction = old;
    c.nextAction = old;
    c.pendingAction = old;

    const int upgraded = Char_AddAction(row, kSkill, 2, 1);
    ASSERT_NE(upgraded, kNone);
    EXPECT_EQ(Char_SearchAction(row, kSkill), upgraded);
    EXPECT_EQ(actPool[upgraded].level, 2);
    EXPECT_EQ(Player_FindSCKey(row, SCKeyKind::Action, upgraded), 0);
    EXPECT_EQ(c.currentAction, upgraded);
    EXPECT_EQ(c.nextAction, upgraded);
    EXPECT_EQ(c.pendingAction, upgraded);
    EXPECT_NE(old, upgraded);  // the new record is made before the old one is freed
    EXPECT_TRUE(actPool[old].isFree());
}

TEST_F(ActionsTest, SkillPointIsKeptWhenNothingCanBeLearned) {
    // Level 13 is exactly what skill level 2 of kSkill asks for, so the second point below is
    // accepted with nothing to spare.
    const int row = hero(0, 13);
    CharRecord& c = charPool[row];
    c.skillPoints = 1;
    // The entry carries the action's number in its top byte; the low bits are marks, all clear
    // here.
    const uint32_t entry = static_cast<uint32_t>(kSkill) << 24;
    // Every slot taken: nothing is learned and the point stays.
    for (int s = 2; s < ActSlot::kCount; ++s) c.actionSlots[s] = SharedAct::kHeroStand;
    EXPECT_EQ(Char_PutSkillPoint(row, entry), 0);
    EXPECT_EQ(c.skillPoints, 1);
    for (int s = 2; s < ActSlot::kCount; ++s) c.actionSlots[s] = kNone;
    EXPECT_EQ(Char_PutSkillPoint(row, entry), 1);
    EXPECT_EQ(c.skillPoints, 0);
    EXPECT_EQ(actPool[Char_SearchAction(row, kSkill)].level, 1);
    c.skillPoints = 1;
    EXPECT_EQ(Char_PutSkillPoint(row, entry), 1);      // level 13 reaches skill level 2
    EXPECT_EQ(Char_PutSkillPoint(row, entry | 4), 0);  // marked at max level
}

// One key press under one layout and the shortcut slot it must give, kNone when the key is no
// shortcut.
struct KeyCase {
    int layout, key, slot;
};

TEST_F(ActionsTest, ShortcutKeysOfBothLayouts) {
    // This must come before the array below, which copies key codes out of KeySet_nData as it is
    // built.
    KeySet_Create(1);
    // In layout 0 keys 4 and 8 are the two ends of the range and give slots 0 and 4; keys 3 and 9
    // lie just outside it.
    const KeyCase cases[] = {
        {0, 4, 0},
        {0, 8, 4},
        {0, 9, kNone},
        {0, 3, kNone},
        {1, KeySet_nData[kKeyRoleShortcut0], 0},
        {1, KeySet_nData[kKeyRoleShortcut0 + 4], 4},
        // The first five words are the directions and OK, not shortcuts.
        {1, KeySet_nData[kKeyRoleLeft], kNone},
    };
    for (const KeyCase& k : cases) {
        tSaveVariable[Pref::KeyLayout] = k.layout;
        EXPECT_EQ(SCKey_GetIndexFromKey(k.key), k.slot) << k.layout << " " << k.key;
    }
    // The layout and the key set are globals that outlive this test, so both are set to 0 for the
    // tests that follow.
    tSaveVariable[Pref::KeyLayout] = 0;
    KeySet_Create(0);
}

TEST_F(ActionsTest, ShortcutSlotsOutsideTheFiveMatchNothing) {
    const int row = hero(0, 20);
    const int record = Char_AddAction(row, kSkill, 1, 1);
    EXPECT_EQ(Player_CheckSkill(row, 0), 1);
    EXPECT_EQ(Player_CheckSkill(row, 5), 0);
    EXPECT_EQ(Player_CheckSkill(row, kNone), 0);
    Player_AddSCKey(6, SCKeyKind::Action, record);  // not a player row: nothing is written
    // The slot holding the record's number now holds 77. No such action was added: a shortcut
    // stores just the number, and it is found again and removed by it.
    Player_ChangeSCKey(row, SCKeyKind::Action, record, 77);
    EXPECT_EQ(Player_FindSCKey(row, SCKeyKind::Action, 77), 0);
    Player_RemoveSCKey(row, SCKeyKind::Action, 77);
    EXPECT_EQ(playerData[row].shortcuts[0], SCKeyWord::kEmpty);
}

TEST_F(ActionsTest, EndingAControlThatIsNotHeldKeepsTheSide) {
    // A scene calms the party by ending every state, held or not.
    const int row = hero(0, 20);
    const int side = charPool[row].side;
    // Most of these states were never set, so ending one must not touch the side as if a control
    // were being undone.
    for (int state = static_cast<int>(CharState::Stunned); state < kStateCount; ++state)
        Char_ResetState(row, state);
    EXPECT_EQ(charPool[row].side, side);
}

TEST_F(ActionsTest, TimedStatesAndTheirEnd) {
    const int row = hero(0, 20);
    Char_SetAttribute(row, Attr::Hp, 50);
    CharRecord& c = charPool[row];
    Char_SetState(row, static_cast<int>(CharState::Rooted), 3);
    Char_SetState(row, static_cast<int>(CharState::Held), 3);
    EXPECT_FALSE(c.has(CharState::Normal));
    EXPECT_EQ(c.stateEnds[3], 4000);
    // The result reads as permission, not as a match: it is false when a held state is in the
    // mask. Rooted and Held forbid moving but still leave the character free to act.
    EXPECT_EQ(Char_CheckState(row, StateMask::kCannotMove), false);
    EXPECT_EQ(Char_CheckState(row, StateMask::kCannotAct), true);
    // Held is still running, so Normal must stay off; it comes back when no timed state is left.
    Char_ResetState(row, static_cast<int>(CharState::Rooted));
    EXPECT_FALSE(c.has(CharState::Normal));
    Char_ResetState(row, static_cast<int>(CharState::Held));
    EXPECT_TRUE(c.has(CharState::Normal));  // the last timed state is gone
    Char_SetState(row, static_cast<int>(CharState::Asleep), 3);
    // Setting Rising takes Asleep away at once, with no Char_ResetState call and long before its 3
    // seconds are over.
    Char_SetState(row, static_cast<int>(CharState::Rising), 0);
    EXPECT_FALSE(c.has(CharState::Asleep));
    EXPECT_EQ(c.stateEnds[6], 0);
}

TEST_F(ActionsTest, PauseMovesEveryClockButTheSharedRecords) {
    const int row = hero(0, 20);
    pSelectedCharacter = row;
    const int record = Char_AddAction(row, kSkill, 1, 0);
    // The cooldown starts at the current time: 1000 + 4 x 1000 = 5000, which the pause later moves
    // to 10000.
    Action_SetTime(row, record);
    EXPECT_EQ(actPool[record].readyTime, 1000 + 4000);
    CharRecord& c = charPool[row];
    Char_SetState(row, static_cast<int>(CharState::Stunned), 2);
    c.buffs[0] = 0;
    // The buff slot is filled by hand, flags first and then its timer, so the test needs no buff
    // row in the tables.
    BuffSlot::AnyActive::set(c.buffs[0], true);
    BuffSlot::Active::set(c.buffs[0], true);
    c.buffTimers[0] = 2500;
    Potion_nTime = 3000;
    // Taken before the pause, so the last check holds whatever time the shared record happens to
    // carry.
    const int sharedReady = actPool[SharedAct::kHeroStand].readyTime;

    // The pause is given in milliseconds and added to each end time, so what was left of a
    // cooldown, state or buff is still left afterwards: the stun ends at 8000 instead of 3000.
    Char_AddPauseTime(row, 5000);
    EXPECT_EQ(actPool[record].readyTime, 10000);
    EXPECT_EQ(c.stateEnds[2], 3000 + 5000);
    EXPECT_EQ(c.buffTimers[0], 7500);
    EXPECT_EQ(Potion_nTime, 8000);
    EXPECT_EQ(actPool[SharedAct::kHeroStand].readyTime, sharedReady);
}

TEST_F(ActionsTest, OffHandAttackNeedsItsChanceAndEnchantStrikeIsCleared) {
    const int row = hero(0, 20);
    Char_SetLocation(row, 5, 5);
    const int attack = Char_AddAction(row, 7, 1, 0);
    const int other = hero(0, 1);
    Char_SetLocation(other, 6, 5);
    charPool[other].side = Side::kMonsters;
    Char_SetAttribute(row, Attr::OffHandChance, 0);
    // Without extra reach the attack has only the table's distance of 1, and the target at (6, 5)
    // is just that far from (5, 5).
    Char_SetAttribute(row, Attr::ExtraReach, 0);
    // A chance of 0 must never switch to the other attack; repeating the call would expose a roll
    // that sometimes succeeds.
    for (int i = 0; i < 50; ++i) {
        Char_SetAction(row, attack, other);
        ASSERT_EQ(charPool[row].currentAction, attack);
    }
    actPool[attack].effectIndex = kEnchantStrikeEffect;
    // Starting the attack again puts back the effect that its frame set names, so a strike effect
    // written into the record does not last beyond it.
    Char_SetAction(row, attack, other);
    EXPECT_EQ(actPool[attack].effectIndex, ActFrame[actPool[attack].frameSet].effectIndex);
    // At 100 the switch is certain, so a single call is enough, and the current action is no
    // longer the attack that was asked for.
    Char_SetAttribute(row, Attr::OffHandChance, 100);
    Char_SetAction(row, attack, other);
    EXPECT_EQ(charPool[row].currentAction, 195);
}

}  // namespace

// Outside field play a walk is given new paths until it arrives; with the destination taken for
// good the walker must come to a stand once a path has brought it no nearer.
TEST_F(ActionsTest, AScriptedWalkThatGetsNoNearerEndsStanding) {
    nGameState = GAMESTATE_EVENT;
    const int walker = fighter(1, 2, 2);
    const int blocker = monster(1, 6, 2);  // stands on the destination
    CharRecord& c = charPool[walker];
    const int walk = c.actionSlots[ActSlot::kWalk], stand = c.actionSlots[ActSlot::kStand];
    c.destX = 6;
    c.destY = 2;
    c.currentAction = walk;
    Char_SetPath(walker, 6, 2, 0);
    int frames = 0;
    // The limit of 200 frames turns a walk that never ends into a failed check instead of a test
    // that hangs.
    while (c.currentAction == walk && frames < 200) {
        Char_ProcessOneFrame(walker);
        ++c.processStamp;
        ++frames;
    }
    // The first path circles the blocker and ends as far away as it began: the walk stops there.
    EXPECT_EQ(c.currentAction, stand) << "still walking after " << frames << " frames";
    // The grid still names the blocker on the destination, so the walker neither entered the cell
    // nor overwrote its entry.
    EXPECT_EQ(Map_GetObjectIDWithType(6, 2, MapObject::kCharacter), blocker);
}

TEST_F(ActionsTest, AUsedUpPathThatBroughtTheWalkerNearerIsPlannedAgain) {
    nGameState = GAMESTATE_EVENT;
    const int walker = fighter(1, 5, 2);
    CharRecord& c = charPool[walker];
    const int walk = c.actionSlots[ActSlot::kWalk], stand = c.actionSlots[ActSlot::kStand];
    struct Case {
        int startDistance;
        int action;
    } cases[] = {{6, walk}, {4, stand}};
    // The walker stands at (5, 2), 4 cells from (9, 2). A path begun 6 away has gained 2 and is
    // planned again; one begun 4 away has gained nothing and ends in the stand action.
    for (const Case& k : cases) {
        c.destX = 9;
        c.destY = 2;
        c.currentAction = walk;
        c.pathIndex = 0;
        c.pathStartDistance = k.startDistance;
        // The return value tells the two outcomes apart: 0 while the walk goes on, 1 when the
        // stand action has taken its place.
        EXPECT_EQ(Char_SetAction(walker, walk, kNone), k.action == walk ? 0 : 1);
        EXPECT_EQ(c.currentAction, k.action) << "path began " << k.startDistance << " away";
    }
}

// A step onto a cell of an event's area starts the event, however quick the step: a swift draught
// takes 30 frames off the walk's wait, which leaves a step of a single frame.
TEST_F(ActionsTest, AStepOntoAnEventCellStartsTheEventAtAnySpeed) {
    constexpr int kSwiftUnit = 8, kEvent = 33;
    load({{ActData, 0, "nFrameIndex", 0},
          {ActData, 0, "nAfterAction", 1},
          {ActData, 1, "nFrameIndex", 1},
          {ActData, 1, "nAfterAction", 2},
          {ActUnit, kSwiftUnit, "nType", 6},
          {ActUnit, kSwiftUnit, "nOption1", static_cast<int>(CalcOp::Subtract)},
          {ActUnit, kSwiftUnit, "nOption2", static_cast<int>(Attr::WalkDelay)},
          {Evt, kEvent, "nCondBegin", 0},
          {Evt, kEvent, "nCondEnd", 1},
          {EvtCond, 0, "nType", 3},  // an area of map 1: the cell (2, 2)
          {EvtCond, 0, "nOption1", 1},
          {EvtCond, 0, "nOption2", 0x02020202}});
    for (const bool swift : {false, true}) {
        // The second pass needs fresh characters and an empty grid, or the first pass's walker
        // would still be there.
        CharMan_Init();
        MapGrid_Reset(20, 20);
        const int row = fighter(1, 2, 2);
        pSelectedCharacter = row;
        nPlayerList = {row, kNone, kNone};
        nGameState = GAMESTATE_FIELD;
        Evt_nEvent = kNone;
        if (swift) Char_SetBuf(row, row, kSwiftUnit, 30, 10);
        Map_SetEvent(2, 2);
        CharRecord& c = charPool[row];
        c.destX = 8;
        c.destY = 2;
        c.currentAction = c.nextAction = c.actionSlots[ActSlot::kWalk];
        Char_SetPath(row, 8, 2, 0);
        // The loop ends as soon as an event is set; 8 frames without one count as a failure at
        // either pace.
        for (int frame = 0; frame < 8 && Evt_nEvent == kNone; ++frame) {
            Char_ProcessOneFrame(row);
            ++c.processStamp;
        }
        EXPECT_EQ(Evt_nEvent, kEvent) << (swift ? "under a swift draught" : "at the usual pace");
        EXPECT_EQ(nGameState, GAMESTATE_EVENT);
    }
    // The event number is a global, so it is cleared to keep later tests from starting inside this
    // event.
    Evt_nEvent = kNone;
}
