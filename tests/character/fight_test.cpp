/*
 * Runs whole fights frame by frame and checks what they leave behind: deaths, experience, hate,
 * party changes, warps and the end of online matches. Most tests place a few heroes and monsters,
 * set the player list and the selected hero, and then let ticks drive the characters, while others
 * call a single rule directly. Characters, actions, effects and hate entries come from fixed
 * shared pools, so a record that is not given back would be missing later. The online tests skip
 * the fighting: they mark a character dead and run the handling of its death at once.
 */
#include "combat_fixture.h"
#include "game/data/ids/maps.h"
#include "game/online/connection.h"
#include "game/shell/save_slots.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/world/deaths.h"
#include "game/world/game_over.h"
#include "game/world/map_warps.h"
#include "game/world/spawner.h"

namespace {

// Follows one kill from the first key press to the reward: choosing a target, walking three tiles,
// striking, then freeing the wolf's row and its tile.
TEST_F(CombatTest, SelectedHeroKillsAMonsterAndLevels) {
    const int hero = fighter(1, 5, 5);
    nPlayerList[0] = hero;
    pSelectedCharacter = hero;
    const int wolf = monster(1, 8, 5, 30, 1);
    // Five more than level 1 needs, so this single kill is enough to reach level 2.
    charPool[wolf].experience = Char_GetNextExperience(1) + 5;

    // The action key is held: the hero walks up to the nearest enemy, then strikes until it falls.
    ASSERT_EQ(Char_DoAction(hero, charPool[hero].actionSlots[ActSlot::kDefaultAttack]), 1);
    EXPECT_EQ(charPool[hero].target, wolf);
    // The key is set again before each tick so that it counts as held. The bound of 300 frames
    // turns a fight that never ends into a failed check instead of a hang.
    for (int i = 0; i < 300 && !charPool[wolf].isFree(); ++i) {
        S_bKeyPressed = 1;
        S_nKeyCode = KeySet_nData[kKeyRoleOk];
        tick();
    }
    S_bKeyPressed = 0;

    EXPECT_TRUE(charPool[wolf].isFree());
    EXPECT_EQ(charPool[hero].level(), 2);
    EXPECT_EQ(Map_GetObject(8, 5), kNone);
    // With its victim gone the hero goes back to standing.
    run(30);
    EXPECT_EQ(charPool[hero].currentAction, charPool[hero].actionSlots[ActSlot::kStand]);
    EXPECT_EQ(charPool[hero].target, kNone);
}

// The hero has no attack and never acts, so everything that happens here comes from the monster:
// it notices him, gathers hate, closes the distance of four tiles and kills him.
TEST_F(CombatTest, MonsterNoticesHuntsAndKillsAHero) {
    const int hero = fighter(1, 5, 5, 30, 0);
    nPlayerList[0] = hero;
    pSelectedCharacter = hero;
    const int wolf = monster(3, 9, 5, 100, 12);

    run(10);  // it notices the hero when its stand has run out
    EXPECT_EQ(charPool[wolf].inCombat, 1);
    EXPECT_GT(Char_GetHatePoint(wolf, hero), 0);
    // Noticing alone gives some hate, but no more than the default amount.
    EXPECT_LE(Char_GetHatePoint(wolf, hero), Hate_GetDefaultValue(1));
    for (int i = 0; i < 300 && !charPool[hero].has(CharState::Dead); ++i) tick();
    ASSERT_TRUE(charPool[hero].has(CharState::Dead));
    // It had to walk up to the hero to kill him.
    EXPECT_LE(Char_GetDistance(wolf, hero), 1);

    run(5);
    EXPECT_EQ(nGameState, GAMESTATE_GAMEOVER);
    // The aftermath runs once: back in field play nothing ends the game again.
    nGameState = GAMESTATE_FIELD;
    run(10);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(charPool[hero].frameCounter, 3);  // the body lies still
    // A dead hero no longer blocks his tile, although his row stays in use.
    EXPECT_EQ(Map_GetObject(5, 5), kNone);
    run(40);
    EXPECT_EQ(charPool[wolf].inCombat, 0);  // no living victim is left
    // The hate against the dead hero no longer yields a victim, which is what lets the wolf leave
    // combat.
    EXPECT_EQ(Char_GetMaxHateCharacter(wolf), kNone);
}

// Covers both halves of following. Out of combat the follower walks from seven tiles away until it
// is within two, then stands; once the leader fights, it takes over the leader's target.
TEST_F(CombatTest, FollowersWalkToTheLeaderAndJoinItsFight) {
    const int leader = fighter(5, 5, 5);
    const int follower = fighter(5, 5, 12);
    nPlayerList[0] = leader;
    nPlayerList[1] = follower;
    pSelectedCharacter = leader;

    Party_Follow();
    EXPECT_EQ(Action_GetId(charPool[follower].currentAction), ActionId::Walk);
    run(60);
    EXPECT_LE(Fast_Distance(5, 5, charPool[follower].tileX, charPool[follower].tileY), 2);
    EXPECT_EQ(charPool[follower].currentAction, charPool[follower].actionSlots[ActSlot::kStand]);

    // With 500 HP and no attack the wolf outlasts the 80 frames without hurting anyone.
    const int wolf = monster(1, 6, 2, 500, 0, 1);
    // The leader's fight is only written into the record, so the follower has something to join
    // without the leader having struck.
    charPool[leader].inCombat = 1;
    charPool[leader].target = wolf;
    Char_Follow(follower);
    EXPECT_EQ(charPool[follower].inCombat, 1);
    EXPECT_EQ(charPool[follower].target, wolf);
    run(80);
    EXPECT_LT(Char_GetAttribute(wolf, Attr::Hp), 500);
    // Shows that the lost HP is the follower's work.
    EXPECT_EQ(charPool[wolf].lastAttacker, follower);
}

// The switch works in reverse: set, it keeps the helper out of the fight; cleared, it lets the
// helper go for the attacker of a party member.
TEST_F(CombatTest, IdleMemberAssistsAHitMemberOnlyWithItsSwitchAtZero) {
    const int leader = fighter(5, 5, 5);
    const int helper = fighter(5, 6, 6);
    nPlayerList[0] = leader;
    nPlayerList[1] = helper;
    pSelectedCharacter = leader;
    const int wolf = monster(1, 4, 5);
    // The attack on the leader is set up by hand from both sides: the wolf has him as its target,
    // and he remembers the wolf as his last attacker.
    charPool[wolf].target = leader;
    charPool[wolf].inCombat = 1;
    charPool[leader].lastAttacker = wolf;
    PlayerInfo::HateLevel::set(playerData[leader].info, 3);

    PlayerInfo::AssistSwitch::set(playerData[helper].info, true);
    // The call returns 1 with either setting, so only the target tells following from assisting.
    EXPECT_EQ(Char_ProcessAI(helper), 1);
    EXPECT_EQ(charPool[helper].target, kNone);  // it only follows

    PlayerInfo::AssistSwitch::set(playerData[helper].info, false);
    EXPECT_EQ(Char_ProcessAI(helper), 1);
    EXPECT_EQ(charPool[helper].target, wolf);
}

// The victim is the valid entry with the most hate. The steps change one thing at a time: an equal
// amount, one point more, then a state that hides the leading victim.
TEST_F(CombatTest, HatePicksTheVictim) {
    const int a = fighter(1, 5, 5);
    const int b = fighter(1, 5, 7);
    const int wolf = monster(1, 6, 6);
    pSelectedCharacter = a;
    Char_CalculateHatePoint(wolf, a, static_cast<int>(CalcOp::Add), 40);
    Char_CalculateHatePoint(wolf, b, static_cast<int>(CalcOp::Add), 40);
    EXPECT_EQ(Char_GetMaxHateCharacter(wolf), a);  // a tie goes to the first entry
    Char_CalculateHatePoint(wolf, b, static_cast<int>(CalcOp::Add), 1);
    // Now 41 against 40.
    EXPECT_EQ(Char_GetMaxHateCharacter(wolf), b);
    charPool[b].states.set(CharState::Invisible);
    EXPECT_EQ(Char_GetMaxHateCharacter(wolf), a);  // an invisible victim is passed over
    charPool[b].states.clear(CharState::Invisible);

    // Amounts keep 16 bits; a summon draws four times the hate; falling to 0 frees the entry.
    Char_CalculateHatePoint(wolf, a, static_cast<int>(CalcOp::Replace), 70000);
    // 70000 - 65536 = 4464 is what remains of the amount.
    EXPECT_EQ(Char_GetHatePoint(wolf, a), 70000 & 0xFFFF);
    charPool[b].states.set(CharState::Summoned);
    // Clears the 41 points from before, so the next addition starts from nothing: 10 x 4 = 40.
    Char_CalculateHatePoint(wolf, b, static_cast<int>(CalcOp::Replace), 0);
    Char_CalculateHatePoint(wolf, b, static_cast<int>(CalcOp::Add), 10);
    EXPECT_EQ(Char_GetHatePoint(wolf, b), 40);
    // Counted while the entry against b is still in use, so that its release shows as one more.
    const int free = freeHateEntries();
    Char_CalculateHatePoint(wolf, b, static_cast<int>(CalcOp::Subtract), 40);
    EXPECT_EQ(freeHateEntries(), free + 1);
    // The selected hero's side keeps none.
    EXPECT_EQ(Char_CalculateHatePoint(a, wolf, static_cast<int>(CalcOp::Add), 5), kNone);
}

// When no entry is free, a new hater may take over one whose owner stands outside the processed
// window. If every owner is inside, the new hate is dropped and kNone comes back.
TEST_F(CombatTest, AFullHateTableReclaimsOnlyHatersOutsideTheWindow) {
    const int a = fighter(1, 5, 5);
    pSelectedCharacter = a;
    const int far = monster(1, 18, 18);
    const int mid = monster(1, 8, 8);
    // Fills the whole table. Entry 7 alone belongs to the distant monster at (18, 18); the rest
    // belong to the one at (8, 8).
    for (int i = 0; i < kHateEntries; ++i) Hate_Set(i, i == 7 ? far : mid, a, 5);
    const int near = monster(1, 6, 6);
    EXPECT_EQ(Char_CalculateHatePoint(near, a, static_cast<int>(CalcOp::Add), 3), kNone);
    // Narrowing the window to column 10 leaves the monster at x 18 outside and the one at x 8
    // inside, so entry 7 is the only one that can be taken.
    Process_nEndTileX = 10;
    EXPECT_EQ(Char_CalculateHatePoint(near, a, static_cast<int>(CalcOp::Add), 3), 7);
    // The reused entry starts afresh: 3, not 5 + 3.
    EXPECT_EQ(Char_GetHatePoint(near, a), 3);
}

// A long fight with many deaths has to return each borrowed record. The free counts are taken
// before anyone is created and compared after the last character is gone.
TEST_F(CombatTest, SeededBrawlGivesEveryRecordBack) {
    const int actions = freeActionRecords();
    const int effects = freeEffectRows();
    const int rows = freeRows();
    // A fixed seed makes the run repeat exactly, so a failure can be reproduced.
    RandSeed(1234);
    const int a = fighter(10, 4, 4, 400, 9);
    const int b = fighter(10, 5, 4, 400, 9);
    const int c = fighter(10, 6, 4, 400, 9);
    nPlayerList = {a, b, c};
    pSelectedCharacter = a;
    // Two rows of six, three tiles apart: number 7 stands at x 2 + 1 x 3 = 5 and y 10 + 1 x 4 =
    // 14.
    for (int i = 0; i < 12; ++i) monster(3, 2 + (i % 6) * 3, 10 + (i / 6) * 4, 60, 4);

    for (int frame = 0; frame < 4000; ++frame) {
        tick();
        // The selected hero swings at whatever is nearest whenever it idles.
        if (charPool[a].currentAction == charPool[a].actionSlots[ActSlot::kStand] && Char_CheckValid(a))
            Char_DoAction(a, charPool[a].actionSlots[ActSlot::kDefaultAttack]);
    }
    int monstersLeft = 0;
    for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row) monstersLeft += !charPool[row].isFree();
    EXPECT_LT(monstersLeft, 12);  // there was a fight
    // Both started with 400 HP, so a sum below 800 means that at least one of them was hit.
    EXPECT_LT(Char_GetAttribute(b, Attr::Hp) + Char_GetAttribute(c, Attr::Hp), 800);
    for (int row = 0; row < kCharPoolSize; ++row) {
        if (charPool[row].isFree()) continue;
        // The tile is cleared first, while the record still holds its position. A character that
        // stands nowhere has no tile to clear.
        if (charPool[row].tileX != kNone) Map_ResetObject(charPool[row].tileX, charPool[row].tileY);
        CharMan_Dellocate(row);
    }
    EXPECT_EQ(freeRows(), rows);
    EXPECT_EQ(freeActionRecords(), actions);
    EXPECT_EQ(freeEffectRows(), effects);
    EXPECT_EQ(freeHateEntries(), kHateEntries);
}

