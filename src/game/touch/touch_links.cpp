#include "game/touch/touch_links.h"

namespace {

int noPartyMember(int) {
    return -1;
}
int firstPlace() {
    return 0;
}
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
void ignorePoint(int, int) {}
int dropKey(int, int, int) {
    return 0;
}

constexpr TouchLinks kClosedScreens{
    .partyMember = noPartyMember,
    .selectedPartyIndex = firstPlace,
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
    .msgFormat = zero,
    .setMsgCursor = ignoreFlag,
    .popupShown = zero,
    .popupTouch = refuseTouch,
    .eventPlayState = noEvent,
    .eventParam1 = zero,
    .createTouch = ignorePoint,
    .scoreTouch = ignorePoint,
    .listType = zero,
    .listBeginY = zero,
    .listViewHeight = zero,
    .keyEntry = dropKey,
};

}  // namespace

TouchLinks g_touchLinks = kClosedScreens;

void TouchLinks_Reset() {
    g_touchLinks = kClosedScreens;
}
