#include "game/character/character_links.h"

#include "game/character/character_pool.h"

namespace {

int noActionId(int) {
    return -1;
}
int noValue(int, int) {
    return 0;
}
bool noFrameTiming(int, int&, int&, int&) {
    return false;
}
void ignore1(int) {}
void ignore2(int, int) {}
void ignore3(int, int, int) {}
void ignore4(int, int, int, int) {}
int noAction(int, int, int, int) {
    return -1;
}
int noOwnStand(int) {
    return -1;
}
// Without the targeting rules only the "always" condition holds.
int alwaysOnly(int, int condition) {
    return condition == 0 ? 3 : 6;
}
// Without an image loader every set loads into slot 0.
int firstSlot(int, int, int, int) {
    return 0;
}

int noPart(int) {
    return -1;
}
int noHandle(int, int, int, int) {
    return -1;
}
void noHeroInfo(int, bool, int) {}
void noHate() {}
int noEvent(int, int) {
    return -1;
}
int noProperLevel(int, int level) {
    return level < 1 ? 1 : level;
}
bool noPlace(int, int, int, int&, int&) {
    return false;
}
void noScroll(int& beginX, int& beginY, int& beginTileX, int& beginTileY) {
    beginX = beginY = beginTileX = beginTileY = 0;
}
// Without the world's roll every stat is 9, a sum the roll always reaches.
void evenStats() {
    Create_nStatus.fill(9);
}
int noOnlineData(int) {
    return 0;
}

constexpr CharLinks kStandAlone{
    .actionId = noActionId,
    .actionValue1 = noValue,
    .actionValue2 = noValue,
    .frameTiming = noFrameTiming,
    .freeAction = ignore1,
    .addAction = noAction,
    .setAction = ignore3,
    .createOwnStand = noOwnStand,
    .initPlayer = ignore1,
    .setHeroSkillInfo = noHeroInfo,
    .resetState = ignore2,
    .checkCondition = alwaysOnly,
    .resetHate = ignore2,
    .freeEffect = ignore1,
    .addEffect = ignore4,
    .freeActionObjects = ignore1,
    .loadImages = firstSlot,
    .setImage = ignore2,
    .processLoc = ignore1,
    .processImg = ignore1,
    .deleteAvatarPart = ignore1,
    .avatarPartOf = noPart,
    .registerAvatarPart = noHandle,
    .heroIndex = noPart,
    .properLevel = noProperLevel,
    .loadFace = ignore2,
    .findBestLoc = noPlace,
    .loadMap = ignore1,
    .setPartyBegin = ignore3,
    .resetAllHate = noHate,
    .eventAt = noEvent,
    .itemNotice = ignore2,
    .screenOrigin = noScroll,
    .rollStats = evenStats,
    .npcLevelUp = ignore2,
    .onlineDataWord = noOnlineData,
};

}  // namespace

CharLinks g_charLinks = kStandAlone;

void CharLinks_Reset() {
    g_charLinks = kStandAlone;
}
