/*
 * Feeds touch points to the overlay's hit tests and press handlers, then checks the cell found and
 * the tab, cursor and effect left in the shared globals. Each test starts from the fixture's reset
 * state and sets the tab or NPC function its handler reads. A quest tap takes a press and then a
 * release, while the tab bar, the system rows and the trading screen act on the press alone.
 */
#include "game/overlay/tab_input.h"

#include <gtest/gtest.h>

#include "game/character/pools.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/equip_drag.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/story/npc_services.h"
#include "game/touch/scroll_object.h"
#include "overlay/overlay_fixture.h"
#include "ui/item_window_fixture.h"

using namespace item_window;

namespace {

class TabInputTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // The reset comes before the assignments below, so it cannot undo them.
        resetOverlayState();
        g_uiView.open = 1;
        nPlayerList.fill(kNone);
        nPlayerList[0] = kHero;
        Bag_nItem[0] = make(Satchel, 1, 12);
    }
};

TEST_F(TabInputTest, OverlayTablesAreTestedSevenPixelsHigher) {
    struct Case {
        int table, x, y, hit;
    };
    // Neighbouring points pin the edges: y 80 is the first row of cell 0 and y 79 misses it, while
    // x 279 is its last column and x 280 already belongs to cell 1.
    const Case cases[] = {
        {HitTable::Equipment, 235, 80, 0},
        {HitTable::Equipment, 235, 79, kNone},
        {HitTable::Equipment, 279, 124, 0},
        {HitTable::Equipment, 280, 124, 1},
        {HitTable::Equipment, 400, 100, 12},
        {HitTable::Equipment, 60, 214, 24},
        {HitTable::Skill, 52, 87, 0},
        {HitTable::Skill, 200, 120, SkillHit::Learn},
        {HitTable::Divide, 200, 170, DivideHit::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(__keyButton(&g_uiView, c.table, c.x, c.y), c.hit) << c.x << "," << c.y;
    // In the bag-4 view the cells of bags 0-3 are not there: the same point finds bag 4's cell.
    g_uiView.equipmentView = EquipView::BagFour;
    EXPECT_EQ(__keyButton(&g_uiView, HitTable::Equipment, 240, 80), EquipHit::FirstBagFourSlot);
}

TEST_F(TabInputTest, TheTradingScreenIsNotShiftedAndCraftingHasNoGoods) {
    NPC_nFuncType = NpcFunc::ShopWeapons;
    EXPECT_EQ(__keyButton2(3, 60, 80), DealHit::FirstGoods);
    EXPECT_EQ(__keyButton2(3, 80, 280), DealHit::PrevTab);
    // The two points that hit under the weapon shop are tried again, so only the NPC function can
    // explain the different answer.
    NPC_nFuncType = NpcFunc::Crafting;
    EXPECT_EQ(__keyButton2(3, 60, 80), kNone);
    EXPECT_EQ(__keyButton2(3, 80, 280), kNone);
    EXPECT_EQ(__keyButton2(3, 100, 130), DealHit::FirstCraftCell);
}

TEST_F(TabInputTest, TheTabBarEndsAtYForty) {
    // Starting on Skill makes a hit visible, since x 100 chooses Status. Row 40 still counts as
    // the bar.
    g_uiView.tab = OverlayTab::Skill;
    __keyPressedTouch(100, 41);
    EXPECT_EQ(g_uiView.tab, OverlayTab::Skill);
    __keyPressedTouch(100, 40);
    EXPECT_EQ(g_uiView.tab, OverlayTab::Status);
    EXPECT_EQ(__drawStatusUIView, __drawStatus);
}

TEST_F(TabInputTest, ChoosingTheEquipmentTabAgainStillResetsBagAndCursor) {
    // The tab is already the current one, and every value set here differs from its reset value,
    // so each check proves a write.
    g_uiView.tab = OverlayTab::Equipment;
    curBag = kFirstBagCell + 2;
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Equipment, 2, 5);
    Equip_Select_Cursor = 7;
    __keyPressedTouch(170, 20);
    EXPECT_EQ(curBag, kFirstBagCell);
    EXPECT_EQ(Cursor_nInfo, CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 0));
    EXPECT_EQ(Equip_Select_Cursor, kNone);
}

