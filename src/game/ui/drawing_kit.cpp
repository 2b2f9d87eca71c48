/*
 * Holds the drawing helpers that the game's windows share: sheet pieces, stretched and tiled
 * frames, cursors, gauges, buttons and number fields. Most sheet pieces pass through DrawPngPart
 * to DrawPngPartEx, which supplies a plain context when the caller gives none, while the older
 * line and box helpers draw in the current global colour. UI_SetCoord centres a rectangle and
 * leaves it in UI_nX, UI_nY, UI_nW and UI_nH, which stay valid until the next call, including
 * calls made inside helpers such as UI_DrawInputNum. Layers are painted back to front, so the
 * order of calls within a helper matters. Several helpers also leave the font, colour, alignment
 * or shared text buffers changed.
 */
#include "game/ui/drawing_kit.h"

#include <algorithm>
#include <string>

#include "game/data/cells/boxes.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/skills.h"
#include "game/data/ids/items.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/image_packs.h"
#include "game/data/png_resources.h"
#include "game/data/registrations.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/item_icons.h"
#include "game/item/item_pool.h"
#include "game/item/item_use.h"
#include "game/online/online_screens.h"
#include "game/shell/frame.h"
#include "game/shell/system_events.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/recolour.h"
#include "game/world/game_state.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// The rectangle of the last UI_SetCoord call, shared by all windows; nested drawing may replace
// it.
int UI_nX = 0;
int UI_nY = 0;
int UI_nW = 0;
int UI_nH = 0;
int UI_nGap = 0;
// Id of the button under the cursor, -1 for none; UI_DrawTextImgButton compares its id with it.
int UI_nCursor = -1;

using namespace LabelsSheet;
using namespace FramesSheet;
using namespace BoxesSheet;

// Three looks for each of nine buttons, in the order of the button ids: Accept, id 1, owns entries
// 3 to 5 and Decline, id 6, entries 18 to 20. A new button has to be added as a full triple.
const Pool<Cell, 27> gTextImgArray{
    ButtonClose0,       ButtonClose1,       ButtonClose2, ButtonAccept0,  ButtonAccept1,
    ButtonAccept2,      ButtonBack0,        ButtonBack1,  ButtonBack2,    ButtonFinishQuest0,
    ButtonFinishQuest1, ButtonFinishQuest2, ButtonYes0,   ButtonYes1,     ButtonYes2,
    ButtonNo0,          ButtonNo1,          ButtonNo2,    ButtonDecline0, ButtonDecline1,
    ButtonDecline2,     ButtonOk0,          ButtonOk1,    ButtonOk2,      ButtonRecruit0,
    ButtonRecruit1,     ButtonRecruit2,
};
// Look by touch frame: a press runs through looks 0, 1, 2, 2, 1, so frame 3 still shows look 2.
const Pool<int, kButtonAnimationFrames> gButtonAniArray{0, 1, 2, 2, 1};
// UI_DrawNameBox reads entries 8, 9 and 10 by number as left end, right end and body, so the order
// is fixed.
const Pool<Cell, 11> transBoxpos{
    TransCornerTopLeft, TransCornerBottomLeft, TransCornerTopRight, TransCornerBottomRight,
    TransEdgeLeft,      TransEdgeRight,        TransEdgeTop,        TransEdgeBottom,
    NamePlateLeft,      NamePlateRight,        NamePlateBody,
};
const Pool<Cell, 10> gLevelNumberRect{LevelDigit0, LevelDigit1, LevelDigit2, LevelDigit3, LevelDigit4,
                                      LevelDigit5, LevelDigit6, LevelDigit7, LevelDigit8, LevelDigit9};
const Pool<SelectBoxPieces, kSelectBoxStyles> SelectBoxRect{{
    {SelectWideLeft, SelectWideBody, SelectWideRight},
    {SelectRowLeft, SelectRowBody, SelectRowRight},
    {SelectTallLeft, SelectTallBody, SelectTallRight},
    {SelectBarLeft, SelectBarBody, SelectBarRight},
}};
// Read at style * 4 + frame: style 1 at frame 2 takes entry 6, which is 153. The rows adjoin, so
// frame 4 of a style already reads the next style's first entry, and for style 3 it reaches the
// opaque tail.
const Pool<int, 20> g_SelectBoxAlpha{102, 153, 204, 153, 153, 204, 153, 102, 153, 204,
                                     153, 102, 127, 127, 102, 76,  255, 255, 255, 255};

