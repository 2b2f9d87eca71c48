/*
 * Draws a hero's equipment page, the pulsing cell cursor and the translucent box used behind
 * lists. Hero_DrawEquip and Menu_DrawEquip first place the page with UI_SetCoord; the drawing that
 * follows is positioned from the shared UI_nX and UI_nY. The highlighted slot comes from the
 * held-item cursor word Cursor_nInfo, and the description is drawn last so that it lies over the
 * page. The pulse has no timer: it moves one step each time a cursor is drawn.
 */
#include "game/ui/hero_panels.h"
#include "game/shell/frame.h"

#include <cstdio>

#include "game/character/attributes.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/skills.h"
#include "game/data/png_resources.h"
#include "game/data/tables/heroes.h"
#include "game/item/held_item.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/widgets.h"
#include "platform/graphics.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// An index into kPulseAlpha that is read before it is wrapped, so a value stored here must already
// be 0-7.
int HeroCursor_nFrame = 0;
int HeroCursor_nFrameEx = 0;

namespace {

// The alpha falls from 255 to 153 and climbs back, so the wrap from the last step (229) to the
// first (255) shows no jump.
constexpr int kPulseAlpha[kCursorPulseSteps] = {255, 229, 204, 178, 153, 178, 204, 229};
constexpr int kCell = 38;
constexpr int kStatusLines = 5;
constexpr int kStatusPitch = 14;
constexpr int kEquipColumns = 2;
constexpr int kEquipRows = 4;
constexpr int kPageWidth = 241;
constexpr int kPageHeight = 303;
constexpr int kButtonFromBottom = 34;
constexpr int kEquipmentSource = 1;
/// The cursor's pitch over the page's slot grid.
constexpr int kSlotPitchX = 147;
// Equals the 38-pixel cell plus the vertical gap of 7 that Menu_DrawEquipInfo passes to
// Equip_Draw; change them together or the cursor drifts off the lower rows.
constexpr int kSlotPitchY = 45;

const Cell kStatusCaptions[kStatusLines] = {LabelsSheet::CaptionStatus0, LabelsSheet::CaptionStatus1,
                                            LabelsSheet::CaptionStatus2, LabelsSheet::CaptionStatus3,
                                            LabelsSheet::CaptionStatus4};

// Returns the alpha of the current step, then moves on. Two cursors drawn in one frame from the
// same counter therefore pulse twice as fast.
int advance(int& counter) {
    const int alpha = kPulseAlpha[counter];
    counter = (counter + 1) % kCursorPulseSteps;
    return alpha;
}

// The key colour and alpha set here stay on the context, so a caller that passes its own must
// restore them if it draws on with it.
void drawCursor(int x, int y, int kind, int alpha, GrpContext* context) {
    TK_grpSetContext(context, kGrpKeyColor, 0xFFFFFF);
    TK_grpSetContext(context, kGrpKeyAlpha, alpha);
    if (kind == HeroCursor::Item)
        DrawPngPart(gMMenuBack, FramesSheet::ItemCursor, x, y, kAnchorLeft, context);
    else
        DrawPngPart(VP_SkillIcon, SkillsSheet::SkillCursor, x, y, kAnchorLeft, context);
}

bool validRow(int row) {
    return charPool.contains(row);
}

void printNumber(int x, int y, int value) {
    // The longest int, -2147483648, needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    DrawString(x, y, text, kAnchorRight, 255, 255, 255);
}

/// The hero's standing picture with the slots, numbers and cursor of the equipment page.
void drawPageBody(int row, bool portrait) {
    // The portrait is the same standing picture, cropped to the window's top left corner. The clip
    // must be reset before the full picture is drawn below, or that would be cropped too.
    if (portrait) {
        SetClip(UI_nX, UI_nY, UI_nX + 100, UI_nY + 50);
        Char_DrawPlayerDefault(row, UI_nX + 32, UI_nY + 30, 0);
        ResetClip();
    }
    Char_DrawPlayerDefault(row, UI_nX + 100, UI_nY + 75, 0);
    const int x = UI_nX, y = UI_nY;
    Menu_DrawEquipInfo(x + 23, y + 80, row);
    // Slots run row by row in two columns. Slot 5 is column 1, row 2, which puts the cursor at x +
    // 23 + 147 and y + 77 + 90.
    const int slot = CursorWord::slot(Cursor_nInfo);
    UI_DrawHeroCursor(x + 23 + (slot % 2) * kSlotPitchX, y + 77 + (slot / 2) * kSlotPitchY, HeroCursor::Item);
}

void drawDescription() {
    if (Desc_IsShow()) Desc_Draw(Desc_nDataX, Desc_nDataY, DescKind::Item, Desc_nDataID);
}

}  // namespace

