#pragma once

// What the save reader and writer need from subsystems that own maps, learned actions, images and
// the camera. Their owners fill the links at start-up; until then each answers as a game without
// maps, learned actions or images would (tests set the ones they need).

struct SaveLinks {
    /// Map_Load(map, 0, 1) for a loaded game; false when it could not.
    bool (*loadMap)(int map);
    /// The action data id and level of a learned-action record.
    int (*actionId)(int record);
    int (*actionLevel)(int record);
    /// Char_SearchAction: the record of the row that holds the action, or -1.
    int (*searchAction)(int row, int actionId);
    /// Char_AddAction(row, id, level, 0): the record or -1.
    int (*addAction)(int row, int actionId, int level);
    /// Char_SetAction(row, -1) on the current action, then Char_ProcessImg.
    void (*startCharacter)(int row);
    /// Char_SetState(row, 1, 0): a dead party member's fallen state.
    void (*setDead)(int row);
    /// After a load: InitObjectPool, make_vpbutton, Focus_SetLocation on the selected hero and
    /// CharMan_ProcessLoc(-1).
    void (*afterLoad)();
    /// The best free tile near (x, y); false when none.
    bool (*findBestLoc)(int x, int y, int& outX, int& outY);
};

extern SaveLinks g_saveLinks;
/// Sets every link back to its stand-alone answer.
void SaveLinks_Reset();