namespace {

constexpr int kDecoCorner = 55;
constexpr int kDecoEdge = 5;
constexpr Cell kDecoCentreSpot{212, 153, 0, 0};  // the sheet point a window centre is cut around
constexpr int kTransShade = 0x1F1A14;
constexpr int kCursorOuter = 0x88B500, kCursorMiddle = 0xA3D900, kCursorInner = 0xC0FF00;
constexpr int kPanelLine = 0x5A4939, kPanelLight = 0xE5DEB8, kPanelInset = 0xB5AF8A;
constexpr int kPopupEdge = 0x7A745D;
constexpr int kTextButtonBox = 0xC46464;
constexpr int kArrowGreen = 0x00A103;
constexpr int kGaugeScaleLimit = 0xFFFFFF;
constexpr int kCoolShadeLevel = 2;
constexpr int kInputBarHeight = 53;
constexpr int kSelectStyleSheet3 = 3;
constexpr int kCarriedItemShift = 14;
constexpr int kAppliedItemStyle = 2;
/// The cash-item shop's page whose buy button names the online money beside its caption.
constexpr int kCashShopGoods = 1;
constexpr int kBuyCaption = 4;

void setRgb(int rgb) {
    SetColorRGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

void fillRgb(int x, int y, int w, int h, int rgb, int alpha = 255) {
    DrawFillRectEx(x, y, w, h, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, alpha);
}

// Centring halves in whole pixels: a part 45 wide centred on 100 starts at 78. Any anchor other
// than centre or right is taken as left.
int anchored(int x, int w, int anchor) {
    if (anchor == kAnchorCenter) return x - w / 2;
    if (anchor == kAnchorRight) return x - w;
    return x;
}

GrpContext plainContext() {
    GrpContext context;
    TK_grpInitContext(&context);
    return context;
}

// A handle that cannot be read as an image counts as 0 wide, so callers can centre without a test
// of their own.
int imageWidth(MediaHandle image) {
    const auto picture = readArenaImage(image);
    return picture ? picture->width : 0;
}

int imageHeight(MediaHandle image) {
    const auto picture = readArenaImage(image);
    return picture ? picture->height : 0;
}

void drawAlpha(GrpImage* sheet, const Cell& cell, int x, int y, int alpha) {
    GrpContext context = plainContext();
    TK_grpSetContext(&context, kGrpKeyAlpha, alpha);
    DrawPngPart(sheet, cell, x, y, kAnchorLeft, &context);
}

/// A carried item rides on the cursor frame; a scroll or stone being applied shows its kind, except
/// while the effect of using it plays.
void drawWhatTheCursorHolds(int x, int y) {
    const int item = Cursor_nMoveItem;
    if (!Item_IsIndex(item)) return;
    switch (CursorWord::mode(Cursor_nInfo)) {
    case CursorMode::Carry: Item_Draw(item, x - kCarriedItemShift, y - kCarriedItemShift, 0); break;
    case CursorMode::Apply:
        if (ItemEff_nInfo[ItemEffSlot::Word] == ItemEffWord::kNone)
            ItemData_Draw(itemPool[item].dataId(), x, y, kAppliedItemStyle, 1, 0);
        break;
    default: break;
    }
}

}  // namespace

// A button that is not pressed, or whose touch frame lies outside the five-step table, shows its
// resting look.
int UI_ButtonLook(int id) {
    const int frame = gButtonTouchState.frame;
    if (gButtonTouchState.active && gButtonTouchState.button == id && gButtonAniArray.contains(frame))
        return gButtonAniArray[frame];
    return gButtonAniArray[0];
}

// The width comes before the caption here but after the text in UI_DrawTextField; all are passed
// on in that other order.
void UI_DrawField(int x, int y, int width, int caption, MediaHandle text, int selected) {
    UI_DrawTextField(x, y, caption, text, width, selected);
}

void DrawPngPart(GrpImage* sheet, const Cell& cell, int x, int y, int anchor, GrpContext* context) {
    DrawPngPartEx(sheet, cell.x, cell.y, cell.width, cell.height, x, y, anchor, context);
}

// The anchor shifts x alone, y is the top edge whatever the anchor. A null sheet or an empty
// source rectangle draws nothing, and a null context means default settings.
void DrawPngPartEx(GrpImage* sheet, int sx, int sy, int w, int h, int x, int y, int anchor,
                   GrpContext* context) {
    if (!sheet || w <= 0 || h <= 0) return;
    GrpContext own = plainContext();
    TK_grpDrawImage(WV_pLBuffer, anchored(x, w, anchor), y, w, h, sheet, sx, sy, context ? context : &own);
}

void DrawImageStretched(GrpImage* sheet, int sx, int sy, int w, int h, int x, int y, int width, int height,
                        GrpContext* context) {
    if (!sheet || w <= 0 || h <= 0 || width <= 0 || height <= 0) return;
    // Works on a copy, so the caller's context keeps its offset and scale. The place goes into the
    // offset, added to any the context already has, and the image is drawn at 0, 0 with its centre
    // there too, so that scaling grows it from its top left corner.
    GrpContext stretched = context ? *context : plainContext();
    const int offset[2] = {stretched.offsetX + x, stretched.offsetY + y};
    const int centre[2] = {0, 0};
    // Scale is in whole per cent of the source, so the stretched side is exact for a 1-pixel source.
    const int scale[2] = {width * 100 / w, height * 100 / h};
    TK_grpSetContext(&stretched, kGrpKeyOffset, offset);
    TK_grpSetContext(&stretched, kGrpKeyCenter, centre);
    TK_grpSetContext(&stretched, kGrpKeyScale, scale);
    TK_grpDrawImage(WV_pLBuffer, 0, 0, w, h, sheet, sx, sy, &stretched);
}

void DrawDecoBox(int x, int y, int w, int h) {
    const int innerW = w - 2 * kDecoEdge, innerH = h - 2 * kDecoEdge;
    // The background is cut from the sheet unscaled around one fixed point, so windows of
    // different sizes share the same middle. For 241 x 303 the inner part is 231 x 293 and the cut
    // starts at (97, 7).
    DrawPngPartEx(gMMenuBack, kDecoCentreSpot.x - innerW / 2, kDecoCentreSpot.y - innerH / 2, innerW, innerH,
                  x + kDecoEdge, y + kDecoEdge, kAnchorLeft, nullptr);
    // The edges go first and reach a little under the corners, which are drawn over them: a
    // stretched slice may land a pixel off its place, and would leave a gap beside a corner.
    constexpr int kTuck = 2;
    const int spanW = w - 2 * kDecoCorner + 2 * kTuck, spanH = h - 2 * kDecoCorner + 2 * kTuck;
    auto stretch = [](const Cell& c, int x, int y, int width, int height) {
        DrawImageStretched(gMMenuText2, c.x, c.y, c.width, c.height, x, y, width, height, nullptr);
    };
    // A window 241 wide gets a span of 241 - 110 + 4 = 135. At 110 or less the corners already
    // meet and the edge is left out.
    if (spanW > 2 * kTuck) {
        stretch(DecoEdgeTop, x + kDecoCorner - kTuck, y, spanW, kDecoEdge);
        stretch(DecoEdgeBottom, x + kDecoCorner - kTuck, y + h - kDecoEdge, spanW, kDecoEdge);
    }
    if (spanH > 2 * kTuck) {
        stretch(DecoEdgeLeft, x, y + kDecoCorner - kTuck, kDecoEdge, spanH);
        stretch(DecoEdgeRight, x + w - kDecoEdge, y + kDecoCorner - kTuck, kDecoEdge, spanH);
    }
    DrawPngPart(gMMenuText2, DecoCornerTopLeft, x, y, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuText2, DecoCornerTopRight, x + w - kDecoCorner, y, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuText2, DecoCornerBottomLeft, x, y + h - kDecoCorner, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuText2, DecoCornerBottomRight, x + w - kDecoCorner, y + h - kDecoCorner, kAnchorLeft,
                nullptr);
}

// Takes faceRows + 1 rows: one light row, the remaining face rows in the darker tone and a shadow
// row beneath. With faceRows 2 that is three rows.
void DrawBrassRule(int x, int y, int w, int faceRows) {
    constexpr int kFace = 0xDCB042, kFaceShade = 0x9B7323, kShadow = 0x2A1810;
    fillRgb(x, y, w, 1, kFace);
    if (faceRows > 1) fillRgb(x, y + 1, w, faceRows - 1, kFaceShade);
    fillRgb(x, y + faceRows, w, 1, kShadow);
}

void DrawSelectBox(int style, int frame, int x, int y, int w, int h) {
    GrpContext context = plainContext();
    DrawSelectBoxEx(style, frame, x, y, w, h, &context);
}

// The alpha for the style and frame is written into the caller's context and stays there
// afterwards; DrawSelectBox avoids that by handing in a throwaway one. An unknown style draws
// nothing, and an alpha index outside the table means opaque.
void DrawSelectBoxEx(int style, int frame, int x, int y, int w, int h, GrpContext* context) {
    if (!SelectBoxRect.contains(style)) return;
    const int alphaIndex = style * 4 + frame;
    const int alpha = g_SelectBoxAlpha.contains(alphaIndex) ? g_SelectBoxAlpha[alphaIndex] : 255;
    TK_grpSetContext(context, kGrpKeyAlpha, alpha);
    GrpImage* sheet = style == kSelectStyleSheet3 ? gMMenuBack : gBackBox;
    const SelectBoxPieces& p = SelectBoxRect[style];
    // The pieces keep their own height, so a bar of another height is centred on them rather than
    // stretched.
    const int top = y + ((h - p.left.height) >> 1);
    DrawPngPart(sheet, p.left, x, top, kAnchorLeft, context);
    const int span = w - p.left.width - p.right.width;
    int at = x + p.left.width;
    for (int tile = 0; span > 0 && tile < span / p.body.width; ++tile, at += p.body.width)
        DrawPngPart(sheet, p.body, at, top, kAnchorLeft, context);
    // What whole tiles leave over is filled with the right-hand columns of the body, so the
    // pattern runs on into the right end. A span of 45 with a 10-pixel body takes four tiles and
    // the last 5 columns.
    const int rest = span > 0 ? span % p.body.width : 0;
    if (rest > 0)
        DrawPngPartEx(sheet, p.body.x + p.body.width - rest, p.body.y, rest, p.body.height, at, top,
                      kAnchorLeft, context);
    DrawPngPart(sheet, p.right, x + p.left.width + span, top, kAnchorLeft, context);
}

void UI_DrawTransBox(int x, int y, int w, int h) {
    fillRgb(x, y, w, h + 1, kTransShade, 127);
    // The side pieces run between the corners only: counted from the whole height they hung below
    // the box, further the lower it is (a name box 36 high trailed its sides 37 pixels down).
    for (int edgeY = y + 33; edgeY < y + h - 32; edgeY += 4) {
        DrawPngPart(gMMenuBack, TransEdgeLeft, x, edgeY, kAnchorLeft, nullptr);
        DrawPngPart(gMMenuBack, TransEdgeRight, x + w - 5, edgeY, kAnchorLeft, nullptr);
    }
    // One piece more than fits is drawn, and the corners painted afterwards cover the surplus. At
    // a width of 200, 14 pieces run from 32 to 172 while the right corner starts at 168.
    for (int k = 0; k < (w - 64) / 10 + 1; ++k) {
        DrawPngPart(gMMenuBack, TransEdgeTop, x + 32 + 10 * k, y, kAnchorLeft, nullptr);
        DrawPngPart(gMMenuBack, TransEdgeBottom, x + 32 + 10 * k, y + h - 4, kAnchorLeft, nullptr);
    }
    DrawPngPart(gMMenuBack, TransCornerTopLeft, x, y, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuBack, TransCornerBottomLeft, x, y + h - 32, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuBack, TransCornerTopRight, x + w - 32, y, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuBack, TransCornerBottomRight, x + w - 32, y + h - 32, kAnchorLeft, nullptr);
}

void UI_DrawNameBox(int x, int y, int textWidth, int h, MediaHandle text) {
    const int w = textWidth + 20;
    // The plate is pulled left when it would come within 13 pixels of the screen's right edge: a
    // text 60 wide at SCREEN_WIDTH - 80 moves to SCREEN_WIDTH - 93, where the plate, 80 wide, ends
    // 13 pixels short.
    if (SCREEN_WIDTH < textWidth + x + 33) x = SCREEN_WIDTH - textWidth - 33;
    fillRgb(x, y, w, h, kTransShade, 127);
    DrawPngPart(gMMenuBack, transBoxpos[8], x, y, kAnchorLeft, nullptr);
    for (int m = 20; m < w - 20; m += 10)
        DrawPngPart(gMMenuBack, transBoxpos[10], x + m, y, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuBack, transBoxpos[9], x + w, y, kAnchorRight, nullptr);
    // The white font colour stays set after the call, whereas the alignment is put back.
    SetFontColor(Palette::White, 4);
    const int align = GetFontAlign();
    SetFontAlign(kAlignCenter);
    DrawStr(x + w / 2, y + (h - 13) / 2, text);
    SetFontAlign(align);
}

void UI_DrawSlot(int x, int y) {
    DrawPngPart(gMMenuBack, SlotFrame, x, y, kAnchorLeft, nullptr);
}

void DrawLable(int x, int y, int w) {
    // The two ends use up 12 pixels, so a label no wider than that has no body to stretch. The
    // body is one sheet column, which DrawImageStretched scales exactly.
    if (w <= 12) return;
    DrawPngPart(gMMenuBack, LabelLeft, x, y, kAnchorLeft, nullptr);
    DrawImageStretched(gMMenuBack, LabelBody.x, LabelBody.y, 1, LabelBody.height, x + LabelLeft.width, y,
                       w - 12, LabelBody.height, nullptr);
    DrawPngPart(gMMenuBack, LabelRight, x + w - LabelRight.width, y, kAnchorLeft, nullptr);
}

void DrawScrollBar(int x, int y, int h, int first, int count, int visible) {
    // With nothing to scroll no bar is drawn, and past this test count - visible is at least 1, so
    // the knob's division below is sound.
    if (visible >= count) return;
    GrpContext track = plainContext();
    TK_grpSetContext(&track, kGrpKeyAlpha, 76);
    DrawPngPart(gMMenuBack, ScrollTrackCap, x, y, kAnchorLeft, &track);
    int offset = ScrollTrackCap.height;
    for (; offset < h - 7; offset += ScrollTrackSlice.height)
        DrawPngPart(gMMenuBack, ScrollTrackSlice, x, y + offset, kAnchorLeft, &track);
    DrawPngPart(gMMenuBack, ScrollTrackEnd, x, y + offset, kAnchorLeft, &track);
    // The knob moves a whole number of pixels per row: at height 100 with 8 rows, 5 of them
    // visible, the step is 33, and first = 3 puts it at 99 - 4 = 95 below the top.
    DrawPngPart(gMMenuBack, ScrollKnob, x - 4, y + (h / (count - visible)) * first - 4, kAnchorLeft, nullptr);
}

void UI_DrawLevelNum(int x, int y, int level, int style) {
    if (style == 2)
        DrawPngPart(gMMenuText2, LevelMarkLarge, x, y, kAnchorLeft, nullptr);
    else
        DrawPngPart(gMMenuText2, LevelMarkSmall, x, y + 2, kAnchorLeft, nullptr);
    // Two digits are all the sheet has room for: larger levels show 99.
    const int shown = std::clamp(level, 0, 99);
    const int lift = style == 2 ? 0 : LevelDigit0.y - LevelDigitSmall0.y;
    // Both digits are drawn, so level 7 reads 07 and a negative level 00. For styles other than 2
    // the cell is moved up on the sheet to the row of small digits, at the same columns.
    for (const auto& [digit, dx] : {std::pair{shown / 10, 14}, std::pair{shown % 10, 22}}) {
        Cell cell = gLevelNumberRect[digit];
        cell.y -= lift;
        DrawPngPart(gMMenuText2, cell, x + dx, y, kAnchorLeft, nullptr);
    }
}

void UI_DrawSkillIcon(int x, int y, int action, int level, int enabled, int overlay, int noLevel, int style) {
    GrpImage* sheet = VP_SkillIcon;
    // -1 is the one value that stands for an empty slot; any other action must be a valid row of
    // ActData_nIcon. The level is still drawn over an empty slot unless noLevel is set.
    if (action == -1) {
        drawAlpha(sheet, SkillsSheet::SkillEmptySlot, x, y, 204);
    } else {
        const int icon = ActData_nIcon[action] & 0xFF;
        drawAlpha(sheet, SkillsSheet::SkillIconFirst.inGrid(icon, 10, 42, 42), x, y, enabled ? 255 : 127);
        if (overlay) drawAlpha(sheet, SkillsSheet::SkillOverlay, x, y, 204);
    }
    if (!noLevel) UI_DrawLevelNum(x + 7, y + 40, level, style);
}

void UI_DrawCoolTime(int x, int y, int size, int readyTime, int duration, int now) {
    if (now >= readyTime || duration <= 0) return;
    SetColor(Palette::Black);
    // The shade covers the share of the wait still left and shrinks towards the bottom. With size
    // 40 and half the duration left, shade is 20 and the fill starts at row 19. The product is
    // taken in 64 bits because a clock difference times the size could overflow an int.
    const int shade = static_cast<int>(int64_t{readyTime - now} * size / duration);
    // While any wait remains at least the bottom row stays dark, and a wait longer than the
    // duration is held at the icon's top.
    const int top = shade == 0 ? y + size - 1 : std::max(y + size - 1 - shade, y);
    FillRectEx(x, top, x + size - 1, y + size - 1, kCoolShadeLevel);
}

// Channels are cut to their low 8 bits but alpha is clamped: 300 as a channel gives 44, as alpha
// 255. An empty size draws nothing.
void DrawFillRectEx(int x, int y, int w, int h, int r, int g, int b, int a) {
    if (w <= 0 || h <= 0) return;
    GrpContext context = plainContext();
    TK_grpSetContext(&context, kGrpKeyColor, (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
    TK_grpSetContext(&context, kGrpKeyAlpha, std::clamp(a, 0, 255));
    TK_grpFillRect(WV_pLBuffer, x, y, w, h, &context);
}

void UI_DrawRectPoint(int x, int y, int w, int h) {
    FillRect(x, y, x, y);
    FillRect(x + w - 1, y, x + w - 1, y);
    FillRect(x, y + h - 1, x, y + h - 1);
    FillRect(x + w - 1, y + h - 1, x + w - 1, y + h - 1);
}

// An outline without its four corner pixels: for a width of 10 the horizontal lines cover columns
// 1 to 8. Sides of 2 pixels or less are skipped, since nothing remains between the corners.
void UI_DrawCrossRect(int x, int y, int w, int h) {
    if (w > 2) {
        DrawHLine(x + 1, x + w - 2, y);
        DrawHLine(x + 1, x + w - 2, y + h - 1);
    }
    if (h > 2) {
        DrawVLine(x, y + 1, y + h - 2);
        DrawVLine(x + w - 1, y + 1, y + h - 2);
    }
}

void UI_DrawCrossBox(int x, int y, int w, int h) {
    UI_DrawCrossRect(x, y, w, h);
    if (w > 2 && h > 2) FillRect(x + 1, y + 1, x + w - 2, y + h - 2);
}

// The lines stop two pixels short of the corners and a single point one pixel inwards joins them,
// which makes the corner look round.
void UI_DrawBalloonRect(int x, int y, int w, int h) {
    if (w > 4) {
        DrawHLine(x + 2, x + w - 3, y);
        DrawHLine(x + 2, x + w - 3, y + h - 1);
    }
    if (h > 4) {
        DrawVLine(x, y + 2, y + h - 3);
        DrawVLine(x + w - 1, y + 2, y + h - 3);
    }
    UI_DrawRectPoint(x + 1, y + 1, w - 2, h - 2);
}

void UI_DrawPopupMenu(int x, int y, int w, int h) {
    setRgb(kPopupEdge);
    UI_DrawBalloonRect(x, y, w, h);
    SetColor(Palette::White);
    // The white box leaves out its own corner pixels, which are exactly the points the balloon
    // outline has just drawn there, so the edge stays closed.
    UI_DrawCrossBox(x + 1, y + 1, w - 2, h - 2);
}

// Three nested outlines from dark to light. Each inner one skips its corners, where the points of
// the one outside it show, so the order and the one-pixel steps belong together. noMark 0 adds the
// description mark at the top right, and a held item goes on top of it all.
void UI_DrawCursorRect(int x, int y, int w, int h, int noMark) {
    setRgb(kCursorOuter);
    UI_DrawBalloonRect(x, y, w, h);
    setRgb(kCursorMiddle);
    UI_DrawCrossRect(x + 1, y + 1, w - 2, h - 2);
    UI_DrawRectPoint(x + 2, y + 2, w - 4, h - 4);
    setRgb(kCursorInner);
    UI_DrawCrossRect(x + 2, y + 2, w - 4, h - 4);
    UI_DrawRectPoint(x + 3, y + 3, w - 6, h - 6);
    if (noMark == 0) CopyImage(x + w - 6, y - 1, imgDescOn);
    drawWhatTheCursorHolds(x, y);
}

void UI_DrawDecoBox(int x, int y, int w, int h, int edge, int inset) {
    setRgb(kPanelLine);
    DrawRect(x, y, x + w - 1, y + h - 1);
    if (inset == 1) {
        setRgb(kPanelLight);
        DrawRect(x + 1, y + 1, x + w - 2, y + h - 2);
        setRgb(kPanelInset);
        FillRect(x + 2, y + 2, x + w - 3, y + h - 3);
    } else {
        setRgb(kPanelLight);
        FillRect(x + 1, y + 1, x + w - 2, y + h - 2);
    }
    if (edge == 1) UI_DrawEdge(imgUI_Edge, x + 3, y + 3, w - 6, h - 6);
}

// One corner picture serves all four corners, turned a further quarter for each, clockwise from
// the top left.
void UI_DrawEdge(MediaHandle image, int x, int y, int w, int h) {
    CopyImageEx(x, y, image, 0, 0, 0, kRotateNone);
    CopyImageEx(x + w - 1, y, image, 0, 0, 0, kRotateQuarter);
    CopyImageEx(x + w - 1, y + h - 1, image, 0, 0, 0, kRotateHalf);
    CopyImageEx(x, y + h - 1, image, 0, 0, 0, kRotateThreeQuarters);
}

void UI_DrawPattern(int x, int y, int w, int h) {
    DrawFillRectEx(x, y, w, h, 255, 255, 255, 255);
}

// The top colour is laid over the full height and the body colour over all but the first row,
// which leaves a bright line on top. A colour of -1 skips its part, so with body -1 the whole bar
// has the top colour.
void UI_DrawGauge(int x, int y, int w, int h, int value, int maximum, int top, int empty, int body) {
    auto fill = [](int x1, int y1, int x2, int y2, int rgb) {
        if (rgb == -1 || x2 < x1 || y2 < y1) return;
        setRgb(rgb);
        FillRect(x1, y1, x2, y2);
    };
    if (value == 0 && empty != -1) {
        fill(x, y, x + w - 1, y + h - 1, empty);
        return;
    }
    // A full gauge is handled apart so that no column of the empty colour is left at its right
    // end.
    if (value == maximum) {
        fill(x, y, x + w - 1, y + h - 1, top);
        fill(x, y + 1, x + w - 1, y + h - 1, body);
        return;
    }
    // Very large values are brought down together with their maximum, which keeps the ratio to
    // within rounding: 20,000,000 of 40,000,000 becomes 20,000 of 40,000.
    if (value > kGaugeScaleLimit) {
        value /= 1000;
        maximum /= 1000;
    }
    const int filled = maximum > 0 ? static_cast<int>(int64_t{w} * value / maximum) : 0;
    fill(x, y, x + filled, y + h - 1, top);
    fill(x, y + 1, x + filled, y + h - 1, body);
    // Starts on the last filled column and paints over it: at width 50, 30 of 120 gives 12, so
    // columns 0 to 12 are filled and column 12 is then covered, leaving 12.
    fill(x + filled, y, x + w - 1, y + h - 1, empty);
}

void UI_FadeOutIn(int frame, int startFrame, int colour) {
    const int d = frame - startFrame;
    // The fade covers steps 1 to 16 after startFrame and draws nothing outside them, which also
    // keeps the table index in range. At step 5 the level is 1, at steps 7 to 10 it is 0.
    if (d < 1 || d > 16) return;
    // 6 frames darkening, 4 covered, 6 clearing; levels 3, 2, 1 let less and less through.
    static constexpr int kLevels[17] = {0, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    SetColor(colour);
    FillRectEx(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, kLevels[d]);
}

int UI_GetButtonWidth(MediaHandle label, MediaHandle caption, int font) {
    const int labelWidth = StrLen(label) > 0 ? Letters_GetStrWidth(label, font) : 0;
    const int captionWidth = Letters_GetStrWidth(caption, font);
    int w = (labelWidth > 0 ? labelWidth + 3 : 0) + captionWidth;
    // Allows for the extra middle piece UI_DrawButton adds when its two-pixel pieces do not end on
    // a multiple of 4. A caption 14 wide without a label becomes 16, plus 8 for the ends, so 24. A
    // change to either method's spacing has to be made in both.
    const int even = (w + 1) & ~1;
    if (even % 4 != 0) w += 2;
    return w + 8;
}

// Returns the caption's width, not the button's; UI_GetButtonWidth gives the latter.
int UI_DrawButton(MediaHandle label, MediaHandle caption, int x, int y, int font) {
    const int labelWidth = StrLen(label) > 0 ? Letters_GetStrWidth(label, font) : 0;
    const int captionWidth = Letters_GetStrWidth(caption, font);
    CopyImage(x, y, imgButton[0]);
    CopyImage(x + 3, y, imgButton[1]);
    const int span = labelWidth > 0 ? labelWidth + captionWidth + 3 : captionWidth;
    int i = 0;
    for (; i < span; i += 2) CopyImage(x + 5 + i, y, imgButton[i % 4 == 0 ? 2 : 1]);
    // The middle alternates two images, and this completes an unfinished pair. A span of 14 stops
    // at i = 14, gets one more piece and puts the right end at x + 21.
    if (i % 4 != 0) {
        CopyImage(x + 5 + i, y, imgButton[1]);
        i += 2;
    }
    CopyImage(x + 5 + i, y, imgButton[3]);
    if (labelWidth > 0) {
        Letters_Draw(label, x + 5, y + 3, font, kAlignLeft);
        SetColor(Palette::White);
        DrawVLine(x + labelWidth + 6, y + 3, y + 8);
        Letters_Draw(caption, x + labelWidth + 8, y + 3, font, kAlignLeft);
    } else {
        Letters_Draw(caption, x + 5, y + 3, font, kAlignLeft);
    }
    return captionWidth;
}

int UI_DrawButtonAlign(MediaHandle label, MediaHandle caption, int x, int y, int w, int font, int align) {
    const int width = UI_GetButtonWidth(label, caption, font);
    if (align == kAlignRight)
        x += w - width;
    else if (align == kAlignCenter)
        x += (w - width) / 2;
    return UI_DrawButton(label, caption, x, y, font);
}

void UI_DrawTextImgButton(int x, int y, int w, int h, MediaHandle text, int image, int id) {
    // Without an image the button is left out altogether, box and cursor included.
    if (image == -1) return;
    setRgb(kTextButtonBox);
    UI_DrawCrossBox(x, y, w, h);
    if (id == UI_nCursor) UI_DrawCursorRect(x - 3, y - 3, w + 6, h + 6, 1);
    const MediaHandle caption = imgUI_Text.contains(image) ? imgUI_Text[image] : MediaHandle{};
    const int imageW = imageWidth(caption), imageH = imageHeight(caption);
    SetFont(3);
    // In the cash shop's purchase question the buy button shows the online money unit to the right
    // of its caption, centred as a pair, and the text argument is not drawn.
    const bool cashShopPrice =
        nState == ShellState::Game && nGameState == GAMESTATE_CASH_SHOP && nGameSubState == kCashShopGoods &&
        Msg_bSet && Msg_nTextID == static_cast<int>(Text::CashItemQuestion) && image == kBuyCaption;
    if (cashShopPrice) {
        const MediaHandle unit = Symbol_strText[Sym::OnlineMoneyUnit];
        const int left = x + (w - GetStrWidth(unit) - imageW) / 2;
        CopyImage(left, y + (h - imageH) / 2, caption);
        DrawStr(left + imageW + 2, y + (h - imageH) / 2 + 1, unit);
        return;
    }
    const int textW = StrLen(text) > 0 ? GetStrWidth(text) : 0;
    const int left = x + (w - textW - imageW) / 2;
    if (textW > 0) DrawStr(left, y + (h - GetFontHeight()) / 2, text);
    // Text and image are centred together, but the pixel between them is not counted: with w 80,
    // text 20 and image 30 the text starts at 15 and the image at 36.
    CopyImage(left + textW + (textW > 0 ? 1 : 0), y + (h - imageH) / 2, caption);
}

void UI_DrawPage(int x, int y, int page, int pageCount) {
    MakeStr2(strTemp1, Symbol_strText[Sym::PageOfPages], page, pageCount);
    const int width = Letters_Draw(strTemp1, x, y + 2, 3, kAlignCenter);
    // At least 15 pixels are kept on either side, so the arrows stand still while the text is
    // narrow: a width of 20 gives 15, a width of 40 gives 21.
    const int half = std::max(width / 2 + 1, 15);
    const int arrowW = imageWidth(imgArrowGreen);
    CopyImageEx(x - half - arrowW, y, imgArrowGreen, 0, 0, 0, kRotateNone);
    CopyImageEx(x + half + arrowW + 1, y, imgArrowGreen, 0, 0, 1, kRotateNone);
}

void UI_DrawInputNum(int caption, int value) {
    // Replaces the shared rectangle with a bar across the screen, so a caller that still needs its
    // own window has to call UI_SetCoord again.
    UI_SetCoord(SCREEN_WIDTH, kInputBarHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    UI_DrawMsgBox(UI_nX, UI_nY, UI_nW, UI_nH, 0);
    MakeStr1(strTemp2, Symbol_strText[Sym::CountFormat], value);
    UI_DrawField(UI_nX + 14, UI_nY + 13, 87, caption, strTemp2, 1);
}

void UI_DrawInputBox(int x, int y, int count) {
    const int held = Cursor_GItem(Cursor_nInfo);
    // Money ignores x and y and uses the wide bar in the middle of the screen, since its amounts
    // would not suit the 50-pixel popup used for piece counts.
    if (Item_IsIndex(held) && itemPool[held].dataId() == ItemId::Money) {
        UI_DrawInputNum(static_cast<int>(Text::AmountCaption), count);
        return;
    }
    UI_DrawPopupMenu(x, y, 50, 24);
    MakeStr1(strTemp2, Symbol_strText[Sym::CountFormat], count);
    SetFontType(2, Palette::Black, 4, kAlignCenter);
    DrawStr(x + 25, y + (24 - GetFontHeight()) / 2, strTemp2);
    // The alignment is set to left here, not returned to what the caller had.
    SetFontAlign(kAlignLeft);
    const int arrowY = y + (24 - imageHeight(imgUI_Arrow)) / 2;
    Img_DrawRGBEx(imgUI_Arrow, x + 5, arrowY, 0, 0, kRotateNone, 0xFFFFFF, kArrowGreen);
    Img_DrawRGBEx(imgUI_Arrow, x + 45, arrowY, 0, 1, kRotateNone, 0xFFFFFF, kArrowGreen);
}

// The size is limited to the screen, not to the area, so a rectangle larger than its area hangs
// over on both sides. A width of 100 in an area 300 wide at x 20 gives UI_nX 120. The top is
// returned as well as stored.
int UI_SetCoord(int w, int h, int x, int y, int areaWidth, int areaHeight) {
    UI_nW = std::min(w, SCREEN_WIDTH);
    UI_nH = std::min(h, SCREEN_HEIGHT);
    UI_nX = x + (areaWidth - UI_nW) / 2;
    UI_nY = y + (areaHeight - UI_nH) / 2;
    return UI_nY;
}

void DrawingKit_Reset() {
    UI_nX = UI_nY = UI_nW = UI_nH = UI_nGap = 0;
    // The cursor goes to -1 because 0 would mark the button with id 0 as selected.
    UI_nCursor = -1;
}