int HeroCursor_Alpha(int step) {
    // The second remainder makes negative steps valid: -1 becomes 7 and gives 229. Unlike the
    // drawing routines, this leaves the pulse where it is.
    return kPulseAlpha[((step % kCursorPulseSteps) + kCursorPulseSteps) % kCursorPulseSteps];
}

void UI_DrawHeroCursor(int x, int y, int kind) {
    GrpContext context;
    TK_grpInitContext(&context);
    drawCursor(x, y, kind, advance(HeroCursor_nFrame), &context);
}

void UI_DrawHeroCursorEX(int x, int y, int kind, GrpContext* context) {
    drawCursor(x, y, kind, advance(HeroCursor_nFrameEx), context);
}

void Menu_DrawEquipBox(int x, int y, int w, int h) {
    GrpContext context;
    TK_grpInitContext(&context);
    Menu_DrawEquipBoxEx(x, y, w, h, &context);
}

// Built from four 12-pixel corners, four stretched edges and a black fill. A box of 94 x 134 gets
// edges 70 wide and 110 high and a fill of 70 x 110.
void Menu_DrawEquipBoxEx(int x, int y, int w, int h, GrpContext* context) {
    using namespace LabelsSheet;
    TK_grpSetContext(context, kGrpKeyAlpha, kPanelBoxAlpha);
    DrawPngPart(gMMenuText2, PanelCornerTopLeft, x, y, kAnchorLeft, context);
    DrawPngPart(gMMenuText2, PanelCornerTopRight, x + w - 12, y, kAnchorLeft, context);
    DrawPngPart(gMMenuText2, PanelCornerBottomLeft, x, y + h - 12, kAnchorLeft, context);
    DrawPngPart(gMMenuText2, PanelCornerBottomRight, x + w - 12, y + h - 12, kAnchorLeft, context);
    auto stretch = [&](const Cell& c, int dx, int dy, int dw, int dh) {
        DrawImageStretched(gMMenuText2, c.x, c.y, c.width, c.height, dx, dy, dw, dh, context);
    };
    // With 24 pixels or less the corners already meet, so the edges and fill are skipped rather
    // than stretched to a zero or negative size.
    if (h - 24 > 0) {
        stretch(PanelEdgeLeft, x, y + 12, 12, h - 24);
        stretch(PanelEdgeRight, x + w - 12, y + 12, 12, h - 24);
    }
    if (w - 24 > 0) {
        stretch(PanelEdgeTop, x + 12, y, w - 24, 12);
        stretch(PanelEdgeBottom, x + 12, y + h - 12, w - 24, 12);
    }
    // The fill takes no context, so the alpha has to be passed to it directly.
    if (w - 24 > 0 && h - 24 > 0) DrawFillRectEx(x + 12, y + 12, w - 24, h - 24, 0, 0, 0, kPanelBoxAlpha);
}

void Equip_Draw(int row, int x, int y, int gapX, int gapY) {
    if (!validRow(row)) return;
    // A slot number means an equipment slot only while the cursor's source is the equipment;
    // otherwise -1 marks no cell.
    const int selected =
        CursorWord::source(Cursor_nInfo) == kEquipmentSource ? CursorWord::slot(Cursor_nInfo) : -1;
    Array_DrawDetail(charPool[row].equipment.data(), ListType::EquipSlots, 0, 0, kEquipColumns, kEquipRows,
                     kEquipColumns, x, y, kCell, kCell, gapX, gapY, selected);
}

