#include "game/overlay/overlay.h"

// Not built yet.
int GetUIViewOpen() {
    return 0;
}
void SetUIViewOpen(int) {}
void OpenMainMenuOption() {}
void OpenMainMenuHelp() {}
void GiveInAppStoreItem(int) {}
