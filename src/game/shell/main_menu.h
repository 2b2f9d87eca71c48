#pragma once

// The main menu and the score screen. Not built yet: they draw nothing.

void DrawMainMenuPart();
void DrawScorePart();
