# Blows landing, drawn at the middle of the struck figure.
pack effect_common.tve
drawing combat.svg
canvas 64 64
origin 32 32

# Added over the figure: flares out, then sinks into the orange.
ink off
set imgEffect_Hit
frame hit-burst scale 0.45
frame hit-burst scale 0.85 ; hit-streaks scale 0.8
frame hit-burst scale 1 turn 10 ; hit-streaks
frame hit-burst scale 0.9 turn 20 dim 1 ; hit-streaks scale 1.15 dim 1
frame hit-burst scale 0.7 turn 30 dim 3 ; hit-streaks scale 1.3 dim 2

# A larger, redder burst for a critical blow, with a ring thrown off.
ink off
set imgEffect_Hit_Critical
frame crit-burst scale 0.4
frame crit-burst scale 0.8 ; crit-ring scale 0.6
frame crit-burst scale 1.05 turn 8 ; crit-ring scale 0.9
frame crit-burst scale 1 turn 16 dim 1 ; crit-ring scale 1.15 dim 1
frame crit-burst scale 0.8 turn 24 dim 3 ; crit-ring scale 1.35 dim 2

# The word (0, then 1 as it cools; drawn plain) and its gleam (2, 3; added).
ink off
set imgEffect_Critical
frame crit-word ink
frame crit-word-hot ink
frame crit-gleam
frame crit-gleam dim 2

# A missed blow: the word, then its pale gleam added over it.
ink off
set imgEffect_Miss
frame miss-word ink
frame miss-gleam

# A blocked blow: the shield, then a glint across its rim.
ink off
set imgEffect_Block
frame block-shield ink
frame block-gleam
