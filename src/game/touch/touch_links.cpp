/*
 * Starts the key link on a handler that ignores its arguments and returns 0.
 */
#include "game/touch/touch_links.h"

namespace {

int dropKey(int, int, int) {
    return 0;
}

constexpr TouchLinks kClosedScreens{
    .keyEntry = dropKey,
};

}  // namespace

TouchLinks g_touchLinks = kClosedScreens;

void TouchLinks_Reset() {
    g_touchLinks = kClosedScreens;
}
