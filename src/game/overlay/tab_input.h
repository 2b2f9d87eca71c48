#pragma once

#include <cstdint>

#include "runtime/pool.h"

// What the open overlay does with a touch: the tab bar, the party portraits of the bottom bar and
// each page's own controls. Also the hit tables of the overlay, its pop-ups and the trading screen,
// and the trading screen's touch handler.

struct UIViewState;

/// A hit rectangle: x1 <= x < x2 and y1 <= y < y2.
struct HitRect {
    uint16_t x1, y1, x2, y2;
    constexpr bool contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    /// The overlay's tables are tested 7 px higher than they are drawn.
    constexpr bool containsRaised(int x, int y) const { return contains(x, y + 7); }
};

/// Entries of the equipment page's table.
namespace EquipHit {
enum Id : int {
    FirstBagSlot = 0,
    LastBagSlot = 11,
    FirstBagCell = 12,
    LastBagCell = 15,
    BagsButton = 16,
    BagFourButton = 17,
    FirstEquipSlot = 18,
    LastEquipSlot = 25,
    FirstBagFourSlot = 26,
    LastBagFourSlot = 41,
};
}

/// Entries of the skill page's table.
namespace SkillHit {
enum Id : int { LastCell = 11, Learn = 12, Shortcut = 13, Description = 14 };
}

/// Entries of the divide box's table.
namespace DivideHit {
enum Id : int { Less = 0, More = 1, Ok = 2, Cancel = 3 };
}

/// Entries of the trading screen's table.
namespace DealHit {
enum Id : int {
    FirstGoods = 0,
    LastGoods = 11,
    FirstBagCell = 12,
    LastBagCell = 15,
    FirstBagSlot = 16,
    LastBagSlot = 27,
    PrevTab = 28,
    NextTab = 29,
    FirstCraftCell = 30,
    LastCraftCell = 33,
    Craft = 34,
};
}

/// Which table `__keyButton` tests.
namespace HitTable {
enum Id : int { Equipment = 0, Skill = 1, Quest = 2, Divide = 5 };
}
/// Which pop-up table `__keyButtonPopup` tests.
namespace PopupTable {
enum Id : int { Help = 3, Settings = 4 };
}

extern const Pool<HitRect, 42> g_equipButton;
extern const Pool<HitRect, 15> g_skillButton;
extern const Pool<HitRect, 5> g_questButton;
extern const Pool<HitRect, 4> g_dropItem;
extern const Pool<HitRect, 35> g_dealButton;
extern const Pool<HitRect, 5> g_popupHelpButton;
extern const Pool<HitRect, 11> g_popupSettingButton;

/// The rows of the quest page, 36 px apart.
inline constexpr int kQuestRowPitch = 36;

/// The hit entry of a table of the overlay, or -1; the equipment table skips the bags in the bag-4 view.
int __keyButton(UIViewState* view, int table, int x, int y);
/// The quest row 0..count-1 under the point, or -1.
int __keyButtonQuest(int count, int x, int y);
/// The hit entry of the trading screen, or -1; crafting has no goods cells and no arrows.
int __keyButton2(int unused, int x, int y);
int __keyButtonPopup(int type, int x, int y);

void __keyPressedTouch(int x, int y);
void __keyPressedMove(int x, int y);
void __keyPressedRelese(int x, int y);

void __keyPressedTouchSkill(int x, int y);
void __keyPressedMoveSkill(int x, int y);
void __keyPressedReleseSkill(int x, int y);
void __keyPressedTouchQuest(int x, int y);
void __keyPressedMoveQuest(int x, int y);
void __keyPressedReleseQuest(int x, int y);
void __keyPressedTouchSystem(int x, int y);

/// A press on the trading screen of an NPC service.
void keyPressedNPCFunc(int x, int y);
/// While a press on goods that scroll is held: a move drags the list, and a release that did not
/// drag chooses the pressed good. False when no such press is held.
bool movedNPCFunc(int y);
bool releasedNPCFunc(int y);

/// Rebuilds the selected hero's skill list and describes the entry under the cursor.
void RebuildSkillPage();
