#pragma once

// Enchanting with scrolls, fitting ether options, and the blinking of a lit bomb's icon.

/// Success chance in per cent of enchanting from level `level` with a scroll of base `base`.
int Item_GetEnchantRate(int level, int base);
/// Applies a scroll or ether stone to an item; 1 when it was used (also when the enchant broke).
int Item_Enchant(int target, int tool);

/// The blinking of a lit bomb's icon: it blinks faster and faster.
struct BombBlink {
    int period = 10;
    int counter = 0;
    int firstIcon = 63;
    int secondIcon = 145;
};
extern BombBlink gItemAni;
void Item_ExplosiveSetAni(int counter, int period, int firstIcon, int secondIcon);
/// The icon to draw for the bomb this time; each call is one step of the blinking.
int Item_ExplosiveAni();
