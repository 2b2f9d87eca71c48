/*
 * Plays touches on the equipment page and checks where the items end up. A drag is a press, a move
 * and a release passed to the page's handlers; the handlers change the global bag, equipment and
 * cursor state that the tests read. The fixture opens the overlay on the equipment tab with money
 * in slot 0 of a twelve-slot bag, so the tests put their items in later slots.
 */
#include "game/overlay/equip_drag.h"

#include <gtest/gtest.h>

#include "game/character/equipment.h"
#include "game/overlay/overlay.h"
#include "game/overlay/tab_input.h"
#include "ui/item_window_fixture.h"

using namespace item_window;

namespace {

// Touch points of the equipment page's cells; the page tests them 7 px higher than drawn.
struct Point {
    int x, y;
};
// Cells run row by row, three to a row: slot 4 is column 1, row 1, at (300, 145). Only slots 0 to
// 11 have a cell.
constexpr Point bagCell(int slot) {
    constexpr int xs[3] = {255, 300, 350};
    constexpr int ys[4] = {100, 145, 190, 235};
    return {xs[slot % 3], ys[slot / 3]};
}
// This bag has four columns, so the same slot lies elsewhere: slot 13 is column 1, row 3, at (300,
// 235). Slots run from 0 to 15.
constexpr Point bagFourCell(int slot) {
    constexpr int xs[4] = {255, 300, 350, 400};
    constexpr int ys[4] = {100, 145, 190, 235};
    return {xs[slot % 4], ys[slot / 4]};
}

class EquipDragTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        Overlay_Reset();
        EquipDrag_Reset();
        g_uiView.open = 1;
        g_uiView.tab = OverlayTab::Equipment;
        Bag_nItem[0] = make(Satchel, 1, 12);
        Inven_nItem[0][0] = make(Money, 1, 500);
        Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 0);
    }
    // The press picks the item, a single move passes halfway, and the release decides the drop at
    // the target point.
    static void drag(Point from, Point to) {
        __keyPressedTouchEquit(from.x, from.y);
        __keyPressedMoveEquit((from.x + to.x) / 2, (from.y + to.y) / 2);
        __keyPressedReleseEquit(to.x, to.y);
    }
    // The bag, the view and the cursor must all name bag 4. The capacity is a parameter because
    // the view has 16 cells even when the bag holds fewer.
    static void showBagFour(int capacity) {
        Bag_nItem[4] = make(Satchel, 1, capacity);
        g_uiView.equipmentView = EquipView::BagFour;
        Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 4, 0);
    }
};

TEST_F(EquipDragTest, LikeStacksMergeBelowFiftyOneAndSwapAbove) {
    struct Case {
        int moved, kept;
        bool merges;
    };
    // The two cases sit on either side of the limit: 30 + 20 = 50 merges, while 30 + 21 = 51
    // leaves both counts alone and swaps the slots.
    for (const Case c : {Case{30, 20, true}, Case{30, 21, false}}) {
        const int a = make(Potion, c.moved), b = make(Potion, c.kept);
        Inven_nItem[0][1] = a;
        Inven_nItem[0][2] = b;
        drag(bagCell(1), bagCell(2));
        if (c.merges) {
            EXPECT_EQ(Inven_nItem[0][1], kNone);
            // The stack dropped on keeps its record and takes the count; the dragged record is the
            // one given up.
            EXPECT_EQ(Inven_nItem[0][2], b);
            EXPECT_EQ(Item_GetCumCount(b), 50);
            // The emptied record goes back to the pool, or a few hundred merges would exhaust it.
            EXPECT_TRUE(itemPool[a].isFree());
        } else {
            EXPECT_EQ(Inven_nItem[0][1], b);
            EXPECT_EQ(Inven_nItem[0][2], a);
            EXPECT_EQ(Item_GetCumCount(a), 30);
        }
        EXPECT_EQ(Equip_Select_Cursor, kNone);
        EXPECT_EQ(EquipDragMode, 0);
    }
}

TEST_F(EquipDragTest, MoneyIsDescribedButNeverDraggedNorReplaced) {
    __keyPressedTouchEquit(bagCell(0).x, bagCell(0).y);
    EXPECT_EQ(Equip_Select_Cursor, kNone);
    EXPECT_EQ(CursorWord::slot(Cursor_nInfo), 0);
    EXPECT_EQ(Desc_bOn, 1);

    const int potion = make(Potion, 3);
    Inven_nItem[0][4] = potion;
    // Dropping on money must not swap either, so the potion stays in slot 4 and the money in slot
    // 0.
    drag(bagCell(4), bagCell(0));
    EXPECT_EQ(Inven_nItem[0][4], potion);
    EXPECT_TRUE(itemPool[Inven_nItem[0][0]].isMoney());
}

TEST_F(EquipDragTest, ADropOnItsOwnCellOnlyMovesTheCursor) {
    const int potion = make(Potion, 3);
    Inven_nItem[0][5] = potion;
    // The cursor starts on slot 0, so finding it on 5 afterwards shows that the touch moved it.
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 0);
    drag(bagCell(5), bagCell(5));
    EXPECT_EQ(Inven_nItem[0][5], potion);
    EXPECT_EQ(CursorWord::slot(Cursor_nInfo), 5);
}

TEST_F(EquipDragTest, BagFourTakesDropsOnlyBelowItsCapacity) {
    showBagFour(12);
    const int potion = make(Potion, 3);
    Inven_nItem[4][0] = potion;
    // Cells 12-15 lie beyond a twelve-slot bag: an item there would be neither counted nor saved.
    drag(bagFourCell(0), bagFourCell(13));
    EXPECT_EQ(Inven_nItem[4][0], potion);
    EXPECT_EQ(Inven_nItem[4][13], kNone);

    drag(bagFourCell(0), bagFourCell(5));
    EXPECT_EQ(Inven_nItem[4][0], kNone);
    EXPECT_EQ(Inven_nItem[4][5], potion);
}

TEST_F(EquipDragTest, BagItemsAreWornOnTheLeftAndTakenOffOnTheRight) {
    const int sword = make(Sword);
    Inven_nItem[0][1] = sword;
    drag(bagCell(1), {199, 275});
    // The drags below start from the worn sword, so the test stops here if it was not put on.
    ASSERT_EQ(charPool[kHero].equipment[Equip::kMainHand], sword);
    EXPECT_EQ(Inven_nItem[0][1], kNone);
    EXPECT_EQ(CursorWord::source(Cursor_nInfo), CursorSource::Equipment);

    // The main hand is equipment slot 6: the left column of the last row.
    const Point hand{70, 235};
    // Column 220 still belongs to the left side and column 221 is the first on the right, so one
    // pixel decides whether the sword comes off.
    drag(hand, {220, 275});
    EXPECT_EQ(charPool[kHero].equipment[Equip::kMainHand], sword);
    drag(hand, {221, 275});
    EXPECT_EQ(charPool[kHero].equipment[Equip::kMainHand], kNone);
    // The search goes by item type, so the test does not depend on which free slot the sword went
    // to.
    EXPECT_NE(Inven_FindItem(Sword), kNone);
}

}  // namespace
