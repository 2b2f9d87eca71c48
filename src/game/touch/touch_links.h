#pragma once

#include "runtime/media_handle.h"

// What the pad and the touch handlers need from screens and records that other modules own: the
// party, the shortcuts, the overlay, the world map, the lists and the description box. The owners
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
    /// 1 while a button of the description box is held down.
    int (*descButtonHeld)();
    void (*descSetRepaint)(int on);
    /// The menu corner of the field; answers as the overlay's handlers do.
    int (*overlayOpenKey)(int type, int x, int y);
    int (*overlayView)(int type, int x, int y);
    void (*overlayMenuInit)(int page);
    int (*worldMapPressKey)(int type, int x, int y);
    /// 1 while an NPC box that shows the pad is open.
    int (*npcBoxOpen)();
    int (*minimapState)();
    void (*setMinimapState)(int state);
    /// One frame of the touch flash, 0-8; no block when the pictures are not loaded.
    MediaHandle (*touchEffectImage)(int frame);

    // The message box and the pop-ups opened outside the overlay.
    int (*popupShown)();
    int (*popupTouch)(int type, int x, int y);

    // Screens of the game.
    /// The event interpreter's play state, and the first parameter of its current row.
    int (*eventPlayState)();
    int (*eventParam1)();

    /// The platform's key entry: type 2 press, 3 release, with a handset key code.
    int (*keyEntry)(int type, int code, int unused);
};

extern TouchLinks g_touchLinks;
/// Puts back the links that answer as closed screens and an empty party.
void TouchLinks_Reset();
