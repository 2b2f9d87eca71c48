#pragma once

// The game menu's pages while the in-game state is the menu: which page is shown, the keys of each
// page, and the entries of the system menu that the menu overlay shares.

/// The page of the game menu (`nGameSubState` while the in-game state is the menu).
namespace MenuPage {
enum Id : int {
    Hero = 0,
    Equipment = 1,
    Items = 2,
    Party = 3,
    Skills = 4,
    Quests = 5,
    System = 6,
    TabBar = 8,
    EquipChoice = 9,
    Help = 10,
    Options = 11,
    PartySettings = 12,
};
}

/// The entries of the system page and of the overlay's system tab.
namespace SystemEntry {
enum Id : int { Save = 0, Help = 1, Options = 2, Online = 3, Quit = 4 };
}

inline constexpr int kMenuTabs = 7;

/// The tab chosen on the tab bar, 0-6; tab t opens page t.
extern int Menu_nTab;

/// Shows a page and prepares what it lists.
void Menu_Init(int page);
/// Handles one game key on the shown page.
void Menu_PressKey(int key);
/// Carries out a system entry (save, check, quit); 1 only when the check is refused, else 0.
int SystemMenuSelect(int entry);

/// The menu's own globals back to their values at launch.
void GameMenu_Reset();
