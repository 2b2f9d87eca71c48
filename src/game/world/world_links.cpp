#include "game/world/world_links.h"

#include "game/character/character_links.h"
#include "game/item/item_links.h"
#include "game/world/camera.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "runtime/pool.h"

WorldLinks g_worldLinks;

namespace {

void nothing() {}

WorldLinks standAlone() {
    WorldLinks links{};
    links.npcInit = nothing;
    links.npcCreate = [](int, int, int, int, int) { return kNone; };
    links.npcSetState = [](int, int) {};
    links.npcSlot = [](int, int&, int&, int&, int&) { return false; };
    links.npcLocLoad = nothing;
    links.selectNpc = [](int) {};
    links.genClear = nothing;
    links.genAdd = [](int, int, int, int, int) {};
    links.genCount = [] { return 0; };
    links.genCell = [](int, int& x, int& y) { x = y = kNone; };
    links.genInit = nothing;
    links.evtCheckAll = [] { return kNone; };
    links.evtSetState = [](int, int) {};
    links.actObjInit = nothing;
    links.hateInit = nothing;
    links.charImgInitMap = nothing;
    links.rebuildCharacterTextures = nothing;
    links.miniMapMakeData = [](int) {};
    links.initDirectTarget = nothing;
    links.infoMsgSet = [](int, int, MediaHandle) {};
    links.loadHeroImages = [](int) { return false; };
    links.heroSetInRoom = [](int) {};
    links.drawNpc = [](int, int, int) {};
    links.drawCharacter = [](int) {};
    links.drawTouchTarget = nothing;
    links.drawCharacterEffects = [](int) {};
    return links;
}
}  // namespace

void WorldLinks_Reset() {
    g_worldLinks = standAlone();
}

void World_FillLinks() {
    g_charLinks.findBestLoc = Map_FindBestLoc;
    g_charLinks.screenOrigin = [](int& beginX, int& beginY, int& beginTileX, int& beginTileY) {
        beginX = Screen_nBeginX;
        beginY = Screen_nBeginY;
        beginTileX = Screen_nBeginTileX;
        beginTileY = Screen_nBeginTileY;
    };
    g_itemLinks.validHeight = Map_GetValidHeight;
}

// Stand-alone from the start, so that a map loads before anyone fills a link.
[[maybe_unused]] static const bool kInstalled = (WorldLinks_Reset(), true);
