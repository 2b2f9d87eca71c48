/*
 * Fills the table of function pointers through which item code reaches characters, screens and
 * saving. standAlone builds the whole table from lambdas without captures, which convert to plain
 * pointers; many check the character row first and give a neutral answer for a row outside the
 * pool. Other code may replace single links in g_itemLinks, and ItemLinks_Reset discards such
 * replacements.
 */
#include "game/item/item_links.h"

#include "game/character/attributes.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/equipment.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/item/item_rules.h"
#include "game/item/item_use.h"
#include "game/online/connection.h"
#include "game/overlay/overlay.h"
#include "game/save/save_game.h"
#include "game/shell/save_slots.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/widgets.h"

namespace {

bool isRow(int row) {
    return charPool.contains(row);
}

/// Gives back the avatar part of the item worn in an equipment slot and marks its word unused.
void releaseWornPart(int row, int slot) {
    if (!isRow(row)) return;
    const int item = charPool[row].equipment[slot];
    if (item == -1) return;
    const int part = Parts_ItemToParts(slot);
    if (part < 0 || part >= kAvatarParts) return;
    int& word = charPool[row].avatarParts[part];
    // A word of -1 has no part to delete, so a second call for the same slot deletes nothing.
    if (word != -1) Parts_Delete(word);
    word = -1;
}

void clearItemShortcuts(int playerRow, int item) {
    if (!playerData.contains(playerRow)) return;
    for (uint32_t& shortcut : playerData[playerRow].shortcuts) {
        if (shortcut == SCKeyWord::kEmpty) continue;
        // The kind is compared as well as the id, because a shortcut of another kind may carry the
        // same number.
        if (SCKeyWord::Kind::get(shortcut) == SCKeyKind::Item && SCKeyWord::Id::get(shortcut) == item)
            shortcut = SCKeyWord::kEmpty;
    }
}

ItemLinks standAlone() {
    // Members start as null, so a link added to the struct needs a line here before it can be
    // called.
    ItemLinks links{};
    // Height 0 rather than -1 makes every tile count as one to stand on.
    links.validHeight = [](int, int) { return 0; };
    links.characterTile = [](int row, int& x, int& y) {
        x = isRow(row) ? charPool[row].tileX : 0;
        y = isRow(row) ? charPool[row].tileY : 0;
    };
    links.characterLevel = [](int row) { return isRow(row) ? charPool[row].levelWord.main() : 1; };
    links.characterAttribute = [](int row, int attribute) {
        return isRow(row) ? Char_GetAttribute(row, static_cast<Attr>(attribute)) : 0;
    };
    links.monsterId = [](int row) {
        return isRow(row) && charPool[row].kind == CharKind::Monster ? charPool[row].monsterId : -1;
    };
    // The row is checked but the slot is not, so callers must pass a valid slot.
    links.equipment = [](int row, int slot) { return isRow(row) ? charPool[row].equipment[slot] : -1; };
    links.setEquipment = [](int row, int slot, int item) {
        if (isRow(row)) charPool[row].equipment[slot] = item;
    };
    links.influenceFromItem = [](int row, int item, int slot, bool on) {
        if (isRow(row) && item != -1) Char_InfluenceFromItem(row, item, slot, on);
    };
    links.releaseWornPart = releaseWornPart;
    links.wearInFreeSlot = [](int row, int item) { return isRow(row) && Char_WearItem(row, item, true); };
    links.removeShortcuts = clearItemShortcuts;
    links.partyMember = [](int place) { return nPlayerList[place]; };
    links.controlledHero = [] { return Hero_nIndex; };
    links.monsterDefaultAttribute = [](int attribute, int level) {
        return Mon_GetDefaultAttr(static_cast<Attr>(attribute), level);
    };
    links.drawStandingHero = [](int row, int x, int y) {
        if (isRow(row)) Char_DrawPlayerDefault(row, x, y, CharPose::kStanding);
    };
    links.refreshDescription = [] { Desc_bRepaint = 1; };
    links.startItemEffect = [](int, int) { ItemEff_Set(ItemEffectKind::Enchant); };
    links.connectedToServer = [] { return Net_nState != NetState::Offline; };
    links.isDead = [](int row) { return isRow(row) && charPool[row].states.has(CharState::Dead); };
    links.isAlive = [](int row) { return Char_CheckValid(row); };
    // Measures the gain by reading the attribute before and after, so a capped addition reports
    // its real effect: 90 of 100 with amount 30 answers 10.
    links.restore = [](int row, int attribute, int amount) {
        if (!isRow(row)) return 0;
        const int before = Char_GetAttribute(row, static_cast<Attr>(attribute));
        Char_AddAttribute(row, static_cast<Attr>(attribute), amount);
        return Char_GetAttribute(row, static_cast<Attr>(attribute)) - before;
    };
    links.showEffect = [](int row, int effect, int value) {
        if (isRow(row)) Char_AddEffect(row, row, effect, value);
    };
    links.saveAfterUse = [] { return SaveWithFocusHero(); };
    return links;
}

}  // namespace

// The order of static initialisation between source files is not fixed, so a link set from another
// file's static initialiser could be overwritten here; set links once the program is running.
ItemLinks g_itemLinks = standAlone();

void ItemLinks_Reset() {
    g_itemLinks = standAlone();
}
