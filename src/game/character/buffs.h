#pragma once

// The units that do not strike: damage over time, buffs with their slot choice and renewal,
// attribute changes and summons.

/// The result, or the amount for damage over time; 0 when the target was immune or resisted.
int Char_Action_DOT(int caster, int target, int unit, int amount, int ticks, int magic, int check);
int Char_Action_Buf(int caster, int target, int unit, int value, int seconds, int attribute);
/// A buff with the unit's own attribute.
int Char_SetBuf(int caster, int target, int unit, int value, int seconds);
/// A buff lasting the seconds of the unit's second formula.
int Char_GiveBuf(int caster, int target, int unit, int value);
/// The slot a new buff of the unit goes to, or -1 when every slot lasts too long to give way.
int Char_GetEmptyBufSlot(int row, int unit);
void Char_Action_ChangeAttr(int caster, int target, int code, int attribute, int value);
void Char_Action_Summon(int caster, int record, int monster);
/// Chances in tenths of a per cent, ten times as likely against an ordinary monster as against a
/// boss, of stealing money and an item; what is stolen drops beside the target.
void Char_Action_Steal(int caster, int target, int moneyChance, int itemChance);
