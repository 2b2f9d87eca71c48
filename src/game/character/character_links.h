#pragma once

// What records and attributes need from learned actions, combat, hate, effects, images, the map
// and the world. The modules that own those fill the links at start-up; until then each link
// answers as a character without learned actions, hate, effects or images would, so records and
// attributes run on their own (tests set the few links they need).

struct CharLinks {
    // Learned actions (`actPool`).
    /// The action data id of a record, -1 for none.
    int (*actionId)(int record);
    /// The first and second value of an action unit (an ActUnit row) at the record's level.
    int (*actionValue1)(int record, int unit);
    int (*actionValue2)(int record, int unit);
    /// The timing of a record's frame set: its first active frame, frame count and wait frames.
    /// False when the record has none.
    bool (*frameTiming)(int record, int& firstActive, int& frames, int& wait);
    void (*freeAction)(int record);
    /// Learns an action; answers the record or -1.
    int (*addAction)(int row, int actionData, int level, int toShortcut);
    /// Sets the character's next action toward a target.
    void (*setAction)(int row, int record, int target);
    /// Makes the character's own stand record (the odd monster that needs one); the record or -1.
    int (*createOwnStand)(int row);
    /// Resets the shortcut and info words of a player row.
    void (*initPlayer)(int row);
    /// Writes a hired hero's info word: the named-hero flag and the class skills it may not learn.
    void (*setHeroSkillInfo)(int row, bool named, int closedSkills);
    void (*resetState)(int row, int state);

    // Targeting and hate.
    /// 3 when the condition holds (the targeting rules' answer codes otherwise).
    int (*checkCondition)(int row, int condition);
    /// Removes hate entries of the row; `all` also removes those held against it.
    void (*resetHate)(int row, int all);

    // Effects, action objects, images.
    void (*freeEffect)(int effectRow);
    void (*addEffect)(int from, int row, int effect, int value);
    /// Frees the action objects (and their bomb items) owned by the row.
    void (*freeActionObjects)(int row);
    /// Loads a character image set; the first image slot or -1.
    int (*loadImages)(int type, int index, int palette, int defaultPalette);
    void (*setImage)(int row, int firstSlot);
    /// Bring the screen position and the shown image up to date with the tile and action.
    void (*processLoc)(int row);
    void (*processImg)(int row);
    /// Deletes an avatar part handle.
    void (*deleteAvatarPart)(int part);
    /// Which of the four avatar parts a worn item is drawn as, or -1 when it has none.
    int (*avatarPartOf)(int item);
    /// Registers the avatar part of a worn item; its handle.
    int (*registerAvatarPart)(int itemData, int itemClass, int heroClass, int heroIndex);
    /// The hero image index of a player row, or -1.
    int (*heroIndex)(int row);

    /// A monster's skill level for its own level.
    int (*properLevel)(int actionData, int level);
    /// Loads a hero's face portrait.
    void (*loadFace)(int row, int face);

    // The map.
    /// The free cell nearest to (x, y) in the order the facing sets; false when none.
    bool (*findBestLoc)(int x, int y, int facing, int& outX, int& outY);
    /// Loads a map into the grids (and, for the home map, the heroes waiting there).
    void (*loadMap)(int mapId);
    /// Records the map and tile the party entered by.
    void (*setPartyBegin)(int mapId, int x, int y);
    /// Forgets the hate of every character (kept across a move on the same map).
    void (*resetAllHate)();
    /// The event that starts on a cell, or -1.
    int (*eventAt)(int x, int y);
    /// The floating notice of the items lying on a cell the selected hero steps on.
    void (*itemNotice)(int x, int y);
    /// The screen origin of the visible tiles: x, y and their first tile.
    void (*screenOrigin)(int& beginX, int& beginY, int& beginTileX, int& beginTileY);

    // The world and online play.
    /// Rolls the six stats of Create_nClass into Create_nStatus.
    void (*rollStats)();
    void (*npcLevelUp)(int row, int level);
    /// A word of the online match data (the siege target's HP is word 0).
    int (*onlineDataWord)(int word);
};

extern CharLinks g_charLinks;
/// Sets every link back to its stand-alone answer.
void CharLinks_Reset();
