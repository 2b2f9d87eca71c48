#pragma once

// The trading screen that the shops, crafting and the server storage share: the service window
// with its title bar and NPC, the bag on the right and the goods list or crafting grid on the left.

namespace TradingMode {
enum Id : int { Goods = 2, Crafting = 3 };
}

/// The service window's top edge.
inline constexpr int kServiceWindowTop = 17;
inline constexpr int kTradingWindowWidth = 414;
inline constexpr int kTradingWindowHeight = 289;

/// What the server storage screen shows in the tab caption: its page, and its size as two bytes.
extern int Trading_nStoragePage;
extern int Trading_nStorageSize;

/// Draws the trading screen for the NPC of data id `npc`.
void Inven_DrawWithLeft(int mode, int npc);
/// The service window frame: a w x h box centred horizontally with the NPC's picture and the title
/// of the service type.
void UI_DrawNPCFuncBack(int w, int h, int npc, int type);
/// The title bar, w wide, from (x, y).
void UI_DrawDealNPCTitleBack(int x, int y, int w);
