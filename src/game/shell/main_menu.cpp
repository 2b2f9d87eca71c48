#include "game/shell/main_menu.h"

// Not built yet.
void DrawMainMenuPart() {}
void DrawScorePart() {}
