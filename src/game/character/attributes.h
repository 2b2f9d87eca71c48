#pragma once

#include "game/character/character_record.h"
#include "runtime/pool.h"

// Stats and attributes. Attributes are cached on the record; anything that may change one only
// marks it, and the next read through Char_GetAttribute recomputes it.

/// Highest stat value of each StatusD row's range (the lowest is in the table).
extern const Pool<int, 9> StatusD_nEndStatus;

// Stats: index 0-5 (Str ... Luck) or 6 for the level.
int Char_GetStatus(int row, int stat);
int Char_GetStatusMain(int row, int stat);
/// The signed bonus.
int Char_GetStatusSub(int row, int stat);
void Char_SetStatusMain(int row, int stat, int value);
void Char_SetStatusSub(int row, int stat, int value);
void Char_AddStatusMain(int row, int stat, int delta);
void Char_AddStatusSub(int row, int stat, int delta);
/// Writes the stat as text into g_strCommon; answers the bonus.
int Char_GetStatusStr(int row, int stat);
/// Marks every attribute that a stat rule of the character's class derives from the stat.
void Char_InfluenceFromStat(int row, int stat);

int Char_GetAttribute(int row, Attr a);
/// Stores the value as it is (only current HP and MP are kept from going negative).
void Char_SetAttribute(int row, Attr a, int value);
/// Adds to the value; current HP and MP stay within 0 and their maximum, and a hit wakes a sleeper.
void Char_AddAttribute(int row, Attr a, int delta);
void Char_SetRecalculate(int row, Attr a);
/// The attribute from its sources, without touching the cache.
int Char_CalculateAttribute(int row, Attr a);

// The sources of an attribute; each takes the value so far and answers the new value.
int Char_CalculateAttributeFromItem(int row, Attr a, int item, int slot, int value);
/// `ownPass` takes the options on the item's own attribute, otherwise those on other attributes.
int Char_CalculateAttributeFromItemOption(int row, Attr a, int item, bool ownPass, int value);
/// Player characters through the Status rules; monsters and summons through their level formulas.
int Char_CalculateAttributeFromStatus(int row, Attr a, int value);
/// The bonuses of the item's class.
int Char_CalculateAttributeFromCInfo(int row, Attr a, int item, int slot, int value);

/// The monster's value of an attribute at a level.
int Monster_GetAttribute(int monsterId, Attr a, int level);
/// The default of a monster of that level, which the tables' percentages scale.
int Mon_GetDefaultAttr(Attr a, int level);

/// Marks (or, for stat options, adds or removes) what a worn item gives its wearer.
void Char_InfluenceFromItem(int row, int item, int slot, bool on);
/// Adds or removes what a learned action's passive units give.
void Char_InfluenceFromAction(int row, int record, bool on);
