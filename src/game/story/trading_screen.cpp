/*
 * Draws the trading window shared by shops, crafting and the server storage, back to front.
 * Inven_DrawWithLeft gets the frame from UI_DrawNPCFuncBack, lays out the panels, bag, tabs and
 * goods or grid, then flushes and adds what must lie on top. The mode argument picks the left
 * side, while the service type picks the tabs, the currency and the crafting effect. Storage is
 * recognised by the game state alone and overrides the NPC's type. Drawing the goods also advances
 * their scrolling, so a draw changes state.
 */
#include "game/story/trading_screen.h"

#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/overlay.h"
#include "game/data/ids/phrases.h"
#include "game/data/image_packs.h"
#include "game/data/png_resources.h"
#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/online/online_screens.h"
#include "game/overlay/overlay_drawing.h"
#include "game/shell/frame.h"
#include "game/story/npc_services.h"
#include "game/story/shops.h"
#include "game/touch/scroll_object.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/inventory_grid.h"
#include "game/ui/item_popup.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "platform/graphics.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

int Trading_nStoragePage = 0;
int Trading_nStorageSize = 0;

namespace {

namespace Service {
enum Id : int { ClassShop = 0, SecondClassShop = 1, NetworkShop = 17 };
}
constexpr int kStorageCaptionText = 110;
constexpr int kNetworkShopSecondTab = 19;
constexpr int kPanelAlpha = 127;
constexpr int kCraftingFrameAlpha = 76;
constexpr int kTitleBarWidth = 356;
constexpr int kTitleFont = 2;
constexpr int kCell = 38;
constexpr int kGoodsGapX = 11;
// With kCell this makes a row pitch of 45 pixels, which shops.h states separately as
// kGoodsRowPitch, so both must change together.
constexpr int kGoodsGapY = 7;
constexpr int kGridGap = 8;
constexpr int kGoodsBarX = 213;
// Four 38 pixel rows and three 7 pixel gaps make 173, less 4 is 169. The bar starts at y + 4 and
// the cells at y + 2, so it stops two pixels inside the goods at either end.
constexpr int kGoodsBarHeight = 4 * (kCell + kGoodsGapY) - kGoodsGapY - 4;
constexpr int kDivideX = 150;
constexpr int kDivideY = 114;
constexpr int kDivideWidth = 190;
constexpr int kDivideHeightShop = 130;
constexpr int kDivideHeightCrafting = 110;
constexpr int kMixEffectX = 130;
constexpr int kMixEffectY = 165;
/// The crafting animation's picture for each frame of the counter, -1 for none.
constexpr int kMixFrames[] = {-1, -1, -1, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, -1, -1, 5, 5};

bool inStorage() {
    return nGameState == GAMESTATE_NET_INVEN;
}
// The -1 matches none of the types compared here, so a value still held in NPC_nFuncType cannot
// bring shop behaviour into the storage screen.
int serviceType() {
    return inStorage() ? -1 : NPC_nFuncType;
}

// A shop tab outside the item classes leaves the caption handle at its default value.
void drawTabCaption(int x, int y) {
    const int type = serviceType();
    MediaHandle caption{};
    if (inStorage()) {
        // The page counts from 0 and is shown from 1. The size packs two numbers, bits 8-15
        // printed before bits 0-7: 0x0305 gives 3, then 5.
        MakeStr3(strTemp1, WV_CONST_STRING[Phrase::StoragePage], Trading_nStoragePage + 1,
                 Trading_nStorageSize >> 8 & 0xFF, Trading_nStorageSize & 0xFF);
        caption = strTemp1;
    } else if (type == Service::NetworkShop) {
        caption = g_NetworkShopTab == 0 ? TextStr_strText[kStorageCaptionText]
                                        : ItemClass_strName[kNetworkShopSecondTab];
    } else if (ItemClass.contains(Deal_nTab)) {
        caption = ItemClass_strName[Deal_nTab];
    }
    // Alignment is shared font state, so the caller's setting is saved here and put back after the
    // centred caption.
    const int align = GetFontAlign();
    SetFontAlign(kAnchorCenter);
    DrawStr(x, y, caption);
    SetFontAlign(align);
}

bool showsTabs() {
    const int type = serviceType();
    return inStorage() || type == Service::ClassShop || type == Service::SecondClassShop ||
           type == Service::NetworkShop;
}

void drawTabs(int x, int y) {
    GrpContext context;
    TK_grpInitContext(&context);
    DrawPngPart(gMMenuBack, FramesSheet::ArrowLeft, x + 9, y + 184, kAnchorLeft, &context);
    DrawPngPart(gMMenuBack, FramesSheet::ArrowRight, inStorage() ? x + 101 : x + 106, y + 184, kAnchorLeft,
                &context);
    drawTabCaption(x + 64, y + 187);
}

void drawCraftingFrame(int x, int y) {
    GrpContext context;
    TK_grpInitContext(&context);
    TK_grpSetContext(&context, kGrpKeyAlpha, kCraftingFrameAlpha);
    DrawPngPart(gMMenuBack, FramesSheet::CraftingFrameTop, x + 25, y, kAnchorLeft, &context);
    DrawPngPart(gMMenuBack, FramesSheet::CraftingFrameFoot, x + 25, y + 106, kAnchorLeft, &context);
}

void drawCraftingButton(int x, int y) {
    DrawPngPart(VP_backBox, OverlaySheet::ActionPlateLong, x + 17, y + 155, kAnchorLeft, nullptr);
    DrawPngPart(VP_backBox, OverlaySheet::CaptionCraft, x + 38, y + 160, kAnchorLeft, nullptr);
}

void drawGoods(int mode, int y) {
    UI_nGap = 1;
    // Only a cursor whose source is 2 marks a cell on this side; otherwise -1 leaves the goods or
    // grid without a selection.
    const int selected = CursorWord::source(Cursor_nInfo) == 2 ? CursorWord::slot(Cursor_nInfo) : -1;
    if (mode == TradingMode::Crafting) {
        const int side = 2 * kCell + kGridGap;
        UI_SetCoord(side, side, 64, y, 145, 87);
        // UI_nY is read after UI_SetCoord has been given the grid's side of 84 (2 * 38 + 8), so
        // these two calls must keep their order.
        Array_Draw(89, UI_nY + 32, kCell, kCell, kGridGap, kGridGap, selected);
    } else {
        // Must run before the cells are drawn, so that they and the bar show this frame's first
        // row and not the previous one.
        Deal_FollowGoodsScroll();
        Array_Draw(62, y + 2, kCell, kCell, kGoodsGapX, kGoodsGapY, selected);
        // Goods below the fourth row: a bar between the goods and the bag shows where the view lies.
        if (Deal_GoodsScroll()) DrawScrollBarEx(g_pNPCKey, kGoodsBarX, y + 4, kGoodsBarHeight);
    }
}

void drawMixEffect() {
    if (serviceType() != 5 || NPC_nState != MixState::Animating) return;
    // The table has 19 entries for frames 0 to kMixLastFrame (18), and the counter is checked
    // before it becomes an index. Frame 5 shows picture 0, while frames 15 and 16 pass -1 for a
    // short blank before picture 5. A longer animation needs more entries here.
    if (NPC_nFrame < 0 || NPC_nFrame >= static_cast<int>(std::size(kMixFrames))) return;
    MixEffect_Draw(kMixEffectX, kMixEffectY, kMixFrames[NPC_nFrame]);
}

}  // namespace

