#include "game/story/events.h"
#include "game/story/quests.h"
#include "game/world/game_state.h"
#include "party_fight_fixture.h"

// The far shore, which opens once the last beacon is lit, against heroes as the tables make them.

namespace {

using FarShoreTest = PartyFightTest;

constexpr int kEmberwick = 221;
/// The last main quest: once it is done the ferry comes to Emberwick's beacon pool.
constexpr int kLastMainQuest = 145;
constexpr int kFerryAtThePool = 67, kTheFarShore = 161;
/// The level of a party that has done the last beacon's errands.
constexpr int kFromTheLastBeacon = 75;
/// A cell of the road through Emberwick's square, inside the ferry scene's area.
constexpr int kRoadX = 12, kRoadY = 11;

/// Every field past the landing brings its monsters ten levels above their rows.
constexpr int kFieldLevels = 10;
constexpr int kFieldMonsters[] = {161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171,
                                  172, 173, 174, 175, 177, 178, 179, 180, 181, 182};
constexpr int kHollowWarden = 207, kOldMother = 208, kMireLord = 209, kRimeKing = 210;

// Before the last beacon's quest is done nothing opens the way: the ferry's scene does not wait on
// the square and the landing's first errand is not offered. Once it is, both are.
TEST_F(FarShoreTest, TheFerryComesOnlyOnceTheLastBeaconsQuestIsDone) {
    QuestMan_Init();
    Save_nMainPlayer = newHero(0, 5, 5, 75);
    Map_nID = kEmberwick;
    Evt_SetState(kFerryAtThePool, 0);
    for (const int state : {QuestState::NotStarted, QuestState::Running, QuestState::GoalReached}) {
        Quest_SetState(kLastMainQuest, state);
        EXPECT_NE(Evt_FindOnLoc(kRoadX, kRoadY), kFerryAtThePool) << "last main quest in state " << state;
        EXPECT_EQ(Quest_CheckBegin(kTheFarShore), 0) << "last main quest in state " << state;
    }
    Quest_SetState(kLastMainQuest, QuestState::Finished);
    EXPECT_EQ(Evt_FindOnLoc(kRoadX, kRoadY), kFerryAtThePool);
    EXPECT_EQ(Quest_CheckBegin(kTheFarShore), 1);
    Map_nID = 0;
    EXPECT_NE(Evt_FindOnLoc(kRoadX, kRoadY), kFerryAtThePool) << "the scene belongs to Emberwick";
}

// Out on the fields, where every monster fights ten levels up, the party that comes over from the
// last beacon beats each of them.
TEST_F(FarShoreTest, ThePartyFromTheLastBeaconBeatsEveryMonsterOfTheFields) {
    monsterLevelLift = kFieldLevels;
    expectAPartyBeats(kFieldMonsters, kFromTheLastBeacon);
}

// The optional bosses, ten levels up like everything past the landing: the party from the last
// beacon mostly falls before each on default attacks, and six levels more win as often as not.
TEST_F(FarShoreTest, TheOptionalBossesTakeMoreThanDefaultAttacks) {
    monsterLevelLift = kFieldLevels;
    for (const int boss : {kHollowWarden, kOldMother, kMireLord, kRimeKing}) {
        SCOPED_TRACE(boss);
        expectTheBossTakesMoreThanDefaultAttacks(boss, kFromTheLastBeacon, kFromTheLastBeacon + 6);
    }
}

}  // namespace
