/*
 * Connects characters and items to the map through function links.
 */
#include "game/world/world_links.h"

#include "game/character/character_links.h"
#include "game/item/item_links.h"
#include "game/world/camera.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "runtime/pool.h"

void World_FillLinks() {
    g_charLinks.findBestLoc = Map_FindBestLoc;
    // Reads the screen globals at each call, so a link set once still gives the current origin.
    g_charLinks.screenOrigin = [](int& beginX, int& beginY, int& beginTileX, int& beginTileY) {
        beginX = Screen_nBeginX;
        beginY = Screen_nBeginY;
        beginTileX = Screen_nBeginTileX;
        beginTileY = Screen_nBeginTileY;
    };
    g_itemLinks.validHeight = Map_GetValidHeight;
}
