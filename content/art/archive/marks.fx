# Marks over characters, drawn plain from marks.svg.
pack didedeve.bar
drawing marks.svg
canvas 48 48
ink off

# Laid over the silenced book and the blind eye, above the head.
origin 24 36
set imgEffect_No
frame no-sign

# The taunt: the anger mark, and the shout that flashes around it.
set imgEffect_Taunt
frame taunt-vein
frame taunt-shout

# Where the first and the second shot of a pair strike, at the figure's middle.
origin 24 24
set imgEffect_Shot
frame shot-burst
frame shot-burst-second
