#pragma once

#include "game/shell/system_events.h"
#include "game/touch/tap_to_move.h"
#include "game/touch/touch_objects.h"
#include "runtime/pool.h"

// Touch points that the pad did not take. They go, in a fixed order, to the open message box, to a
// pop-up opened outside the overlay, to the registration screen's rectangles, and then to the
// handler of the current screen, which either presses an animated touch button or acts at once.

void EVENT_POINT_PRESS(int x, int y);
void EVENT_POINT_MOVE(int x, int y);
void EVENT_POINT_RELEASE(int x, int y);

/// The point of the last press; some handlers read it instead of their arguments.
extern int nTouchPress_prev_X;
extern int nTouchPress_prev_Y;
/// The monster the last tapped walk was aimed at, -1 none.
extern int g_TouchedTarget;
/// 1 when the last tapped walk should attack as soon as the monster is in reach.
extern int g_PointAttackflag;
/// The keys of the four facings: down, left, up, right.
extern const Pool<int, 4> gDirectKeyData;
/// The save-slot page of the main menu: slots 0-2, then back.
extern const Pool<TouchRect, 4> MMrect2;
/// The pressed entry of the save-slot page: 0-2 a slot, 3 back, -1 none.
extern int gSaveSlotCursor;

/// Left and top edges are inside, right and bottom edges outside.
int chekPixelToBox(int x, int y, int left, int top, int width, int height);
int chekPixelToBox2(int x, int y, const TouchRect& rect);
/// The same test; a hit also clears the touch-button animation. The first argument is not used.
int CheckKeyEvent(int unused, int x, int y, int left, int top, int width, int height);
/// The first i below count whose band [y0 + step i, y1 + step i) holds y with x0 <= x < x1, else -1.
int SellectkeyButtonBox(int x, int y, int x0, int x1, int y0, int y1, int step, int count);

void TouchPress_MsgBox(int x, int y);
void TouchPress_Title(int x, int y);
void TouchPress_Mainmenu(int x, int y);
void TouchPress_Game(int x, int y);

/// Puts every global of this file back to its value at launch.
void TouchRouter_Reset();
