#pragma once

// The NPC shops and the crafting service: which goods a shop lists, its class tabs and the keys of
// the trading screen up to the confirmation. The confirmed purchase and sale are message-box
// actions; the screen itself is drawn by the trading screen module.

/// Tabs of Deal_nTab besides the item classes 0-26.
namespace DealTab {
inline constexpr int kStall = -1;
inline constexpr int kConsumables = 24;
inline constexpr int kFirstVisit = 1;
}  // namespace DealTab

/// Sub-states of the crafting service.
namespace MixState {
enum Id : int { Idle = 0, Animating = 1 };
}

inline constexpr int kMixGridCells = 4;
/// The frame of the crafting animation after which the result is decided.
inline constexpr int kMixLastFrame = 18;

/// The item class shown by the class shops; kept between visits.
extern int Deal_nTab;

/// Chooses the tab for shop type 0, 1, 2 or 20 and builds its goods.
void Deal_MakeArrayInit(int type);
/// Empties the goods list and builds it for a tab.
void Deal_MakeArray(int tab);
/// The next or previous class of the same shop group, the class itself when no other fits.
int GetNextItemClass(int itemClass);
int GetPrevItemClass(int itemClass);
/// Frees the goods; kept stock stays in the item pool.
void Deal_FreeGoods();

/// Pixels from one row of goods to the next on the trading screen.
inline constexpr int kGoodsRowPitch = 38 + 7;
/// Called once the goods are listed: the finger drags a list that has rows below the screen, and
/// the list starts at its top.
void Deal_SetGoodsScroll();
/// True while the goods list has more rows than the screen shows, so that a finger drags it.
bool Deal_GoodsScroll();
/// Once a frame: the drag or its glide moves the list's first shown row.
void Deal_FollowGoodsScroll();
/// The list entry shown in goods cell `cell` (0-11, row by row) of the visible rows.
int Deal_GoodsEntryAt(int cell);

/// The shop branch of the service keys (types 0, 1, 2, 17, 20), after the description box.
void Deal_PressKey(int key);
/// Opens the crafting service: an empty 2 x 2 grid, nothing crafted yet.
void Mix_Open();
/// The crafting branch of the service keys.
void Mix_PressKey(int key);
/// One frame of the crafting service, after the service has advanced NPC_nFrame: while the
/// animation runs (sub-state 1) it plays its sound and decides the result after the last frame.
void Mix_Process();

/// The shop's globals back to their values at launch.
void Shops_Reset();
