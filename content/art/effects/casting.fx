# A spell being cast, at the character's origin (shifted to the caster's hands for the casters).
pack effect_common.tve
drawing casting.svg
canvas 96 112
origin 32 40
ink off
set imgEffect_Cast
# 0-1: sparks drawn in
frame gather-0
frame gather-1
# 2-4: the glow at the hands facing down, left and up
frame orb-down
frame orb-left
frame orb-up
# 5-10: the release; 5 also serves facing right, mirrored, so it is centred on the figure
frame orb-mid ; cast-ring scale 0.5
frame cast-burst scale 0.6 ; cast-ring scale 0.8
frame cast-burst ; cast-ring
frame cast-burst scale 1.1 turn 15 dim 1 ; cast-ring scale 1.15
frame cast-burst scale 1.15 turn 30 dim 2 ; cast-ring scale 1.3 dim 1
frame cast-ring scale 1.45 dim 2
