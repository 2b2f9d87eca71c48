#pragma once

/// The actions that the rules single out. Each row of that id has the same name as its key.
namespace ActionId {
enum Id : int {
    Stand = 0,
    Walk = 1,
    Arrow = 2,
    OffHandAttack = 3,
    LightArrow = 4,
    Missile = 5,
    DarkArrow = 6,
    Attack = 7,
    Volley = 8,
    Sleep = 9,
    IceArrow = 11,
    Bomb = 13,
    Justice = 20,
    Charge = 21,
    Spin = 23,
    Assassination = 32,
    Blind = 35,
    Hammer = 47,
    FireBall = 56,
    Cold = 58,
    HellFire = 60,
    Holy = 69,
    MagicChain = 73,
    EnchantStrike = 75,
    Stone = 91,
    Poison = 92,
    Thorn = 93,
    BossThorns = 94,
};
}  // namespace ActionId

/// What one unit of an action does to its target (`ActUnit_nType`).
namespace UnitKind {
enum Id : int {
    Physical = 1,       ///< a blow, against defence
    Magic = 2,          ///< a spell's damage, against magic resistance
    OverTime = 3,       ///< damage or healing in ticks
    Heal = 4,           ///< hit points back at once
    ChangeState = 5,    ///< gives or cures a state (stun, poison, sleep...)
    Buff = 6,           ///< a timed change of one attribute
    Passive = 7,        ///< a lasting bonus of a learned skill
    Dispel = 8,         ///< ends the target's timed changes
    CoolDownReset = 9,  ///< makes skills ready again
    ChangeAttr = 10,    ///< moves a value between attributes
    Recalculate = 11,   ///< has an attribute worked out again
    HpToMp = 12,        ///< turns hit points into mana
    Nothing = 13,       ///< a unit that only shows
    Summon = 14,        ///< calls up monsters beside the caster
    StatBuff = 15,      ///< a timed change of a base stat
    Bonus = 16,         ///< adds to the blow's damage
    Steal = 17,         ///< takes an item from a monster
    Taunt = 18,         ///< draws the monsters' hate
    Drain = 19,         ///< damage that heals the attacker
    Bomb = 20,          ///< lays a bomb on the ground
};
}  // namespace UnitKind
