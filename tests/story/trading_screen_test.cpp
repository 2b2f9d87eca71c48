/*
 * Draws the trading, equipment, dialogue, recipe and skill windows with the game's own routines
 * and checks the resulting pixels. Each test sets the game's globals (goods list, cursor word,
 * service type), paints the screen black and calls one draw routine. It then counts lit or changed
 * pixels, or reads the Desc_nData values the draw left behind, which tell which entry was selected
 * and where it was drawn. Because these globals outlive a draw, the order of setting, painting,
 * drawing and reading matters.
 */
#include "game/story/trading_screen.h"

#include "game/story/npc_services.h"
#include "game/story/shops.h"
#include "game/touch/scroll_object.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/divide_box.h"
#include "game/ui/hero_panels.h"
#include "game/ui/info_popup.h"
#include "game/ui/recipes.h"
#include "ui/item_window_fixture.h"

namespace item_window {
namespace {

class TradingScreenTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loadFrameSheet();
        Load_PNGImage("011.png", &gMMenuText2, 0);
        Load_PNGImage("i_03.png", &VP_backBox, 0);
        nGameState = GAMESTATE_NPC_FUNC;
        NPC_nFuncType = 2;
        Bag_nItem[0] = make(Satchel, 1, 12);
        Inven_nItem[0][0] = make(Money, 1, 1234);
        Inven_nItem[0][3] = make(Potion, 4);
        Divide_bOn = 0;
        // No description box: these tests look at the screen under it.
        Desc_bOn = 0;
    }
    // The images go before the base fixture's own teardown, the reverse of the order in SetUp.
    // Clearing the service type also covers the crafting test, which changes it to 5.
    void TearDown() override {
        UnLoad_PNGImage(&gMMenuText2);
        UnLoad_PNGImage(&VP_backBox);
        NPC_nFuncType = 0;
        ItemWindowTest::TearDown();
    }
    // Even entries are swords and odd ones potions, so entry 12 is a sword. The list is emptied
    // first so that a shorter list leaves no goods of a longer one behind it. Goods lie three to a
    // row with four rows in view, so twelve fill the view exactly.
    void listGoods(int n) {
        Array_nList.fill(kNone);
        for (int i = 0; i < n; ++i) Array_nList[i] = make(i % 2 ? Potion : Sword);
        Array_SetInfo(0, n, 3, 4, 1, 3);
    }
};

TEST_F(TradingScreenTest, GoodsBesideTheBag) {
    listGoods(7);
    Cursor_nInfo = CursorWord::make(CursorMode::Point, 2, 0, 4);
    fill(0, 0, 480, 320, 0x000000);
    Inven_DrawWithLeft(TradingMode::Goods, -1);
    keepShot("trading_goods");
    // The title bar runs from x 61 to 417 under the window's top.
    EXPECT_GT(litPixels(61, 43, 356, 22), 356 * 10);
    EXPECT_EQ(litPixels(0, 0, 33, 320), 0) << "nothing left of the window";
    const int x = (480 - kTradingWindowWidth) / 2;
    // Entry 4 lies in column 1 of row 1, so x is 62 + 49 = 111 and y is 45 below the first row.
    EXPECT_EQ(Desc_nDataX, 62 + (4 % 3) * (38 + 11)) << "the selected good is the cursor's entry";
    EXPECT_EQ(Desc_nDataY, kServiceWindowTop + 66 + 2 + (4 / 3) * (38 + 7));
    EXPECT_GT(x, 0);
}

