// The store pop-up, the grant of a bought product and the network notice.

#include <algorithm>
#include <string>

#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/overlay.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_icons.h"
#include "game/online/backup_screens.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/popups.h"
#include "game/overlay/text_textures.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/touch/scroll_object.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "platform/text.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "services/store.h"

// Runs the shop from opening it to handing over a bought product, plus a scrolling notice with the
// same touch areas. OpenStorePopup builds the row labels and installs the draw and key functions.
// From then on the value below picks the mode: with kNone touches go to the list, otherwise only
// to the description box. Choosing a row, buying and closing the pop-up are handed on as touch
// effects. SelectStoreProduct must run before the box is drawn, because it prepares the title,
// text, line count and height. GiveInAppStoreItem makes the items, saves, and uploads only after a
// successful save.
int g_selectStoreItem = kNone;
int g_selectStoreItemBoxW = 250;
// Recomputed by SelectStoreProduct for the chosen text. pressStore also derives the touch band of
// the buy button from it, so drawing and touch must use the same value.
int g_selectStoreItemBoxH = 140;
// Message handles in product order, filled by BuildStoreLabels and read by drawRow under the same
// index.
Pool<int, kProducts> g_strIndex{};
MediaHandle g_strPopupStoreItem{};

namespace {

// A fixed scroll range, not computed from kProducts or kStoreRowPitch, so it has to be adjusted by
// hand when either of them changes.
constexpr int kStoreRange = 570;
constexpr int kShownRows = 7;
constexpr int kLabelColumn = 198;
constexpr int kMaxLabelBytes = 63;
constexpr int kDescriptionColour = 4;
constexpr int kDefaultColour = 1;
constexpr int kStoreOpened = 27;

/// The last laid-out description, which the text box points at.
MediaHandle g_storeText{};

// Takes a source strip one pixel wide and widens it to w, so a single cell serves bars of
// different lengths.
void stretch(const Cell& column, int x, int y, int w, const GrpContext* context) {
    DrawImageSclae(WV_pLBuffer, x, y, w, column.height, gMMenuBack, column.x, column.y, 1, column.height,
                   context);
}

std::string text(MediaHandle handle) {
    return std::string(MediaText(handle));
}

/// The item name followed by its count, or by the class name a hero seal carries.
std::string productLabel(const PurchaseItem& product) {
    std::string label = text(ItemData_strName[product.item]);
    MediaHandle tail{};
    // An option other than kNone is a class index. Clamping it to 0..5 keeps the lookup within the
    // first six class names: an option of 9 would show the name at 5.
    if (product.option == kNone)
        MakeStr1(tail, WV_CONST_STRING[static_cast<int>(Phrase::RecipeResultCount)], product.count);
    else
        MakeStrStr(tail, WV_CONST_STRING[static_cast<int>(Phrase::ClassInBrackets)],
                   Class_strName[std::clamp(product.option, 0, 5)]);
    label += text(tail);
    if (label.size() > kMaxLabelBytes) label.resize(kMaxLabelBytes);
    return label;
}

std::string priceText(int product) {
    std::string price = Store_GetInfo(0, product);
    if (price.size() > kMaxLabelBytes) price.resize(kMaxLabelBytes);
    return price.empty() ? "???" : price;
}

// The code is left in the shared g_strCommon, so it is copied out at once. SelectStoreProduct
// needs two codes in one expression, and without the copy the second call would replace the first.
std::string colourCode(int n) {
    StrClr_GetFormat(n);
    return text(g_strCommon);
}

// Font and colour are set on a copy, so the caller's context stays as it was for its next draw.
void drawText(const std::string& s, int font, int x, int y, int colour, const GrpContext& base) {
    GrpContext context = base;
    TK_grpSetContext(&context, kGrpKeyFont, font);
    TK_grpSetContext(&context, kGrpKeyColor, colour);
    TKX_grpDrawStringByUTF8(WV_pLBuffer, x, y, s.c_str(), 0, &context);
}

int textWidth(const std::string& s, int font) {
    return TKX_grpGetStringWidthByUTF8(font, s.c_str(), 0);
}

// A negative map id is tested first because it must not index the table; the store is then not
// barred.
bool mapBarsStore() {
    return Map_nID >= 0 && MapInfo_nNotSave[Map_nID] != 0;
}

// Works in two modes. With a product selected, the only things that respond are a press on the
// box's close corner and, while connected, one on the buy button. Otherwise the list scrolls and a
// release may pick a row.
void pressStore(int type, int x, int y) {
    ScrollObject* scroll = g_pStoreKey;
    if (g_selectStoreItem != kNone) {
        if (type != PopupTouch::Press) return;
        const int h = g_selectStoreItemBoxH;
        if (x >= 434 && x <= 480 && y >= 60 && y <= 97) {
            g_selectStoreItem = kNone;
            DoPlaySound(SoundId::MenuMove);
        } else if (x >= 288 && x <= 411 && y >= h + 22 && y < h + 61 && Store_GetConnected() == 1) {
            DoPlaySound(SoundId::MenuMove);
            SetTouchEffect(292, h + 23, 0, kTouchEffectFrames, EffectType::InappBuy);
        }
        // Returns even when nothing was hit, so a press beside the box does not reach the list
        // behind it.
        return;
    }
    switch (type) {
    case PopupTouch::Press:
        // Only the press is limited to the list area. Moves and releases are forwarded from
        // anywhere, so a drag that leaves the list still gets its end.
        if (x >= 54 && x <= 419 && y >= 68 && y <= 267) scroll->__KeyEvent(scroll, ScrollEvent::Press, y);
        if (x >= 188 && x <= 291 && y >= 276 && y <= 306) {
            DoPlaySound(SoundId::MenuMove);
            SetTouchEffect(209, 276, CloseId::Store, kTouchEffectFrames, EffectType::Close);
        }
        break;
    case PopupTouch::Move: scroll->__KeyEvent(scroll, ScrollEvent::Move, y); break;
    case PopupTouch::Release: {
        // A row is picked only when the scroll object answers 1 to the release; after any other
        // answer the touch ends here.
        if (scroll->__KeyEvent(scroll, ScrollEvent::Release, y) != 1) break;
        // The scroll position is split into a part row and whole rows. For p = -(2 *
        // kStoreRowPitch + 10) the remainder is -10, so y is raised by 10 before the hit test, and
        // the quotient is -2, so shown row 1 becomes product 3.
        const int p = scroll->__GetPosition(scroll);
        const int i =
            selectKeyButtonBox(x, y - p % kStoreRowPitch, 74, 396, 76, 112, kStoreRowPitch, kShownRows);
        if (i == kNone) break;
        const int product = i - p / kStoreRowPitch;
        // The hit test knows nothing of the length of the product table, so the computed number is
        // checked before it is passed on.
        if (product < 0 || product >= kProducts) break;
        DoPlaySound(SoundId::MenuMove);
        SetTouchEffect(0, 0, product, kTouchEffectFrames, EffectType::InappStore);
        break;
    }
    default: break;
    }
}

// Coordinates are relative to the list context, which already holds the scroll offset and the
// clip. Frames go through a fainter copy, while the icon, label and price keep the list's own
// alpha.
void drawRow(int i, const GrpContext& list) {
    using namespace FramesSheet;
    const PurchaseItem& product = g_PurchaseItem[i];
    const int t = kStoreRowPitch * i + 8;
    GrpContext faint = list;
    TK_grpSetContext(&faint, kGrpKeyAlpha, 102);
    DrawSheetCell(gMMenuBack, TitleBarLeft, 70, t, &faint);
    stretch(TitleBarBody, 120, t, 102, &faint);
    DrawSheetCell(gMMenuBack, TitleBarRight, 222, t, &faint);
    DrawSheetCell(gMMenuBack, PriceFrameLeft, 281, t, &faint);
    stretch(TitleBarBody, 301, t, 15, &faint);
    DrawSheetCell(gMMenuBack, PriceFrameRight, 316, t, &faint);

    DrawSheetCell(gMMenuBack, SlotFrame, 25, kStoreRowPitch * i + 1, &list);
    GrpContext icon = list;
    ItemData_DrawEx(ItemData_nImageIndex[product.item], 29, kStoreRowPitch * i + 5, &icon);
    // The count is right-aligned to end at x 58, so a text 12 wide starts at 46. A single item
    // shows no number.
    if (product.count > 1) {
        const std::string count = std::to_string(product.count);
        drawText(count, 2, 58 - textWidth(count, 2), kStoreRowPitch * i + 37, 0xFFFFFF, list);
    }
    const int handle = g_strIndex[i];
    // Centres the label in its column: a width of 98 gives (198 - 98) / 2 + 72 = 122. A negative
    // width counts as 0.
    Ex_grpDrawMSG(WV_pLBuffer, (kLabelColumn - std::max(0, Ex_grpGetMSG(handle, 0))) / 2 + 72,
                  kStoreRowPitch * i + 28, handle, &list);
    const std::string price = priceText(i);
    drawText(price, 2, 281 + (55 - textWidth(price, 2)) / 2, kStoreRowPitch * i + 28, 0xFFFFFF, list);
}

}  // namespace

