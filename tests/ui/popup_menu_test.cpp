/*
 * Drives the item popup menu through its globals and checks which commands it offers, how its
 * cursor moves and what a chosen line runs. PMenu_Add collects command ids and PMenu_Create opens
 * the menu, after which a key or a touch moves the cursor, runs a line or closes it. The later
 * tests let PMenu_CreateItem choose the commands from the item under Cursor_nInfo, so the item,
 * its slot and the cursor word have to be in place before that call.
 */
#include <vector>

#include "game/character/actions.h"
#include "game/data/ids/texts.h"
#include "game/story/quests.h"
#include "game/ui/message_box.h"
#include "game/ui/recipes.h"
#include "game/world/game_state.h"
#include "game/world/quest_state.h"
#include "item_window_fixture.h"

namespace item_window {
namespace {

using Commands = std::vector<int>;

Commands offered() {
    return Commands(PMenu_nData.begin(), PMenu_nData.begin() + PMenu_nCount);
}

class PopupMenuTest : public ItemWindowTest {};

TEST_F(PopupMenuTest, CursorWrapsAndOnlyItsKeysAreTaken) {
    for (int id : {27, 28, 29, 30, 31, 33}) PMenu_Add(id);
    EXPECT_EQ(PMenu_nCount, kPopupMenuCommands) << "a sixth command is dropped";
    // Empties the full list. Without it the three ids below would find no room and Up would wrap
    // to the fifth line, 4, not to 2.
    PMenu_Init();
    for (int id : {27, 28, 29}) PMenu_Add(id);
    PMenu_Create(100, 100);
    PMenu_PressKey(KeySet_nData[kKeyRoleUp]);
    EXPECT_EQ(PMenu_nCursor, 2);
    PMenu_PressKey(KeySet_nData[kKeyRoleDown]);
    EXPECT_EQ(PMenu_nCursor, 0);
    PMenu_PressKey(KeySet_nData[kKeyRoleLeft]);
    EXPECT_TRUE(PMenu_IsOn());
    PMenu_PressKey(GameKey::Back);
    EXPECT_FALSE(PMenu_IsOn());
    EXPECT_EQ(PMenu_nData[0], 27) << "the commands stay readable after closing";
}

TEST_F(PopupMenuTest, TouchChoosesALineOrClosesTheMenu) {
    Msg_InitBox();
    for (int id : {MenuCommand::Use, MenuCommand::SetShortcut}) PMenu_Add(id);
    PMenu_Create(100, 100);
    // Lines start 5 px below the menu's top and are one font height plus 2 px apart, so an offset
    // of one and a half lines hits the middle of the second.
    const int line = GetFontHeight() + 2;
    EXPECT_EQ(PMenu_PressPoint(PMenu_nX + 10, PMenu_nY + 5 + line + line / 2), 1);
    EXPECT_FALSE(PMenu_IsOn());
    EXPECT_EQ(PMenu_nData[PMenu_nCursor], MenuCommand::SetShortcut);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ChooseShortcutSlot)) << "the second line ran";

    PMenu_Add(MenuCommand::Use);
    PMenu_Create(100, 100);
    // (10, 10) is outside a menu opened at (100, 100). That touch closes the menu and still counts
    // as taken, so it returns 1; the next one finds no menu and returns 0.
    EXPECT_EQ(PMenu_PressPoint(10, 10), 1);
    EXPECT_FALSE(PMenu_IsOn());
    EXPECT_EQ(PMenu_PressPoint(10, 10), 0) << "a closed menu takes no touch";
}

TEST_F(PopupMenuTest, StaysOnScreenNearTheEdges) {
    PMenu_Add(MenuCommand::OpenWithWeaponScroll);
    PMenu_Add(MenuCommand::Use);
    // Only 10 px remain to the right and 5 px below, so the menu is shifted back until its edges
    // meet those of the 480 x 320 screen.
    PMenu_Create(470, 315);
    EXPECT_EQ(PMenu_nX + PMenu_nW, 480);
    EXPECT_EQ(PMenu_nY + PMenu_nH, 320);
    EXPECT_GT(PMenu_nW, width("Open with weapon scroll"));
}

