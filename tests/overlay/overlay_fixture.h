#pragma once

#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/touch/scroll_object.h"

// The overlay's screens, touch effects, pop-ups and scroll state as a new game finds them.
inline void resetOverlayState() {
    Overlay_Reset();
    ButtonEffects_Reset();
    Popups_Reset();
    ScrollObject_Initialize();
}
