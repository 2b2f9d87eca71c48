#pragma once

#include <cstdint>

// Distances between bodies of one or more cells, validity tests, and the searches that gather the
// targets of an action.

void GetRealLocation(int size1, int x1, int y1, int size2, int x2, int y2, int& outX, int& outY);
/// The facing from body 1 toward the nearest cell of body 2; `dir` when straight above or below.
int GetDirectionFromLocation(int dir, int x1, int y1, int x2, int y2, int size1, int size2);
int Char_GetDistance(int a, int b);
/// A monster's image-set type; -1 for other characters.
int Char_GetImageType(int row);
int Char_GetActDistance(int row, int record);
/// A path toward the cell of the target's body nearest to the row.
void Char_SetRealPath(int row, int target, int stop);
/// 1 when its last attacker is still fighting it.
int Char_CheckAttacked(int row);
/// 3 when the learned action may start now; otherwise why not.
int Char_CheckDoAction(int row, int record, int now);
/// 3 when the condition holds.
int Char_CheckCondition(int row, int condition);
/// True when b stands on another side than a.
bool Char_IsHostile(int a, int b);
/// Heights meet when equal or when either joins every level.
bool Char_HeightMatches(int a, int b);

/// Answer codes of the condition and readiness checks.
namespace CheckResult {
inline constexpr int kNoMp = 0;
inline constexpr int kNoShield = 2;
inline constexpr int kMet = 3;
inline constexpr int kBlocked = 4;
inline constexpr int kCoolingDown = 5;
inline constexpr int kUnmet = 6;
}  // namespace CheckResult

/// The scratch list the searches fill.
inline constexpr int kScratchListSize = 100;

int Char_FindTargetOnTile(int side, int height, int x, int y);
void Char_SearchTarget(int row, int x, int y, int radius);
void Char_SelectCommonTarget(int row, int radius, int hostile);
void Char_SelectTargetArea(int row, int cx, int cy, int radius, int ally, int enemy, int self);
int Char_SelectTargetList(int row, int record);
int Char_SelectTargetToHeal(int row, int reach, int self);
int Char_SelectTargetToMez(int row, int reach);
int Char_SelectTargetToControl(int row, int reach);
int Char_FindBestTarget(int row);
/// Answer of the revive search when no tile beside the reviver is free.
inline constexpr int kNoReviveRoom = -2;
/// A fallen companion that can be revived: its token lying within reach, else one carried; -1 for
/// none.
int Char_MakeReviveList(int row, int reach);