TEST_F(CombatTest, FrozenRisingAndExpiringCharacters) {
    const int hero = fighter(1, 5, 5);
    const int wolf = monster(1, 9, 9);
    CharRecord& h = charPool[hero];
    // A stunned hero keeps its frame count.
    Char_SetState(hero, static_cast<int>(CharState::Stunned), 2);
    const int frame = h.frameCounter;
    run(10);
    EXPECT_EQ(h.frameCounter, frame);
    // Together with the ten frames above, this is long enough for the stun to end.
    run(40);
    EXPECT_TRUE(h.has(CharState::Normal));  // its time ran out

    // Rising takes 32 frames and ends standing.
    Char_SetState(hero, static_cast<int>(CharState::Rising), 0);
    h.frameCounter = 0;
    // Starting from a counter of 0, frame 31 is the last one that still rises; the single frame
    // after it ends the state.
    run(31);
    EXPECT_TRUE(h.has(CharState::Rising));
    run(1);
    EXPECT_FALSE(h.has(CharState::Rising));
    EXPECT_EQ(h.currentAction, h.actionSlots[ActSlot::kStand]);

    // A summon whose lifetime ends drops to 0 HP at once and dies on the next frame.
    Char_SetState(wolf, static_cast<int>(CharState::Summoned), 1);
    // Moves the clock on by hand instead of running frames, which is enough to end a lifetime of
    // 1.
    g_nCurrentTime += 1000;
    tick();
    EXPECT_EQ(Char_GetAttribute(wolf, Attr::Hp), 0);
    EXPECT_FALSE(charPool[wolf].has(CharState::Dead));
    tick();
    EXPECT_TRUE(charPool[wolf].has(CharState::Dead));
}

