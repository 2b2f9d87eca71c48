#pragma once

/// The game's key numbers, as the key entry finds them in `swData`.
namespace GameKey {
enum Id : int {
    None = 0,
    Digit1 = 1,
    Digit2 = 2,
    Digit3 = 3,
    Digit5 = 5,
    Digit8 = 8,
    Zero = 10,
    Star = 11,
    Hash = 12,
    Back = 13,
    Left = 16,
    Right = 17,
    Up = 18,
    Down = 19,
    Ok = 20,
    SoftLeft = 21,
    SoftRight = 22,
    Released = 255,
    Clear = 279,
};
}  // namespace GameKey
