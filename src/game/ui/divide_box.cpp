/*
 * Turns touches on the count box into the keys its screen already understands, and draws the box.
 * A touch goes through Divide_HitTest to DivideKeyPress, which feeds Left, Right, Ok or Back to
 * the game's key entry, so the count itself is not changed here. What is counted comes from the
 * held item in Cursor_nInfo, and how many from Cursor_nCount. Whether that item is money, and
 * whether an NPC shop service is open, decide both the picture and the touch areas, so drawing and
 * hit testing must keep using the same tests.
 */
#include "game/ui/divide_box.h"

#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
// The macro renames OptionKind to ItemOptionKind in this header, and in any header it is the first
// to pull in; the undef directly after it keeps the name intact for the includes below.
#define OptionKind ItemOptionKind
#include "game/item/item_rules.h"
#undef OptionKind
#include "game/online/online_screens.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/sound_cues.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/markup.h"
#include "game/world/game_state.h"
#include "platform/graphics.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

int Divide_bOn = 0;

// Indexed by DivideButton, so the order must match that enum. The first four also form rows of
// two, which Divide_HitTest relies on when it lifts the second row.
const Pool<Cell, kDivideButtons> divideButtonPool{{
    {190, 120, 45, 45},
    {260, 120, 45, 45},
    {181, 209, 40, 30},
    {250, 209, 72, 30},
    {161, 127, 168, 34},
}};

namespace {

constexpr int kCraftingService = 5;
constexpr int kNetworkShopService = 17;
/// Outside the shops the box is shorter, so its OK and cancel sit this much higher.
constexpr int kShortBoxLift = 20;
constexpr int kFillAlpha = 229;
constexpr int kBarAlpha = 127;
constexpr int kCountFont = 3;
constexpr int kBarMiddlePieces = 29;
constexpr int kGoodsSource = 2;

// Every NPC service except crafting counts as a shop here, which gives the taller box with its
// price line.
bool inShopService() {
    return nGameState == GAMESTATE_NPC_FUNC && NPC_nFuncType != kCraftingService;
}
bool inCrafting() {
    return nGameState == GAMESTATE_NPC_FUNC && NPC_nFuncType == kCraftingService;
}
bool holds(const Cell& c, int px, int py) {
    return c.x <= px && px < c.x + c.width && c.y <= py && py < c.y + c.height;
}
int heldItem() {
    return Cursor_GItem(Cursor_nInfo);
}
bool holdsMoney() {
    const int item = heldItem();
    return Item_IsIndex(item) && itemPool[item].isMoney();
}

/// Feeds a key to the screen through the game's key entry, as a pressed key would arrive.
void feedKey(int key) {
    // EVENT_KEYPRESS takes no argument, so the key has to be in swData before the call.
    DoPlaySound(SoundId::MenuMove);
    swData = key;
    EVENT_KEYPRESS();
}

// OK turns into Back when there is nothing to confirm: the count is zero or, in crafting with a
// held item of source 0 and money as the described item, the purse holds less than the count. With
// 300 in the purse and a count of 500, Back is fed.
void confirm() {
    const bool moneyShort = inCrafting() && CursorWord::source(Cursor_nInfo) == 0 &&
                            Item_IsIndex(Desc_nDataID) && itemPool[Desc_nDataID].isMoney() &&
                            Inven_GetMoney() < Cursor_nCount;
    if (moneyShort || Cursor_nCount == 0)
        feedKey(GameKey::Back);
    else
        feedKey(GameKey::Ok);
}

/// The count bar: left cap, 29 two-pixel pieces and the right cap, 158 pixels in all.
void drawBar(int x, int y, GrpContext* context) {
    TK_grpSetContext(context, kGrpKeyAlpha, kBarAlpha);
    DrawPngPart(gMMenuBack, FramesSheet::CountBarLeft, x, y, kAnchorLeft, context);
    for (int k = 0; k < kBarMiddlePieces; ++k)
        DrawPngPart(gMMenuBack, FramesSheet::CountBarBody, x + 50 + 2 * k, y, kAnchorLeft, context);
    DrawPngPart(gMMenuBack, FramesSheet::CountBarRight, x + 108, y, kAnchorLeft, context);
    // Callers go on drawing icons and captions with the same context, which would come out half
    // transparent if the alpha were not restored.
    TK_grpSetContext(context, kGrpKeyAlpha, 255);
}

// Goods of the shop are counted at their asking price, which the network shop looks up by item
// data, and anything else at the deal price. Four pieces at 25 give 100; with no valid held item
// the total is 0.
int pieceTotal() {
    const int item = heldItem();
    if (!Item_IsIndex(item)) return 0;
    if (CursorWord::source(Cursor_nInfo) == kGoodsSource) {
        const int price = NPC_nFuncType == kNetworkShopService ? NetDeal_GetPrice(Item_GetItemData(item))
                                                               : Item_GetPrice(item);
        return Cursor_nCount * price;
    }
    return Cursor_nCount * Item_GetDealPrice(item);
}

void drawPriceLine(int x, int y, int currency, GrpContext* context) {
    drawBar(x + 16, y + 56, context);
    if (currency == 1)
        DrawPngPart(gMMenuBack, FramesSheet::OnlineMoneyIcon, x + 23, y + 58, kAnchorLeft, context);
    else
        DrawPngPart(gMMenuBack, FramesSheet::MoneyIcon, x + 23, y + 60, kAnchorLeft, context);
    Letters_DrawNumber(x + 163, y + 61, pieceTotal(), kCountFont, kAlignRight);
}

void drawButtonBar(int x, int y, int w, int h, GrpContext* context) {
    const int inner = w - 28;
    TK_grpSetContext(context, kGrpKeyAlpha, kBarAlpha);
    DrawPngPart(gMMenuBack, FramesSheet::ButtonBarLeft, x + 14, y + h - 23, kAnchorLeft, context);
    DrawPngPart(gMMenuBack, FramesSheet::ButtonBarRight, x + 14 + inner, y + h - 23, kAnchorRight, context);
    // Two-pixel pieces fill the stretch between 70 pixels at either end. A box 200 wide has an
    // inner width of 172, so k runs from 70 to 100 in 16 pieces; at 168 or less no body piece is
    // drawn.
    for (int k = 70; k < inner - 70; k += 2)
        DrawPngPart(gMMenuBack, FramesSheet::ButtonBarBody, x + 14 + k, y + h - 23, kAnchorLeft, context);
    TK_grpSetContext(context, kGrpKeyAlpha, 255);
    DrawPngPart(gMMenuText2, LabelsSheet::CaptionDivideOk, x + w / 2 - 43, y + h - 27, kAnchorCenter,
                context);
    DrawPngPart(gMMenuText2, LabelsSheet::CaptionDivideCancel, x + w / 2 + 30, y + h - 27, kAnchorCenter,
                context);
}

}  // namespace

