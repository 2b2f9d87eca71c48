#pragma once

#include "platform/graphics.h"

// The small picture of the current map in the top right corner: blocked cells dark, warp cells
// yellow, a yellow border around maps stored whole, and a green marker on the controlled hero. The
// same button that shows it opens the world map next (drawn by world_map).

/// What the map button shows now.
namespace MinimapState {
inline constexpr int kOff = 0;
inline constexpr int kMiniMap = 1;
inline constexpr int kWorldMap = 2;
}  // namespace MinimapState

extern int g_MinimapState;
/// The picture: two pixels a cell, painted once a map load.
extern GrpImage* g_imgMap;

// Where and how large the picture is drawn; set by every map load.
extern int g_Minimap_Dw;  // 2 x the map's width
extern int g_Minimap_Dh;  // 2 x the map's height
extern int g_Minimap_Width;
extern int g_Minimap_Height;
extern int g_Minimap_StartX;  // the top right corner the picture hangs from
extern int g_Minimap_StartY;
extern int g_Minimap_X;  // extra offset of the hero's marker
extern int g_Minimap_Y;
extern int g_Minimap_TileSize;  // pixels a cell

/// Paints the picture of the map just loaded; `patternBuilt` is 0 for a map stored whole.
void MiniMap_MakeData(int patternBuilt);
/// Draws the mini map or the world map, whichever the map button has opened.
void MiniMap_Draw();
/// How much a picture side of `size` pixels is enlarged, in percent, when the corner offers `span`.
int MiniMap_Scale(int size, int span);

/// The game key that walks the controlled hero off the map edge it stands on, or -1.
int CheckMovetoMap();
/// 1 when the controlled hero stands on a warp cell whose warp leads on from there; the warp is
/// stored in `warp` when given.
int CheckMovetoDoor(int* warp = nullptr);

/// No picture, nothing shown, for a new game.
void MiniMap_Reset();
