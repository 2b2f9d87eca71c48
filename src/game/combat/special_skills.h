#pragma once

// The three skills that move their user in their own way: the volley of shots at the enemies
// around, the spinning sword that turns and strikes the cell in front, and the charge through space
// to a target; with their drawing, and the scattered sparks of fire and cold.

/// The skills at their active frames; called for the volley, the charge and the spin.
void Char_Action_Multishot(int row);
void Char_Action_WindSword(int row);
void Char_Action_BloodRush(int row);

/// The skills' drawing, for the character drawing.
void Char_DrawWindSword(int row);
void Char_DrawEffectWindSword(int row);
void Char_DrawBloodRush(int row);
/// Four copies of one spark image at the offsets of one row (0-4) of a pattern; kind 33 is fire,
/// every other kind cold.
void Effect_DrawRand(int x, int y, int pattern, int image, int kind);
