/*
 * Paints the field by filling a small draw list for one map row at a time and playing it back
 * before the next row is collected. Within a row, collectRow files what it finds through
 * Object_Add under its height, and drawLayer then hands the entries to a visitor, from the lowest
 * layer up. The top layer is the exception: it gathers over the whole walk and is played back
 * after the last row. The lists and their counts are globals refilled on each call, so a visitor
 * must not add entries or start another walk.
 */
#include "game/world/field_drawing.h"

#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/effect_drawing.h"
#include "game/character/pools.h"
#include "game/data/image_packs.h"
#include "game/data/tables/npcs.h"
#include "game/item/item_icons.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/story/npc_pool.h"
#include "game/touch/tap_to_move.h"
#include "game/touch/virtual_pad.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "game/world/map_tiles.h"
#include "game/world/world_links.h"
#include "runtime/arena_image.h"

// The counts alone say which entries are valid. Clearing a layer sets its count to 0 and leaves
// the old values in the four arrays below.
Pool<int, kDrawLayers> Object_nIndex;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nType;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nID;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nX;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nY;

// Images not listed here keep shadow 0. The value is an offset from kNpcShadowFirst: image 2 has
// shadow 1, so image 69 + 1 = 70 is drawn under it.
const Pool<int, 72> npcShadowIndex = [] {
    auto shadows = Pool<int, 72>::filled(0);
    for (const int image :
         {25, 43, 46, 47, 48, 49, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 68})
        shadows[image] = kNone;
    for (const int image : {2, 31}) shadows[image] = 1;
    for (const int image : {50, 51}) shadows[image] = 2;
    return shadows;
}();
const Pool<int, 6> Ani_NpcState{0, -2, -3, -1, 0, 1};