// Both refusals come before any state is changed for the shop, so a barred map or a full bag
// leaves the store service unstarted.
void OpenStorePopup() {
    if (mapBarsStore()) {
        Msg_SetText(Text::CheckBarredHere, MsgFormat::TouchToClose);
        return;
    }
    if (!Inven_CheckEmptySlot(1, 0)) {
        OpenPopup(PopupKind::None);
        Msg_SetText(Text::NoRoom, MsgFormat::TouchToClose);
        return;
    }
    // Without this the pop-up could open on the description of an earlier choice, and the list
    // would ignore touches.
    g_selectStoreItem = kNone;
    BuildStoreLabels();
    __drawUIViewPopup = __drawPopup_InappStore;
    __keyUIViewPopup = __keyPopup_InappStore;
    Store_Start();
    g_pStoreKey->__Initialize(g_pStoreKey);
    g_pStoreKey->__SetEnable(g_pStoreKey, 1);
    g_pStoreKey->__SetViewSize(g_pStoreKey, kStoreRange);
    Analytics_Event(AnalyticsCategory::Etc, kStoreOpened);
}

// Has to run before the first drawRow, which takes its handles from g_strIndex. The message store
// is initialised again first, so the handles are rebuilt as one set.
void BuildStoreLabels() {
    Ex_StringInitialize();
    Ex_grpInitMSG();
    for (int p = 0; p < kProducts; ++p) {
        const std::string label = productLabel(g_PurchaseItem[p]);
        Ex_grpSetMSG(&g_strIndex[p], label.c_str(), 13);
    }
}

