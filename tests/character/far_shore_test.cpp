#include "game/data/ids/items.h"
#include "game/data/tables/quests.h"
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
/// A cell of the road through Emberwick's square, inside the ferry scene's area.
constexpr int kRoadX = 12, kRoadY = 11;

/// Every field past the landing brings its monsters ten levels above their rows.
constexpr int kFieldLevels = 10;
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

// The fields from the landing out to the four bosses' grounds, at the level of a party that has
// come through the coast: 55 on the downs, 60 under the Rime Crown and by the Mire Throne. Above
// 55 a party grows mostly through the gear that the coast's chests and drops gave it, so it fights
// in the best gear of its level, and the fields' monsters stand well below it.
TEST_F(FarShoreTest, ThePartyFromTheCoastWalksTheFields) {
    monsterLevelLift = kFieldLevels;
    const RoadMap fields[] = {
        {"the Saltgrass Downs", 55, {161, 162, 163}}, {"the old watch road", 56, {166, 167, 164}},
        {"the Greywood", 56, {169, 170, 165}},        {"the Elder Grove", 57, {171, 170}},
        {"the drowned orchard", 57, {181, 182}},      {"the saltmire", 58, {172, 173, 168}},
        {"the White Cliffs", 58, {177, 178, 179}},    {"the sinking mere", 59, {174, 175, 173}},
        {"the Mire Throne", 60, {174, 168}},          {"the Rime Crown", 60, {179, 180}},
    };
    expectTheRoadIsWalkable(fields, false, Gear::Best);
}

// The four optional bosses, ten levels up like everything past the landing, against parties of the
// level at which their hunts are offered, in the best gear of that level.
TEST_F(FarShoreTest, TheOptionalBossesCallForPotions) {
    monsterLevelLift = kFieldLevels;
    struct Boss {
        int id, hunt;
    };
    for (const Boss boss :
         {Boss{kHollowWarden, 166}, Boss{kOldMother, 191}, Boss{kMireLord, 192}, Boss{kRimeKing, 169}}) {
        SCOPED_TRACE(boss.id);
        expectTheBossCallsForPotions(boss.id, QuestData_nLevelLimit[boss.hunt],
                                     {ItemId::HealthPotionLarge, 10}, Gear::Best);
    }
}

}  // namespace
