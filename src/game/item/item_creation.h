#pragma once

// Making new items: the one routine every shop, reward, drop and recipe goes through, and the
// random picks built on it.

/// How a luck box is opened: the plain command, or with one of the two great scrolls.
namespace LuckBoxOpening {
enum Id : int { Plain = 44, WithWeaponScroll = 45, WithArmourScroll = 46 };
}

/// A new item of kind `id` with n random options made for level b; kNone for a full pool or a kind
/// that is never made.
int ItemMan_Produce(int id, int n, int b);
/// Makes `count` pieces and stores them, dropping at the selected hero what finds no room; for money
/// `count` is the amount added.
void ItemMan_ProduceSave(int id, int n, int b, int count);
/// Makes an item on the map at the tile (exact) or at a free tile near it; the item or kNone.
int ItemMan_ProduceOnMap(int id, int n, int b, int x, int y, int exact);
/// The number of random options, 0-5, of a kind made at a level for a monster (or -1).
int ItemMan_CalOptCnt(int id, int level, int monster);
/// A random ordinary equipment item near the level; n = -1 rolls its options.
int ItemMan_MakeEquip(int monster, int level, int n);
/// A random unique item whose level limit is at most the level, or kNone when none fits.
int ItemMan_MakeUnique(int level);
/// One of the monster's own drops, or kNone.
int ItemMan_MakeSpecial(int monster, int level);
/// The fixed value of a restorative or buff item.
int ItemAttr_FindValue(int id);
/// Opens a luck box: the box is used up and the item found answered (kNone when nothing could be
/// made); placing the found item is the caller's.
int Item_OpenLuckBox(int box, int opening = LuckBoxOpening::Plain);