// Lays out the text once per selection, so the draw function only has to paint it. A number
// outside the table changes nothing.
void SelectStoreProduct(int product) {
    if (product < 0 || product >= kProducts) return;
    g_selectStoreItem = product;
    const PurchaseItem& item = g_PurchaseItem[product];
    std::string body;
    const int desc = ItemDesc_Find(item.item);
    // An item without a description still gets the coloured count line, so the body is not left
    // blank.
    if (desc != kNone)
        body = text(ItemDesc_strText[desc]) + text(Symbol_strText[static_cast<int>(Sym::LineBreak)]);
    MediaHandle count{};
    MakeStr1(count, WV_CONST_STRING[static_cast<int>(Phrase::FirstWebAddress)], item.count);
    body += colourCode(kDescriptionColour) + text(count) + colourCode(kDefaultColour);
    StrCpy2(Text_strData, body.c_str());
    // Text_pstrData keeps pointing here after the function returns, so the handle must live
    // outside it; a local would leave a dangling pointer.
    g_storeText = Text_strData;
    Text_pstrData = &g_storeText;
    // The wrap width leaves 10 pixels on either side, matching the x + 10 at which the box draws
    // its text.
    const int lines = Text_Process(Text_strData, 0, g_selectStoreItemBoxW - 20, 2, 0, 3, 0, 0);
    Text_nLineCount = lines;
    g_nReturn = lines;
    // With a font height of 15 and three lines this is 18 * 3 + 140 = 194.
    g_selectStoreItemBoxH = (GetFontHeight() + 3) * lines + 140;
    StrCpy2(g_strPopupStoreItem, productLabel(item).c_str());
    // The price and buy button are not drawn without a connection, so the box gives up their
    // space: 194 becomes 120.
    if (Store_GetConnected() == 0) g_selectStoreItemBoxH -= 74;
}

void __keyPopup_InappStore(int type, int x, int y) {
    pressStore(type, x, y);
}