// The end pieces are placed 50 pixels in from either edge and the middle is filled in steps of 2.
void UI_DrawDealNPCTitleBack(int x, int y, int w) {
    GrpContext context;
    TK_grpInitContext(&context);
    DrawPngPart(gMMenuBack, FramesSheet::TitleBarLeft, x, y, kAnchorLeft, &context);
    // For w = 356, k runs from 0 to 128 and the last piece starts at x + 306, exactly where the
    // right end is then drawn over it. Below a width of 98 the loop draws nothing.
    for (int k = 0; k <= (w - 100) / 2; ++k)
        DrawPngPart(gMMenuBack, FramesSheet::TitleBarBody, x + 50 + 2 * k, y, kAnchorLeft, &context);
    DrawPngPart(gMMenuBack, FramesSheet::TitleBarRight, x + w - 50, y, kAnchorLeft, &context);
}

// Only the box follows kServiceWindowTop. The title bar, picture, clip and title use fixed screen
// rows, so moving the window means changing those too.
void UI_DrawNPCFuncBack(int w, int h, int npc, int type) {
    const int x = (SCREEN_WIDTH - w) / 2;
    DrawDecoBox(x, kServiceWindowTop, w, h);
    UI_DrawDealNPCTitleBack(x + 28, 43, kTitleBarWidth);
    if (NPCData.contains(npc)) {
        const int image = NPCData_nImageIndex[npc];
        if (imgNPC.contains(image)) {
            // Only the figure's upper part shows, standing over the title bar.
            SetClip(0, 0, SCREEN_WIDTH, 64);
            // The clip ends at row 64, so 27 rows of the picture show from row 37, or 35 rows from
            // row 29 in storage. The clip must be reset afterwards or it would cut off everything
            // drawn later.
            CopyImage(x + 52, inStorage() ? 29 : 37, imgNPC[image]);
            ResetClip();
        }
    }
    if (NPCType.contains(type)) {
        SetFontType(kTitleFont, 0, 4, kAnchorRight);
        DrawStr(x + 356, 47, NPCType_strTitle[type]);
    }
}

