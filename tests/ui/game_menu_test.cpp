/*
 * Drives the game menu by key presses and checks the cursor, the lists and the messages that
 * result. The pages share the Array_ globals: a builder such as Skill_MakeArray or Quest_MakeArray
 * fills Array_nList and its size, and the key handler then moves over it and acts on the chosen
 * entry. Cursor_nInfo packs the cursor's area, bag and slot into one word, which the item page
 * tests set and read back. The last fixtures cover equipment choices, cursor moves between areas
 * and the drawing of single list cells.
 */
#include "game/ui/game_menu.h"

#include <initializer_list>

#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/quests.h"
#include "game/shell/save_slots.h"
#include "game/ui/list_builders.h"
#include "game/ui/popup_menu.h"
#include "game/world/quest_state.h"
#include "ui/item_window_fixture.h"

namespace {

using namespace item_window;

constexpr int kBarredMap = 3;
constexpr int kOpenMap = 4;

/// The game menu over a party of heroes in rows 0-2, with one map that bars saving and a class of
/// three skills.
class GameMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Class 0 owns the three skills 20 to 22, with orders 0, 1 and 5; the gap lets a test tell
        // a skill's grid cell from its running number. Quests 0 to 2 get type 0, and quest 3 gets
        // no row on purpose.
        ASSERT_TRUE(pack::loadTables({
            {MapInfo, kBarredMap, "nNotSave", 1},
            {Class, 0, "nSkillIndex", 20},
            {Class, 0, "nSkillCount", 3},
            {ActData, 20, "nOrder", 0},
            {ActData, 21, "nOrder", 1},
            {ActData, 22, "nOrder", 5},
            {ActData, 20, "nMaxLevel", 5},
            {ActData, 21, "nMaxLevel", 5},
            {ActData, 22, "nMaxLevel", 5},
            {QuestData, 0, "nType", 0},
            {QuestData, 1, "nType", 0},
            {QuestData, 2, "nType", 0},
        }));
        // Party place and pool row are the same number here, so a test can compare either with the
        // selected hero.
        for (int row = 0; row < 3; ++row) {
            charPool[row] = CharRecord{};
            charPool[row].kind = CharKind::Player;
            nPlayerList[row] = row;
        }
        nSelectedCharacter = pSelectedCharacter = 0;
        nSelectedCharIndex = 0;
        ListWidget_Reset();
        GameMenu_Reset();
        nState = ShellState::Game;
        nGameState = GAMESTATE_MENU;
        Map_nID = kOpenMap;
    }
    void TearDown() override {
        // The shell state and the quest words are globals that outlive the fixture, so they are
        // put back before the base class cleans up.
        nState = ShellState::StartUp;
        QuestState_Reset();
        UiTest::TearDown();
    }
    static int key(KeyRole role) { return KeySet_nData[role]; }
};

TEST_F(GameMenuTest, TheTabBarWrapsAndOpensTheChosenPage) {
    Menu_Init(MenuPage::TabBar);
    // Left from tab 0 gives 6, so there are seven tabs, and two steps right go 6, 0, 1.
    Menu_PressKey(key(kKeyRoleLeft));
    EXPECT_EQ(Menu_nTab, 6);
    Menu_PressKey(key(kKeyRoleRight));
    Menu_PressKey(key(kKeyRoleRight));
    EXPECT_EQ(Menu_nTab, 1);
    Menu_PressKey(key(kKeyRoleOk));
    EXPECT_EQ(nGameSubState, MenuPage::Equipment);
    EXPECT_EQ(CursorWord::source(Cursor_nInfo), CursorSource::Equipment);
}

TEST_F(GameMenuTest, TheEquipmentCursorWrapsOverTwoColumnsOfFour) {
    struct Case {
        int slot;
        KeyRole role;
        int after;
    };
    // Slots run row by row, so left and right step by 1 and up steps by 2, all modulo 8: 7 + 1
    // gives 0, 1 - 2 gives 7 and 0 - 1 gives 7.
    for (const Case& c : {Case{7, kKeyRoleRight, 0}, Case{1, kKeyRoleUp, 7}, Case{0, kKeyRoleLeft, 7}}) {
        Menu_Init(MenuPage::Equipment);
        Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Equipment, 0, c.slot);
        Menu_PressKey(key(c.role));
        EXPECT_EQ(CursorWord::slot(Cursor_nInfo), c.after) << "from " << c.slot;
    }
}

