#pragma once

#include "game/data/cell.h"
#include "platform/graphics.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The window kit's drawing functions: the shared window box, sheet frames, translucent boxes,
// buttons, cursor frames, gauges, counters, scroll bars, level numbers, skill icons and fades. Only
// the window box is kept between calls.

/// The current window box, written by UI_SetCoord and by the screens themselves.
extern int UI_nX;
extern int UI_nY;
extern int UI_nW;
extern int UI_nH;
extern int UI_nGap;
/// The selected button or row of the current window; the touch router writes it before OK.
extern int UI_nCursor;

/// Where x lies on a drawn cell.
enum Anchor : int { kAnchorLeft = 0, kAnchorCenter = 1, kAnchorRight = 2 };

/// Caption buttons of "011.png", three looks each (resting, then two pressed looks).
namespace TextButton {
enum Id : int {
    Close = 0,
    Accept = 1,
    Back = 2,
    FinishQuest = 3,
    Yes = 4,
    No = 5,
    Decline = 6,
    Ok = 7,
    Recruit = 8
};
}
inline constexpr int kTextButtonLooks = 3;
inline constexpr int kButtonAnimationFrames = 5;
inline constexpr int kSelectBoxStyles = 4;

/// The rectangle of button b in look l is entry b x 3 + l.
extern const Pool<Cell, 27> gTextImgArray;
/// The look of a pressed button for each frame of its animation.
extern const Pool<int, kButtonAnimationFrames> gButtonAniArray;
extern const Pool<Cell, 11> transBoxpos;
extern const Pool<Cell, 10> gLevelNumberRect;
/// Left cap, body tile and right cap of each selection-bar style.
struct SelectBoxPieces {
    Cell left, body, right;
};
extern const Pool<SelectBoxPieces, kSelectBoxStyles> SelectBoxRect;
/// One flat table, style x 4 + animation frame.
extern const Pool<int, 20> g_SelectBoxAlpha;

/// The look of button `id` now: pressed looks while its touch animation runs.
int UI_ButtonLook(int id);

/// The one-line text field: caption text id (-1 none), its text, selected or not.
void UI_DrawField(int x, int y, int width, int caption, MediaHandle text, int selected);

// Sheets and frames
void DrawPngPart(GrpImage* sheet, const Cell& cell, int x, int y, int anchor, GrpContext* context);
void DrawPngPartEx(GrpImage* sheet, int sx, int sy, int w, int h, int x, int y, int anchor,
                   GrpContext* context);
/// The w x h cell at (sx, sy) stretched to width x height at (x, y).
void DrawImageStretched(GrpImage* sheet, int sx, int sy, int w, int h, int x, int y, int width, int height,
                        GrpContext* context);
void DrawDecoBox(int x, int y, int w, int h);
/// A brass rule under a window's title, w wide: its lit face (one or two rows, the lower darker) and
/// a dark line under it, the colours of the frames' brass.
void DrawBrassRule(int x, int y, int w, int faceRows);
void DrawSelectBox(int style, int frame, int x, int y, int w, int h);
void DrawSelectBoxEx(int style, int frame, int x, int y, int w, int h, GrpContext* context);
void UI_DrawTransBox(int x, int y, int w, int h);
void UI_DrawNameBox(int x, int y, int textWidth, int h, MediaHandle text);
void UI_DrawSlot(int x, int y);
void DrawLable(int x, int y, int w);
void DrawScrollBar(int x, int y, int h, int first, int count, int visible);
void UI_DrawLevelNum(int x, int y, int level, int style);
void UI_DrawSkillIcon(int x, int y, int action, int level, int enabled, int overlay, int noLevel, int style);
void UI_DrawCoolTime(int x, int y, int size, int readyTime, int duration, int now);
void DrawFillRectEx(int x, int y, int w, int h, int r, int g, int b, int a);

// Primitives in the current colour
void UI_DrawRectPoint(int x, int y, int w, int h);
void UI_DrawCrossRect(int x, int y, int w, int h);
void UI_DrawCrossBox(int x, int y, int w, int h);
void UI_DrawBalloonRect(int x, int y, int w, int h);
void UI_DrawPopupMenu(int x, int y, int w, int h);
void UI_DrawCursorRect(int x, int y, int w, int h, int noMark);
void UI_DrawDecoBox(int x, int y, int w, int h, int edge, int inset);
void UI_DrawEdge(MediaHandle image, int x, int y, int w, int h);
void UI_DrawPattern(int x, int y, int w, int h);
/// Colours are 0xRRGGBB, -1 for none.
void UI_DrawGauge(int x, int y, int w, int h, int value, int maximum, int top, int empty, int body);
void UI_FadeOutIn(int frame, int startFrame, int colour);

// Buttons, inputs and counters
int UI_GetButtonWidth(MediaHandle label, MediaHandle caption, int font);
int UI_DrawButton(MediaHandle label, MediaHandle caption, int x, int y, int font);
int UI_DrawButtonAlign(MediaHandle label, MediaHandle caption, int x, int y, int w, int font, int align);
void UI_DrawTextImgButton(int x, int y, int w, int h, MediaHandle text, int image, int id);
void UI_DrawPage(int x, int y, int page, int pageCount);
void UI_DrawInputNum(int caption, int value);
void UI_DrawInputBox(int x, int y, int count);
int UI_SetCoord(int w, int h, int x, int y, int areaWidth, int areaHeight);

/// The window box and the hooks back to their values at launch.
void DrawingKit_Reset();
