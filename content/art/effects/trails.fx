# Weapon trails, drawn at the character's origin. Image 3n + d is effect n facing down, left and up
# (facing right is the left one mirrored); 102 on are the bright cores laid over strikes (at 3n + d + 102),
# 108-111 the spin's whirl.
pack effect_act.tve
drawing trails.svg
canvas 96 112
origin 32 40
ink off
set imgEffect_Act
# 0: the knight's slash, in three steps (added)
frame act-0-0
frame act-0-1
frame act-0-2
frame act-1-0
frame act-1-1
frame act-1-2
frame act-2-0
frame act-2-1
frame act-2-2
# 3: the thief's stab, a quick thin double streak (added)
frame act-3-0
frame act-3-1
frame act-3-2
# 4: the knight's heavy strikes
frame act-4-0
frame act-4-1
frame act-4-2
frame act-5-0
frame act-5-1
frame act-5-2
# 6: the priest's mace: a short heavy smear throwing grit, then the blow
frame act-6-0
frame act-6-1
frame act-6-2
frame act-7-0
frame act-7-1
frame act-7-2
# 8: the thief's crossed cuts
frame act-8-0
frame act-8-1
frame act-8-2
frame act-9-0
frame act-9-1
frame act-9-2
frame act-10-0
frame act-10-1
frame act-10-2
# 11: the common skill swing, a wide golden sweep of three arcs
frame act-11-0
frame act-11-1
frame act-11-2
frame act-12-0
frame act-12-1
frame act-12-2
frame act-13-0
frame act-13-1
frame act-13-2
# 14: the enchanted strike, a thin violet arc strewn with sparks
frame act-14-0
frame act-14-1
frame act-14-2
frame act-15-0
frame act-15-1
frame act-15-2
frame act-16-0
frame act-16-1
frame act-16-2
# 17: the off-hand blow, a short blunt arc with speed lines
frame act-17-0
frame act-17-1
frame act-17-2
frame act-18-0
frame act-18-1
frame act-18-2
# 19: the thief's venom cuts, a thin double streak shedding drops
frame act-19-0
frame act-19-1
frame act-19-2
frame act-20-0
frame act-20-1
frame act-20-2
frame act-21-0
frame act-21-1
frame act-21-2
# 22: strikes of fire, ice, light and shadow that actions may name
frame act-22-0
frame act-22-1
frame act-22-2
frame act-23-0
frame act-23-1
frame act-23-2
frame act-24-0
frame act-24-1
frame act-24-2
frame act-25-0
frame act-25-1
frame act-25-2
frame act-26-0
frame act-26-1
frame act-26-2
frame act-27-0
frame act-27-1
frame act-27-2
frame act-28-0
frame act-28-1
frame act-28-2
frame act-29-0
frame act-29-1
frame act-29-2
frame act-30-0
frame act-30-1
frame act-30-2
frame act-31-0
frame act-31-1
frame act-31-2
frame act-32-0
frame act-32-1
frame act-32-2
frame act-33-0
frame act-33-1
frame act-33-2
# 102-107: the cores of the first two slashes; 108-111: the spin; 112-113: its fading whirl; 114-119: the cores of the heavy strikes
frame core-0-0
frame core-0-1
frame core-0-2
frame core-1-0
frame core-1-1
frame core-1-2
frame spin-0
frame spin-1
frame spin-2
frame spin-3
frame spin-0 dim 1
frame spin-2 dim 2
frame core-4-0
frame core-4-1
frame core-4-2
frame core-5-0
frame core-5-1
frame core-5-2
