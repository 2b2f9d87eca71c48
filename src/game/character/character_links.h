#pragma once

// What records and attributes need from the map and the world, and the three
// learned-action calls that the save code reaches through here. The modules that own the world
// parts fill their links at start-up; until then each answers as an empty world would, so records
// and attributes run on their own (tests set the few links they need).

struct CharLinks {
    // Learned actions (`actPool`).
    /// The action data id of a record, -1 for none.
    int (*actionId)(int record);
    /// Learns an action; answers the record or -1.
    int (*addAction)(int row, int actionData, int level, int toShortcut);
    /// Sets the character's next action toward a target.
    void (*setAction)(int row, int record, int target);

    // The map.
    /// The free cell nearest to (x, y) in the order the facing sets; false when none.
    bool (*findBestLoc)(int x, int y, int facing, int& outX, int& outY);
    /// The screen origin of the visible tiles: x, y and their first tile.
    void (*screenOrigin)(int& beginX, int& beginY, int& beginTileX, int& beginTileY);

    // The world and online play.
    /// A word of the online match data (the siege target's HP is word 0).
    int (*onlineDataWord)(int word);
};

extern CharLinks g_charLinks;
/// Sets every link back to its stand-alone answer.
void CharLinks_Reset();
