#pragma once

// Experience, levels and leaving combat.

inline constexpr int kMaxLevel = 110;
inline constexpr int kMaxExperience = 1'000'000'000;

/// Set when a hero gains a skill point, so that the skill page shows it.
extern int g_SkillFlag;

/// The experience a monster of level L with these values gives when killed.
int Mon_GetExperience(int level, int attack, int maxHp, int defence, int magicResist, int evasion);
/// The experience needed to pass level L.
int Char_GetNextExperience(int level);
/// Adds (or removes) experience and levels up as far as it reaches; nothing in the arena maps.
void Char_AddExperience(int row, int n);
void Char_LevelUp(int row);
/// Leaves combat: no attacker, no hate, back to standing.
void Char_StopCombat(int row);
/// Brings a fallen character back with the given HP and MP, at the free tile nearest to (x, y)
/// unless x is -1; false when no tile is free. Its fallen-hero tokens disappear.
bool Char_Revive(int row, int x, int y, int direction, int hp, int mp);
/// Revives at the reviver's tile with a share of HP and MP given by the item, which is used up.
bool Char_ReviveByItem(int reviver, int row, int item);
