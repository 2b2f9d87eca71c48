#pragma once

// Drawing the ground of the visible window. The upper layer, items, characters and NPCs are drawn
// over it by the field drawing.

/// A fresh drawing context, and the screen filled with black when the map does not cover it.
void Map_DrawInit();
/// Map_DrawInit, then every ground tile of the visible window that lies inside the map.
void Map_Draw();
