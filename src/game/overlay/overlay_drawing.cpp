/*
 * Turns the overlay's shared pieces into draw calls by two routes. Unscaled pieces are cut out of
 * a sheet and handed to the image call, while stretched ones go through DrawImageSclae, which sets
 * the scissor and sends its own textured quad to the renderer. Frames, bars and gauges combine
 * both: fixed ends drawn as they are, and a thin slice between them stretched or repeated to the
 * wanted length. Two values outlive a call, the cursor's pulse step and the quest context, and
 * OverlayDrawing_Reset puts both back.
 */
#include "game/overlay/overlay_drawing.h"
#include "game/data/ids/actions.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdint>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/pools.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/overlay.h"
#include "game/data/png_resources.h"
#include "game/data/tables/actions.h"
#include "game/overlay/overlay.h"
#include "game/touch/virtual_pad.h"
#include "host/gl_state.h"
#include "platform/pact.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

GrpContext g_questGC{};

namespace {

// The alpha falls from 255 to 153 and climbs again; the last entry, 229, leads back to 255, so the
// cycle wraps without a jump.
constexpr int kPulse[8] = {255, 229, 204, 178, 153, 178, 204, 229};
constexpr int kPortraitWidth = 320;
constexpr int kPortraitHeight = 480;
constexpr int kPanelInside = 0x221E19;  // RGB (34, 30, 25)
constexpr int kPanelPiece = 10;
constexpr int kPlainRightSide = 25;
// Six pixels less than the plain side: a notched panel skips the first six columns of the same
// right-hand column of the sheet.
constexpr int kNotchedRightSide = 19;

int g_cursorPulse = 0;

GrpContext freshContext() {
    GrpContext context;
    TK_grpInitContext(&context);
    return context;
}

void drawCell(GrpImage* sheet, const Cell& cell, int x, int y, GrpContext* context) {
    if (cell.width <= 0 || cell.height <= 0) return;
    DrawSheetCell(sheet, cell, x, y, context);
}

/// A cell cut to its first `width` columns and `height` rows.
Cell cut(const Cell& cell, int width, int height) {
    // The source origin stays, so a cut trims the right and bottom of the piece.
    return {cell.x, cell.y, std::min(width, cell.width), std::min(height, cell.height)};
}

/// A gauge strip: a 2-px cap at each end and, seven pixels in, the column that is stretched.
constexpr int kGaugeBodyColumn = 7;
struct GaugePieces {
    Cell left, body, right;
};
GaugePieces gaugePieces(int row) {
    // A row other than Mp and Experience falls back to the HP strip.
    const Cell& strip = row == GaugeRow::Mp           ? FramesSheet::GaugeMpStrip
                        : row == GaugeRow::Experience ? FramesSheet::GaugeExpStrip
                                                      : FramesSheet::GaugeHpStrip;
    return {{strip.x, strip.y, 2, strip.height},
            {strip.x + kGaugeBodyColumn, strip.y, 1, strip.height},
            {strip.x + strip.width - 2, strip.y, 2, strip.height}};
}

/// The highlight bar: a wide form with 50-px ends, and a slim form of two 11-px rows with 5-px ends.
constexpr int kBarEnd = 50;
constexpr int kSlimEnd = 5;
constexpr int kSlimRow = 11;
// The second row starts 16 px down the bar, so rows 11-15 are skipped: the slim form joins the
// bar's top and bottom rows without its middle.
constexpr int kSlimSecondRow = 16;
constexpr int kBarBodyColumn = 40;

/// A piece repeated along x from `from` to `to`, the last one cut to the remainder.
void repeatAcross(GrpImage* sheet, const Cell& piece, int from, int to, int y, GrpContext* context) {
    // The piece must have a width above 0, or x would not advance and the loop would not end. From
    // 0 to 25 with a 10-px piece it draws 10, 10 and then 5 columns.
    for (int x = from; x < to; x += piece.width)
        drawCell(sheet, cut(piece, to - x, piece.height), x, y, context);
}

void repeatDown(GrpImage* sheet, const Cell& piece, int x, int from, int to, GrpContext* context) {
    // The same rule holds for the height here; a range that is empty or reversed draws nothing.
    for (int y = from; y < to; y += piece.height)
        drawCell(sheet, cut(piece, piece.width, to - y), x, y, context);
}

/// The notch that joins the panel to bag b's cell: where it starts below the panel's top.
struct Notch {
    Cell cell;
    int top;
};
Notch notchOf(int bag, int h) {
    using namespace OverlaySheet;
    switch (bag) {
    case 0: return {BagNotchTop, 0};
    case 1: return {BagNotchMiddle, 33};
    case 2: return {BagNotchMiddle, 78};
    // The last notch is aligned to the panel's bottom, so its end is exactly h. Other bag numbers
    // outside 0-2 land here too.
    default: return {BagNotchBottom, h - BagNotchBottom.height};
    }
}

}  // namespace

