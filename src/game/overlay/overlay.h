#pragma once

// The menu overlay. Not built yet: it never opens.

int GetUIViewOpen();
void SetUIViewOpen(int open);
void OpenMainMenuOption();
void OpenMainMenuHelp();
/// Grants a bought product 0-19.
void GiveInAppStoreItem(int product);
