#pragma once

#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/input_form.h"
#include "game/ui/list_widget.h"
#include "game/ui/popup_menu.h"
#include "runtime/pool.h"

// The item pop-up and the list of the window kit. Not built yet: the item pop-up takes no key and
// draws nothing.

extern int Popup_nType;
extern int Array_nIndex;
extern int Array_nCount;
extern Pool<int, 100> Array_nList;

void Popup_Process();