void DrawSheetCell(GrpImage* sheet, const Cell& cell, int x, int y, const GrpContext* context) {
    if (!sheet) return;
    TK_grpDrawImage(WV_pLBuffer, x, y, cell.width, cell.height, sheet, cell.x, cell.y, context);
}

GrpContext OffsetContext(int x, int y) {
    GrpContext context;
    TK_grpInitContext(&context);
    const int offset[2] = {x, y};
    TK_grpSetContext(&context, kGrpKeyOffset, offset);
    return context;
}

int PulseAlpha(int step) {
    // The second modulo brings negative steps into range: -1 gives -1 + 8 = 7, hence alpha 229.
    return kPulse[((step % 8) + 8) % 8];
}

int GaugeLength(int width, int value, int maximum) {
    if (maximum <= 0) return 0;
    // Clamping keeps the bar inside its trough: a value above the maximum fills the whole width
    // and a negative one gives 0. With width 128, 50 of 200 gives 32.
    const int64_t shown = std::clamp<int64_t>(value, 0, maximum);
    return static_cast<int>(int64_t{width} * shown / maximum);
}

int GaugePercent(int value, int maximum, bool atLeastOne) {
    if (maximum <= 0) return 0;
    // The value is not clamped here, so 150 of 100 reads 150 %. Division truncates: 1 of 300 gives
    // 0, which atLeastOne turns into 1.
    const int percent = static_cast<int>(int64_t{value} * 100 / maximum);
    if (atLeastOne && value > 0 && percent < 1) return 1;
    return percent;
}

void __drawStatusGauge(int x, int y, int row, int width, int value, int maximum, GrpContext* context) {
    using namespace FramesSheet;
    const int g = GaugeLength(width, value, maximum);
    if (g <= 0) return;
    const GaugePieces pieces = gaugePieces(row);
    const Cell& left = pieces.left;
    const Cell& right = pieces.right;
    if (g <= 3) {
        // The left cap is wide enough for the shortest gauges on its own.
        drawCell(gMMenuBack, {left.x, left.y, g, left.height}, x, y, context);
        return;
    }
    // From four pixels on both caps are drawn whole. At g 4 they touch with no body between them;
    // at g 32 the body covers 28 px from x + 2 and the right cap starts at x + 30.
    drawCell(gMMenuBack, left, x, y, context);
    if (g >= 5) {
        const Cell& body = pieces.body;
        DrawImageSclae(WV_pLBuffer, x + 2, y, g - 4, body.height, gMMenuBack, body.x, body.y, body.width,
                       body.height, context);
    }
    drawCell(gMMenuBack, right, x + g - 2, y, context);
}

void DrawSelectCursor(UIViewState* view, int x, int y) {
    GrpContext context = freshContext();
    TK_grpSetContext(&context, kGrpKeyAlpha, PulseAlpha(g_cursorPulse));
    drawCell(view ? view->boxImage : nullptr, OverlaySheet::ActionGlowSmall, x, y, &context);
    // The step advances per call and not by time, so two cursors drawn in one frame share the
    // pulse and make it run twice as fast. It also advances when there is no view and nothing is
    // drawn.
    g_cursorPulse = (g_cursorPulse + 1) % 8;
}

