#include "game/touch/touch_router.h"

// Not built yet.
void EVENT_POINT_PRESS(int, int) {}
void EVENT_POINT_MOVE(int, int) {}
void EVENT_POINT_RELEASE(int, int) {}
void makeTouchObjectList(int) {}
void ChatacterPathManager() {}
