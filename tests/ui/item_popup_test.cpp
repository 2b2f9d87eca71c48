/*
 * Offers popup buttons under an item's description, presses them and checks what the action did to
 * the bag, the recipe book and the message box. SetPopUpButton fills the pool,
 * SetPopUpButtonPosition places it, PressPopup marks a button in BTN_Cursor and Popup_Process runs
 * the action after some frames, so tests must call them in that order. The later tests use the
 * same item fixture for recipe texts, the divide box, scroll ranges, the hero cursor and dialogue
 * layouts.
 */
#include "game/ui/item_popup.h"

#include "game/data/ids/texts.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/divide_box.h"
#include "game/ui/hero_panels.h"
#include "game/ui/info_popup.h"
#include "game/ui/message_box.h"
#include "game/ui/recipes.h"
#include "item_window_fixture.h"

namespace item_window {
namespace {

constexpr int kDrop = 0, kUse = 3, kClearShortcut = 6, kSell = 8, kCompare = 10;

class ItemPopupTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        ItemPopup_Reset();
        Msg_InitBox();
        Party_nRecipeBook.fill(0);
    }
    // Empties the pool before adding, so a test can offer a new set at any time. The 0 makes each
    // button pressable; 1 would dim it.
    static void offer(std::initializer_list<int> kinds) {
        InitPopUpButtonPool();
        for (int kind : kinds) SetPopUpButton(kind, 0);
    }
    /// Runs the frame ticks of one press.
    static void runPress() {
        // Three ticks only flash the button and the fourth runs its action, so a shorter loop
        // would leave the action undone.
        for (int tick = 0; tick < 4; ++tick) Popup_Process();
    }
};

TEST_F(ItemPopupTest, ButtonsSitAtTheFootOfTheBox) {
    offer({kDrop, kUse});
    // The box spans x 100 to 320 and y 50 to 250. The first button starts 27 pixels in, at 127,
    // and the second 92 further on, at 219; both stand 32 above the foot, at 218.
    SetPopUpButtonPosition(100, 50, 220, 200);
    EXPECT_EQ(popUpButtonPool[0].x, 127);
    EXPECT_EQ(popUpButtonPool[1].x, 219);
    EXPECT_EQ(popUpButtonPool[0].y, 50 + 200 - 32);

    // Clearing a shortcut, when offered alone, gets one wide button of 166 pixels in place of half
    // a row.
    offer({kClearShortcut});
    SetPopUpButtonPosition(100, 50, 220, 200);
    EXPECT_EQ(popUpButtonPool[0].width, 166);
    EXPECT_EQ(popUpButtonPool[0].x, 127);

    offer({kDrop, kUse, kClearShortcut});
    SetPopUpButtonPosition(100, 50, 220, 200);
    EXPECT_EQ(popUpButtonPool[0].y, 50 + 200 - 64) << "a pair above the third";
    EXPECT_EQ(popUpButtonPool[2].y, 50 + 200 - 32);
}

TEST_F(ItemPopupTest, AFourthButtonOrARepeatedKindIsNotAdded) {
    // The second drop is skipped without using a place, so sell is still the third button and
    // compare finds the pool full.
    offer({kDrop, kDrop, kUse, kSell, kCompare});
    EXPECT_EQ(GetPopUpButtonCount(), 3);
    EXPECT_EQ(popUpButtonPool[0].kind, kDrop);
    EXPECT_EQ(popUpButtonPool[1].kind, kUse);
    EXPECT_EQ(popUpButtonPool[2].kind, kSell);
}

TEST_F(ItemPopupTest, PressRunsTheActionOnTheFourthTick) {
    playerData[kHero].shortcuts[4] = 77;
    offer({kClearShortcut});
    SetPopUpButtonPosition(0, 0, 220, 100);
    Desc_bOn = 1;
    // A point 1 pixel inside the top left corner hits the button wherever the layout put it.
    const PopUpButton b = popUpButtonPool[0];
    PressPopup(b.x + 1, b.y + 1);
    ASSERT_EQ(BTN_Cursor, 0);
    for (int tick = 0; tick < 3; ++tick) Popup_Process();
    EXPECT_EQ(playerData[kHero].shortcuts[4], 77u) << "three frames of flashing first";
    Popup_Process();
    EXPECT_EQ(playerData[kHero].shortcuts[4], SCKeyWord::kEmpty);
    EXPECT_EQ(BTN_Cursor, -1);
    EXPECT_EQ(Desc_bOn, 0) << "the description closes";
}