TEST_F(GameMenuTest, ThePartyPageStepsOverAnEmptyPlace) {
    // With place 1 empty, right goes from 0 to 2 and then wraps to 0. The selected hero has to
    // follow the place, or the page would show someone else.
    nPlayerList[1] = kNone;
    nGameSubState = MenuPage::Party;
    Menu_PressKey(key(kKeyRoleRight));
    EXPECT_EQ(nSelectedCharIndex, 2);
    EXPECT_EQ(nSelectedCharacter, 2);
    Menu_PressKey(key(kKeyRoleRight));
    EXPECT_EQ(nSelectedCharIndex, 0);
}

TEST_F(GameMenuTest, SavingIsRefusedOnAMapThatBarsIt) {
    Map_nID = kBarredMap;
    SaveSlot_nIndex = 0;
    for (int entry = 0; entry < 5; ++entry) Array_nList[entry] = entry;
    Array_SetInfo(ListType::Items, 5, 1, 5, 1, 1);
    nGameSubState = MenuPage::System;
    Menu_PressKey(key(kKeyRoleOk));
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::CannotSaveHere));

    // The key press has already left the same message, so the box is cleared first; otherwise the
    // direct call could pass on the old text.
    Msg_InitBox();
    EXPECT_EQ(SystemMenuSelect(SystemEntry::Save), 0);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::CannotSaveHere));
    // Online is barred by the same map but answers differently from Save: it returns 1 with a text
    // of its own, and 0 once the map is open.
    EXPECT_EQ(SystemMenuSelect(SystemEntry::Online), 1);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::CheckBarredHere));
    Map_nID = kOpenMap;
    EXPECT_EQ(SystemMenuSelect(SystemEntry::Online), 0);
}

TEST_F(GameMenuTest, AnEmptySkillGridNeitherHangsNorOpensACommand) {
    // With all twelve cells empty, a cursor that searched on for a filled cell would never stop.
    // Down has to return, and OK on an empty cell must add no command.
    for (int cell = 0; cell < 12; ++cell) Array_nList[cell] = kNone;
    Array_SetInfo(ListType::Skills, 12, 4, 3, 1, 4);
    nGameSubState = MenuPage::Skills;
    Menu_PressKey(key(kKeyRoleDown));
    Menu_PressKey(key(kKeyRoleOk));
    EXPECT_EQ(PMenu_nCount, 0);
}

TEST_F(GameMenuTest, TheSkillGridPlacesSkillsByOrderAndLeavesClosedOnesEmpty) {
    // The bits count from the class's first skill, so bit 1 closes skill 20 + 1 = 21.
    PlayerInfo::ClosedSkills::set(playerData[0].info, 1 << 1);
    Skill_MakeArray(0, ListType::Skills);
    EXPECT_EQ(Array_nWidth, 4);
    EXPECT_EQ(Array_nHeight, 3);
    EXPECT_EQ(SkillEntry::Action::get(static_cast<uint32_t>(Array_nList[0])), 20);
    EXPECT_EQ(Array_nList[1], kNone) << "skill 21 is closed to this hero";
    // The cell is the skill's order, not its place among the open skills: skill 22 has order 5 and
    // lands in the second row, second column of the grid of four columns. It is listed although it
    // isn't learned yet.
    EXPECT_EQ(SkillEntry::Action::get(static_cast<uint32_t>(Array_nList[5])), 22);
    EXPECT_FALSE(SkillEntry::Learned::get(static_cast<uint32_t>(Array_nList[5])));
}