void __drawImageBox(int x, int y, int w, int h, int bag, int style, GrpContext* context) {
    using namespace OverlaySheet;
    GrpImage* sheet = VP_backBox;
    const int r = style == BagPanelStyle::Plain ? kPlainRightSide : kNotchedRightSide;
    // The fill colour goes into a copy, so the caller's context keeps its own. The fill comes
    // first because the border pieces are then laid over its rim.
    GrpContext inside = context ? *context : freshContext();
    TK_grpSetContext(&inside, kGrpKeyColor, kPanelInside);
    TK_grpFillRect(WV_pLBuffer, x + 8, y + 8, w - 16, h - 16, &inside);

    // Left side: corner, repeated edge, and the bottom of the corner column.
    drawCell(sheet, BagPanelCornerTopLeft, x, y, context);
    // Top of the bottom-left corner piece; the repeated left edge stops here, so the two do not
    // overlap.
    const int bottomTop = y + h - BagPanelCornerBottomLeft.height;
    repeatDown(sheet, BagPanelEdgeLeft, x, y + BagPanelCornerTopLeft.height, bottomTop, context);
    drawCell(sheet, BagPanelCornerBottomLeft, x, bottomTop, context);

    // Top and bottom edges up to the right side.
    repeatAcross(sheet, BagPanelEdgeTop, x + BagPanelCornerTopLeft.width, x + w - r, y, context);
    repeatAcross(sheet, BagPanelEdgeBottom, x + BagPanelCornerTopLeft.width, x + w - r,
                 y + h - BagPanelEdgeBottom.height, context);

    const int right = x + w - r;
    // The right-hand pieces take their rows and heights from the left-hand ones and differ just in
    // their column. For the plain side the shift is 25 - 25 = 0, for the notched side 25 - 19 = 6.
    const Cell cornerTop{BagPanelRightColumn.x + kPlainRightSide - r, BagPanelCornerTopLeft.y, r,
                         BagPanelCornerTopLeft.height};
    const Cell edge{cornerTop.x, BagPanelEdgeLeft.y, r, BagPanelEdgeLeft.height};
    const Cell cornerBottom{cornerTop.x, BagPanelCornerBottomLeft.y, r, BagPanelCornerBottomLeft.height};
    if (style == BagPanelStyle::Plain) {
        drawCell(sheet, cornerTop, right, y, context);
        repeatDown(sheet, edge, right, y + cornerTop.height, y + h - cornerBottom.height, context);
        drawCell(sheet, cornerBottom, right, y + h - cornerBottom.height, context);
        return;
    }
    // The notch opens the panel towards the shown bag's cell; the edge runs on above and below it.
    const Notch notch = notchOf(bag, h);
    const int notchTop = y + notch.top, notchBottom = notchTop + notch.cell.height;
    // Bag 0's notch starts at the panel's top and takes the place of the corner, so neither corner
    // nor edge is drawn above it.
    if (notch.top > 0) {
        drawCell(sheet, cornerTop, right, y, context);
        repeatDown(sheet, edge, right, y + cornerTop.height, notchTop, context);
    }
    drawCell(sheet, notch.cell, right, notchTop, context);
    // Bag 3's notch ends at y + h and replaces the bottom corner in the same way. For the bags
    // between, the edge fills what is left down to the corner.
    if (notchBottom < y + h) {
        repeatDown(sheet, edge, right, notchBottom, y + h - cornerBottom.height, context);
        drawCell(sheet, cornerBottom, right, y + h - cornerBottom.height, context);
    }
}

void __drawSelectBox(GrpFrameBuffer* frameBuffer, int x, int y, GrpImage* image, GrpContext* context) {
    const Cell& bar = FramesSheet::HighlightBar;
    drawCell(image, {bar.x, bar.y, kBarEnd, bar.height}, x, y, context);
    // One column of the bar is stretched over 214 px; with the 50-px ends this makes 50 + 214 + 50
    // = 314, which is why the right end stands at x + 264.
    DrawImageSclae(frameBuffer, x + kBarEnd, y, 214, bar.height, image, bar.x + kBarBodyColumn, bar.y, 1,
                   bar.height, context);
    drawCell(image, {bar.x + bar.width - kBarEnd, bar.y, kBarEnd, bar.height}, x + 264, y, context);
}