// Shares go by level. The levels 10, 10 and 20 add up to 40, so 108 points split into 27, 27 and
// 54.
TEST_F(CombatTest, PartyShareOfExperienceWorkedByHand) {
    const int main = fighter(10, 2, 2);
    const int second = fighter(10, 3, 2);
    const int third = fighter(20, 4, 2);
    nPlayerList = {main, second, third};
    Save_nMainPlayer = main;
    pSelectedCharacter = main;
    // Only the gain is compared, since the fighters may not start from zero experience.
    const int before[] = {charPool[main].experience, charPool[second].experience, charPool[third].experience};
    // total 100 + 5 + 5 = 110; f = 110; each gets (110 - 2) x level / 40, the selected hero 2 more.
    Party_AddExperience(100, 10);
    // The 2 points held back from the split go here, so 29 + 27 + 54 uses up the whole 110.
    EXPECT_EQ(charPool[main].experience - before[0], 27 + 2);
    EXPECT_EQ(charPool[second].experience - before[1], 27);
    EXPECT_EQ(charPool[third].experience - before[2], 54);
}

// The target frame follows what the controlled hero goes for, and only the controlled hero.
TEST_F(CombatTest, TheTargetFrameNamesTheSelectedHerosTarget) {
    const int hero = fighter(1, 5, 5);
    const int ally = fighter(1, 5, 6);
    const int wolf = monster(1, 6, 5);
    nPlayerList = {hero, ally, kNone};
    pSelectedCharacter = hero;
    Target_nIndex = kNone;
    Char_SetAction(ally, charPool[ally].actionSlots[ActSlot::kDefaultAttack], wolf);
    EXPECT_EQ(Target_nIndex, kNone) << "a follower's target is not shown";
    Char_SetAction(hero, charPool[hero].actionSlots[ActSlot::kDefaultAttack], wolf);
    EXPECT_EQ(Target_nIndex, wolf);
    Char_SetAction(hero, charPool[hero].actionSlots[ActSlot::kStand], kNone);
    EXPECT_EQ(Target_nIndex, kNone);
}

