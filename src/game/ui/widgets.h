#pragma once

// The window kit's widgets together, for the screens that use many of them.

#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/info_popup.h"
#include "game/ui/input_form.h"
#include "game/ui/item_popup.h"
#include "game/ui/list_widget.h"
#include "game/ui/popup_menu.h"
