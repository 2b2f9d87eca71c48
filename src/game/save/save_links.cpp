/*
 * Fills the table of function pointers through which save code reaches maps, learned actions,
 * characters and the camera. Small adapters fit the game's own calls and globals to each entry's
 * signature, and standAlone gathers them into one SaveLinks value. g_saveLinks starts out with
 * that table; SaveLinks_Reset assigns it afresh, so any entry replaced in between is dropped.
 */
#include "game/save/save_links.h"

#include "game/character/actions.h"
#include "game/character/character_drawing.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/touch/virtual_pad.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_load.h"

namespace {

constexpr int kTilePixels = 32;

bool loadMap(int map) {
    // Success is judged by Map_nID after the call: the requested map must have become the current
    // one.
    Map_Load(map, 0, 1);
    return Map_nID == map;
}
int actionIdOf(int record) {
    return g_charLinks.actionId(record);
}
int levelOf(int record) {
    return actPool.contains(record) && !actPool[record].isFree() ? actPool[record].level : 0;
}
int searchSlots(int row, int actionId) {
    if (!charPool.contains(row)) return -1;
    // The answer is the learned-action record, not the slot number, and the first match from
    // kDefaultAttack upwards wins.
    for (int slot = ActSlot::kDefaultAttack; slot < ActSlot::kCount; ++slot) {
        const int record = charPool[row].actionSlots[slot];
        if (record != kNone && g_charLinks.actionId(record) == actionId) return record;
    }
    return -1;
}
int learn(int row, int actionId, int level) {
    return g_charLinks.addAction(row, actionId, level, 0);
}
void startAction(int row) {
    g_charLinks.setAction(row, charPool[row].currentAction, kNone);
    Char_ProcessImg(row);
}
void fallen(int row) {
    charPool[row].states.set(CharState::Dead);
}
void rebuildField() {
    InitObjectPool();
    make_vpbutton();
    // A hero without a tile leaves the camera where it is. Tile 5 gives 5 * 32 + 16 = 176, the
    // middle of the tile, not its corner.
    if (charPool.contains(pSelectedCharacter) && charPool[pSelectedCharacter].tileX != kNone) {
        const CharRecord& hero = charPool[pSelectedCharacter];
        Focus_SetLocation(hero.tileX * kTilePixels + kTilePixels / 2,
                          hero.tileY * kTilePixels + kTilePixels / 2);
    }
    CharMan_ProcessLoc(kNone);
}
bool bestLoc(int x, int y, int& outX, int& outY) {
    return g_charLinks.findBestLoc(x, y, 0, outX, outY);
}

SaveLinks standAlone() {
    return SaveLinks{
        .loadMap = loadMap,
        .actionId = actionIdOf,
        .actionLevel = levelOf,
        .searchAction = searchSlots,
        .addAction = learn,
        .startCharacter = startAction,
        .setDead = fallen,
        .afterLoad = rebuildField,
        .findBestLoc = bestLoc,
    };
}

}  // namespace

SaveLinks g_saveLinks = standAlone();

void SaveLinks_Reset() {
    g_saveLinks = standAlone();
}
