#include "game/ui/widgets.h"

int Desc_nDataID = -1;
int Desc_bOn = 1;
int Desc_bDisplay = 0;
int Popup_nType = -1;
int Array_nIndex = 0;
int Array_nCount = 0;
Pool<int, 100> Array_nList{};
int Desc_bRepaint = 0;

// Not built yet.
int Desc_PressKey(int) {
    return 0;
}
void Popup_Process() {}
void PMenu_Init() {}
void Parts_Init() {}
