#pragma once

// The builders that fill the list widget for the game menu's pages: a hero's equipment choices, its
// skill grid, the seal items in the bags and the running quests.

/// The items of bags 0-3 that a hero may wear in one slot, in one row that scrolls sideways; more
/// than four end with an empty cell, which the equipment choice takes as taking the item off.
void Equip_MakeArray(int row, int classBit, int slot);
/// The 12-cell skill grid (4 x 3) of a hero, drawn as the given list type; its entry words are
/// laid out as `SkillEntry` shows.
void Skill_MakeArray(int row, int type);
/// The seal items of bags 0-3 in bag and slot order.
void Seal_MakeArray();
/// The running quests; -1 and no cursor when there are none, else 0.
int Quest_MakeArray();
