#pragma once

#include "runtime/pool.h"

// The field over the ground: upper-layer tiles, items, characters and NPCs of the visible window,
// row by row and, within a row, height by height, so that nearer and higher things cover the rest.
// The highest upper tiles (roofs) come last, over everyone.

/// Height layers of the draw list; the last collects over the whole screen.
inline constexpr int kDrawLayers = 8;
inline constexpr int kTopLayer = kDrawLayers - 1;
/// What one visible window can put into a layer: every cell's upper tile and object, and every item
/// of the map.
inline constexpr int kDrawLayerSize = 16 * 13 * 2 + 10;
/// NPC images stand this many pixels above their tile.
inline constexpr int kNpcRaise = 26;

/// Kinds of draw list entries.
namespace DrawEntry {
inline constexpr int kUpperTile = 0;
inline constexpr int kItem = 1;
inline constexpr int kCharacter = 2;
inline constexpr int kNpc = 3;
}  // namespace DrawEntry

/// Entries in each layer, then each entry's kind, id (tile list entry, item, character row or NPC
/// slot) and screen place.
extern Pool<int, kDrawLayers> Object_nIndex;
extern Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nType;
extern Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nID;
extern Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nX;
extern Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nY;

/// The shadow under each NPC image (an NPC image from kNpcShadowFirst on), -1 none.
extern const Pool<int, 72> npcShadowIndex;
inline constexpr int kNpcShadowFirst = 69;
/// How the mark over an NPC bobs, a step every two frames.
extern const Pool<int, 6> Ani_NpcState;

/// Appends to a layer; a full layer or one out of range drops the entry.
void Object_Add(int layer, int type, int id, int x, int y);
/// Draws the upper layer, items, characters and NPCs of the visible window over the ground.
void DrawObject();
/// Draws one entry of the draw list.
using DrawEntryVisitor = void (*)(int type, int id, int x, int y);
/// DrawObject with another way of drawing each entry, in the same order.
void DrawObjectWith(DrawEntryVisitor draw);
/// One NPC or map object whose image's foot stands at (x, y + 26).
void NPC_Draw(int slot, int x, int y);
