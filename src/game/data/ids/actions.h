#pragma once

/// The actions that the rules single out. Each row of that id has the same name as its key.
namespace ActionId {
enum Id : int {
    Stand = 0,
    Walk = 1,
    OffHandAttack = 3,
    Attack = 7,
    Volley = 8,
    IceArrow = 11,
    Justice = 20,
    Charge = 21,
    Spin = 23,
    Hammer = 47,
    FireBall = 56,
    Holy = 69,
};
}  // namespace ActionId