void Char_DrawAttribute(int row, int x, int y, int, int) {
    for (int i = 0; i < kStatusLines; ++i) Char_DrawAttrUnit(row, x, y + kStatusPitch * i, 0, 0, i, 0, 0);
}

void Char_DrawAttrUnit(int row, int x, int y, int, int, int index, int, int) {
    if (!validRow(row)) return;
    // The text is handed over in the shared g_strCommon, so it must be drawn before anything else
    // writes there.
    Char_GetStatusStr(row, index);
    // The alignment is a shared font setting, so the caller's is put back after drawing. The
    // colour is the caller's too: the colour argument is ignored.
    const int align = GetFontAlign();
    setAlign(kAnchorRight);
    DrawStr(x, y, g_strCommon);
    setAlign(align);
}

void Menu_DrawEquipInfo(int x, int y, int row) {
    if (!validRow(row)) return;
    GrpContext context;
    TK_grpInitContext(&context);
    // The gap of 108 leaves room for the numbers between the two slot columns: the box spans x +
    // 49 to x + 143, and the second column starts at x + 150.
    Equip_Draw(row, x + 4, y + 2, 108, 7);
    const int bx = x + 49, by = y + 45;
    Menu_DrawEquipBox(bx, by, 94, 134);
    DrawPngPart(gMMenuText2, LabelsSheet::CaptionMaxHp, bx + 8, by + 10, kAnchorLeft, &context);
    printNumber(bx + 76, by + 10, Char_GetAttribute(row, Attr::MaxHp));
    DrawPngPart(gMMenuText2, LabelsSheet::CaptionMaxMp, bx + 8, by + 23, kAnchorLeft, &context);
    printNumber(bx + 76, by + 23, Char_GetAttribute(row, Attr::MaxMp));
    DrawFillRectEx(bx + 5, by + 38, 85, 1, 142, 136, 98, 255);
    // Uses the same start and pitch as Char_DrawAttribute, which keeps each caption level with its
    // value.
    for (int i = 0; i < kStatusLines; ++i)
        DrawPngPart(gMMenuText2, kStatusCaptions[i], bx + 6, by + 48 + kStatusPitch * i, kAnchorLeft,
                    &context);
    SetFontColor(Palette::White, 4);
    Char_DrawAttribute(row, bx + 76, by + 48, 0, 4);
}

void Hero_DrawEquip(int row) {
    if (!validRow(row)) return;
    const int heroClass = charPool[row].heroClass;
    // A class outside the table gets an empty title handle instead of an index past the names.
    UI_DrawDlgBoxBack(-1, Class.contains(heroClass) ? Class_strName[heroClass] : MediaHandle{});
    UI_SetCoord(kPageWidth, kPageHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawPageBody(row, true);
    DrawPngPart(gMMenuText2,
                gTextImgArray[TextButton::Close * kTextButtonLooks + UI_ButtonLook(TextButton::Close)],
                SCREEN_HALF_WIDTH, UI_nY + UI_nH - kButtonFromBottom, kAnchorCenter, nullptr);
    drawDescription();
}

void Menu_DrawEquip(int row) {
    if (!validRow(row)) return;
    UI_SetCoord(kPageWidth, kPageHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawPageBody(row, false);
    drawDescription();
}

void ItemList_Draw(int x, int y, int w) {
    // The shared window width is overwritten and stays changed after the call.
    UI_nW = w;
    Array_Draw(x, y, kCell, kCell, 13, 0, Array_nIndex);
    // The cursor is placed from the description's position, three pixels up and left, not worked
    // out from Array_nIndex.
    UI_DrawHeroCursor(Desc_nDataX - 3, Desc_nDataY - 3, HeroCursor::Item);
}

void HeroPanels_Reset() {
    HeroCursor_nFrame = 0;
    HeroCursor_nFrameEx = 0;
}