TEST_F(ItemPopupTest, DimmedButtonsAndMissesTakeNoPress) {
    InitPopUpButtonPool();
    SetPopUpButton(kDrop, 1);
    SetPopUpButton(kUse, 0);
    SetPopUpButtonPosition(0, 0, 220, 100);
    // A dimmed button takes no press and leaves the cursor at -1. A miss is different from a
    // release: it doesn't clear a button that is already pressed.
    PressPopup(popUpButtonPool[0].x + 1, popUpButtonPool[0].y + 1);
    EXPECT_EQ(BTN_Cursor, -1);
    PressPopup(popUpButtonPool[1].x + 1, popUpButtonPool[1].y + 1);
    EXPECT_EQ(BTN_Cursor, 1);
    PressPopup(0, 0);
    EXPECT_EQ(BTN_Cursor, 1) << "a miss keeps the pressed button";
}

TEST_F(ItemPopupTest, CompareSwapsItsKindAndKeepsTheBox) {
    offer({kCompare});
    SetPopUpButtonPosition(0, 0, 220, 100);
    PressPopup(popUpButtonPool[0].x + 1, popUpButtonPool[0].y + 1);
    runPress();
    // The button turns into the next kind, 11, which undoes the comparison, so a second press at
    // the same place brings back kind 10. Unlike other actions, this one leaves the description
    // open.
    EXPECT_EQ(popUpButtonPool[0].kind, kCompare + 1);
    EXPECT_EQ(g_CompareItemView.shown, 1);
    EXPECT_EQ(Desc_bOn, 1);
    PressPopup(popUpButtonPool[0].x + 1, popUpButtonPool[0].y + 1);
    runPress();
    EXPECT_EQ(popUpButtonPool[0].kind, kCompare);
    EXPECT_EQ(g_CompareItemView.shown, 0);
}

TEST_F(ItemPopupTest, UsingARecipeLearnsItOnce) {
    const int recipe = holdInBag(make(Recipe, 1, 7));
    offer({kUse});
    SetPopUpButtonPosition(0, 0, 220, 100);
    PressPopup(popUpButtonPool[0].x + 1, popUpButtonPool[0].y + 1);
    runPress();
    // Without a recipe book the action is refused with a message, and the recipe stays in its bag
    // slot.
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NoRecipeBook));
    EXPECT_EQ(Recipe_GetActive(7), 0);
    EXPECT_EQ(Inven_nItem[0][1], recipe);

    Inven_nItem[0][2] = make(RecipeBook);
    // Marked as known by hand, the recipe is refused a second time, now with a different text.
    Recipe_SetActive(7);
    EXPECT_EQ(Recipe_Insert(7), 0);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::RecipeKnown));

    Msg_InitBox();
    // Recipe 7 has to be forgotten again, or the press below would end in the same refusal and
    // never use up the item.
    Party_nRecipeBook.fill(0);
    PressPopup(popUpButtonPool[0].x + 1, popUpButtonPool[0].y + 1);
    runPress();
    EXPECT_EQ(Recipe_GetActive(7), 1);
    EXPECT_EQ(Inven_nItem[0][1], kNone) << "the recipe is used up";
    EXPECT_EQ(Recipe_Insert(55), 0) << "no such recipe";
    EXPECT_EQ(Recipe_GetActive(-1) + Recipe_GetActive(55), 0);
}

TEST_F(ItemPopupTest, KnownRecipesAreListedInOrder) {
    for (int n : {40, 3, 33, 54}) Recipe_SetActive(n);
    Recipe_MakeArray();
    ASSERT_EQ(Array_nCount, 4);
    EXPECT_EQ(Array_nList[0], 3);
    EXPECT_EQ(Array_nList[1], 33);
    EXPECT_EQ(Array_nList[2], 40);
    EXPECT_EQ(Array_nList[3], 54);
    // The book keeps one bit for each recipe in words of 32. Recipes 40, 33 and 54 fall into word
    // 1 as bits 8, 1 and 22, while 3 goes into word 0. Reading the bits upwards gives the sorted
    // list, whatever the order of learning.
    EXPECT_EQ(Party_nRecipeBook[1], (1u << 8) | (1u << 1) | (1u << 22));
}

