#include "game/touch/touch_links.h"

namespace {

PadShortcut emptyShortcut(int) {
    return {};
}
void drawNothing(int, int, int) {}
void ignoreFlag(int) {}
MediaHandle noImage(int) {
    return {};
}
int dropKey(int, int, int) {
    return 0;
}

constexpr TouchLinks kClosedScreens{
    .shortcut = emptyShortcut,
    .drawItem = drawNothing,
    .descSetRepaint = ignoreFlag,
    .touchEffectImage = noImage,
    .keyEntry = dropKey,
};

}  // namespace

TouchLinks g_touchLinks = kClosedScreens;

void TouchLinks_Reset() {
    g_touchLinks = kClosedScreens;
}
