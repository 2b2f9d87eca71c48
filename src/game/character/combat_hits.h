#pragma once

// Carrying out an action at its active frame: a walk step, a launch, or the action's units applied
// to its target list, with the physical and magic hits and their extras.

/// The look of the last hit (normal, critical or an action's own).
extern int Effect_nHitType;

namespace HitType {
inline constexpr int kNormal = 3;
inline constexpr int kCritical = 4;
}  // namespace HitType

/// Puts the combat globals back to their state before any hit.
void Combat_Reset();

void Char_ProcessAction(int row);
int Char_Action_DD(int attacker, int target, int action, int amount);
int Char_Action_MagicDD(int attacker, int target, int action, int amount, int quiet);
bool Char_CheckPerfectEvade(int attacker, int target);
bool Char_CheckMagicEvasion(int caster, int target);
int Char_GetDefRate(int attacker, int defence);
int Char_CheckShieldDef(int attacker, int target, int amount);
int Char_OnCritical(int attacker, int target, int amount, int action);
int Char_OnAttack(int attacker, int target, int amount, int kind);
void Char_OnEnchant(int attacker, int target);
/// 1 when the state was given (or, for state 0, cured).
int Char_Action_ChangeState(int caster, int target, int mask, int state, int seconds, int chance);
void Char_Action_Heal(int caster, int target, int attribute, int amount);
void Char_Action_Dispell(int caster, int target, int count, int enemy);
void Char_Action_InitSkill(int caster, int target);
void Char_Action_Skill_Sound(int action);
void Char_Action_NormalAttack_Sound(int row, int hitType);
/// A monster's death cry; heroes die silently.
void Char_Action_Dead_Sound(int row);