void Inven_DrawWithLeft(int mode, int npc) {
    const int type = serviceType();
    UI_DrawNPCFuncBack(kTradingWindowWidth, kTradingWindowHeight, npc, type);
    const int x = (SCREEN_WIDTH - kTradingWindowWidth) / 2;
    const int top = kServiceWindowTop;
    // The foot plate, its caption and the goods cells use fixed screen columns, while the panels
    // and bag follow x. A new window width shifts only the latter.
    DrawPngPart(gMMenuBack, FramesSheet::TradingFootPlate, 198, top + 272, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuText2, LabelsSheet::CaptionTradeFoot, 220, top + 278, kAnchorLeft, nullptr);
    const int y = top + 66;
    GrpContext panel;
    TK_grpInitContext(&panel);
    TK_grpSetContext(&panel, kGrpKeyAlpha, kPanelAlpha);
    __drawImageBox(x + 188, y - 5, 155, 183, CursorWord::bag(Cursor_nInfo), 0, &panel);
    if (mode == TradingMode::Goods) {
        TK_grpSetContext(&panel, kGrpKeyAlpha, kPanelAlpha);
        __drawImageBox(x + 22, y - 5, 150, 183, CursorWord::bag(Cursor_nInfo), 4, &panel);
    } else {
        drawCraftingFrame(x, y);
    }
    Inven_Draw(x + 195, y, 11, 7, 10);
    if (mode == TradingMode::Crafting) drawCraftingButton(x, y);
    if (showsTabs()) drawTabs(x, y);
    drawGoods(mode, y);
    // A data id of -1 means no item is described, hence no cursor frame either.
    if (Desc_nDataID != -1) UI_DrawHeroCursor(Desc_nDataX - 3, Desc_nDataY - 3, HeroCursor::Item);
    // Texts are drawn in a pass of their own: flush the screen so far, or the bag's counts would
    // show through the boxes drawn over it.
    TKX_grpEnd();
    TKX_grpBegin();
    // The box shows when it is switched on or while the cursor is choosing a count. Its height
    // follows the mode, its currency the service type.
    if (Divide_bOn == 1 || Cursor_GetMode() == CursorMode::ChooseTradeCount)
        DivideBoxDraw(kDivideX, kDivideY, kDivideWidth,
                      mode == TradingMode::Crafting ? kDivideHeightCrafting : kDivideHeightShop,
                      type == Service::NetworkShop ? DivideCurrency::OnlineMoney : DivideCurrency::Money);
    // Effect and description come after the flush, the description last so that nothing drawn here
    // covers it.
    drawMixEffect();
    if (Desc_IsShow()) Desc_Draw(Desc_nDataX, Desc_nDataY, DescKind::Item, Desc_nDataID);
}