TEST_F(ItemPopupTest, RecipeTextListsItsMaterials) {
    StrCpy2(Symbol_strText.handles[1], " ");
    StrCpy2(Symbol_strText.handles[5], "+");
    StrCpy2(Symbol_strText.handles[11], "needs:");
    StrCpy2(WV_CONST_STRING.handles[41], "%d gold");
    StrCpy2(WV_CONST_STRING.handles[42], " x%d");
    StrCpy2(ItemData_strName.handles[Potion], "Draught");
    // The materials are appended to this text, so it has to start empty.
    StrCpy2(Recipe_strDesc, "");
    EXPECT_EQ(Recipe_AddMaterial(Potion, 0, 0), 0);
    // The last argument says that another material came before, which puts " +" in front. The
    // caller passes 1 even though the first material, with count 0, wrote no name.
    EXPECT_EQ(Recipe_AddMaterial(Potion, 3, 1), 1);
    // Money counts in thousands here, so 2 becomes 2000 gold.
    EXPECT_EQ(Recipe_AddMaterial(Money, 2, 1), 1);
    EXPECT_EQ(std::string(MediaText(Recipe_strDesc)), " +&Draught x3 +&2000 gold")
        << "a first material of count 0 leaves the separator before the second";
}

TEST_F(ItemPopupTest, DivideBoxButtonsSitHigherOutsideTheShops) {
    nGameState = GAMESTATE_NPC_FUNC;
    NPC_nFuncType = 0;
    // In the shop the touch at y 212 hits OK and the one at 192 misses; with function type 5 the
    // button has moved up and 192 hits.
    EXPECT_EQ(Divide_HitTest(185, 212), DivideButton::Ok);
    EXPECT_EQ(Divide_HitTest(185, 192), -1);
    NPC_nFuncType = 5;
    EXPECT_EQ(Divide_HitTest(185, 192), DivideButton::Ok);
    EXPECT_EQ(Divide_HitTest(260, 192), DivideButton::Cancel);
    EXPECT_EQ(Divide_HitTest(200, 130), DivideButton::Fewer) << "the arrows do not move";
    EXPECT_EQ(Divide_HitTest(170, 130), -1) << "the count field only for money";
    // Once money is held, the count field takes the same point that was the "fewer" arrow before.
    holdInBag(make(Money, 1, 500));
    EXPECT_EQ(Divide_HitTest(200, 130), DivideButton::CountField);
    NPC_nFuncType = 0;
}

TEST_F(ItemPopupTest, PopupScrollRanges) {
    const struct {
        int count, recipes, scrolls;
    } cases[] = {{7, 0, 0},     {8, 0, 28},    {20, 0, 364}, {21, 41, 392},
                 {25, 41, 504}, {26, 82, 532}, {30, 82, 644}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Recipes stand in rows of five with four rows in view: up to 20 need no scrolling, and
        // each further row adds 41, so 21 gives 41 and 26 gives 82. Scrolls stand one to a row
        // with seven in view, at 28 each: 20 gives 13 * 28 = 364.
        EXPECT_EQ(Popup_RecipeScrollRange(c.count), c.recipes);
        EXPECT_EQ(Popup_ScrollListRange(c.count), c.scrolls);
    }
}

TEST_F(ItemPopupTest, ClosingTheRecipeListFreesItsOwnItem) {
    ScrollObject_Initialize();
    // The open list keeps one pool item of its own to describe recipes with. Comparing the count
    // before and after shows that closing gives it back.
    const int before = ItemMan_CountUsed();
    Popup_Create(PopupType::Recipes);
    ASSERT_TRUE(Item_IsIndex(Popup_nParam));
    EXPECT_EQ(ItemMan_CountUsed(), before + 1);
    Popup_Close();
    EXPECT_EQ(ItemMan_CountUsed(), before);
    EXPECT_EQ(Popup_nType, PopupType::Closed);

    while (ItemMan_Allocate() != kNone) Item_SetItemData(ItemMan_Allocate(), Potion);
    // The pool is full now, so the list can't get its own item. Drawing and closing must both cope
    // with kNone as the parameter.
    Popup_Create(PopupType::Recipes);
    EXPECT_EQ(Popup_nParam, kNone) << "a full pool leaves the list without descriptions";
    Popup_Draw();
    Popup_Close();
}