namespace {

/// Rows drawn below the screen, for the tall sprites standing there.
constexpr int kRowsBelow = 2;
constexpr int kItemDrawNoCount = 1;

void drawUpperTile(int tile, int x, int y) {
    if (imgMapTile.contains(tile)) CopyImage(x, y, imgMapTile[tile]);
}

// Scans the whole item list, so the caller asks the grid first whether the cell holds an item.
// Several items on one cell are added in list order.
void addItemsOn(int tx, int ty, int x, int y) {
    for (const int entry : ItemMap_nInfo) {
        if (entry == ItemMapEntry::kFree) continue;
        if (ItemMapEntry::column(entry) == tx && ItemMapEntry::row(entry) == ty)
            Object_Add(ItemMapEntry::height(entry), DrawEntry::kItem, ItemMapEntry::item(entry), x, y);
    }
}

/// A character is drawn once, from the cell it stands on; a big one covers more cells.
void addCharacter(int row, int tx, int ty, int x, int y, bool waitingHero) {
    if (!charPool.contains(row)) return;
    const CharRecord& c = charPool[row];
    if (c.tileX != tx || c.tileY != ty) return;
    // The height is read through a reference after this call, so the entry is filed under whatever
    // height the record has by then.
    if (waitingHero) Char_ProcessLoc(row);
    Object_Add(c.height, DrawEntry::kCharacter, row, x, y);
}

void addObjectOn(int tx, int ty, int x, int y) {
    const int object = Map_GetObject(tx, ty);
    if (object == kNone) return;
    const int id = Map_GetObjectID(object);
    switch (Map_GetObjectType(object)) {
    case MapObject::kCharacter: addCharacter(id, tx, ty, x, y, false); break;
    case MapObject::kWaitingHero: addCharacter(id, tx, ty, x, y, true); break;
    case MapObject::kNpc:
    case MapObject::kMapObject:
        // During character creation NPCs and map objects stay hidden, while characters are still
        // added.
        if (nGameState != GAMESTATE_CREATE)
            Object_Add(Map_GetTileHeight(tx, ty), DrawEntry::kNpc, id, x, y - kNpcRaise);
        break;
    default: break;
    }
}

void collectRow(int ty, int y) {
    for (int x = Screen_nBeginX, tx = Screen_nBeginTileX; x < SCREEN_WIDTH; x += kTileSize, ++tx) {
        // A column outside the map is skipped, but x and tx still advance together, so the
        // remaining cells keep their screen places.
        if (!Map_CheckCoord(tx, ty)) continue;
        const int upper = Map_GetSpriteTile(tx, ty);
        if (upper != 0) Object_Add(Map_GetSpriteTileHeight(tx, ty), DrawEntry::kUpperTile, upper, x, y);
        if (Map_GetItem(tx, ty)) addItemsOn(tx, ty, x, y);
        addObjectOn(tx, ty, x, y);
    }
}

void drawEntry(int type, int id, int x, int y) {
    switch (type) {
    case DrawEntry::kItem: Item_Draw(id, x, y, kItemDrawNoCount); break;
    case DrawEntry::kUpperTile: drawUpperTile(id, x, y); break;
    case DrawEntry::kNpc: NPC_Draw(id, x, y); break;
    // Char_Draw gets the row alone; the place stored in the entry is not used for characters.
    case DrawEntry::kCharacter: Char_Draw(id); break;
    default: break;
    }
}

/// Ground things first (tiles and items), then those standing on them, each in the order added.
void drawLayer(int layer, DrawEntryVisitor draw) {
    // Entries were collected cell by cell, so a single pass would let a tile or item of the next
    // column cover a figure reaching over from this one.
    for (const bool standing : {false, true})
        for (int i = 0; i < Object_nIndex[layer]; ++i) {
            const int type = Object_nType[layer][i];
            const bool isStanding = type == DrawEntry::kNpc || type == DrawEntry::kCharacter;
            if (isStanding == standing)
                draw(type, Object_nID[layer][i], Object_nX[layer][i], Object_nY[layer][i]);
        }
}

/// The image every map object shows.
constexpr int kMapObjectImageNpc = 157;
/// NPC image whose dialogue mark is never shown.
constexpr int kNoDialogueMarkImage = 25;
constexpr int kShadowAlphaLevel = 2;
constexpr int kMarkRaise = 25;

bool highlighted(int slot) {
    // The highlight needs a zero pad check and at least one of the two targets set. After that the
    // tile decides, not the slot, so the target coordinates must be current.
    if (CheckControlPad() != 0) return false;
    if (g_targetNotice == kNone && g_targetNPC == kNone) return false;
    return NPC_GetTileX(slot) == g_targetX && NPC_GetTileY(slot) == g_targetY;
}

void drawNpcImage(int image, int x, int y, int alphaLevel) {
    if (imgNPC.contains(image)) CopyImageEx(x, y, imgNPC[image], alphaLevel, 0, 0, kRotateNone);
}

/// A stepping NPC is drawn half a tile on its way.
void stepOffset(int slot, int& x, int& y) {
    const int param = NPC_GetParam(slot);
    // The shift applies during step 1 alone; with any other step value the figure stands exactly
    // on its tile.
    if (NpcStepParam::step(param) != 1) return;
    constexpr int kHalfTile = kTileSize / 2;
    switch (NpcStepParam::facing(param)) {
    case Direction::kDown: y += kHalfTile; break;
    case Direction::kLeft: x -= kHalfTile; break;
    case Direction::kUp: y -= kHalfTile; break;
    case Direction::kRight: x += kHalfTile; break;
    default: break;
    }
}

void drawMark(int state, int image, int x, int y) {
    // Each offset lasts two counts, so the bob repeats after 12. At count 5 the index is 2 and the
    // offset -3, which puts the mark at y - 28.
    const int bob = Ani_NpcState[(g_npcstateAniCount / 2) % Ani_NpcState.size()];
    switch (state) {
    case NpcState::MarkA:
        if (imgEffect_Q.contains(0)) CopyImage(x + 16, y - 16, imgEffect_Q[0]);
        break;
    case NpcState::MarkB:
        if (imgEffect_E.contains(0)) CopyImage(x + 16, y - 16, imgEffect_E[0]);
        break;
    case NpcState::QuestOffered:
    case NpcState::QuestReportable:
    case NpcState::DialogueOpen:
        if (state == NpcState::DialogueOpen && image == kNoDialogueMarkImage) break;
        // The mark images are indexed by state value less one, so renumbering these states would
        // change which image shows.
        if (imgNPCState.contains(state - 1)) CopyImage(x + 16, y + bob - kMarkRaise, imgNPCState[state - 1]);
        break;
    default: break;
    }
}
}  // namespace

