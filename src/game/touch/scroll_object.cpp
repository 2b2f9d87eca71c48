/*
 * Turns touch events into a scroll offset that runs from 0 at the start of the content to -range
 * at its end. Scroll_Initialize fills an object's function pointers with the op functions below,
 * and callers go through those pointers. Key events move the content while the finger is down;
 * opUpdate takes over once the drag state is Idle and applies glide or spring. A fresh object is
 * off and ignores both until it is enabled.
 */
#include "game/touch/scroll_object.h"

#include "platform/kernel.h"

ScrollObject g_scViewKey{};
ScrollObject g_scNPCKey{};
ScrollObject g_scPopupKey{};
ScrollObject g_scStoreKey{};
// The four pointers stay null until ScrollObject_Initialize has run.
ScrollObject* g_pViewKey = nullptr;
ScrollObject* g_pNPCKey = nullptr;
ScrollObject* g_pPopupKey = nullptr;
ScrollObject* g_pStoreKey = nullptr;

namespace {

/// A flick keeps a share of its distance as speed only when released within this time.
constexpr int64_t kFlickWindowMs = 600;
/// Each frame the spring and the glide lose this fraction of what is left.
constexpr float kDecayDivisor = 3.0f;

void clearState(ScrollObject* obj) {
    obj->enabled = 0;
    obj->dragState = ScrollDrag::Idle;
    obj->range = 0;
    obj->pressCoord = 0;
    obj->lastCoord = 0;
    obj->pressTime = 0;
    obj->velocity = 0.0f;
    obj->position = 0.0f;
    obj->pressPosition = 0.0f;
}

void press(ScrollObject* obj, int coord) {
    obj->dragState = ScrollDrag::Pressed;
    obj->pressCoord = coord;
    obj->lastCoord = coord;
    obj->pressTime = TK_knlCurrentTime();
    obj->pressPosition = obj->position;
}

/// The content follows the finger from where it was at the press.
float followFinger(const ScrollObject* obj, int coord) {
    // Measured from the press, not from the last move, so rounding never adds up. Pressed at 200
    // with the content at -40, a finger at 170 gives -70. Nothing is clamped; opUpdate pulls back
    // any excess.
    return obj->pressPosition - static_cast<float>(obj->pressCoord - coord);
}

void move(ScrollObject* obj, int coord) {
    if (obj->dragState == ScrollDrag::Idle) return;
    // A single move event is enough, however short, and the release then no longer counts as a
    // tap.
    obj->dragState = ScrollDrag::Dragging;
    obj->lastCoord = coord;
    obj->position = followFinger(obj, coord);
}

// Answers 1 only for a press that ended without a move.
int release(ScrollObject* obj, int coord) {
    if (obj->dragState == ScrollDrag::Idle) return 0;
    int64_t held = TK_knlCurrentTime() - obj->pressTime;
    if (held > kFlickWindowMs) held = kFlickWindowMs;
    const bool dragged = obj->dragState == ScrollDrag::Dragging;
    obj->dragState = ScrollDrag::Idle;
    if (!dragged) return 1;
    // A quick release keeps the share (600 - held) / 600 of the whole drag as speed; the integer
    // division truncates toward zero.
    const int64_t distance = static_cast<int64_t>(obj->pressCoord) - obj->lastCoord;
    // Multiplying first matters, as (held - 600) / 600 alone would truncate to 0 for nearly every
    // flick. Pressed at 200, last moved to 140 and released after 150 ms: 60 * -450 / 600 = -45,
    // the direction the content was moving. From 600 ms on the speed is 0.
    obj->velocity = static_cast<float>(distance * (held - kFlickWindowMs) / kFlickWindowMs);
    obj->position = followFinger(obj, coord);
    return 0;
}

void opInitialize(ScrollObject* obj) {
    clearState(obj);
}
void opFinalize(ScrollObject* obj) {
    clearState(obj);
}

int opKeyEvent(ScrollObject* obj, int event, int coord) {
    if (obj->enabled == 0) return 1;
    switch (event) {
    case ScrollEvent::Press: press(obj, coord); return 0;
    case ScrollEvent::Move: move(obj, coord); return 0;
    case ScrollEvent::Release: return release(obj, coord);
    default: return 0;
    }
}

// Being past an end takes priority and cancels the glide; an overshoot of 30 shrinks to 20, then
// about 13.
void opUpdate(ScrollObject* obj) {
    if (obj->enabled == 0 || obj->dragState != ScrollDrag::Idle) return;
    const float end = -static_cast<float>(obj->range);
    if (obj->position > 0.0f) {
        obj->velocity = 0.0f;
        obj->position += (0.0f - obj->position) / kDecayDivisor;
    } else if (obj->position < end) {
        obj->velocity = 0.0f;
        obj->position += (end - obj->position) / kDecayDivisor;
    } else if (obj->velocity != 0.0f) {
        const float old = obj->velocity;
        obj->velocity = old + (0.0f - old) / kDecayDivisor;
        // Old and new speed are both added: -45 drops to -30 and moves the content by -75.
        // Undisturbed, a glide covers about five times its starting speed, here -225.
        obj->position += obj->velocity + old;
    }
}

// Switching either way also ends a drag and returns to the start; the range is kept.
void opSetEnable(ScrollObject* obj, int enable) {
    obj->enabled = static_cast<uint8_t>(enable);
    obj->dragState = ScrollDrag::Idle;
    obj->position = 0.0f;
    obj->pressPosition = 0.0f;
}
// The position is not adjusted here; if it now lies past the new end, opUpdate springs it back
// over the next frames.
void opSetViewSize(ScrollObject* obj, int range) {
    obj->range = range;
}
// During a drag the next move overrides this, since it counts from pressPosition.
void opSetPosition(ScrollObject* obj, int position) {
    obj->position = static_cast<float>(position);
}
int opGetEnable(ScrollObject* obj) {
    return obj->enabled;
}
int opGetStatus(ScrollObject* obj) {
    return obj->dragState == ScrollDrag::Pressed || obj->dragState == ScrollDrag::Dragging ? 1 : 0;
}
int opGetEvent(ScrollObject* obj) {
    return obj->dragState == ScrollDrag::Dragging ? 1 : 0;
}
int opGetPosition(ScrollObject* obj) {
    if (obj->enabled == 0) return 0;
    // Truncation toward zero hides the last fraction of a pixel as the spring nears an end.
    return static_cast<int>(obj->position);
}
int opGetBarPosition(ScrollObject* obj, int length) {
    // A range of 0 would divide by zero below. With range 200, length 169 and position -50 the
    // thumb lies at 8450 / 200 = 42; the limits keep it on the track while content is pulled past
    // an end.
    if (obj->range == 0) return 0;
    const int64_t thumb = static_cast<int64_t>(-obj->position * static_cast<float>(length)) / obj->range;
    if (thumb < 0) return 0;
    if (thumb > length) return length;
    return static_cast<int>(thumb);
}

}  // namespace

ScrollObject* Scroll_Initialize(ScrollObject* obj) {
    obj->__Initialize = opInitialize;
    obj->__Finalize = opFinalize;
    obj->__KeyEvent = opKeyEvent;
    obj->__Update = opUpdate;
    obj->__SetEnable = opSetEnable;
    obj->__SetViewSize = opSetViewSize;
    obj->__SetPosition = opSetPosition;
    obj->__GetEnable = opGetEnable;
    obj->__GetStatus = opGetStatus;
    obj->__GetEvent = opGetEvent;
    obj->__GetPosition = opGetPosition;
    obj->__GetBarPosition = opGetBarPosition;
    // Goes through the pointer set above, so it must come after the assignments. It clears only
    // the state, not the operations.
    obj->__Initialize(obj);
    return obj;
}

void ScrollObject_Initialize() {
    g_pViewKey = Scroll_Initialize(&g_scViewKey);
    g_pNPCKey = Scroll_Initialize(&g_scNPCKey);
    g_pPopupKey = Scroll_Initialize(&g_scPopupKey);
    g_pStoreKey = Scroll_Initialize(&g_scStoreKey);
}
