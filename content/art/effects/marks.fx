# Markers of the field.
pack effect_common.tve
drawing marks.svg
canvas 64 64
origin 32 32

# Where a tap sends the hero, centred on the cell: corners close in on ground or a person (0-4), red on a foe (5-9) (blended).
ink off
set imgTarget
frame aim-ground scale 1.80 ; aim-ground-dot
frame aim-ground scale 1.50 ; aim-ground-dot
frame aim-ground scale 1.25 ; aim-ground-dot
frame aim-ground scale 1.05 ; aim-ground-dot
frame aim-ground scale 0.90 ; aim-ground-dot dim 1
frame aim-foe scale 1.80 ; aim-foe-dot
frame aim-foe scale 1.50 ; aim-foe-dot
frame aim-foe scale 1.25 ; aim-foe-dot
frame aim-foe scale 1.05 ; aim-foe-dot
frame aim-foe scale 0.90 ; aim-foe-dot dim 1

# A pressed pad button: light wells up under the finger and ripples away (blended).
ink off
set imgTouchEffect
frame touch-core scale 0.5
frame touch-core scale 0.8 ; touch-ring scale 0.6
frame touch-core ; touch-ring scale 0.8
frame touch-core dim 1 ; touch-ring
frame touch-core dim 2 ; touch-ring scale 1.15
frame touch-ring scale 1.3 dim 1
frame touch-ring scale 1.45 dim 2
frame touch-ring scale 1.6 dim 3
frame touch-ring scale 1.7 dim 4

# The marks stand a little below their hot spot, so that they sit just over the head.
origin 32 24
# A question over a figure, standing on its hot spot.
ink on
set imgEffect_Q
frame mark-q

# A call for attention: the party's "follow me" and a scene's second mark.
ink on
set imgEffect_E
frame mark-e

origin 32 18
# Over NPCs: a quest to begin (0), a quest to report (1), something to say (2), and a note to read (3).
ink on
set imgNPCState
frame state-offer
frame state-report
frame state-talk
frame state-scroll

# The balloon tails: the game places their top left corner.
canvas 12 8
origin 0 0
# Over a box below the speaker; its base overlaps the box's top edge.
ink off
set imgBalloon
frame tail-up

# Under a box above the speaker.
ink off
set imgBalloonR
frame tail-down
