#pragma once

// The game menu's backdrop with the tab's title, the tab-name balloon and the help pages.

void UI_DrawMenuBack(int tab);
/// Shows the tab's name in the talk balloon over the tab row.
void Menu_CreateName(int tab);
/// Lays out a help page in the text box; page 13 is only stored.
void Help_SetIndex(int page);