void __drawPopup_InappStore() {
    using namespace FramesSheet;
    const GrpContext window = OffsetContext(52, 8);
    DrawDecoBox(52, 8, 376, 305);
    DrawSheetCell(gMMenuBack, TitleBarLeft, 22, 27, &window);
    stretch(TitleBarBody, 72, 27, 233, &window);
    DrawSheetCell(gMMenuBack, TitleBarRight, 305, 27, &window);
    DrawSheetCell(gMMenuBack, StoreBagIcon, 50, 19, &window);
    const std::string title = "Adventurer's Shop";
    drawText(title, 2, 319 - textWidth(title, 2), 47, 0xFFFFFF, window);
    TKX_grpEnd();
    TKX_grpBegin();

    // The scroll object is updated before its position is read, so the rows and the scroll bar use
    // the position of this frame.
    g_pStoreKey->__Update(g_pStoreKey);
    GrpContext list = OffsetContext(52, 74 + g_pStoreKey->__GetPosition(g_pStoreKey));
    // Every product row is drawn on each pass, even when scrolled out of view. The clip keeps such
    // rows off the title and the close button.
    const int clip[4] = {0, 71, SCREEN_WIDTH, 264};
    TK_grpSetContext(&list, kGrpKeyClip, clip);
    for (int i = 0; i < kProducts; ++i) drawRow(i, list);

    GrpContext plain;
    TK_grpInitContext(&plain);
    __drawScrollBar(g_pStoreKey, 402, 74, 187, &plain);
    DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose0, 211, 276, &plain);
    TKX_grpEnd();
    TKX_grpBegin();
    // Comes last so that the box covers the list; it returns at once when nothing is selected.
    __draw_StoreItemDesc(SCREEN_HALF_WIDTH - 20, 62, g_selectStoreItemBoxW, g_selectStoreItemBoxH);
}

void __draw_StoreItemDesc(int x, int y, int w, int h) {
    if (g_selectStoreItem < 0 || g_selectStoreItem >= kProducts) return;
    using namespace FramesSheet;
    const PurchaseItem& product = g_PurchaseItem[g_selectStoreItem];
    Desc_drawBoxEx(x, y, w, h, 1, 230);
    GrpContext plain;
    TK_grpInitContext(&plain);
    DrawSheetCell(gMMenuBack, SlotFrame, x + 10, y + 10, &plain);
    ItemData_DrawEx(ItemData_nImageIndex[product.item], x + 14, y + 14, &plain);
    int width = 0;
    if (product.count > 1) {
        const std::string count = std::to_string(product.count);
        width = textWidth(count, 2);
        // Two black copies, one pixel to the right and one pixel down, give the white number a
        // dark edge against the icon.
        drawText(count, 2, x + 44 - width, y + 46, 0x000000, plain);
        drawText(count, 2, x + 43 - width, y + 47, 0x000000, plain);
        drawText(count, 2, x + 43 - width, y + 46, 0xFFFFFF, plain);
    }
    const std::string title = text(g_strPopupStoreItem);
    const int titleWidth = textWidth(title, 2);
    drawText(title, 2, x + (w - 51 - titleWidth) / 2 + 46, y + 38, 0xFFFFFF, plain);
    y += 54;
    const int lines = Text_nLineCount;
    if (lines > 0) {
        SetFontType(2, 0, 4, kAnchorLeft);
        const int savedType = Text_nType;
        // Text_nType is shared with other text drawing, so it is set only for this call and then
        // put back.
        Text_nType = 0;
        Text_DrawPartial(x + 10, y, 0, lines, 3);
        Text_nType = savedType;
        y += (GetFontHeight() + 3) * lines;
    }
    if (Store_GetConnected() != 1) return;
    // With L as the text height and 62 as the starting y, this gives 142 + L, while the box height
    // is 140 + L. The plate at y + 23 is therefore at height + 25, inside the band from height +
    // 22 that pressStore tests.
    y += 26;
    GrpContext faint = plain;
    TK_grpSetContext(&faint, kGrpKeyAlpha, 70);
    const int left = x + (w - 190) / 2;
    DrawSheetCell(gMMenuBack, StoreRuleLeft, left, y, &faint);
    DrawImageSclae(WV_pLBuffer, left + 6, y, 178, StoreRuleBody.height, gMMenuBack, StoreRuleBody.x,
                   StoreRuleBody.y, 1, StoreRuleBody.height, &faint);
    DrawSheetCell(gMMenuBack, StoreRuleRight, left + 184, y, &faint);
    const std::string price = priceText(g_selectStoreItem);
    drawText(price, 2, x + (w - textWidth(price, 2)) / 2, y + 11 + 13, 0xFFFFFF, plain);
    DrawSheetCell(VP_backBox, OverlaySheet::RerollPlate, x + (w - 100) / 2, y + 23, &plain);
    DrawSheetCell(VP_backBox, OverlaySheet::CaptionBuy, x + (w - 28) / 2, y + 28, &plain);
}

