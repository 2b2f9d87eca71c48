/*
 * Runs the information pop-up, of which one can be open at a time, chosen by Popup_nType.
 * Popup_Create fills the shared list or text and sets up scrolling, then Popup_PressKey and
 * Popup_Draw act on the type until Popup_Close. The recipe list also owns a temporary item, whose
 * index is kept in Popup_nParam and which has to be freed when the list goes away. The drawing
 * routines change the shared window coordinates, so each one sets them anew on every draw.
 */
#include "game/ui/info_popup.h"
#include "game/shell/frame.h"

#include "game/data/ids/items.h"
#include "game/data/tables/items.h"
#include "game/item/item_icons.h"
#include "game/item/item_pool.h"
// While item_rules.h is read here, its OptionKind takes the name ItemOptionKind, which keeps it
// apart from any other OptionKind; the undefinition right after leaves later headers unaffected.
#define OptionKind ItemOptionKind
#include "game/item/item_rules.h"
#undef OptionKind
#include "game/data/png_resources.h"
#include "game/overlay/overlay_drawing.h"
#include "game/touch/scroll_object.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/recipes.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/deaths.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/screen.h"

int Popup_nType = PopupType::Closed;
int Popup_nParam = kNone;

namespace {

constexpr int kCloseKey = 13;
constexpr int kWindowWidth = 241;
constexpr int kWindowHeight = 303;
constexpr int kTextWindowWidth = 220;
constexpr int kTextBandWidth = 164;
constexpr int kTextWindowHeight = 144;
constexpr int kTextFont = 2;
constexpr int kTitleFont = 3;
constexpr int kButtonFromBottom = 34;
/// The recipe grid: five recipes a row, 41 pixels a row, four rows in view.
constexpr int kRecipeColumns = 5;
constexpr int kRecipeRowsInView = 4;
// One 38-pixel cell plus the gap of 3 used in drawRecipes. The scroll range and the cursor
// position both depend on it.
constexpr int kRecipePitch = 41;
/// The scroll list shows seven rows of 28 pixels.
constexpr int kScrollRowsInView = 7;
constexpr int kScrollRowPitch = 28;
constexpr int kCollectionScrollList = 5;

// The scroll object is shared by both lists, so it is initialised for each one. A range of 0 means
// that everything fits: scrolling is disabled and no view size is set.
void setScroll(int range) {
    ScrollObject* scroll = g_pPopupKey;
    scroll->__Initialize(scroll);
    scroll->__SetEnable(scroll, range > 0 ? 1 : 0);
    if (range > 0) scroll->__SetViewSize(scroll, range);
}

void openText() {
    UI_SetCoord(kTextWindowWidth, kTextWindowHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    const int width = UI_nW - 20, height = UI_nH - 24;
    // The font must be chosen before its height is read for the line count. With a text height of
    // 120 and a font height of 12, 120 / 15 gives 8 lines.
    SetFontType(kTextFont, 0, 4, 0);
    Text_SetType(kTextFont, width, height / (GetFontHeight() + 3), TextDisplay::Complete,
                 TextScroll::Scrolled, 0);
    Text_SetString();
}

void openCollectionScroll() {
    Scroll_MakeArray(kCollectionScrollList);
    // The range is computed from Array_nCount, so the list has to be built first.
    setScroll(Popup_ScrollListRange(Array_nCount));
    Desc_bOn = 0;
    // Nothing is selected at first, so no selection bar is drawn until an entry is picked.
    Array_nIndex = -1;
}

void openRecipes() {
    // One temporary recipe item serves the whole list; drawDescription rewrites its value for the
    // selected recipe.
    Popup_nParam = ItemMan_Produce(ItemId::Recipe, 0, 0);
    Recipe_MakeArray();
    setScroll(Popup_RecipeScrollRange(Array_nCount));
}

void drawCloseButton() {
    DrawPngPart(gMMenuText2,
                gTextImgArray[TextButton::Close * kTextButtonLooks + UI_ButtonLook(TextButton::Close)],
                SCREEN_HALF_WIDTH, UI_nY + UI_nH - kButtonFromBottom, kAnchorCenter, nullptr);
}

void drawText() {
    UI_SetCoord(kTextBandWidth, kTextWindowHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    UI_DrawMsgBox(UI_nX, UI_nY, UI_nW, UI_nH, MsgFormat::TouchToClose);
    // Shrinks the window to the text area: 12 pixels off the left, top and bottom and 15 off the
    // right, where the scroll bar goes.
    UI_nX += 12;
    UI_nY += 12;
    UI_nW -= 27;
    UI_nH -= 24;
    Text_Draw(UI_nX, UI_nY, UI_nGap);
    Text_DrawScrollBar(UI_nX + UI_nW + 1, UI_nY, UI_nH);
}

void drawRecipes() {
    UI_SetCoord(kWindowWidth, kWindowHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    DrawDecoBox(UI_nX, UI_nY, UI_nW, UI_nH);
    SetFontType(kTitleFont, 0, 4, kAnchorRight);
    DrawStr(UI_nX + UI_nW - 44, UI_nY + 51 - GetFontHeight(), ItemData_strName[ItemId::RecipeBook]);
    DrawBrassRule(UI_nX + 28, UI_nY + 52, 183, 2);
    Item_ImageDraw(UI_nX + 23, UI_nY + 22, ItemData_nImageIndex[ItemId::RecipeBook]);
    drawCloseButton();
    // Centres the grid across the window and puts two thirds of the spare height above it, less
    // 10. Five columns and four rows in 241 x 303 give offsets of 17 and 84.
    const int x = UI_nX + (UI_nW - (Array_nWidth * kRecipePitch + 2)) / 2;
    const int y = UI_nY + ((UI_nH - (Array_nViewHeight * kRecipePitch - 3)) * 2) / 3 - 10;
    ScrollObject* scroll = g_pPopupKey;
    scroll->__Update(scroll);
    const int position = scroll->__GetPosition(scroll);
    // The whole context is copied because the offset and clip set below would otherwise carry over
    // to everything drawn later through WV_pGC.
    const GrpContext saved = WV_pGC;
    const int offset[2] = {0, position};
    const int clip[4] = {0, 86, SCREEN_WIDTH, 256};
    TK_grpSetContext(&WV_pGC, kGrpKeyOffset, offset);
    TK_grpSetContext(&WV_pGC, kGrpKeyClip, clip);
    Array_Draw(x, y, 38, 38, 3, 3, Array_nIndex);
    // An index of -1 means no selection. Index 7 is column 2, row 1, so the cursor goes to 215,
    // 129; the context's offset then scrolls it along with the grid.
    if (Array_nIndex >= 0)
        UI_DrawHeroCursorEX((Array_nIndex % kRecipeColumns) * kRecipePitch + 133,
                            (Array_nIndex / kRecipeColumns) * kRecipePitch + 88, HeroCursor::Item, &WV_pGC);
    WV_pGC = saved;
    DrawScrollBarEx(g_pPopupKey, 340, 91, 158);
}

void drawCollectionScroll() {
    UI_DrawDlgBoxBack(-1, MediaHandle{});
    drawCloseButton();
    ImageFont_Draw("Progress Status", SCREEN_HALF_WIDTH, UI_nY + 30, 0, 1, 2);
    SetFontType(kTextFont, 0, 4, kAnchorCenter);
    // The rows keep the pitch of the selection bar, the tapped rows and the scroll range, whatever
    // the font's height: two heights of the handset's font.
    const int f = GetFontHeight();
    const int height = kScrollRowPitch * Array_nViewHeight;
    const int width = UI_nW - 29;
    // From here UI_nX and UI_nY describe the list, not the window. The close button and the title
    // need the window's values, so they are drawn before this.
    UI_nX = SCREEN_HALF_WIDTH;
    UI_nY = UI_nY + ((UI_nH - height) * 2) / 3;
    SetFontAlign(kAnchorCenter);
    ScrollObject* scroll = g_pPopupKey;
    scroll->__Update(scroll);
    const int position = scroll->__GetPosition(scroll);
    // The rows are text, so the offset and clip go on the font's context, which is restored after
    // the list.
    const GrpContext saved = g_fontGameGC;
    const int offset[2] = {0, position};
    const int clip[4] = {0, 70, SCREEN_WIDTH, 267};
    TK_grpSetContext(&g_fontGameGC, kGrpKeyOffset, offset);
    TK_grpSetContext(&g_fontGameGC, kGrpKeyClip, clip);
    if (Desc_bOn == 1 && Array_nIndex >= 0) {
        // The bar has a context of its own and needs the same offset and clip, or it would stay
        // put while its row scrolls.
        GrpContext bar;
        TK_grpInitContext(&bar);
        TK_grpSetContext(&bar, kGrpKeyOffset, offset);
        TK_grpSetContext(&bar, kGrpKeyClip, clip);
        // The bar follows its row's text, centred on the letters, which sit low in their line.
        DrawSelectBoxEx(3, 4, 136, UI_nY + Array_nIndex * kScrollRowPitch, kWindowWidth - 40, f + 6, &bar);
    }
    // Font height plus gap always makes 28: a height of 12 leaves a gap of 16.
    Array_Draw(UI_nX, UI_nY, width, f, 0, kScrollRowPitch - f, Array_nIndex);
    g_fontGameGC = saved;
    DrawScrollBarEx(g_pPopupKey, 340, 85, 180);
}

void drawDescription() {
    if (!Desc_IsShow()) return;
    if (Popup_nType == PopupType::Recipes) {
        // Without a record for the recipe the list is shown without its descriptions.
        if (!Item_IsIndex(Popup_nParam)) return;
        // Must come before the drawing, which builds the description from this item.
        Item_SetValue(Popup_nParam, Desc_nDataID);
        Desc_Draw(Desc_nDataX, Desc_nDataY, DescKind::Item, Popup_nParam);
    } else {
        Desc_Draw(Desc_nDataX, Desc_nDataY, DescKind::CollectionScroll, Desc_nDataID);
    }
}

}  // namespace

int Popup_RecipeScrollRange(int count) {
    const int beyond = count - kRecipeColumns * kRecipeRowsInView;
    if (beyond <= 0) return 0;
    // A partly filled row counts as a whole one. For 26 recipes, 6 lie beyond the 20 in view,
    // which makes 2 rows and a range of 82.
    const int rows = beyond % kRecipeColumns != 0 ? beyond / kRecipeColumns + 1 : beyond / kRecipeColumns;
    return rows * kRecipePitch;
}

int Popup_ScrollListRange(int count) {
    if (count <= kScrollRowsInView) return 0;
    // The height of the rows that don't fit: 10 entries give 280 - 196 = 84.
    return count * kScrollRowPitch - kScrollRowsInView * kScrollRowPitch;
}

void Popup_Create(int type) {
    // A recipe item left by an earlier list is freed before another pop-up replaces it.
    if (Popup_nType == PopupType::Recipes) {
        ItemMan_Dellocate(Popup_nParam);
        Popup_nParam = kNone;
    }
    Popup_nType = type;
    switch (type) {
    case PopupType::Text: openText(); break;
    case PopupType::CollectionScroll: openCollectionScroll(); break;
    case PopupType::Recipes: openRecipes(); break;
    default: break;
    }
    if (type != PopupType::Text) Desc_SetRepaint(1);
}

void Popup_Close() {
    // The type has to be tested before it is set to Closed below, since it tells whether there is
    // an item to free.
    if (Popup_nType == PopupType::Recipes) {
        ItemMan_Dellocate(Popup_nParam);
        Popup_nParam = kNone;
    }
    Desc_SetRepaint(1);
    Popup_nType = PopupType::Closed;
}

void Popup_PressKey(int key) {
    // The text or list gets the key first, and a key it uses can't also close the pop-up. Call
    // this only while a pop-up is open, because every type but Text passes the key on to the list.
    const int used = Popup_nType == PopupType::Text ? Text_PressKey(key) : Array_MoveIndex(key);
    if (used == 1) return;
    // The OK key closes only the text; in the lists it does nothing here.
    if (key == kCloseKey || (Popup_nType == PopupType::Text && key == KeySet_nData[kKeyRoleOk]))
        Popup_Close();
}

void Popup_Draw() {
    switch (Popup_nType) {
    // The text has no descriptions, so it returns early; the lists go on to draw theirs on top.
    case PopupType::Text: drawText(); return;
    case PopupType::Recipes: drawRecipes(); break;
    case PopupType::CollectionScroll: drawCollectionScroll(); break;
    default: return;
    }
    drawDescription();
}

void InfoPopup_Reset() {
    Popup_nType = PopupType::Closed;
    Popup_nParam = kNone;
}
