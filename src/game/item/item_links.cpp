#include "game/item/item_links.h"

namespace {

constexpr int kMapSide = 48;

ItemLinks standAlone() {
    ItemLinks links{};
    links.evaluateFormula = [](MediaHandle, int, int) { return 0; };
    links.isInsideMap = [](int x, int y) { return x >= 0 && y >= 0 && x < kMapSide && y < kMapSide; };
    links.hasItemMark = [](int, int) { return false; };
    links.setItemMark = [](int, int, bool) {};
    links.isBlocking = [](int, int) { return false; };
    links.hasObject = [](int, int) { return false; };
    links.tileHeight = [](int, int) { return 0; };
    links.spriteTileHeight = [](int, int) { return 0; };
    links.validHeight = [](int, int) { return 0; };
    links.characterTile = [](int, int& x, int& y) { x = y = 0; };
    links.characterLevel = [](int) { return 1; };
    links.characterAttribute = [](int, int) { return 0; };
    links.monsterId = [](int) { return -1; };
    links.equipment = [](int, int) { return -1; };
    links.setEquipment = [](int, int, int) {};
    links.influenceFromItem = [](int, int, bool) {};
    links.releaseWornPart = [](int, int) {};
    links.wearInFreeSlot = [](int, int) { return false; };
    links.removeShortcuts = [](int, int) {};
    links.partyMember = [](int) { return -1; };
    links.controlledHero = [] { return 0; };
    links.monsterDefaultAttribute = [](int, int) { return 0; };
    links.questEvent = [](int, int, int) {};
    links.spawnerItemGone = [](int) {};
    links.miscellaneousDrop = [](int) { return -1; };
    links.noRoomNotice = [](int, int, bool) {};
    links.editNumber = [](int, int&, int) { return false; };
    links.listEntry = [](int, int) { return -1; };
    links.refreshDescription = [] {};
    links.startItemEffect = [](int, int) {};
    links.connectedToServer = [] { return false; };
    return links;
}

}  // namespace

ItemLinks g_itemLinks = standAlone();

void ItemLinks_Reset() {
    g_itemLinks = standAlone();
}
