#pragma once

#include "game/ui/drawing_kit.h"
#include "game/ui/input_form.h"
#include "game/ui/list_widget.h"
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
/// 1 asks the description box to lay itself out again.
extern int Desc_bRepaint;

/// 1 when the description box took the key.
int Desc_PressKey(int key);
void Popup_Process();
void PMenu_Init();
/// 1 when the list took the key.
void Parts_Init();
