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
