#include "game/touch/touch_links.h"

namespace {

PadShortcut emptyShortcut(int) {
    return {};
}
void drawNothing(int, int, int) {}
int zero() {
    return 0;
}
void ignoreFlag(int) {}
int refuseTouch(int, int, int) {
    return 0;
}
MediaHandle noImage(int) {
    return {};
}
int noEvent() {
    return -1;
}
int dropKey(int, int, int) {
    return 0;
}

constexpr TouchLinks kClosedScreens{
    .shortcut = emptyShortcut,
    .drawItem = drawNothing,
    .descButtonHeld = zero,
    .descSetRepaint = ignoreFlag,
    .overlayOpenKey = refuseTouch,
    .overlayView = refuseTouch,
    .overlayMenuInit = ignoreFlag,
    .worldMapPressKey = refuseTouch,
    .npcBoxOpen = zero,
    .minimapState = zero,
    .setMinimapState = ignoreFlag,
    .touchEffectImage = noImage,
    .popupShown = zero,
    .popupTouch = refuseTouch,
    .eventPlayState = noEvent,
    .eventParam1 = zero,
    .keyEntry = dropKey,
};

}  // namespace

TouchLinks g_touchLinks = kClosedScreens;

void TouchLinks_Reset() {
    g_touchLinks = kClosedScreens;
}
