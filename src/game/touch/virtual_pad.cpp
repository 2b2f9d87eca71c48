#include "game/touch/virtual_pad.h"

#include "game/save/device_settings.h"
#include "game/shell/frame.h"
#include "game/shell/loading.h"

namespace {

/// Touch phases that the loading pages tell apart.
enum Phase { Press = 1, Move = 2, Release = 3 };

/// While start-up runs every touch belongs to the loading pages and goes no further.
int offerToLoadingPages(int x, int y, int phase) {
    if (nState != ShellState::StartUp) return 0;
    KeyPressedLoading(x, y, phase);
    return 1;
}

}  // namespace

// Not built yet: the pad's plates, buttons and drawing.
void VP_InitVirtualPad() {}
void VP_FreeVirtualPad() {}
void VP_UIsuspend(int) {}
void ScrollObject_Initialize() {}

int VP_touchesProcessTouch(int x, int y) {
    return offerToLoadingPages(x, y, Press);
}
int VP_touchesProcessMove(int x, int y) {
    return offerToLoadingPages(x, y, Move);
}
int VP_touchesProcessRelese(int x, int y) {
    return offerToLoadingPages(x, y, Release);
}

int CheckControlPad() {
    return Config_GetControl() == ControlMode::Pad ? 1 : 0;
}
