#pragma once

#include "game/character/character_record.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

inline constexpr int kCharPoolSize = 53;
/// Rows 0-5 hold player characters; monsters and summons are allocated from here up.
inline constexpr int kPlayerRows = 6;
inline constexpr int kFirstMonsterRow = kPlayerRows;
inline constexpr int kHeroClasses = 6;

/// Learned-action records shared by every character; slots holding them are never freed.
namespace SharedAct {
inline constexpr int kFirst = 193;
inline constexpr int kLowStand = 193;  // monsters drawn with the shared low frame set
inline constexpr int kMonsterStand = 194;
inline constexpr int kHeroWalk = 196;
inline constexpr int kMonsterWalk = 197;
inline constexpr int kLowWalk = 198;
inline constexpr int kHeroStand = 199;
}  // namespace SharedAct

extern Pool<CharRecord, kCharPoolSize> charPool;
/// The character-update stamp, advanced once per field tick.
extern int CharMan_nProcess;
/// The display names of the player rows. Each is a text of its own: renaming a hero resizes it.
extern Pool<MediaHandle, kPlayerRows> Hero_strName;
/// The main hero: its level sets a hired hero's level and the monsters' level comparison.
extern int Save_nMainPlayer;
/// The character row that event commands and the creation and recruit screens act on.
extern int Hero_nIndex;
/// The monster whose image set is being loaded; -1 while a player character is created.
extern int g_nMonster;
/// Scratch class and stats of the character being created.
extern int Create_nClass;
extern Pool<int, kStatCount> Create_nStatus;

/// Frees every record and resets the globals above.
void CharMan_Init();
/// With row -1, the first free row from `start`; a given row is taken as it is. The row gets body
/// size 1. -1 when none is free.
int CharMan_Allocate(int start, int row);
/// Allocates (monsters from row 6, others from row 0) and resets a record; the row or -1.
int CharMan_Create(CharKind kind, int row);
/// Frees a record with its actions, items, effect, hate and links; other rows are ignored.
void CharMan_Dellocate(int row);
/// The first monster row of that monster id, or -1.
int CharMan_FindMonster(int monsterId);
/// The row's place in the party (0-2), or -1.
int CharMan_GetPartyIndex(int row);
/// Player rows in use.
int CharMan_GetPlayerCount();
/// A living character: a row in use with HP of at least 1 and not dead.
bool Char_CheckValid(int row);

/// Cut the character's summon or control link; the linked partner of a master, or the linked one
/// itself, falls (HP 0, or back to its side for control).
void Char_InitSummon(int row);
void Char_InitControl(int row);

/// A new player character with the given class, base stats and level; the row or -1.
int CharMan_CreatePlayer(int heroClass, const Pool<int, kStatCount>& stats, int level, bool loadImages,
                         int row, int heroIndex);
/// The class group of the named-hero table that a seal's value stands for.
int GetSealHeroClass(int item);
