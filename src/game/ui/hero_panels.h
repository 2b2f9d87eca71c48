#pragma once

#include "platform/graphics.h"

// The panels that show a hero's equipment and numbers, the pulsing cursor that item and skill grids
// draw over their selected cell, and the translucent panel box that many screens put behind lists.

/// Which cursor UI_DrawHeroCursor draws.
namespace HeroCursor {
enum Id : int { Item = 0, Skill = 1 };
}
inline constexpr int kCursorPulseSteps = 8;
inline constexpr int kPanelBoxAlpha = 127;
inline constexpr int kEquipSlots = 8;

/// The pulse step of each cursor routine, 0-7.
extern int HeroCursor_nFrame;
extern int HeroCursor_nFrameEx;
/// The cursor's alpha at pulse step 0-7.
int HeroCursor_Alpha(int step);

/// The pulsing cursor with its top left at (x, y): kind 0 the item cell cursor, any other the skill
/// cell cursor. Each call advances the pulse.
void UI_DrawHeroCursor(int x, int y, int kind);
/// The same on the caller's context, with a pulse of its own.
void UI_DrawHeroCursorEX(int x, int y, int kind, GrpContext* context);
/// The translucent panel box.
void Menu_DrawEquipBox(int x, int y, int w, int h);
/// The same on the caller's context, whose alpha stays at 127 afterwards.
void Menu_DrawEquipBoxEx(int x, int y, int w, int h, GrpContext* context);
/// A hero's eight equipment slots, 2 columns by 4 rows of 38 x 38 cells.
void Equip_Draw(int row, int x, int y, int gapX, int gapY);
/// The five status lines, 14 pixels apart, right-aligned at x.
void Char_DrawAttribute(int row, int x, int y, int unused, int count);
/// One status value with its bonus, right-aligned at (x, y).
void Char_DrawAttrUnit(int row, int x, int y, int unused1, int unused2, int index, int colour, int unused3);
/// The slots, the two attribute lines and the status lines.
void Menu_DrawEquipInfo(int x, int y, int row);
/// The equipment page in the dialogue window, with portrait and close button.
void Hero_DrawEquip(int row);
/// The equipment page without the dialogue window.
void Menu_DrawEquip(int row);
/// The list widget's items in a window w wide, with the cursor on the selected one.
void ItemList_Draw(int x, int y, int w);

/// The pulse counters back to their values at launch.
void HeroPanels_Reset();