// Removal empties the slot without moving the others up, so b keeps place 1 and the selected index
// follows it there.
TEST_F(CombatTest, RemovingTheSelectedMemberSelectsAnother) {
    const int a = fighter(1, 2, 2);
    const int b = fighter(1, 3, 2);
    nPlayerList = {a, b, kNone};
    pSelectedCharacter = a;
    const int wolf = monster(1, 2, 3);
    charPool[wolf].target = a;
    charPool[wolf].inCombat = 1;
    Party_Remove(0);
    EXPECT_EQ(nPlayerList[0], kNone);
    EXPECT_EQ(pSelectedCharacter, b);
    EXPECT_EQ(nSelectedCharIndex, 1);
    // The wolf was fighting the removed hero and must not go on hunting a row that has left the
    // party.
    EXPECT_EQ(charPool[wolf].inCombat, 0);
    EXPECT_EQ(Map_GetObject(2, 2), kNone);
    Party_Remove(1);
    EXPECT_EQ(pSelectedCharacter, b);  // nobody is left to take over
    EXPECT_EQ(Party_GetCount(), 0);
    // An empty party counts as wholly dead.
    EXPECT_EQ(Party_IsDeadAll(1), 1);
}

}  // namespace

namespace {

// These warps stop at a question: the map stays the same, the hero stands still, and the state and
// text depend on where the warp starts and leads.
TEST_F(CombatTest, WarpsIntoTheArenaAndBetweenTheOnlineTownsAskFirst) {
    struct Case {
        int from, to, state;
        Text question;
    };
    const Case cases[] = {
        {1, MapId::Arena, GAMESTATE_NPC_TALK, Text::ArenaFeeQuestion},
        {MapId::OnlineTown, MapId::BonusHub, GAMESTATE_FROZEN, Text::LeaveForWarp},
        {MapId::BonusHub, MapId::OnlineTown, GAMESTATE_FROZEN, Text::ConnectQuestion},
    };
    // Each round rebuilds the tables, the grid, the warps and the message box, so no earlier
    // question can satisfy a later check.
    for (const Case& c : cases) {
        load(kBasicActions());
        MapGrid_Reset(20, 20);
        Warp_Reset();
        Msg_InitBox();
        Net_nNextTask = 0;
        Map_nID = c.from;
        const int hero = fighter(1, 5, 5);
        nPlayerList[0] = hero;
        pSelectedCharacter = hero;
        charPool[hero].direction = Direction::kRight;
        // The warp lies on the hero's own tile and opens to the right, so pressing right is enough
        // to trigger it without a step.
        Map_SetWarp(5, 5, Direction::kRight, c.to, 2, 2, Direction::kDown, kWarpSound);
        S_bKeyPressed = 1;
        S_nKeyCode = KeySet_nData[kKeyRoleRight];
        EXPECT_EQ(Char_ProcessAI(hero), 1) << c.to;
        EXPECT_EQ(Map_nID, c.from) << "the party waits for the answer";
        EXPECT_EQ(nGameState, c.state) << c.to;
        EXPECT_EQ(Msg_nTextID, static_cast<int>(c.question)) << c.to;
        EXPECT_EQ(charPool[hero].currentAction, charPool[hero].actionSlots[ActSlot::kStand]);
    }
    // The task is zeroed at the start of each round, so this value comes from the last case, the
    // way back to the online town.
    EXPECT_EQ(Net_nNextTask, NetNextTask::ReturnToTown);
    ForceStateChange = 0;
    Msg_InitBox();
    Net_nNextTask = 0;
}

// Online matches: heroes of another player, on the monsters' side, in the enemy list.
class OnlineDeathTest : public CombatTest {
protected:
    // Puts the game into a waiting online match with no wins, no match data and no opponents.
    void SetUp() override {
        CombatTest::SetUp();
        Net_nState = NetState::Waiting;
        SaveSlot_nFrom = SlotPurpose::Online;
        Net_nWinCount = 0;
        Net_nDataInfo.fill(0);
        nEnemyList.fill(kNone);
    }
    void TearDown() override {
        Net_nState = NetState::Offline;
        SaveSlot_nFrom = SlotPurpose::Load;
        Net_nWinCount = 0;
        Net_nDataInfo.fill(0);
        nEnemyList.fill(kNone);
    }
    // Adds a hero on the monsters' side and enters its row in the enemy list, where its death is
    // looked up.
    int opponent(int slot, int x, int y) {
        const int row = fighter(1, x, y);
        charPool[row].side = Side::kMonsters;
        nEnemyList[slot] = row;
        return row;
    }
    // Death is applied in one step, so the checks that follow need no ticks and no damage.
    static void fall(int row) {
        charPool[row].states.set(CharState::Dead);
        Char_ProcessDead(row);
    }
};

TEST_F(OnlineDeathTest, FallenPartyLosesTheMatchOnlyInAnOnlineGame) {
    struct Case {
        int map, netState, from, page, netAfter;
    };
    // A loss is reported only when three things meet: the arena or siege map, a waiting connection
    // and a game started for online play. Each of the last three rows breaks one of them, and the
    // network state then stays as it was.
    const Case cases[] = {
        {MapId::Arena, NetState::Waiting, SlotPurpose::Online, GameOverPage::AwaitingResult, NetState::Idle},
        {MapId::Siege, NetState::Waiting, SlotPurpose::Online, GameOverPage::AwaitingResult, NetState::Idle},
        {245, NetState::Waiting, SlotPurpose::Online, GameOverPage::Fallen, NetState::Waiting},
        {MapId::Arena, NetState::Offline, SlotPurpose::Online, GameOverPage::Fallen, NetState::Offline},
        {MapId::Arena, NetState::Waiting, SlotPurpose::Load, GameOverPage::Fallen, NetState::Waiting},
    };
    for (const Case& c : cases) {
        load(kBasicActions());
        Map_nID = c.map;
        Net_nState = c.netState;
        SaveSlot_nFrom = c.from;
        const int hero = fighter(1, 5, 5);
        nPlayerList[0] = hero;
        fall(hero);
        EXPECT_EQ(nGameState, GAMESTATE_GAMEOVER) << c.map;
        EXPECT_EQ(nGameSubState, c.page) << c.map;
        EXPECT_EQ(Net_nState, c.netAfter) << c.map;
    }
}

// A win is counted when the enemy list runs empty, not for each fallen opponent.
TEST_F(OnlineDeathTest, ArenaRoundEndsWhenTheLastOpponentFalls) {
    Map_nID = MapId::Arena;
    const int first = opponent(0, 8, 5);
    const int second = opponent(1, 9, 5);
    fall(first);
    EXPECT_TRUE(charPool[first].isFree());
    EXPECT_EQ(nEnemyList[0], kNone);
    EXPECT_EQ(Net_nWinCount, 0);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);