TEST_F(GameMenuTest, SpendingASkillPointRedrawsTheGridWithTheSkillLearned) {
    charPool[0].levelWord.setMain(13);
    charPool[0].skillPoints = 1;
    Skill_MakeArray(0, ListType::Skills);
    Array_nIndex = 5;
    ASSERT_FALSE(SkillEntry::Learned::get(static_cast<uint32_t>(Array_nList[5])));
    // The popup gets a copy of the grid's word. After the point is spent the grid has to be built
    // anew, because the learned bit sits in the word in Array_nList and a kept word would still
    // say unlearned.
    PMenu_CreateSkill(static_cast<uint32_t>(Array_nList[5]));
    ASSERT_EQ(PMenu_nData[0], MenuCommand::LearnSkill);
    PMenu_PressKey(key(kKeyRoleOk));
    ASSERT_EQ(charPool[0].skillPoints, 0);
    EXPECT_TRUE(SkillEntry::Learned::get(static_cast<uint32_t>(Array_nList[5])));
    EXPECT_EQ(Array_nIndex, 5) << "the cursor stays on the skill";
}

TEST_F(GameMenuTest, TheQuestListShowsRunningQuestsButNeverScriptedOnes) {
    // With no quest running, the builder reports -1 and leaves the cursor on nothing.
    EXPECT_EQ(Quest_MakeArray(), -1);
    EXPECT_EQ(Array_nIndex, kNone);
    // Quest 2 is finished and quest 3 runs but has no authored type, so only 0 and 1 are listed,
    // and the view shrinks to two rows.
    for (int quest : {0, 1, 3}) QuestWord::State::set(Quest_nData[quest], QuestState::Running);
    QuestWord::State::set(Quest_nData[2], QuestState::Finished);
    EXPECT_EQ(Quest_MakeArray(), 0);
    EXPECT_EQ(Array_nCount, 2) << "quest 3 keeps the scripted type of an unauthored row";
    EXPECT_EQ(Array_nList[0], 0);
    EXPECT_EQ(Array_nList[1], 1);
    EXPECT_EQ(Array_nViewHeight, 2);
}

TEST_F(GameMenuTest, AFullListKeepsItsFillerCellsInsideTheList) {
    // The 100 entries in rows of 3 need 34 rows, which is 102 cells. Cells 100 and 101 are the
    // filler, and the 7 in cell 102 shows whether the filling runs too far.
    for (int i = 0; i < kListEntries; ++i) Array_nList[i] = i;
    Array_nList[kListEntries + 2] = 7;
    Array_SetInfo(ListType::Items, kListEntries, 3, 4, 1, 3);
    EXPECT_EQ(Array_nHeight, 34);
    EXPECT_EQ(Array_nList[kListEntries], kNone);
    EXPECT_EQ(Array_nList[kListEntries + 1], kNone);
    EXPECT_EQ(Array_nList[kListEntries + 2], 7) << "nothing past the grid";
}

class EquipChoices : public ItemWindowTest {};

TEST_F(EquipChoices, MoreThanFourChoicesEndInAnEmptyCell) {
    Bag_nItem[0] = make(Satchel, 1, 16);
    // The five cloaks and the closing empty cell make the count 6; the sword in slot 6 adds
    // nothing to the choices for wear slot 7. All six lie in one row, of which five are in view.
    for (int slot = 1; slot <= 5; ++slot) Inven_nItem[0][slot] = make(Cloak);
    Inven_nItem[0][6] = make(Sword);
    Equip_MakeArray(kHero, kSwordClass, 7);
    EXPECT_EQ(Array_nCount, 6);
    EXPECT_EQ(Array_nList[5], kNone);
    EXPECT_EQ(Array_nWidth, 6);
    EXPECT_EQ(Array_nHeight, 1);
    EXPECT_EQ(Array_nViewWidth, 5);
}

