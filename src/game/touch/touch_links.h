#pragma once

#include "runtime/media_handle.h"

// What the pad and the touch handlers need from screens and records that other modules own: the
// party, the shortcuts, the world map, the lists and the description box. The owners
// fill the links at start-up; until then each link answers as a closed screen, an empty party and
// an empty list would, so touches fall through to the keys (tests set the few links they need).

/// One shortcut of the selected hero, as the pad draws it.
struct PadShortcut {
    enum Kind : int { Empty = -1, Action = 0, Item = 1 };
    Kind kind = Empty;
    /// The learned action's icon on the skill sheet, or the item record to draw.
    int icon = 0;
    int item = -1;
    /// The action's id, for the rule of action 61.
    int actionId = -1;
    /// Game-clock time at which the slot is ready again, and the cool-down in seconds.
    int readyTime = 0;
    int coolSeconds = 0;
    /// The action table's own cool-down (16 bits), used by action 61.
    int tableCoolSeconds = 0;
    /// True while the slot state says "ready"; an item cooling counts as not ready.
    bool ready = true;
};

struct TouchLinks {
    // The party and its shortcuts.
    PadShortcut (*shortcut)(int slot);
    void (*drawItem)(int item, int x, int y);

    // Screens.
    void (*descSetRepaint)(int on);
    /// One frame of the touch flash, 0-8; no block when the pictures are not loaded.
    MediaHandle (*touchEffectImage)(int frame);

    /// The platform's key entry: type 2 press, 3 release, with a handset key code.
    int (*keyEntry)(int type, int code, int unused);
};

extern TouchLinks g_touchLinks;
/// Puts back the links that answer as closed screens and an empty party.
void TouchLinks_Reset();
