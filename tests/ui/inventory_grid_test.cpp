/*
 * Draws the inventory grid and finds out where its parts landed without reading the layout itself.
 * The cursor word chooses the shown bag and the selected cell; Inven_Draw then publishes the
 * selected cell's item and position in the Desc_nData globals, which the tests compare with their
 * own sums. The money icon has no such trace, so it is recognised by the colour of its pixels.
 */
#include "game/ui/inventory_grid.h"

#include "item_window_fixture.h"

namespace item_window {
namespace {

class InventoryGridTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loadFrameSheet();
        Bag_nItem[0] = make(Satchel, 1, 16);
        Bag_nItem[kMaterialBag] = make(Satchel, 1, 16);
    }
    /// Draws the grid at the corner with small gaps.
    void draw(int shownBag) {
        fill(0, 0, 480, 320, 0x000000);
        Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, shownBag, 0);
        Inven_Draw(0, 0, 2, 2, 4);
    }
    // These come to x 160 and y 164: the corner of 2, three gaps of 2 and the cells' 152 pixels,
    // with 4 more below the grid.
    static constexpr int kMoneyX = 2 + 3 * 2 + 152;
    static constexpr int kMoneyY = 2 + 3 * 2 + 152 + 4;
    /// Pixels of the icon cell left of the money amount that look like the gem's light blue.
    int gemPixels() {
        // The searched area runs from x 45 to 61 and from y 164 to 178. A pixel counts when its
        // blue is strong and its red is low.
        const std::vector<uint8_t> rgb = picture();
        int n = 0;
        for (int y = kMoneyY; y < kMoneyY + 15; ++y)
            for (int x = kMoneyX - 115; x < kMoneyX - 98; ++x) {
                const gl_testing::Rgb c = at(rgb, x, y);
                n += c.b > 180 && c.r < 140;
            }
        return n;
    }
};

// The grid's cells publish themselves to the description box when selected, which shows where
// each one was drawn.
TEST_F(InventoryGridTest, BagColumnStandsBesideTheGridButNotBesideTheMaterialBag) {
    const struct {
        int shownBag;
        bool column;
    } cases[] = {{0, true}, {kMaterialBag, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownBag);
        // Cleared for each case, so that the -1 expected for the material bag can't be hidden by
        // the item the first case published.
        Desc_nDataID = -1;
        Desc_nDataX = Desc_nDataY = 0;
        fill(0, 0, 480, 320, 0x000000);
        Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::BagTab, c.shownBag, 0);
        Inven_Draw(0, 0, 2, 2, 4);
        keepShot("inventory_grid");
        if (c.column) {
            EXPECT_EQ(Desc_nDataID, Bag_nItem[0]);
            EXPECT_EQ(Desc_nDataX, kMoneyX - 38);
            EXPECT_EQ(Desc_nDataY, 2);
        } else {
            EXPECT_EQ(Desc_nDataID, -1);
        }
    }
}

TEST_F(InventoryGridTest, SelectedSlotOfTheShownBagIsPublished) {
    Inven_nItem[0][5] = make(Potion);
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 5);
    Inven_Draw(0, 0, 2, 2, 4);
    EXPECT_EQ(Desc_nDataID, Inven_nItem[0][5]);
    // Columns and rows are 40 apart. If the grid has three columns, slot 5 is column 2 of row 1,
    // at x 82 and y 42.
    const int columns = Inven_GetWidth();
    EXPECT_EQ(Desc_nDataX, 2 + (5 % columns) * 40);
    EXPECT_EQ(Desc_nDataY, 2 + (5 / columns) * 40);
}

TEST_F(InventoryGridTest, NetworkShopShowsTheOnlineMoneyIcon) {
    draw(0);
    // The zero without a shop is the baseline: it shows that nothing else in this area passes the
    // colour test.
    EXPECT_EQ(gemPixels(), 0);
    nGameState = GAMESTATE_NPC_FUNC;
    NPC_nFuncType = 17;
    draw(0);
    EXPECT_GT(gemPixels(), 10);
    // The function type is a global that other tests read, so it is set back.
    NPC_nFuncType = 0;
}

}  // namespace
}  // namespace item_window
