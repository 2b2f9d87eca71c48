#pragma once

// Carrying out an action at its active frame: a walk step, a launch, or the action's units applied
// to its target list, with the physical and magic hits and their extras.

/// The look of the last hit (normal, critical or an action's own).
extern int Effect_nHitType;

namespace HitType {
inline constexpr int kNormal = 3;
inline constexpr int kCritical = 4;
}  // namespace HitType

/// What other modules do for an action: launching objects, the three special skills, stealing
/// and bombs. Each does nothing until filled.
struct CombatHooks {
    /// Sets an action object flying from the row toward a target.
    void (*launch)(int record, int row, int target);
    /// The volley, the charge and the spin.
    void (*specialSkill)(int row, int record);
    /// Money and item chances (in tenths of a per cent) of stealing from a target.
    void (*steal)(int caster, int target, int moneyChance, int itemChance);
    /// A bomb lying on the caster's tile.
    void (*layBomb)(int record, int caster);
};
extern CombatHooks g_combatHooks;
void CombatHooks_Reset();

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