TEST_F(ItemPopupTest, EachCursorRoutinePulsesOnItsOwn) {
    HeroPanels_Reset();
    // The two routines count frames separately: two calls here leave the other counter at 0, so
    // two cursors on one screen don't speed each other up.
    UI_DrawHeroCursor(0, 0, HeroCursor::Item);
    UI_DrawHeroCursor(0, 0, HeroCursor::Item);
    EXPECT_EQ(HeroCursor_nFrame, 2);
    EXPECT_EQ(HeroCursor_nFrameEx, 0);
    GrpContext context;
    TK_grpInitContext(&context);
    UI_DrawHeroCursorEX(0, 0, HeroCursor::Item, &context);
    // Each step takes a tenth off full opacity: 255 at step 0, 229 at step 1 and 153 at step 4.
    EXPECT_EQ(context.alpha, 255);
    UI_DrawHeroCursorEX(0, 0, HeroCursor::Item, &context);
    EXPECT_EQ(context.alpha, 229);
    // Six more calls after the first two make eight, which brings the counter back to 0.
    for (int i = 0; i < 6; ++i) UI_DrawHeroCursor(0, 0, HeroCursor::Item);
    EXPECT_EQ(HeroCursor_nFrame, 0) << "the pulse wraps after eight steps";
    EXPECT_EQ(HeroCursor_Alpha(4), 153);
}

TEST_F(ItemPopupTest, SignsAndTheTightSpeakerSpaceTheirDialogueApart) {
    // NPCs 157 and 182 have layouts of their own only in dialogue type 0. An options text comes
    // before that, so 182 with options in type 4 gets the options layout.
    const struct {
        int dialogueType, npc, textType, layout;
    } cases[] = {
        {0, 157, TextType::Plain, DialogueLayout::Sign}, {0, 182, TextType::Plain, DialogueLayout::Tight},
        {0, 20, TextType::Plain, DialogueLayout::Talk},  {0, 20, TextType::Options, DialogueLayout::Options},
        {4, 157, TextType::Plain, DialogueLayout::Talk}, {4, 182, TextType::Options, DialogueLayout::Options},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.dialogueType << ", NPC " << c.npc);
        // The layout function is given only the NPC; the dialogue type and the text type reach it
        // through these globals, so both must be set before the call.
        State_nParam = NPCDlg_Set(c.dialogueType, 0, 0);
        Text_nType = c.textType;
        EXPECT_EQ(Dialogue_GetLayout(c.npc), c.layout);
    }
    Text_nType = TextType::Plain;
}

TEST_F(ItemPopupTest, PackageOpensOnlyWithRoomForItsContents) {
    constexpr int kPackage = 534, kOpen = 4;
    holdInBag(make(kPackage));
    offer({kOpen});
    SetPopUpButtonPosition(0, 0, 220, 100);
    const int used = ItemMan_CountUsed();
    PressPopup(popUpButtonPool[0].x + 1, popUpButtonPool[0].y + 1);
    runPress();
    // Opening only starts the effect. The contents were created for a moment to test the room and
    // then removed, so the item count is unchanged and bag slot 2 is still empty.
    EXPECT_EQ(ItemEff_nInfo[ItemEffSlot::Word], ItemEffectKind::Package);
    EXPECT_EQ(ItemEff_nInfo[ItemEffSlot::Opening], MenuCommand::Open) << "never a left-over command";
    EXPECT_EQ(ItemMan_CountUsed(), used) << "the test pieces are gone again";
    EXPECT_EQ(Inven_nItem[0][2], kNone);
    // The effect word is cleared so that kNone in the second half proves the refusal and isn't
    // left from the first half.
    ItemEff_nInfo[ItemEffSlot::Word] = ItemEffWord::kNone;

    // Swords in slots 2 to 11, next to the package in slot 1, leave too little room, so the press
    // must end in a message and start no effect.
    for (int slot = 2; slot < 12; ++slot) Inven_nItem[0][slot] = make(Sword);
    offer({kOpen});
    SetPopUpButtonPosition(0, 0, 220, 100);
    PressPopup(popUpButtonPool[0].x + 1, popUpButtonPool[0].y + 1);
    runPress();
    EXPECT_EQ(ItemEff_nInfo[ItemEffSlot::Word], ItemEffWord::kNone);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NoRoom)) << "four free slots are too few";
}

}  // namespace
}  // namespace item_window
