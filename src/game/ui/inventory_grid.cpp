/*
 * Draws the bag that the cursor word names, then the money line and, except beside the material
 * bag, the column of fitted bags. Each call reads everything from `Cursor_nInfo` and the bag
 * arrays and changes none of it. The cursor's source decides which of the two lists gets the
 * highlighted slot; the other is passed -1.
 */
#include "game/ui/inventory_grid.h"

#include "game/data/cells/frames.h"
#include "game/data/png_resources.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/world/game_state.h"
#include "platform/graphics.h"
#include "runtime/screen.h"

namespace {

constexpr int kCell = 38;
constexpr int kFittedBags = 4;
constexpr int kNetworkShopService = 17;
constexpr int kStripAlpha = 127;
constexpr int kMoneyFont = 3;
/// The grid's own extent, from its corner to the money line.
constexpr int kGridExtent = 152;

bool inNetworkShop() {
    return nState == ShellState::Game && nGameState == GAMESTATE_NPC_FUNC &&
           NPC_nFuncType == kNetworkShopService;
}

void drawMoneyLine(int mx, int my) {
    GrpContext context;
    TK_grpInitContext(&context);
    TK_grpSetContext(&context, kGrpKeyAlpha, kStripAlpha);
    DrawPngPart(gMMenuBack, FramesSheet::MoneyStrip, mx + 7, my - 3, kAnchorRight, &context);
    // Resets the context so that the strip's half transparency does not carry over to the icon.
    TK_grpInitContext(&context);
    int amount = 0;
    if (inNetworkShop()) {
        DrawPngPart(gMMenuBack, FramesSheet::OnlineMoneyIcon, mx - 115, my, kAnchorLeft, &context);
        amount = Net_nResource;
    } else {
        DrawPngPart(gMMenuBack, FramesSheet::MoneyIcon, mx - 115, my, kAnchorLeft, &context);
        amount = Inven_GetMoney();
    }
    Letters_DrawNumber(mx, my, amount, kMoneyFont, kAlignRight);
}

}  // namespace

void Inven_Draw(int x, int y, int columnGap, int rowGap, int moneyGap) {
    x += 2;
    y += 2;
    const int bag = CursorWord::bag(Cursor_nInfo);
    const int source = CursorWord::source(Cursor_nInfo);
    const int slot = CursorWord::slot(Cursor_nInfo);
    // A bag number outside the table draws no slots, but the money line still follows.
    if (bag < kBagCount) {
        const int columns = Inven_GetWidth(), rows = Inven_GetHeight();
        Array_DrawDetail(Inven_nItem[bag].data(), ListType::Items, 0, 0, columns, rows, columns, x, y, kCell,
                         kCell, columnGap, rowGap, source == CursorSource::Bag ? slot : -1);
    }
    // The extent is four cells of 38, so with three gaps `mx` is the right edge of a fourth
    // column. A gap of 4 gives x + 164, and the fitted bags then start at x + 126, exactly where
    // that fourth column begins (3 * 42).
    const int mx = x + 3 * columnGap + kGridExtent;
    const int my = y + 3 * rowGap + kGridExtent + moneyGap;
    drawMoneyLine(mx, my);
    // The material bag has no bag column beside it.
    if (bag == kMaterialBag) return;
    Array_DrawDetail(Bag_nItem.data(), ListType::Bags, 0, 0, 1, kFittedBags, 1, mx - kCell, y, kCell, kCell,
                     0, rowGap, source == CursorSource::BagTab ? slot : -1);
}
