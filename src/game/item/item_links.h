#pragma once

#include "runtime/media_handle.h"

// What the item rules need from the map grid, the characters, the quests and the screens. The
// modules that own those fill the links at start-up; until then each link answers as an empty map,
// a party without members and closed screens would, so the item rules run on their own (tests set
// the few links they need).

struct ItemLinks {
    // Formulas.
    int (*evaluateFormula)(MediaHandle formula, int v, int l);  // the postfix evaluator

    // The cell grid of the current map.
    bool (*isInsideMap)(int x, int y);
    bool (*hasItemMark)(int x, int y);
    void (*setItemMark)(int x, int y, bool on);
    bool (*isBlocking)(int x, int y);
    bool (*hasObject)(int x, int y);
    int (*tileHeight)(int x, int y);
    int (*spriteTileHeight)(int x, int y);
    /// The height a character stands at, or -1 where nobody can stand.
    int (*validHeight)(int x, int y);

    // Characters.
    void (*characterTile)(int row, int& x, int& y);
    int (*characterLevel)(int row);
    int (*characterAttribute)(int row, int attribute);
    /// The monster id of a monster row, or -1.
    int (*monsterId)(int row);
    int (*equipment)(int row, int slot);
    void (*setEquipment)(int row, int slot, int item);
    /// Adds (on) or takes off (off) what a worn item gives its wearer.
    void (*influenceFromItem)(int row, int item, bool on);
    /// Releases the avatar part drawn for a wear slot and marks the slot's part word -1.
    void (*releaseWornPart)(int row, int slot);
    /// Wears the item in a free slot when the character may; true when it did.
    bool (*wearInFreeSlot)(int row, int item);
    /// Clears every shortcut of a player row that refers to the item.
    void (*removeShortcuts)(int playerRow, int item);
    /// The party's member rows, -1 for an empty place.
    int (*partyMember)(int place);
    /// The hero under control when the game menu opened.
    int (*controlledHero)();
    /// The default attribute of a monster of that level.
    int (*monsterDefaultAttribute)(int attribute, int level);

    // The world.
    void (*questEvent)(int kind, int dataId, int count);
    /// The spawner's note that an item it placed is gone.
    void (*spawnerItemGone)(int item);
    /// A miscellaneous drop made for the level (an item index), or -1.
    int (*miscellaneousDrop)(int level);
    /// Shows the items of a tile and the "no room" text as floating notices; clears them when
    /// `show` is false.
    void (*noRoomNotice)(int x, int y, bool show);

    // Screens.
    /// Edits a number with a digit key up to a maximum; true when the key was a digit.
    bool (*editNumber)(int key, int& number, int maximum);
    /// The item of a list widget entry.
    int (*listEntry)(int list, int slot);
    /// Marks the description box for rebuilding.
    void (*refreshDescription)();
    /// Starts the item-use effect that applies a scroll or an ether stone to an item.
    void (*startItemEffect)(int tool, int target);
    bool (*connectedToServer)();
};

extern ItemLinks g_itemLinks;
/// Sets every link back to its stand-alone answer.
void ItemLinks_Reset();