    fall(second);
    EXPECT_TRUE(charPool[second].isFree());
    EXPECT_EQ(Net_nWinCount, 1);
    EXPECT_EQ(nGameState, GAMESTATE_FROZEN);  // the next round is asked for

    // The fifth win ends the match; outside field play the last body stays where it fell.
    nGameState = GAMESTATE_FIELD;
    // Four wins are set beforehand so that the next one is the fifth.
    Net_nWinCount = 4;
    const int third = opponent(0, 8, 5);
    fall(third);
    EXPECT_EQ(nGameState, GAMESTATE_GAMEOVER);
    nGameState = GAMESTATE_MENU;
    const int fourth = opponent(0, 8, 6);
    fall(fourth);
    EXPECT_FALSE(charPool[fourth].isFree());
    EXPECT_EQ(nEnemyList[0], fourth);
}

// The first two defenders are not part of the count of those still to come: it stays at 5 while
// they fall, and the stage moves from 0 to 1 only when both are gone.
TEST_F(OnlineDeathTest, SiegeGuardsLeaveOnceTheFirstDefendersHaveFallen) {
    Map_nID = MapId::Siege;
    Net_nDataInfo[MatchWord::kSentIn] = 5;
    const int first = opponent(0, 8, 5);
    const int second = opponent(1, 9, 5);
    fall(first);
    EXPECT_EQ(Net_nDataInfo[MatchWord::kStage], 0);
    fall(second);
    EXPECT_EQ(Net_nDataInfo[MatchWord::kStage], 1);
    EXPECT_EQ(Net_nDataInfo[MatchWord::kSentIn], 5);
    // From then on each fallen defender counts down the ones still to come.
    fall(opponent(0, 8, 5));
    EXPECT_EQ(Net_nDataInfo[MatchWord::kSentIn], 4);
    EXPECT_EQ(nEnemyList[0], kNone);
}

TEST_F(OnlineDeathTest, KeepCountsDefendersAndTheFifthWinEndsIt) {
    Map_nID = MapId::SiegeKeep;
    Net_nDataInfo[MatchWord::kSentIn] = 6;
    // Slot 0 can be used again each time, because a fallen opponent is taken out of the list. In
    // the keep every single fall is a win.
    for (int i = 0; i < 4; ++i) fall(opponent(0, 8, 5));
    EXPECT_EQ(Net_nWinCount, 4);
    EXPECT_EQ(Net_nState, NetState::Waiting);
    fall(opponent(0, 8, 5));
    // The fifth win closes the match and resets the wins to 0.
    EXPECT_EQ(Net_nWinCount, 0);
    EXPECT_EQ(Net_nState, NetState::Idle);
    // Five falls from 6 leave 1, so the last fall is still counted although it ends the match.
    EXPECT_EQ(Net_nDataInfo[MatchWord::kSentIn], 1);
}

}  // namespace
