/*
 * Checks the creation of a hero, from rolling the stats to entering the game. Create_PressKey
 * walks the pages from class to stats, name and confirmation, and Back walks the same way in
 * reverse. A touch only shows the class and leaves a key in gButtonTouchState, and the change of
 * control waits until that key is pressed. All of this lives in globals, which SetUp fills with a
 * small set of texts and class tables.
 */
#include "game/shell/creation.h"

#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/shell/game_keys.h"
#include "game/ui/message_box.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "runtime/strings.h"
#include "shell/shell_fixture.h"

namespace {

class CreationTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Creation_Reset();
        MessageBox_Reset();
        Msg_strInput = {};
        for (MediaHandle& h : TextStr_strText.handles) h = {};
        StrCpy2(TextStr_strText.handles[static_cast<int>(Text::DefaultName)], "Wanderer");
        // The two main stats of each class as packed 4-bit columns: (0, 2), (3, 4), (3, 4), (1, 3),
        // (0, 1), (1, 5).
        StrCpy2(Class_nStatus1.handle, "\x03\x31\x01");
        StrCpy2(Class_nStatus2.handle, "\x24\x43\x15");
        nState = ShellState::Game;
        // Leaving this state for the event records it as the previous one, which the last test
        // relies on.
        nGameState = GAMESTATE_CREATE;
    }
    void TearDown() override {
        // These tables are globals, so they are emptied again and nothing set here reaches another
        // test.
        Class_nStatus1.handle = Class_nStatus2.handle = {};
        for (MediaHandle& h : TextStr_strText.handles) h = {};
        ShellTest::TearDown();
    }
    static std::string text(MediaHandle h) { return std::string(MediaText(h)); }
};

TEST_F(CreationTest, RollsReachTheSumWithStrongMainStats) {
    const int mains[6][2] = {{0, 2}, {3, 4}, {3, 4}, {1, 3}, {0, 1}, {1, 5}};
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        Create_nClass = heroClass;
        for (int roll = 0; roll < 200; ++roll) {
            // Zero asks for a roll, and any other value used here is written into every stat as it
            // is. Rolls are random, so each class is tried 200 times.
            Init_ResetStatus(0);
            int sum = 0;
            for (int stat = 0; stat < kStatCount; ++stat) {
                const int value = Create_nStatus[stat];
                sum += value;
                const bool main = stat == mains[heroClass][0] || stat == mains[heroClass][1];
                ASSERT_GE(value, main ? 10 : 2) << "class " << heroClass << " stat " << stat;
                ASSERT_LE(value, 18);
            }
            ASSERT_GE(sum, kMinRolledStatSum);
        }
    }
    Init_ResetStatus(7);
    for (int value : Create_nStatus.records) EXPECT_EQ(value, 7);
}

TEST_F(CreationTest, PagesRerollAndResetTheNameOnTheWayForward) {
    Create_SetState(CreatePage::ClassChoice);
    // No roll goes below 2, so a stat that is no longer 1 proves that OK rolled again.
    Init_ResetStatus(1);
    Create_PressKey(GameKey::Ok);
    EXPECT_EQ(nGameSubState, CreatePage::Stats);
    EXPECT_NE(Create_nStatus[0], 1) << "every OK on the class page rolls again";

    Create_PressKey(GameKey::Ok);
    EXPECT_EQ(nGameSubState, CreatePage::Name);
    EXPECT_EQ(text(Msg_strInput), "Wanderer");
    StrCpy2(Msg_strInput, "Arlen");
    Create_PressKey(GameKey::Ok);
    EXPECT_EQ(nGameSubState, CreatePage::Confirm);
    // Two steps back, through the name page to the stats. Neither may touch the typed name, which
    // is replaced only on entering the name page with OK.
    Create_PressKey(GameKey::Back);
    Create_PressKey(GameKey::Back);
    EXPECT_EQ(nGameSubState, CreatePage::Stats);
    EXPECT_EQ(text(Msg_strInput), "Arlen");
    Create_PressKey(GameKey::Ok);
    EXPECT_EQ(text(Msg_strInput), "Wanderer") << "going forward again starts from the initial name";
    Create_PressKey(GameKey::Back);
    Create_PressKey(GameKey::Back);
    EXPECT_EQ(nGameSubState, CreatePage::ClassChoice);
}

