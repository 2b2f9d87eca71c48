# Flying things, drawn centred on their position. Angle image k points k x 22.5 degrees from
# straight down toward the right; the game turns them by quarters for the other directions.
pack effect_common.tve
drawing missiles.svg
canvas 48 48
origin 24 24

# An arrow (blended, so pale wood and a bright head).
ink off
set imgEffect_bow_arrow
frame bow-arrow
frame bow-arrow turn -22.5 about 24 24
frame bow-arrow turn -45 about 24 24
frame bow-arrow turn -67.5 about 24 24

# An arrow of light; an empowered arrow is this under the plain one.
ink off
set imgEffect_light_arrow
frame light-arrow
frame light-arrow turn -22.5 about 24 24
frame light-arrow turn -45 about 24 24
frame light-arrow turn -67.5 about 24 24

# A dark arrow, violet.
ink off
set imgEffect_dark_arrow
frame dark-arrow
frame dark-arrow turn -22.5 about 24 24
frame dark-arrow turn -45 about 24 24
frame dark-arrow turn -67.5 about 24 24

# An ice arrow, crystal blue.
ink off
set imgEffect_ice_arrow
frame ice-arrow
frame ice-arrow turn -22.5 about 24 24
frame ice-arrow turn -45 about 24 24
frame ice-arrow turn -67.5 about 24 24

# The fire ball, its flames streaming behind it.
ink off
set imgEffect_Fire_Ball
frame fire-ball
frame fire-ball turn -22.5 about 24 24
frame fire-ball turn -45 about 24 24
frame fire-ball turn -67.5 about 24 24

# The magic missile, flickering between two sparks (added).
ink off
set iimgEffect_Magic_Missile
frame missile-a
frame missile-b

# Poison spat at a foe; the thorn bush throws the same glob.
ink off
set imgEffect_poison
frame poison

# A thrown stone, drawn plain.
ink on
set imgEffect_stone
frame stone

# The refusal cross, drawn plain.
ink on
set imgEffect_NoX
frame no-x

# A bomb's blast, one image a cell: the game draws it at the cell's top left and spreads it
# outward in a diamond.
canvas 48 48
origin 8 8
# The blast flares, scatters and leaves smoke rising off its embers (blended).
ink off
set imgEffect_Mine
frame blast scale 0.5
frame blast scale 0.9
frame blast dim 1 turn 20 ; blast-smoke scale 0.55 move 0 -6
frame blast scale 0.6 dim 2 turn 40 ; blast-smoke scale 0.95 move 0 -4
frame blast-smoke scale 1.2 dim 1 move 0 -6
