#pragma once

#include "game/data/ids/texts.h"
#include "runtime/media_handle.h"

// The game's one message box: a general text, some completed with a value when drawn, and under it
// yes and no buttons, a row of slots, a list, a text field, or nothing but a touch to close. While
// it is open it is drawn over the screen every frame and takes every key and touch first.

namespace MsgFormat {
enum Id : int { ServerNotice = -1, YesNo = 1, SlotRow = 2, TouchToClose = 3, List = 4, TextField = 5 };
}

/// Boxes that show something other than a row of the text table.
inline constexpr Text kServerMessageText = static_cast<Text>(259);
inline constexpr Text kHiddenSkillText = static_cast<Text>(300);
inline constexpr int kNoMessage = -1;

extern int Msg_bSet;
/// The open box's text id, -1 while closed.
extern int Msg_nTextID;
extern int Msg_nFormat;
/// The selected button (0 yes, 1 no), slot or choice; some openers keep a parameter here.
extern int Msg_nCursor;
/// The opening animation, 0-5.
extern int Msg_nFramCount;
/// The text entered for the open box.
extern MediaHandle Msg_strInput;
/// 1 while a text entry is pending.
extern int TEdit_bActive;

/// Opens (or replaces) the box; -1 and nothing done for text id -1, else 0.
int Msg_SetText(Text text, int format);
int Msg_SetText(int textId, int format);
void Msg_InitBox();
void Msg_Draw();
/// Band, text and yes/no buttons; answers the text height.
int Msg_DrawBox(int format, MediaHandle text);
/// The animated band of a box h high whose top is y; it always spans the screen's width.
void UI_DrawMsgBox(int x, int y, int w, int h, int format);
void MsgBox_PressKey(int key);

/// The slots of a slot-row box: the three party places on the game menu's party page, else the
/// five shortcut slots of the selected hero.
int Msg_SlotCount();

/// The key a touch at (x, y) gives a slot-row, list or text-field box: OK after putting its cursor
/// on the touched slot, row or choice, or the clear key for a touch beside them; no key for the
/// other formats.
int Msg_TouchKey(int x, int y);

/// What the siege questions and the online item use cost, in Gems.
inline constexpr int kSiegeCost = 3;
inline constexpr int kGemPurchaseCost = 1000;

/// Every global of the box back to its value at launch.
void MessageBox_Reset();