TEST_F(CreationTest, TouchingAClassShowsItAndHandsItTheControlOnTheNextKey) {
    CharMan_Init();
    Pool<int, kStatCount> stats{};
    // Row and class must be the same number, because the checks below read the selected row as the
    // class.
    for (int heroClass = 0; heroClass < kHeroClasses; ++heroClass)
        ASSERT_EQ(CharMan_CreatePlayer(heroClass, stats, 1, false, kNone, kNone), heroClass);
    pSelectedCharacter = nSelectedCharacter = 1;
    Create_SetState(CreatePage::ClassChoice);

    Create_TouchPress(260 + 65 + 10, 67 + 55 + 10);  // class 4, second row
    EXPECT_EQ(Create_nClass, 4);
    EXPECT_EQ(pSelectedCharacter, 1) << "control moves only when the touch's key arrives";
    ASSERT_EQ(gButtonTouchState.active, 1);
    // Stands in for the later moment at which the touch's key is delivered.
    Create_PressKey(gButtonTouchState.key);
    EXPECT_EQ(pSelectedCharacter, 4);
    EXPECT_EQ(nSelectedCharacter, 4);
    EXPECT_EQ(charPool[4].target, kNone);

    // Without this the first touch would still be active and the check below would mean nothing.
    InitButtonTouchState();
    Create_TouchPress(250, 60);  // between the cells
    EXPECT_EQ(gButtonTouchState.active, 0);
}

// The stage's heroes wear new records of an emptied item pool: nothing of the last game may still
// name one.
TEST_F(CreationTest, TheStageLeavesNoBagGroundOrCursorNamingAFreedItem) {
    ItemMan_Init();
    Inven_Init();
    ItemMap_Init();
    const int bag = ItemMan_Allocate();
    Item_SetItemData(bag, 0);
    Bag_nItem[1] = bag;
    // The same item is now named as a bag, as a bag's content, on the ground and on the cursor, so
    // each of the four has to be cleared on its own.
    Inven_nItem[1][3] = bag;
    ItemMap_nInfo[0] = ItemMapEntry::make(bag, 3, 4, 0);
    Cursor_nMoveItem = bag;
    Create_Init();
    EXPECT_EQ(Bag_nItem[1], kNone);
    EXPECT_EQ(Inven_nItem[1][3], kNone);
    EXPECT_EQ(ItemMap_nInfo[0], ItemMapEntry::kFree);
    EXPECT_EQ(Cursor_nMoveItem, kNone);
}

TEST_F(CreationTest, ClassPageOkPutsTheTalkBalloonsAway) {
    Create_SetState(CreatePage::ClassChoice);
    Talk_nInfo = 3;
    Create_PressKey(GameKey::Ok);
    EXPECT_EQ(Talk_nInfo, kNone);
}

// The opening event is drawn on black only while the state before it is the creation screen, even
// after an earlier game in the same run left the field as the previous state.
TEST_F(CreationTest, StartingTheGameEntersTheOpeningEventFromTheCreationScreen) {
    // A value that the key press has to overwrite; without it a state left unset could pass
    // unnoticed.
    nPrevGameState = GAMESTATE_FIELD;
    Create_SetState(CreatePage::Confirm);
    Create_PressKey(GameKey::Ok);
    EXPECT_EQ(nGameState, GAMESTATE_EVENT);
    EXPECT_EQ(nPrevGameState, GAMESTATE_CREATE);
}

}  // namespace
