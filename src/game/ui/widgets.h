#pragma once

#include "runtime/pool.h"

// The description box, the item pop-up, the pop-up menu, the list and the cursor of the window kit.
// Not built yet: none of them takes a key or draws.

extern int Desc_nDataID;
extern int Desc_bOn;
extern int Desc_bDisplay;
extern int Popup_nType;
extern int Array_nIndex;
extern int Array_nCount;
extern Pool<int, 100> Array_nList;
extern int UI_nCursor;

/// 1 when the description box took the key.
int Desc_PressKey(int key);
void Popup_Process();
void PMenu_Init();
/// 1 when the list took the key.
int Array_MoveIndex(int key);
/// 1 when the key moved the cursor over a grid of columns x rows.
int Cursor_Move(int key, int& cursor, int columns, int rows);
void Parts_Init();
