#include "game/ui/widgets.h"

int Popup_nType = -1;
int Array_nIndex = 0;
int Array_nCount = 0;
Pool<int, 100> Array_nList{};

// Not built yet.
void Popup_Process() {}