TEST_F(PopupMenuTest, ItemMenusOfferTheirCommandsInOrder) {
    struct Case {
        const char* what;
        int kind;
        int source;
        Commands expected;
    };
    const Case cases[] = {
        {"a sword in a bag",
         Sword,
         CursorSource::Bag,
         {MenuCommand::Wear, MenuCommand::Drop, MenuCommand::PickUp}},
        {"a worn sword", Sword, CursorSource::Equipment, {MenuCommand::TakeOff, MenuCommand::Drop}},
        {"the recipe book is never dropped",
         RecipeBook,
         CursorSource::Bag,
         {MenuCommand::Open, MenuCommand::PickUp}},
        {"money is never picked up", Money, CursorSource::Bag, {MenuCommand::Drop}},
        {"a potion",
         Potion,
         CursorSource::Bag,
         {MenuCommand::Use, MenuCommand::Drop, MenuCommand::PickUp, MenuCommand::SetShortcut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty inventory and item pool. The menu is not reset here, so
        // PMenu_CreateItem has to start its list afresh or the commands would pile up from case to
        // case.
        Inven_Init();
        ItemMan_Init();
        const int item = make(c.kind);
        if (c.source == CursorSource::Bag) {
            holdInBag(item);
        } else {
            charPool[kHero].equipment[6] = item;
            Cursor_nInfo = CursorWord::make(CursorMode::Point, c.source, 0, 6);
        }
        PMenu_CreateItem();
        EXPECT_EQ(offered(), c.expected);
    }
}

TEST_F(PopupMenuTest, BagRowSwitchesBagsAndOffersRemovalOfTheShownOne) {
    Bag_nItem[0] = make(Satchel, 1, 16);
    Bag_nItem[2] = make(Satchel, 1, 16);
    // Bag 0 is shown and the cursor stands on the tab of bag 2, so the first call only switches
    // bags; the second finds bag 2 shown and offers its removal.
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::BagTab, 0, 2);
    PMenu_CreateItem();
    EXPECT_FALSE(PMenu_IsOn());
    EXPECT_EQ(CursorWord::bag(Cursor_nInfo), 2);

    PMenu_CreateItem();
    EXPECT_EQ(offered(), Commands{MenuCommand::RemoveBag});
    const int removed = Bag_nItem[2];
    PMenu_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(Bag_nItem[2], kNone);
    EXPECT_NE(Inven_GetCursorInfo(removed), kNone) << "the emptied bag went into the inventory";
}

TEST_F(PopupMenuTest, PotionDuringItsCoolDownIsRefusedAndKept) {
    const int potion = holdInBag(make(Potion, 3));
    // The cool-down runs on the paused clock: the wall clock may be long past it while a menu is open.
    const int wallClock = g_nCurrentTime;
    // With these numbers the cool-down ends at 6000: the paused clock at 1000 is before it, the
    // wall clock at 90000 long after. Measured on the wall clock, the potion would be used and the
    // stack of 3 would shrink.
    Pause_nTime = 1000;
    g_nCurrentTime = 90000;
    Potion_nTime = Pause_nTime + 5000;
    Inven_UseItem();
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::CannotUseNow));
    EXPECT_EQ(Item_GetCumCount(potion), 3);
    g_nCurrentTime = wallClock;
    Potion_nTime = 0;
    Pause_nTime = 0;
}

TEST_F(PopupMenuTest, AQuestItemOffersUseOnlyWhileAQuestWantsIt) {
    holdInBag(make(Letter));
    PMenu_CreateItem();
    EXPECT_EQ(offered(), Commands{MenuCommand::PickUp}) << "no quest is running";
    Quest_SetState(0, QuestState::Running);
    PMenu_CreateItem();
    EXPECT_EQ(offered(), (Commands{MenuCommand::Use, MenuCommand::PickUp}));
    QuestState_Reset();
}

TEST_F(PopupMenuTest, LearntRecipeLeavesTheBagsAndThePool) {
    Party_nRecipeBook.fill(0);
    Inven_nItem[0][5] = make(RecipeBook);
    const int recipe = holdInBag(make(Recipe, 1, 12));
    PMenu_CreateItem();
    // An assertion, because Ok runs the first line whatever it is, and the checks below only make
    // sense if that was the learning.
    ASSERT_EQ(offered()[0], MenuCommand::LearnRecipe);
    PMenu_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(Recipe_GetActive(12), 1);
    EXPECT_EQ(Inven_GetCursorInfo(recipe), kNone);
    EXPECT_NE(Item_GetItemData(recipe), Recipe) << "the record is freed";
}

TEST_F(PopupMenuTest, BoxOpeningTellsTheEffectWhichCommandWasChosen) {
    Net_nState = 1;
    holdInBag(make(LuckBox));
    Inven_nItem[0][2] = make(GreatWeaponScroll);
    PMenu_CreateItem();
    ASSERT_EQ(offered()[1], MenuCommand::OpenWithWeaponScroll);

    PMenu_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(ItemEff_nInfo[ItemEffSlot::Opening], MenuCommand::Open)
        << "a plain opening spends nothing more";
    // The first choice closed the menu, so it is built again; the cursor starts on the first line
    // and one Down reaches index 1.
    PMenu_CreateItem();
    PMenu_PressKey(KeySet_nData[kKeyRoleDown]);
    PMenu_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(ItemEff_nInfo[ItemEffSlot::Opening], MenuCommand::OpenWithWeaponScroll);
    Net_nState = 0;
}

TEST_F(PopupMenuTest, SkillMenuOfUnlearnedOrEmptyCells) {
    uint32_t entry = 0;
    SkillEntry::Action::set(entry, 7);
    PMenu_CreateSkill(entry);
    EXPECT_EQ(offered(), Commands{MenuCommand::LearnSkill});
    PMenu_CreateSkill(static_cast<uint32_t>(kNone));
    EXPECT_FALSE(PMenu_IsOn()) << "an empty cell opens nothing";
}

TEST_F(PopupMenuTest, DrawsEveryCommandInsideItsFrame) {
    for (int id : {MenuCommand::OpenWithWeaponScroll, MenuCommand::Drop, MenuCommand::PickUp}) PMenu_Add(id);
    PMenu_Create(300, 250);
    PMenu_Draw();
    keepShot("popup_menu");
    EXPECT_EQ(litPixels(0, 0, 480, PMenu_nY), 0);
    EXPECT_EQ(litPixels(0, 0, PMenu_nX, 320), 0);
    const int line = GetFontHeight() + 2;
    for (int i = 0; i < PMenu_nCount; ++i) {
        SCOPED_TRACE(i);
        // The two listed colours count as ground, the menu's and the highlight's, so only the
        // caption's own pixels are left to count.
        const int inked = litPixels(PMenu_nX + 5, PMenu_nY + 5 + i * line, PMenu_nW - 10, line,
                                    {{255, 255, 255}, {0xC0, 0xFF, 0x00}});
        EXPECT_GT(inked, 20) << "the caption shows on the menu and on the highlight";
    }
    EXPECT_LE(UI_nY, PMenu_nY + PMenu_nH);
}

}  // namespace
}  // namespace item_window
