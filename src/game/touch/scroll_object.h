#pragma once

#include <cstdint>

// Dragged lists and texts: the finger moves the content 1:1, a quick flick keeps it gliding with a
// decaying speed, and content pulled past either end springs back. The game has four of them, one
// for each kind of scrolling area; callers reach every operation through the object itself.

/// Touch events of `__KeyEvent`.
namespace ScrollEvent {
enum Id : int { Press = 1, Move = 2, Release = 3 };
}

/// What the finger is doing to a scroll object.
namespace ScrollDrag {
enum Id : uint8_t { Idle = 0, Pressed = 1, Dragging = 0x11 };
}

struct ScrollObject {
    // The operations, in the order every object lists them.
    void (*__Initialize)(ScrollObject* obj);
    void (*__Finalize)(ScrollObject* obj);
    /// Answers 1 when the event is no scroll: the object is off, or a press ended without a move.
    int (*__KeyEvent)(ScrollObject* obj, int event, int coord);
    /// The glide and the spring, once a frame while nobody touches the content.
    void (*__Update)(ScrollObject* obj);
    void (*__SetEnable)(ScrollObject* obj, int enable);
    /// How far the content scrolls: its length minus what the view shows.
    void (*__SetViewSize)(ScrollObject* obj, int range);
    void (*__SetPosition)(ScrollObject* obj, int position);
    int (*__GetEnable)(ScrollObject* obj);
    /// 1 while the finger is down, dragging or not.
    int (*__GetStatus)(ScrollObject* obj);
    /// 1 while dragging.
    int (*__GetEvent)(ScrollObject* obj);
    /// The offset of the content, 0 at its start and -range at its end; 0 while off.
    int (*__GetPosition)(ScrollObject* obj);
    /// Where a scroll-bar thumb lies on a track of `length` pixels.
    int (*__GetBarPosition)(ScrollObject* obj, int length);

    uint8_t enabled;
    uint8_t dragState;
    int range;
    int pressCoord;
    int lastCoord;
    int64_t pressTime;
    float velocity;
    float position;
    float pressPosition;
};

/// Fills the operations and clears the state; answers obj.
ScrollObject* Scroll_Initialize(ScrollObject* obj);

extern ScrollObject g_scViewKey;
extern ScrollObject g_scNPCKey;
extern ScrollObject g_scPopupKey;
extern ScrollObject g_scStoreKey;
/// The menu overlay's tabs.
extern ScrollObject* g_pViewKey;
/// Dialogue texts and service lists of the NPC screens.
extern ScrollObject* g_pNPCKey;
extern ScrollObject* g_pPopupKey;
extern ScrollObject* g_pStoreKey;

/// Sets up the four objects and their pointers.
void ScrollObject_Initialize();
