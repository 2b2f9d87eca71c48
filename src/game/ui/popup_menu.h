#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// The pop-up command menu: up to five commands beside the selected cell of a game-menu list. Each
// command is a message text id that both names it and chooses its action. The game-play frame
// draws it last and offers it the keys first; the description box stays hidden while it is open.

inline constexpr int kPopupMenuCommands = 5;

/// The commands, by the message text that names them.
namespace MenuCommand {
enum Id : int {
    Use = 27,
    Drop = 28,
    Wear = 29,
    TakeOff = 30,
    SetShortcut = 31,
    ClearShortcut = 32,
    LearnSkill = 33,
    LearnRecipe = 34,
    Open = 35,
    PickUp = 36,
    FitBag = 37,
    RemoveBag = 38,
    Keep = 39,
    PartySettings = 40,
    PartyPlace = 41,
    LeaveParty = 42,
    UseWithPackage = 43,
    OpenWithPackage = 44,
    OpenWithWeaponScroll = 45,
    OpenWithArmourScroll = 46,
};
}

/// Bits of a skill entry word of the skill grids.
struct SkillEntry {
    using Action = BitField<31, 24>;
    using Level = BitField<23, 16>;
    using HiddenUnlearned = BitFlag<3>;
    using AtMaximum = BitFlag<2>;
    using Learnable = BitFlag<1>;
    using Learned = BitFlag<0>;
};

extern int PMenu_nCount;
/// Kept after the menu closes: the item-use effect reads the chosen command later.
extern Pool<int, kPopupMenuCommands> PMenu_nData;
extern int PMenu_nCursor;
extern int PMenu_nX;
extern int PMenu_nY;
extern int PMenu_nW;
extern int PMenu_nH;

int PMenu_IsOn();
void PMenu_Init();
void PMenu_Add(int textId);
void PMenu_Create(int x, int y);
void PMenu_Draw();
void PMenu_PressKey(int key);
/// A touch on the open menu: a command's line chooses and runs it, anywhere else closes the menu.
/// 1 while the menu was open (the touch is used either way).
int PMenu_PressPoint(int x, int y);
void PMenu_CreateSkill(uint32_t entry);
void PMenu_CreateItem();
void Inven_UseItem();

/// The menu, its chosen command and the links back to their values at launch.
void PopupMenu_Reset();
