#include "game/ui/message_box.h"

int Msg_bSet = 0;
MediaHandle Msg_strInput;
int TEdit_bActive = 0;

// Not built yet.
void Msg_SetText(Text, int) {}
void Msg_Draw() {}
void MsgBox_PressKey(int) {}