// Thirteen goods: four rows show, a bar between the goods and the bag tells that there are more,
// and the finger's drag brings the fifth row up.
TEST_F(TradingScreenTest, GoodsBelowTheScreenShowABarAndScrollIntoView) {
    ScrollObject_Initialize();
    // Redraws the window from black and returns the 15 x 170 pixel strip between goods and bag,
    // three numbers to a pixel.
    const auto gap = [&] {
        fill(0, 0, 480, 320, 0x000000);
        Inven_DrawWithLeft(TradingMode::Goods, -1);
        std::vector<int> strip;
        const std::vector<uint8_t> rgb = picture();
        for (int y = kServiceWindowTop + 66; y < kServiceWindowTop + 66 + 170; ++y)
            for (int x = 206; x < 221; ++x) {
                const gl_testing::Rgb c = at(rgb, x, y);
                strip.insert(strip.end(), {c.r, c.g, c.b});
            }
        return strip;
    };
    // Counts pixels rather than channels, hence the step of three; both strips must have the same
    // length.
    const auto differing = [](const std::vector<int>& a, const std::vector<int>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 3)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    };
    // Twelve goods need no scrolling, so this strip is the baseline without a bar.
    listGoods(12);
    Deal_SetGoodsScroll();
    EXPECT_FALSE(Deal_GoodsScroll());
    const std::vector<int> plain = gap();

    listGoods(13);
    Deal_SetGoodsScroll();
    ASSERT_TRUE(Deal_GoodsScroll());
    Cursor_nInfo = CursorWord::make(CursorMode::Point, 2, 0, 12);
    // A marker that only drawing the selected good replaces: while it stays -1, entry 12 is
    // outside the visible rows.
    Desc_nDataID = -1;
    const std::vector<int> top = gap();
    EXPECT_GT(differing(plain, top), 170) << "the bar's track runs down the gap";
    keepShot("trading_long_top");
    EXPECT_EQ(Desc_nDataID, -1) << "the thirteenth good is not drawn yet";

    // The finger moves 50 pixels up, just over the row pitch of 45, so the view advances one row.
    // The checks run while the finger is still down.
    g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Press, 240);
    g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Move, 190);
    EXPECT_GT(differing(top, gap()), 30) << "its knob moved down";
    keepShot("trading_long_scrolled");
    EXPECT_EQ(Array_nBeginY, 1);
    EXPECT_EQ(Desc_nDataID, Array_nList[12]) << "the fifth row is drawn";
    EXPECT_EQ(Desc_nDataX, 62);
    // Entry 12 is in row 4 of the list; with row 1 at the top it is drawn in row 3, counted from
    // 0, which is 135 below the first.
    EXPECT_EQ(Desc_nDataY, kServiceWindowTop + 66 + 2 + 3 * (38 + 7)) << "in the fourth row on screen";
    g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Release, 190);
    Deal_FreeGoods();
}

TEST_F(TradingScreenTest, CountChoiceShowsTheDivideBox) {
    listGoods(3);
    Cursor_nInfo = CursorWord::make(CursorMode::Point, 2, 0, 1);
    Cursor_SetType(CursorMode::ChooseTradeCount);
    Cursor_nCount = 5;
    fill(0, 0, 480, 320, 0x000000);
    Inven_DrawWithLeft(TradingMode::Goods, -1);
    keepShot("trading_divide");
    const std::vector<uint8_t> rgb = picture();
    // The box's fill is near black over the bright panels.
    const gl_testing::Rgb inside = at(rgb, 150 + 95, 114 + 50);
    EXPECT_LT(inside.r + inside.g + inside.b, 120);
    // The cursor word is global, so the count choice is ended here.
    Cursor_SetType(CursorMode::Point);
}

TEST_F(TradingScreenTest, CraftingGridAndButton) {
    NPC_nFuncType = 5;
    Array_nList.fill(kNone);
    Array_nList[0] = make(Potion, 3);
    // A grid of two by two cells in which only the first holds an item.
    Array_SetInfo(0, 4, 2, 2, 1, 2);
    Cursor_nInfo = CursorWord::make(CursorMode::Point, 2, 0, 0);
    fill(0, 0, 480, 320, 0x000000);
    Inven_DrawWithLeft(TradingMode::Crafting, -1);
    keepShot("trading_crafting");
    EXPECT_EQ(Desc_nDataX, 89);
    const int x = (480 - kTradingWindowWidth) / 2, y = kServiceWindowTop + 66;
    EXPECT_GT(litPixels(x + 17, y + 155, 100, 23), 100 * 15) << "the crafting button";
}

TEST_F(TradingScreenTest, EquipmentPageCursorFollowsTheSlot) {
    charPool[kHero].equipment[5] = make(Sword);
    Cursor_nInfo = CursorWord::make(CursorMode::Point, 1, 0, 5);
    fill(0, 0, 480, 320, 0x000000);
    Menu_DrawEquip(kHero);
    keepShot("equipment_page");
    // The frame starts 3 pixels left of and 5 above the position expected for the item below.
    const int cx = UI_nX + 170, cy = UI_nY + 167;
    // The cursor's gold frame lies on the rectangle's edge, not in the slot's middle.
    EXPECT_GT(litPixels(cx, cy, 44, 3), 30);
    EXPECT_EQ(Desc_nDataX, UI_nX + 27 + 146) << "slot 5 is column 1";
    EXPECT_EQ(Desc_nDataY, UI_nY + 82 + 2 * 45) << "and row 2";
}

