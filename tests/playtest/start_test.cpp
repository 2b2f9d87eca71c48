#include "playtest/start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/clet.h"
#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/data/tables/actions.h"
#include "game/item/inventory.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/shell/frame.h"
#include "game/story/events.h"
#include "game/story/quests.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "host/files.h"
#include "playtest/invariants.h"
#include "playtest/session.h"
#include "support/programs.h"

namespace fs = std::filesystem;

namespace {

// The beacon quests that end the first chapters, the scene's own quest of the last foe, the
// ending's scene and the ferry's that follows it.
constexpr int kWickhillBeacon = 31, kHeartwoodBeacon = 34, kGlassBeacon = 69, kForgeBeacon = 103;
constexpr int kHeartOfTheTide = 145;
// The bestiary of the far lands, taken in the frost, names monsters of the last three regions.
constexpr int kFarBestiary = 168;
constexpr int kEndingEvent = 66, kFerryEvent = 67;
constexpr int kEmberwick = 221, kUnderhearthCamp = 197;

/// Makes a game in a program of its own, then loads it here from the main menu as a player does.
class StartGameTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(data); }
    void TearDown() override {
        if (app) app->terminate();
        app.reset();
        host::setDocumentsDir({});
        fs::remove_all(data);
    }

    void make(int chapter, int heroClass, int slot) {
        std::string output;
        const int status =
            run("XDG_DATA_HOME=" + data.string() + " " + beside("playtest").string() + " start " +
                    std::to_string(chapter) + " " + std::to_string(heroClass) + " " + std::to_string(slot),
                &output);
        ASSERT_EQ(status, 0) << output;
    }

    void load(int slot) {
        host::setDocumentsDir(data / "velmor");
        std::string error;
        app = playtest::launchHeadless(true, &error);
        ASSERT_TRUE(app) << error;
        playtest::reachMainMenu(*app);
        // Start, load, the slot.
        playtest::tapAt(*app, 239, 83);
        playtest::passTime(500);
        playtest::tapAt(*app, 240, 120);
        playtest::passTime(500);
        playtest::tapAt(*app, 242, playtest::slotRowY(slot));
        for (int step = 0; step < 40 && !fieldIsClear(); ++step) {
            if (Msg_bSet) playtest::holdKey(*app, PhoneKeyCode::Ok, 80);
            playtest::passTime(500);
        }
        ASSERT_TRUE(fieldIsClear()) << "state " << nState << "/" << nGameState;
    }

    static bool fieldIsClear() {
        return playtest::inField() && !Msg_bSet && !GetUIViewOpen() && !GetOpenPopup();
    }

    /// Walks the leader a second each way until he has moved; the field must stay in play.
    void expectWalkable() {
        const int row = pSelectedCharacter;
        ASSERT_TRUE(charPool.contains(row));
        const int x = charPool[row].tileX, y = charPool[row].tileY;
        for (int code : {PhoneKeyCode::Right, PhoneKeyCode::Left, PhoneKeyCode::Down, PhoneKeyCode::Up}) {
            playtest::holdKey(*app, code, 1000);
            playtest::passTime(300);
            if (charPool[row].tileX != x || charPool[row].tileY != y) break;
        }
        EXPECT_NE(std::make_pair(charPool[row].tileX, charPool[row].tileY), std::make_pair(x, y));
        EXPECT_TRUE(playtest::inField()) << "game state " << nGameState;
        EXPECT_EQ(playtest::checkGame(), std::vector<std::string>{});
    }

    /// The party's classes, the leader first, and its lowest level.
    static std::vector<int> classes(int* lowest) {
        std::vector<int> found;
        *lowest = 1000;
        for (int row : nPlayerList) {
            if (row == -1 || charPool[row].isFree()) continue;
            found.push_back(charPool[row].heroClass);
            *lowest = std::min(*lowest, charPool[row].level());
        }
        return found;
    }

    fs::path data = fs::temp_directory_path() / ("start_test_" + std::to_string(getpid()));
    std::unique_ptr<Application> app;
};

TEST_F(StartGameTest, AFifthChapterGameLoadsInItsCampWithThreeHeroesAndTheFourBeaconsBehindIt) {
    make(5, 1, 2);
    load(2);
    EXPECT_EQ(Map_nID, kUnderhearthCamp);
    int lowest = 0;
    EXPECT_EQ(classes(&lowest), (std::vector<int>{1, 0, 2}));
    EXPECT_GE(lowest, 38);
    for (int quest : {kWickhillBeacon, kHeartwoodBeacon, kGlassBeacon})
        EXPECT_EQ(Quest_GetState(quest), QuestState::Finished) << "quest " << quest;
    EXPECT_EQ(Quest_GetState(kForgeBeacon), QuestState::NotStarted);
    EXPECT_EQ(Evt_GetState(kEndingEvent), 0);
    expectWalkable();
}

// The party is the one a player brings from the first launch: the frost's side errands left once
// its road was walked at its level, gold for a few drinks rather than the quests' whole pay, no
// bestiary filled with monsters of regions not yet reached, and the skill points gathered in the
// skills learned first, as they were spent level by level.
TEST_F(StartGameTest, AFifthChapterPartyIsOneThatCameFromTheFirstLaunch) {
    make(5, 1, 1);
    load(1);
    int lowest = 0;
    classes(&lowest);
    EXPECT_LE(charPool[Save_nMainPlayer].level(), 42);
    EXPECT_GE(lowest, 38);
    EXPECT_LE(Inven_GetMoney(), 5000);
    EXPECT_NE(Quest_GetState(kFarBestiary), QuestState::Finished);
    for (int row : nPlayerList) {
        if (row == -1 || charPool[row].isFree()) continue;
        int learned = 0, deepest = 0;
        for (int act = 0; act < ActData.rows; ++act) {
            const int record = Char_SearchAction(row, act);
            if (record == -1 || !ActData_nSkill[act]) continue;
            ++learned;
            deepest = std::max(deepest, actPool[record].level);
        }
        EXPECT_LE(learned, 7) << "class " << charPool[row].heroClass;
        EXPECT_GE(deepest, 8) << "class " << charPool[row].heroClass;
    }
}

TEST_F(StartGameTest, AGameAfterTheEndingLoadsInEmberwickWithTheFerryWaiting) {
    make(8, 3, 0);
    load(0);
    EXPECT_EQ(Map_nID, kEmberwick);
    int lowest = 0;
    EXPECT_EQ(classes(&lowest), (std::vector<int>{3, 0, 2}));
    EXPECT_GE(lowest, 75);
    for (int quest : {kForgeBeacon, kHeartOfTheTide})
        EXPECT_EQ(Quest_GetState(quest), QuestState::Finished) << "quest " << quest;
    EXPECT_NE(Evt_GetState(kEndingEvent), 0);
    EXPECT_NE(Evt_GetState(kFerryEvent), 0);
    expectWalkable();
}

}  // namespace
