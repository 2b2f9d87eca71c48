# Ice and holy light, at the middle of the struck figure.
pack effect_common.tve
drawing elements.svg
canvas 64 64
origin 32 32

# Ice bursting from the figure in shards; the last two images fade what is left (added).
ink off
set imgEffect_Ice
frame ice-burst scale 0.4
frame ice-burst scale 0.8 ; ice-chips scale 0.7
frame ice-burst ; ice-chips
frame ice-burst dim 1 turn 10 ; ice-chips scale 1.2 dim 1
frame ice-burst dim 2 turn 20 scale 0.9 ; ice-chips scale 1.4 dim 2
frame ice-burst dim 3 turn 30 scale 0.8 ; ice-chips scale 1.5 dim 3
frame ice-chips scale 1.6 dim 4

# Holy light: the flying orb (0), then a cross of light that flares on the figure and fades (blended).
ink off
set imgEffect_Holy
frame holy-orb
frame holy-cross scale 0.5 ; holy-orb
frame holy-cross scale 0.85 ; holy-rays scale 0.7
frame holy-cross ; holy-rays
frame holy-cross dim 1 ; holy-rays scale 1.2 dim 1
frame holy-cross dim 2 scale 1.1 ; holy-rays scale 1.35 dim 2

# The thorns that the thorn lord raises under its foe: the ground cracks and glows (0-2, added)
# and the thorns burst out (3-6, plain).
canvas 112 96
origin 56 90
# The crack glows, then thorns break through, reach full height and draw blood.
ink off
set imgEffectThornBoss
frame thorn-crack sx 0.4
frame thorn-crack sx 0.75
frame thorn-crack
frame thorns-short ink
frame thorns ink
frame thorns ink sy 1.1 about 56 90
frame thorns-bloody ink
