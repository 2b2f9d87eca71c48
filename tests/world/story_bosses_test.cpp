#include <gtest/gtest.h>

#include <vector>

#include "game/character/character_pool.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/story/quests.h"
#include "game/world/deaths.h"
#include "game/world/quest_state.h"
#include "world_fixture.h"

// The bosses of the shipped story stand only while the quest that sends the party after them runs:
// every visit while it runs, never before it and never again once they have fallen.

namespace {

using namespace world_testing;

struct StoryBoss {
    int row, map, monster, quest;
};

/// The kind of quest that a boss's death completes; the last foe's quest ends by the scene of its
/// death instead.
constexpr int kHuntQuest = 3;

/// The quest spawn rows that bring a boss.
std::vector<StoryBoss> storyBosses() {
    std::vector<StoryBoss> out;
    constexpr int kMonsterRow = 1, kLastPlainType = 3;
    for (int row = 0; row < QuestGen.rows; ++row) {
        const int monster = QuestGen_nID[row];
        if (QuestGen_nType[row] == kMonsterRow && Monster.contains(monster) &&
            Monster_nType[monster] > kLastPlainType)
            out.push_back({row, QuestGen_nMap[row], monster, QuestGen_nQuest[row]});
    }
    return out;
}

/// The character rows of that monster on the map.
std::vector<int> standing(int monster) {
    std::vector<int> out;
    for (int row = 0; row < charPool.size(); ++row)
        if (!charPool[row].isFree() && charPool[row].kind == CharKind::Monster &&
            charPool[row].monsterId == monster)
            out.push_back(row);
    return out;
}

/// A visit: the map loads and the spawner has had its first tick and a few minutes more.
void visit(int map) {
    Map_Load(map, 0, 0);
    for (int tick = 0; tick < 40; ++tick) Gen_Process();
}

class StoryBossesTest : public ::testing::Test {
protected:
    WorldBundle bundle;
};

TEST_F(StoryBossesTest, ABossStandsOnlyWhileItsQuestRunsAndNeverAfterItFalls) {
    pack::Problems problems;
    bundle.build(pack::readContent(repoContent(), problems));
    ASSERT_TRUE(problems.empty());
    const std::vector<StoryBoss> bosses = storyBosses();
    ASSERT_GE(bosses.size(), 7u) << "the five beacons' bosses and the two side dungeons'";
    for (const StoryBoss& boss : bosses) {
        SCOPED_TRACE(testing::Message()
                     << "boss " << boss.monster << " on map " << boss.map << ", quest " << boss.quest);
        QuestMan_Init();
        visit(boss.map);
        EXPECT_TRUE(standing(boss.monster).empty()) << "before the quest is taken";

        Quest_SetState(boss.quest, QuestState::Running);
        visit(boss.map);
        ASSERT_EQ(standing(boss.monster).size(), 1u) << "once, on its own tile, on the first tick";
        const int row = standing(boss.monster)[0];
        EXPECT_EQ(charPool[row].tileX, QuestGen_nX[boss.row]);
        EXPECT_EQ(charPool[row].tileY, QuestGen_nY[boss.row]);

        // The party falls and comes back: the boss is there again, and only one of it.
        visit(boss.map);
        ASSERT_EQ(standing(boss.monster).size(), 1u) << "a fallen party meets it again";

        ProcessDeadMonster(standing(boss.monster)[0]);
        nGameState = GAMESTATE_FIELD;  // its relighting scene would start here
        if (QuestData_nType[boss.quest] == kHuntQuest)
            EXPECT_EQ(Quest_GetState(boss.quest), QuestState::GoalReached);
        else
            Quest_SetState(boss.quest, QuestState::Finished);  // the scene at its death ends the quest
        for (int tick = 0; tick < 100; ++tick) Gen_Process();
        EXPECT_TRUE(standing(boss.monster).empty()) << "not within the visit";
        visit(boss.map);
        EXPECT_TRUE(standing(boss.monster).empty()) << "not on the way back to report";
        Quest_SetState(boss.quest, QuestState::Finished);
        visit(boss.map);
        EXPECT_TRUE(standing(boss.monster).empty()) << "not beside the keeper who has made peace";
    }
}

}  // namespace