void __drawSelectBox2(GrpFrameBuffer* frameBuffer, int x, int y, GrpImage* image, int width,
                      GrpContext* context) {
    const Cell& bar = FramesSheet::HighlightBar;
    const int rightEnd = bar.x + bar.width - kSlimEnd;
    for (int half = 0; half < 2; ++half) {
        const int sy = bar.y + half * kSlimSecondRow, dy = y + half * kSlimRow;
        drawCell(image, {bar.x, sy, kSlimEnd, kSlimRow}, x, dy, context);
        // A width of 10 or less leaves no room for the middle, and DrawImageSclae then draws
        // nothing for it.
        DrawImageSclae(frameBuffer, x + kSlimEnd, dy, width - 2 * kSlimEnd, kSlimRow, image,
                       bar.x + kBarBodyColumn, sy, 1, kSlimRow, context);
        drawCell(image, {rightEnd, sy, kSlimEnd, kSlimRow}, x + width - kSlimEnd, dy, context);
    }
}

void __drawScrollBar(ScrollObject* scroll, int x, int y, int h, GrpContext* context) {
    using namespace FramesSheet;
    if (!scroll || !scroll->__GetEnable(scroll)) return;
    // The alpha changes three times below, so the work is done on a copy and the caller's context
    // stays as it was.
    GrpContext own = context ? *context : freshContext();
    const int dragging = scroll->__GetEvent(scroll);
    const int p = scroll->__GetBarPosition(scroll, h);
    // An event of 1 raises the track from alpha 140 to 220 and the glow further down from 108 to
    // 188, so the bar lights up while it is dragged.
    TK_grpSetContext(&own, kGrpKeyAlpha, 140 + 80 * dragging);
    drawCell(gMMenuBack, BarTrackTop, x, y, &own);
    // The slice runs from y + 7 to y + h - 5, where the end piece begins. At a height of 12 or
    // less it is left out.
    DrawImageSclae(WV_pLBuffer, x, y + 7, BarTrackSlice.width, h - 12, gMMenuBack, BarTrackSlice.x,
                   BarTrackSlice.y, BarTrackSlice.width, 1, &own);
    drawCell(gMMenuBack, ScrollTrackEnd, x, y + h - 5, &own);
    TK_grpSetContext(&own, kGrpKeyAlpha, 196);
    drawCell(gMMenuBack, ScrollKnob, x - 4, y + p - 6, &own);
    TK_grpSetContext(&own, kGrpKeyAlpha, 108 + 80 * dragging);
    drawCell(gMMenuBack, BarKnobGlow, x - 7, y + p - 9, &own);
}

void DrawScrollBarEx(ScrollObject* scroll, int x, int y, int h) {
    GrpContext context = freshContext();
    __drawScrollBar(scroll, x, y, h, &context);
}

void __SetSkillTextScroll(int lines) {
    constexpr int kShownLines = 8;
    ScrollObject* scroll = g_pViewKey;
    if (lines > kShownLines) {
        scroll->__SetEnable(scroll, 1);
        // The view size is the height of the hidden lines alone, one pixel of spacing included: 12
        // lines at a font height of 12 give 4 * 13 = 52.
        scroll->__SetViewSize(scroll, (lines - kShownLines) * (GetFontHeight() + 1));
    } else {
        scroll->__SetEnable(scroll, 0);
    }
}

PortraitScissor PortraitScissorOf(const GrpContext* context) {
    if (!context || context->clipX1 == kGrpNoClip) return {};
    // The landscape picture lies turned on the portrait surface: landscape y becomes x counted
    // from the right, and landscape x becomes y counted from the far end. A clip of x 0-480, y
    // 145-265 gives x 55, y 0, width 120, height 480. The sums are 64-bit so that extreme clip
    // values cannot overflow.
    int64_t left = kPortraitWidth - int64_t{context->clipY2},
            right = kPortraitWidth - int64_t{context->clipY1};
    int64_t bottom = kPortraitHeight - int64_t{context->clipX2},
            top = kPortraitHeight - int64_t{context->clipX1};
    // A clip given with its ends reversed still yields a box with a width and height of 0 or more.
    if (left > right) std::swap(left, right);
    if (bottom > top) std::swap(bottom, top);
    if (right < 0 || top < 0) return {};
    const auto narrow = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, -0x40000000, 0x3FFFFFFF));
    };
    return {true, narrow(left), narrow(bottom), narrow(right - left), narrow(top - bottom)};
}