TEST_F(EquipChoices, TheItemCursorCrossesBetweenTheEquipmentTheBagAndItsSwitch) {
    nGameSubState = MenuPage::Items;
    Bag_nItem[0] = make(Satchel, 1, 16);
    struct Case {
        int source, slot;
        KeyRole role;
        int afterSource, afterSlot;
    };
    // Equipment is 2 wide and 4 high, the bag 3 wide and 5 high, both numbered row by row.
    // Crossing sideways keeps the row: equipment slot 3 is row 1, right column, and leads to bag
    // slot 3, which is row 1, left column. From tab 1 the way back is slot 5, the right end of row
    // 1. Going up from the top row keeps the column, so bag slot 1 leads to switch 1.
    const Case cases[] = {
        {CursorSource::Equipment, 3, kKeyRoleRight, CursorSource::Bag, 3},
        {CursorSource::Bag, 3, kKeyRoleLeft, CursorSource::Equipment, 3},
        {CursorSource::Bag, 2, kKeyRoleRight, CursorSource::BagTab, 0},
        {CursorSource::BagTab, 1, kKeyRoleLeft, CursorSource::Bag, 5},
        {CursorSource::Bag, 1, kKeyRoleUp, CursorSource::BagSwitch, 1},
        {CursorSource::BagSwitch, 0, kKeyRoleDown, CursorSource::Bag, 0},
        {CursorSource::Bag, 4, kKeyRoleRight, CursorSource::Bag, 5},
    };
    for (const Case& c : cases) {
        Cursor_nInfo = CursorWord::make(CursorMode::Point, c.source, 0, c.slot);
        EXPECT_EQ(
            Inven_MoveCursor(KeySet_nData[c.role], CursorSource::Equipment, 0, 2, 4, CursorSource::Bag, 3, 5),
            1);
        SCOPED_TRACE(testing::Message() << "from source " << c.source << " slot " << c.slot);
        EXPECT_EQ(CursorWord::source(Cursor_nInfo), c.afterSource);
        EXPECT_EQ(CursorWord::slot(Cursor_nInfo), c.afterSlot);
    }
    // Moving left from the first switch wraps to the material bag, and the bag stored in the
    // cursor word changes with it.
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::BagSwitch, 0, 0);
    Inven_MoveCursor(KeySet_nData[kKeyRoleLeft], CursorSource::Equipment, 0, 2, 4, CursorSource::Bag, 3, 5);
    EXPECT_EQ(CursorWord::bag(Cursor_nInfo), kMaterialBag) << "the switch shows the material bag";
}

}  // namespace

namespace {

using namespace item_window;

class ListCells : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loadFrameSheet();
        Load_PNGImage("011.png", &gMMenuText2, 0);
        Load_PNGImage("item.png", &gItemImg, 0);
    }
    void TearDown() override {
        // The two images are loaded by this fixture and not by its base, so it has to release them
        // itself.
        UnLoad_PNGImage(&gMMenuText2);
        UnLoad_PNGImage(&gItemImg);
        ItemWindowTest::TearDown();
    }
};

TEST_F(ListCells, EachCellStaysInsideItsSlot) {
    const int sword = make(Sword);
    struct Case {
        int type, entry, index, width, height;
    };
    const Case cases[] = {
        {ListType::Items, sword, 0, 35, 35},      {ListType::Items, kNone, 0, 35, 35},
        {ListType::EquipSlots, kNone, 6, 35, 35}, {ListType::EquipSlots, sword, 0, 35, 35},
        {ListType::Bags, kNone, 1, 35, 35},       {ListType::Recipes, 3, 0, 35, 35},
    };
    int x = 10;
    for (const Case& c : cases) {
        fill(0, 0, 480, 320, 0x000000);
        Array_DrawID(c.type, c.entry, x, 40, c.width, c.height, c.index, -1);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " entry " << c.entry);
        EXPECT_GT(litPixels(x, 40, c.width, c.height), 0);
        // Four strips cover the rest of the screen: above, below, left and right of the cell. With
        // a height of 35 the lower one starts at 75 and is 245 high, which reaches 320 exactly.
        EXPECT_EQ(litPixels(0, 0, 480, 40) + litPixels(0, 40 + c.height, 480, 280 - c.height) +
                      litPixels(0, 40, x, c.height) + litPixels(x + c.width, 40, 480 - x - c.width, c.height),
                  0);
        x += 45;
    }
    fill(0, 0, 480, 320, 0x000000);
    x = 10;
    // A second pass without checks draws the cells side by side for one picture, since the loop
    // above wipes the screen for each cell. The step of 45 leaves 10 pixels between them.
    for (const Case& c : cases) {
        Array_DrawID(c.type, c.entry, x, 40, c.width, c.height, c.index, -1);
        x += 45;
    }
    keepShot("list_cells");
}

}  // namespace
