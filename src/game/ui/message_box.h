#pragma once

#include "game/data/ids/texts.h"
#include "runtime/media_handle.h"

// The message box. Not built yet: it opens nothing and takes no key.

namespace MsgFormat {
enum Id : int { YesNo = 1, SlotRow = 2, TouchToClose = 3, List = 4, TextField = 5 };
}

extern int Msg_bSet;
/// The text entered for the open box.
extern MediaHandle Msg_strInput;
/// 1 while a text entry is pending.
extern int TEdit_bActive;

void Msg_SetText(Text text, int format);
void Msg_Draw();
void MsgBox_PressKey(int key);