void __grpSetClipping(const GrpContext* context) {
    const PortraitScissor box = PortraitScissorOf(context);
    if (!box.enabled) {
        // The test must be switched off here, or the scissor of an earlier draw would go on
        // cutting this one.
        host::gl::setEnabled(GL_SCISSOR_TEST, false);
        return;
    }
    host::gl::setEnabled(GL_SCISSOR_TEST, true);
    host::gl::scissor(box.x, box.y, box.w, box.h);
}

// The frame buffer argument is ignored; the quad goes to whatever the renderer is drawing to.
void DrawImageSclae(GrpFrameBuffer*, int x, int y, int w, int h, GrpImage* image, int sx, int sy, int sourceW,
                    int sourceH, const GrpContext* context) {
    if (!image || w <= 0 || h <= 0) return;
    const GrpContext plain = freshContext();
    const GrpContext& c = context ? *context : plain;
    const int srcW = sourceW ? sourceW : w, srcH = sourceH ? sourceH : h;
    // The offset moves the quad but not the clip, so scrolled content slides behind a window that
    // stays in place.
    const int left = x + c.offsetX, top = y + c.offsetY;
    // Converts to 16.16 fixed point. The shift is done unsigned because positions may be negative.
    const auto fixed = [](int v) { return static_cast<GLfixed>(static_cast<uint32_t>(v) << 16); };
    const auto ratio = [](int v, int size) {
        // Texture coordinates are fractions of the texture's size: texel 64 of 256 gives 16384, a
        // quarter of 65536.
        return size > 0 ? static_cast<GLfixed>(int64_t{v} * 65536 / size) : 0;
    };
    // Corners in strip order: top left, bottom left, top right, bottom right. The texture
    // coordinates below must keep the same order.
    const GLfixed vertices[8] = {fixed(left),     fixed(top), fixed(left),     fixed(top + h),
                                 fixed(left + w), fixed(top), fixed(left + w), fixed(top + h)};
    const GrpFrameBuffer& texture = image->frameBuffer;
    const GLfixed u0 = ratio(sx, texture.width), u1 = ratio(sx + srcW, texture.width);
    const GLfixed v0 = ratio(sy, texture.height), v1 = ratio(sy + srcH, texture.height);
    const GLfixed coords[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
    __grpSetClipping(&c);
    pactPushAttrib();
    pactEnable(GL_TEXTURE_2D);
    pactBindTexture(GL_TEXTURE_2D, texture.id);
    pactEnable(GL_BLEND);
    pactModeBlend(kPactBlendAlpha);
    // Without the constant-alpha mode the renderer draws a blended quad opaque, whatever the
    // colour's alpha; it must not depend on what the previous draw left on.
    const int alpha = std::clamp(c.alpha, 0, 255);
    if (alpha < 255)
        pactEnable(kPactConstantAlpha);
    else
        pactDisable(kPactConstantAlpha);
    // The colour is full white, so the texture keeps its own colours and alpha alone varies.
    pactColor4x(0x10000, 0x10000, 0x10000, alpha * 256);
    pactVertexPointer(2, GL_FIXED, 0, vertices);
    pactTexCoordPointer(2, GL_FIXED, 0, coords);
    pactDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    pactPopAttrib();
}

int __charAttrUnit(int row, int k) {
    if (k > 0) return Char_GetAttribute(row, static_cast<Attr>(k));
    const int attack = Char_GetAttribute(row, Attr::Attack);
    const int record = charPool[row].actionSlots[ActSlot::kDefaultAttack];
    const int action = Action_GetId(record);
    // An action of kNone must be caught before it is used as an index; such a character gets the
    // magic bonus.
    const bool physical = action != kNone && ActUnit_nType[ActData_nUnitIndex[action]] == UnitKind::Physical;
    const int bonus = Char_GetAttribute(row, physical ? Attr::PhysicalDamageBonus : Attr::MagicDamageBonus);
    // The bonus is a percentage on top of the attack: 200 with a bonus of 15 gives 230. The
    // product is 64-bit and the result is truncated.
    return static_cast<int>(int64_t{attack} * (100 + bonus) / 100);
}

GrpContext* Quest_GetContext() {
    return &g_questGC;
}

void OverlayDrawing_Reset() {
    g_cursorPulse = 0;
    TK_grpInitContext(&g_questGC);
}