int Divide_HitTest(int px, int py) {
    const bool shopPlace = inShopService();
    int hit = -1;
    for (int i = DivideButton::Fewer; i <= DivideButton::Cancel; ++i) {
        Cell c = divideButtonPool[i];
        // i / 2 is 0 for the arrows and 1 for OK and cancel, so just the lower row moves up
        // outside the shops: OK then covers rows 189 to 218 instead of 209 to 238.
        if (!shopPlace) c.y -= (i / 2) * kShortBoxLift;
        if (holds(c, px, py)) hit = i;
    }
    // The count field overlaps both arrows, and being tested last it wins there: with money held,
    // a touch at (200, 130) opens the amount entry instead of stepping the count down.
    if (holdsMoney() && holds(divideButtonPool[DivideButton::CountField], px, py))
        hit = DivideButton::CountField;
    return hit;
}

void DivideKeyPress(int px, int py) {
    if (Divide_bOn != 1) return;
    switch (Divide_HitTest(px, py)) {
    case DivideButton::Fewer: feedKey(GameKey::Left); break;
    case DivideButton::More: feedKey(GameKey::Right); break;
    case DivideButton::Ok:
        // The key is fed while Divide_bOn is still 1, and the flag is cleared afterwards whatever
        // the key's handling made of it. The arrows and the count field leave the box open.
        confirm();
        Divide_bOn = 0;
        break;
    case DivideButton::Cancel:
        feedKey(GameKey::Back);
        Divide_bOn = 0;
        break;
    case DivideButton::CountField:
        DoPlaySound(SoundId::MenuMove);
        textFieldOpen(1);
        break;
    default: break;
    }
}

void DivideBoxDraw(int x, int y, int w, int h, int currency) {
    DrawFillRectEx(x + 3, y + 3, w - 6, h - 6, 0, 0, 0, kFillAlpha);
    Desc_drawBoxEx(x, y, w, h, 0, 0);
    GrpContext context;
    TK_grpInitContext(&context);
    // Money shows its amount on a bar without arrows or price. Other items show arrows and the
    // count, and the price line only in a shop service.
    if (holdsMoney()) {
        drawBar(x + 16, y + 21, &context);
        DrawPngPart(gMMenuBack, FramesSheet::MoneyIcon, x + 23, y + 25, kAnchorLeft, &context);
        Letters_DrawNumber(x + 163, y + 26, Cursor_nCount, kCountFont, kAlignRight);
    } else {
        DrawPngPart(gMMenuBack, FramesSheet::ArrowLeft, x + 53, y + 18, kAnchorLeft, &context);
        DrawPngPart(gMMenuBack, FramesSheet::ArrowRight, x + 123, y + 18, kAnchorLeft, &context);
        MakeStr1(strTemp1, Symbol_strText[Sym::CountFormat], Cursor_nCount);
        // Text alignment is global, so the former value is kept and put back for whatever draws
        // next. strTemp1 is a shared buffer and holds the count text after this.
        const int align = GetFontAlign();
        SetFontAlign(kAnchorCenter);
        DrawStr(x + 100, y + 22, strTemp1);
        SetFontAlign(align);
        if (inShopService()) drawPriceLine(x, y, currency, &context);
    }
    drawButtonBar(x, y, w, h, &context);
}

void DivideBox_Reset() {
    Divide_bOn = 0;
}
