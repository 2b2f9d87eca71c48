#pragma once

#include "game/data/cell.h"
#include "runtime/pool.h"

// The full-screen world map: the world picture with its 31 places. It opens with a short zoom,
// bobs a marker over the party's place, shows the name of the place under the finger, and closes
// from its top right corner.

inline constexpr int kWorldPlaces = 31;
inline constexpr int kWorldMapKeys = 33;
/// Frames of the opening zoom.
inline constexpr int kWorldMapOpening = 6;

/// Where a place lies on the screen, and its highlighted cell in the world picture (of the place's
/// size).
struct WorldMapPlace {
    int x, y;
    Cell highlight;
};
extern const Pool<WorldMapPlace, kWorldPlaces> g_WoldMapPos;

/// A touch rectangle, both ends included.
struct WorldMapKey {
    int x1, x2, y1, y2;
};
extern const Pool<WorldMapKey, kWorldMapKeys> g_WoldMapKey;

/// Frames drawn since the world map opened.
extern int g_nWorldMapOpenTick;
/// The place under the finger, -1 none.
extern int g_nWorldMapPos;
/// The party's place.
extern int g_nWorldMapMyPos;
/// The map whose name is shown.
extern int g_nWorldMapName;

/// A touch while the world map is shown: kind 1 press, 2 move; other kinds are ignored.
int WorldMap_PressKey(int kind, int x, int y);
/// Back to field play, as the corner button and the back key do.
void WorldMap_Close();
/// The place under a screen point, -1 none.
int WorldMap_Search(int x, int y);
/// The place a touch rectangle answers for.
int WorldMap_PlaceOfKey(int key);
/// Draws the world map: the opening zoom, then the place under the finger, the party's marker and
/// the place's name.
void WorldMap_Draw();
/// Nothing opened, no place chosen.
void WorldMap_Reset();