TEST_F(TabInputTest, TabsIgnoreTouchesWhileAButtonFades) {
    g_uiView.tab = OverlayTab::System;
    SetTouchEffect(80, 75, 0, kTouchEffectFrames, EffectType::System);
    __keyPressedTouch(100, 20);
    EXPECT_EQ(g_uiView.tab, OverlayTab::System);
}

TEST_F(TabInputTest, AQuestTapFindsItsRowThroughTheScrollOffset) {
    g_uiView.tab = OverlayTab::Quest;
    Array_nCount = 7;
    for (int i = 0; i < 7; ++i) Array_nList[i] = 10 + i;
    Array_nIndex = 0;
    g_pViewKey->__SetEnable(g_pViewKey, 1);
    // Seven rows of 36 pixels make 252, of which 180 show, leaving 72 to scroll. Positions are
    // negative, and -40 is one row and 4 pixels.
    g_pViewKey->__SetViewSize(g_pViewKey, 36 * 7 - 180);
    g_pViewKey->__SetPosition(g_pViewKey, -40);
    // 100 + 4 lies in band 0, and one whole row is scrolled away: row 1.
    __keyPressedTouchQuest(200, 100);
    __keyPressedReleseQuest(200, 100);
    EXPECT_EQ(Array_nIndex, 1);
    EXPECT_EQ(g_TouchEffect.type, EffectType::Quest);
}

TEST_F(TabInputTest, AQuestTapBelowTheLastRowSelectsNothing) {
    g_uiView.tab = OverlayTab::Quest;
    // The count must bound the tap, not what the array holds: taking the stale third word would
    // move the index and start an effect.
    Array_nCount = 2;
    Array_nList[0] = 10;
    Array_nList[1] = 11;
    Array_nList[2] = 99;  // a word left over from an older list
    Array_nIndex = 0;
    __keyPressedTouchQuest(200, 160);
    __keyPressedReleseQuest(200, 160);
    EXPECT_EQ(Array_nIndex, 0);
    EXPECT_EQ(GetTouchEffectEnable(), 0);
}

TEST_F(TabInputTest, SystemRowsStartTheirEffect) {
    g_uiView.tab = OverlayTab::System;
    // Rows are 40 pixels high from y 75, so this is y 205, 10 pixels into row 3.
    __keyPressedTouch(200, 75 + 40 * 3 + 10);
    EXPECT_EQ(g_TouchEffect.type, EffectType::System);
    EXPECT_EQ(g_TouchEffect.id, SystemRow::Settings);
    // The pressed row is kept in equipmentView, the field that also holds the Equipment tab's bag
    // view.
    EXPECT_EQ(g_uiView.equipmentView, SystemRow::Settings);
}

}  // namespace

namespace {

TEST_F(TabInputTest, TheTradingScreenKeepsTheDescribedSideUntilTheDescriptionCloses) {
    NPC_nFuncType = NpcFunc::ShopWeapons;
    NPC_nState = 0;
    curBag = kFirstBagCell;
    Inven_nItem[0][1] = make(Potion, 3);
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 0);
    // A bag slot: the cursor moves there and the item is described.
    keyPressedNPCFunc(280, 90);
    EXPECT_EQ(Cursor_nInfo, CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 1));
    EXPECT_EQ(Desc_bOn, 1);
    Desc_bDisplay = 1;
    // A goods cell while the bag item is described: ignored.
    keyPressedNPCFunc(60, 90);
    EXPECT_EQ(CursorWord::source(Cursor_nInfo), CursorSource::Bag);
    // The touch ignored above is repeated unchanged, and now moves the cursor to cell 0 of source
    // 2, the goods.
    Desc_bOn = 0;
    keyPressedNPCFunc(60, 90);
    EXPECT_EQ(Cursor_nInfo, CursorWord::make(CursorMode::Point, 2, 0, 0));
}

}  // namespace
