#pragma once

// What the item rules need from the characters, the world, the quests and the screens. Links to the
// character records call them already; the others answer as closed screens and a quiet world would
// until their modules fill them at start-up. Tests set the links they need.

#include "runtime/media_handle.h"

struct ItemLinks {
    // The map.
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
    void (*influenceFromItem)(int row, int item, int slot, bool on);
    /// Releases the avatar part drawn for the item still worn in an equipment slot and marks the
    /// part word -1; called before the slot is emptied.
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

    // Drawing.
    /// Draws the standing image of a player character (the fallen-hero token shows its hero).
    void (*drawStandingHero)(int row, int x, int y);

    // Screens.
    /// Marks the description box for rebuilding.
    void (*refreshDescription)();
    /// Starts the item-use effect that applies a scroll or an ether stone to an item.
    void (*startItemEffect)(int tool, int target);
    bool (*connectedToServer)();

    // Using items.
    bool (*isDead)(int row);
    /// Char_CheckValid: a living character.
    bool (*isAlive)(int row);
    /// Adds to the current HP or MP attribute, never past its maximum; what was added.
    int (*restore)(int row, int attribute, int amount);
    void (*showEffect)(int row, int effect, int value);
    /// Saves the current slot after an item was used or an item effect acted; true when saved.
    bool (*saveAfterUse)();
};

extern ItemLinks g_itemLinks;
/// Sets every link back to its stand-alone answer.
void ItemLinks_Reset();
