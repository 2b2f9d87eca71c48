/*
 * Draws item icons by narrowing an item record to its kind, the kind to an icon number and that
 * number to a cell of the icon sheet, which drawIconInto copies. Most drawing goes to WV_pLBuffer,
 * while ItemData_DrawEx targets the screen's frame buffer. The fallen-hero token leaves this path
 * and is drawn through g_itemLinks.
 */
#include "game/item/item_icons.h"

#include "game/data/ids/items.h"
#include "game/data/png_resources.h"
#include "game/data/tables/items.h"
#include "game/item/enchanting.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/drawing_kit.h"
#include "runtime/screen.h"

namespace {

constexpr int kIconsPerRow = 16;
constexpr int kIconInset = 2;
constexpr int kCountFont = 4;

void drawIconInto(GrpFrameBuffer* target, int icon, int x, int y, GrpContext* context) {
    if (!gItemImg || !target) return;
    int sx = 0, sy = 0;
    Item_IconSource(icon, sx, sy);
    GrpContext plain;
    TK_grpInitContext(&plain);
    TK_grpDrawImage(target, x, y, kItemIconSize, kItemIconSize, gItemImg, sx, sy, context ? context : &plain);
}

void drawToken(int row, int x, int y, int mode) {
    if (mode == 1) {
        g_itemLinks.drawStandingHero(row, x, y - 26);
        return;
    }
    // Cuts the hero's image down to the icon's area; without the reset below, later drawing would
    // be cut as well.
    SetClip(x, y - 2, x + 27, y + 26);
    g_itemLinks.drawStandingHero(row, x - 3, y - 1);
    ResetClip();
}

}  // namespace

void Item_IconSource(int icon, int& sx, int& sy) {
    // Icon 18 lies in column 2 of row 1, so its picture starts at 66, 34.
    sx = icon % kIconsPerRow * kItemIconCell + kIconInset;
    sy = icon / kIconsPerRow * kItemIconCell + kIconInset;
}

void Item_Draw(int index, int x, int y, int mode) {
    if (!Item_IsIndex(index)) return;
    // Kinds that do not stack pass 1, which ItemData_Draw shows without a number.
    const int count = Item_Check_Cumulate(index) ? Item_GetCumCount(index) : 1;
    ItemData_Draw(Item_GetItemData(index), x, y, mode, count, Item_GetValue(index));
}

void ItemData_Draw(int id, int x, int y, int mode, int count, int value) {
    if (id < 0 || id >= kItemDataCount) return;
    if (id == ItemId::FallenHeroToken) {
        drawToken(value, x, y, mode);
        return;
    }
    Item_ImageDraw(x, y, ItemData_nImageIndex[id]);
    if (mode == 0 && count > 1)
        Letters_DrawNumber(x + 28, y + 15 - Letters_GetFontHeight(kCountFont), count, kCountFont,
                           kAlignRight);
}

void ItemData_DrawEx(int icon, int x, int y, GrpContext* context) {
    drawIconInto(TK_grpGetScreenFrameBuffer(), icon, x, y, context);
}

void Item_ImageDrawEx(int x, int y, int icon, GrpContext* context) {
    drawIconInto(WV_pLBuffer, icon, x, y, context);
}

void Item_ImageDraw(int x, int y, int icon) {
    // The blinking frame is chosen here, so Item_ImageDrawEx draws the number it is given.
    Item_ImageDrawEx(x, y, icon == kBombIcon ? Item_ExplosiveAni() : icon, nullptr);
}