TEST_F(TradingScreenTest, DialogueWindowKeepsItsButtonsUntilThePageIsDone) {
    ScrollObject_Initialize();
    StrCpy2(Text_strData, "Welcome, traveller. The road north is long.");
    Text_pstrData = &Text_strData;
    Text_SetType(2, 184, 10, TextDisplay::Complete, TextScroll::Paged, 0);
    Text_SetString();
    // The two draws differ only in this flag, so any change in the button's area comes from it.
    Text_bPageCompleted = 0;
    fill(0, 0, 480, 320, 0x000000);
    UI_DrawDlgBox(-1, MediaHandle{}, TextButton::Accept, TextButton::Decline, -1);
    const std::vector<uint8_t> waiting = picture();
    Text_bPageCompleted = 1;
    fill(0, 0, 480, 320, 0x000000);
    UI_DrawDlgBox(-1, MediaHandle{}, TextButton::Accept, TextButton::Decline, -1);
    keepShot("dialogue_window");
    const std::vector<uint8_t> done = picture();
    // Measured from the window's bottom edge, using the position and height in force after the
    // draw.
    const int buttonY = UI_nY + UI_nH - 34;
    int changed = 0;
    for (int y = buttonY; y < buttonY + 21; ++y)
        for (int x = UI_nX + 30; x < UI_nX + 100; ++x) changed += !(at(waiting, x, y) == at(done, x, y));
    EXPECT_GT(changed, 300) << "the accept button appears with the complete page";
}

TEST_F(TradingScreenTest, RecipeBookAndSkillWindowStayInTheirWindow) {
    ScrollObject_Initialize();
    Party_nRecipeBook.fill(0);
    for (int n = 0; n < 23; ++n) Recipe_SetActive(n);
    Popup_Create(PopupType::Recipes);
    EXPECT_EQ(g_pPopupKey->__GetEnable(g_pPopupKey), 1) << "23 recipes scroll";
    fill(0, 0, 480, 320, 0x000000);
    Popup_Draw();
    keepShot("recipe_book");
    // Integer division gives 119, leaving 119 dark columns on the left and 120 on the right.
    const int left = (480 - 241) / 2;
    EXPECT_EQ(litPixels(0, 0, left, 320), 0);
    EXPECT_EQ(litPixels(left + 241, 0, 480 - left - 241, 320), 0);
    EXPECT_GT(litPixels(left, 0, 241, 320), 241 * 200);
    Popup_Close();

    Load_PNGImage("skill_icon.png", &VP_SkillIcon, 0);
    Array_nList.fill(kNone);
    Array_SetInfo(2, 12, 4, 3, 1, 4);
    charPool[kHero].skillPoints = 3;
    // Both pictures start from black and differ only in the index; -1 selects no entry and serves
    // as the baseline.
    auto drawWithCursorAt = [&](int index) {
        Array_nIndex = index;
        fill(0, 0, 480, 320, 0x000000);
        Hero_Menu_DrawSkill(kHero);
        return picture();
    };
    const std::vector<uint8_t> none = drawWithCursorAt(-1);
    const std::vector<uint8_t> third = drawWithCursorAt(2);
    keepShot("skill_window");
    UnLoad_PNGImage(&VP_SkillIcon);
    EXPECT_EQ(litPixels(0, 0, left, 320), 0);
    auto changedIn = [&](int x, int y, int w, int h) {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += !(at(none, i, j) == at(third, i, j));
        return n;
    };
    // The cursor of index 2 sits 16 pixels right of the plain 50-pixel pitch.
    const int cursorX = UI_nX + 20 + 2 * 50 + 16 - 6, cursorY = UI_nY + 102;
    // The cursor starts at UI_nX + 130. Without the extra 16 pixels it would start at 114, inside
    // the strip that the next check requires to be unchanged.
    EXPECT_GT(changedIn(cursorX, cursorY, 16, 50), 20);
    EXPECT_EQ(changedIn(cursorX - 16, cursorY, 16, 50), 0);
}

}  // namespace
}  // namespace item_window
