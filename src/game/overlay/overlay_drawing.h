#pragma once

#include "game/touch/scroll_object.h"
#include "platform/graphics.h"

// Drawing pieces that the overlay's pages share with its pop-ups, its button effects, the trading
// screen and the drawing kit: stretched sheet cells, the bag panel frame, selection bars, scroll
// bars, the pulsing cursor and the status gauges.

struct UIViewState;

/// Rows of the gauge strip on "033.png".
namespace GaugeRow {
enum Id : int { Hp = 0, Mp = 1, Experience = 2 };
}

/// How the bag panel's right side is drawn.
namespace BagPanelStyle {
enum Id : int { Notched = 0, Plain = 4 };
}

struct Cell;

/// Draws one sheet cell with its top left at (x, y); nothing while the sheet is not loaded.
void DrawSheetCell(GrpImage* sheet, const Cell& cell, int x, int y, const GrpContext* context);
/// A fresh context that moves all it draws by (x, y).
GrpContext OffsetContext(int x, int y);

/// Eight alphas of a slow pulse, shared by the tab highlight and the selection cursor.
int PulseAlpha(int step);

/// The filled length of a gauge `width` long; 0 for a maximum of 0. Computed in 64 bits.
int GaugeLength(int width, int value, int maximum);
/// value / maximum in whole percent, 0 for a maximum of 0; `atLeastOne` lifts a live 0 % to 1 %.
int GaugePercent(int value, int maximum, bool atLeastOne);

void __drawStatusGauge(int x, int y, int row, int width, int value, int maximum, GrpContext* context);
/// The pulsing selection frame; each call advances the pulse.
void DrawSelectCursor(UIViewState* view, int x, int y);
/// The bag panel of the equipment page and the trading screen.
void __drawImageBox(int x, int y, int w, int h, int bag, int style, GrpContext* context);
/// A 314-px bar 27 px high.
void __drawSelectBox(GrpFrameBuffer* frameBuffer, int x, int y, GrpImage* image, GrpContext* context);
/// A 22-px bar of two rows, `width` wide.
void __drawSelectBox2(GrpFrameBuffer* frameBuffer, int x, int y, GrpImage* image, int width,
                      GrpContext* context);
void __drawScrollBar(ScrollObject* scroll, int x, int y, int h, GrpContext* context);
void DrawScrollBarEx(ScrollObject* scroll, int x, int y, int h);
/// Scrolls the skill description when it has more than eight lines.
void __SetSkillTextScroll(int lines);

/// A scissor box of the portrait surface, in its own pixels.
struct PortraitScissor {
    bool enabled = false;
    int x = 0, y = 0, w = 0, h = 0;
};
/// The portrait box that shows the context's landscape clip; disabled for no clip or one off screen.
PortraitScissor PortraitScissorOf(const GrpContext* context);
/// Applies the context's clip as the renderer's scissor.
void __grpSetClipping(const GrpContext* context);
/// Draws a part of an image (w or h of 0: the destination's) stretched onto (x, y, w, h).
void DrawImageSclae(GrpFrameBuffer* frameBuffer, int x, int y, int w, int h, GrpImage* image, int sx, int sy,
                    int sourceW, int sourceH, const GrpContext* context);

/// Attribute k of a character; k 0 is the attack value with the attack's own bonus.
int __charAttrUnit(int row, int k);

/// The context in which the list widget draws quest rows.
GrpContext* Quest_GetContext();
extern GrpContext g_questGC;

/// Puts the selection cursor's pulse and the quest context back to their values at launch.
void OverlayDrawing_Reset();