void GiveInAppStoreItem(int product) {
    if (product < 0 || product >= kProducts) return;
    const PurchaseItem& p = g_PurchaseItem[product];
    if (p.pieces <= 1) {
        ItemMan_ProduceSave(p.item, 0, p.option == kNone ? 0 : p.option, p.count);
    } else {
        // Splits the count into equal stacks plus a remainder: 25 in 3 pieces gives three stacks
        // of 8 and one of 1. The divisor is at least 2 here.
        const int size = p.count / p.pieces;
        for (int i = 0; i < p.pieces; ++i) ItemMan_ProduceSave(p.item, 0, 0, size);
        if (p.count - p.pieces * size > 0) ItemMan_ProduceSave(p.item, 0, 0, p.count - p.pieces * size);
    }
    if (!SaveWithFocusHero()) {
        // The old file would be uploaded and the purchase reported as kept; the items stay in the bags.
        Msg_SetText(Text::SaveOrConnectFailed, MsgFormat::TouchToClose);
        return;
    }
    // Reached only after the save succeeded, so the upload takes a file that includes the new
    // items.
    SaveSelect_AutoUpload(SaveSlot_nIndex, BackupReason::Purchase);
}

void __keyPopup_NetworkNotice(int type, int x, int y) {
    ScrollObject* scroll = g_pPopupKey;
    if (type != PopupTouch::Press) {
        // The touch type is passed on unchanged, which relies on PopupTouch and ScrollEvent using
        // the same values for moves and releases.
        scroll->__KeyEvent(scroll, type, y);
        return;
    }
    if (x >= 54 && x <= 419 && y >= 68 && y <= 267) scroll->__KeyEvent(scroll, ScrollEvent::Press, y);
    if (x >= 188 && x <= 291 && y >= 276 && y <= 306) {
        DoPlaySound(SoundId::MenuMove);
        SetTouchEffect(211, 278, CloseId::Notice, kTouchEffectFrames, EffectType::Close);
    }
}

void __drawPopup_NetworkNotice() {
    const int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
    // The box is 12 wider when the text scrolls, which leaves room for the bar.
    const int width = g_pPopupKey->__GetEnable(g_pPopupKey) ? 252 : 240;
    const int top = (h - 300) / 2;
    DrawDecoBox((w - width) / 2, top, width, 300);
    DrawBrassRule((w - 193) / 2, top + 44, 193, 2);
    ImageFont_Draw("Notice", w / 2, top + 20, 0, kAnchorCenter, 0);
    SetFontType(2, 0, 4, kAnchorLeft);
    g_pPopupKey->__Update(g_pPopupKey);
    // The offset and clip are put on the global font context, so it is saved here and restored
    // after the text; otherwise later text would be shifted and cut.
    const GrpContext saved = g_fontGameGC;
    const int offset[2] = {0, g_pPopupKey->__GetPosition(g_pPopupKey)};
    const int clip[4] = {0, 68, w, 276};
    TK_grpSetContext(&g_fontGameGC, kGrpKeyOffset, offset);
    TK_grpSetContext(&g_fontGameGC, kGrpKeyClip, clip);
    const int savedType = Text_nType;
    Text_nType = 0;
    Text_DrawPartial((w - 196) / 2, 66, 0, Text_nLineCount, 3);
    Text_nType = savedType;
    g_fontGameGC = saved;
    GrpContext plain;
    TK_grpInitContext(&plain);
    DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose0, (w - 58) / 2, top + 268, &plain);
    DrawScrollBarEx(g_pPopupKey, 348, 72, 196);
}

// Must mirror the starting values at the top. Labels have to be built again before the list is
// drawn.
void StorePopup_Reset() {
    g_selectStoreItem = kNone;
    g_selectStoreItemBoxW = 250;
    g_selectStoreItemBoxH = 140;
    g_strIndex.fill(0);
    g_strPopupStoreItem = {};
    g_storeText = {};
}

namespace {

void nothing() {}
int unsupported() {
    return 0;
}
int noMusic() {
    return kNone;
}

// These links point at real functions, so a caller can use them without a null test; the answers
// are 0 for library support and kNone for the music.
constexpr PopupLinks kNoLinks{
    .musicLibrarySupport = unsupported,
    .playMusicBase = noMusic,
    .playOrPauseMusic = nothing,
    .chooseMusic = nothing,
};

}  // namespace

PopupLinks g_popupLinks = kNoLinks;

void PopupLinks_Reset() {
    g_popupLinks = kNoLinks;
}