void NPC_Draw(int slot, int x, int y) {
    const int state = NPC_GetState(slot);
    // Shifting x and y before anything is drawn keeps shadow, highlight, figure and mark together.
    if (state == NpcState::Stepping) stepOffset(slot, x, y);
    // The same parameter serves two states: packed step and facing while stepping, alpha level
    // while fading.
    const int alphaLevel = state == NpcState::Fading ? NPC_GetParam(slot) : 0;
    const bool lit = highlighted(slot);
    const int image = NPC_GetImageIndex(slot);
    if (NPC_GetObjectType(slot) == NpcObject::MapObject) {
        if (lit && imgNpcSelected.contains(0))
            CopyImageEffect(x, y, imgNpcSelected[0], 0, 0, kGrpBlendScreen);
        // The figure comes from one fixed row of the NPC table, whatever image the slot itself
        // holds, and no shadow is drawn.
        drawNpcImage(NPCData_nImageIndex[kMapObjectImageNpc], x, y, alphaLevel);
    } else {
        // An image beyond the table counts as having no shadow. The drawing order matters here:
        // shadow, then highlight, then the figure over both.
        const int shadow = npcShadowIndex.contains(image) ? npcShadowIndex[image] : kNone;
        if (shadow != kNone) drawNpcImage(kNpcShadowFirst + shadow, x, y, kShadowAlphaLevel);
        if (lit && imgNpcSelected.contains(0))
            CopyImageEffect(x, y, imgNpcSelected[0], 0, 0, kGrpBlendScreen);
        drawNpcImage(image, x, y, alphaLevel);
    }
    drawMark(state, image, x, y);
}

void Object_Add(int layer, int type, int id, int x, int y) {
    if (!Object_nIndex.contains(layer) || Object_nIndex[layer] >= kDrawLayerSize) return;
    const int i = Object_nIndex[layer]++;
    Object_nType[layer][i] = type;
    Object_nID[layer][i] = id;
    Object_nX[layer][i] = x;
    Object_nY[layer][i] = y;
}

void DrawObject() {
    DrawObjectWith(drawEntry);
}

void DrawObjectWith(DrawEntryVisitor draw) {
    // Cleared once per call, unlike the lower layers, which are cleared for each row. Clearing it
    // inside the loop would lose the roofs of all rows but the last.
    Object_nIndex[kTopLayer] = 0;
    for (int y = Screen_nBeginY, ty = Screen_nBeginTileY; y < SCREEN_HEIGHT + kRowsBelow * kTileSize;
         y += kTileSize, ++ty) {
        // Rows outside the map draw nothing, yet y and ty still move on in step.
        if (ty < 0 || ty >= Map_nColTileCnt) continue;
        for (int layer = 0; layer < kTopLayer; ++layer) Object_nIndex[layer] = 0;
        collectRow(ty, y);
        for (int layer = 0; layer < kTopLayer; ++layer) drawLayer(layer, draw);
    }
    // Upper tiles are the one kind played back from this layer; other entries filed there are
    // passed over.
    for (int i = 0; i < Object_nIndex[kTopLayer]; ++i)
        if (Object_nType[kTopLayer][i] == DrawEntry::kUpperTile)
            draw(DrawEntry::kUpperTile, Object_nID[kTopLayer][i], Object_nX[kTopLayer][i],
                 Object_nY[kTopLayer][i]);
    // Drawn after the roofs so that they cannot hide the touch target or the party's front
    // effects. Empty party places hold kNone.
    DrawTouchTarget();
    for (const int row : nPlayerList)
        if (row != kNone) Char_DrawEffectDefault(row, EffectLayer::kInFront);
}
