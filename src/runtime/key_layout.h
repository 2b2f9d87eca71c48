#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The two key layouts of the keypad, the remapping menus apply to them, and the one-line marquee
// that scrolls a text too long for its box.

/// What each entry of KeySet_nData stands for; it holds the game key that performs it.
enum KeyRole : int {
    kKeyRoleLeft = 0,
    kKeyRoleRight = 1,
    kKeyRoleUp = 2,
    kKeyRoleDown = 3,
    kKeyRoleOk = 4,
    kKeyRoleShortcut0 = 5,  // shortcut slots 0-4 are entries 5-9
    kKeyRoleSpare = 10,
    kKeyRoleMember0 = 11,  // party members 0-2 are entries 11-13
    kKeyRoleWorldMap = 14,
    kKeyRoleGameMenu = 15,
    kKeyRoleDescriptionUp = 16,
    kKeyRoleDescriptionDown = 17,
    kKeyRoleCount = 18,
};
inline constexpr int kShortcutSlots = 5;
inline constexpr int kKeyLabelCount = 12;

/// The game key of each role in the current layout.
extern Pool<int, kKeyRoleCount> KeySet_nData;
/// The key-label picture (an index of the key-number images) shown on each shortcut slot; 0-4 are
/// the slots, 6-8 label further keys of the same layout.
extern Pool<int, kKeyLabelCount> KeySet_nImg;

/// Layout 0 for 0, layout 1 for any other value.
void KeySet_Create(int layout);

/// Where the game is, as KeySet_Redefine needs to know.
struct KeyStateView {
    int state = 0;         // nState
    int gameState = 0;     // nGameState
    int gameSubState = 0;  // nGameSubState
};
using KeyStateReader = KeyStateView (*)();
/// The game installs its reader; without one, keys are remapped as outside a game.
void KeySet_setStateReader(KeyStateReader reader);
/// True where menus see the layout's own key for a direction or OK.
bool KeySet_remapsIn(const KeyStateView& where);
/// The key a menu handler should act on: in menus, the digit and the arrow of a direction both give
/// the layout's key for it; elsewhere every key passes unchanged.
int KeySet_Redefine(int key);
/// The direction a menu key stands for in the current layout, after KeySet_Redefine.
enum class KeyDirection { None, Left, Right, Up, Down };
KeyDirection KeySet_Direction(int key);

/// Marquee state: speed, delay, delay counter, phase and offset in one word.
extern uint32_t Scroll_nInfo;
using ScrollSpeed = BitField<31, 28>;
using ScrollDelay = BitField<27, 22>;
using ScrollCounter = BitField<21, 16>;
using ScrollPhase = BitField<15, 15>;  // 0 running out to the left, 1 coming in from the right
using ScrollOffset = BitField<14, 0>;

/// Restarts the marquee.
void Scroll_Set(int speed, int delay);
/// Draws the text in a box of width w at (x, y) and moves the marquee one frame.
void Scroll_Draw(int x, int y, int w, MediaHandle text);
/// Moves the marquee one frame.
void Scroll_Process(MediaHandle text, int w);
