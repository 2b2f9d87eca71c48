/*
 * Fills g_charLinks with its default callbacks: the action entries reach the real action code,
 * while placement, scrolling and online data get stubs. CharLinks_Reset restores these defaults.
 */
#include "game/character/character_links.h"

#include "game/character/actions.h"
#include "game/character/character_pool.h"

namespace {

// The save and shell code still reach these three through the links.
void setAction(int row, int record, int target) {
    Char_SetAction(row, record, target);
}
// Answers false and leaves both output coordinates untouched, so they hold no result.
bool noPlace(int, int, int, int&, int&) {
    return false;
}
void noScroll(int& beginX, int& beginY, int& beginTileX, int& beginTileY) {
    beginX = beginY = beginTileX = beginTileY = 0;
}
int noOnlineData(int) {
    return 0;
}

constexpr CharLinks kStandAlone{
    .actionId = Action_GetId,
    .addAction = Char_AddAction,
    .setAction = setAction,
    .findBestLoc = noPlace,
    .screenOrigin = noScroll,
    .onlineDataWord = noOnlineData,
};

}  // namespace

CharLinks g_charLinks = kStandAlone;

void CharLinks_Reset() {
    g_charLinks = kStandAlone;
}
