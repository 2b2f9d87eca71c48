# Marks over the head. The anchor is the top of the head; images stand above it.
pack effect_common.tve
drawing status.svg
canvas 64 64
origin 32 48

# Stunned: three stars go round the head, dimmer behind it.
ink off
set imgEffect_Stun
frame stun-orbit ; stun-star move 12.0 0.0 ; stun-star move -6.0 3.5 ; stun-star move -6.0 -3.5 dim 2
frame stun-orbit ; stun-star move 10.4 2.0 ; stun-star move -10.4 2.0 ; stun-star move -0.0 -4.0 dim 2
frame stun-orbit ; stun-star move 6.0 3.5 ; stun-star move -12.0 0.0 ; stun-star move 6.0 -3.5 dim 2
frame stun-orbit ; stun-star move 0.0 4.0 ; stun-star move -10.4 -2.0 dim 2 ; stun-star move 10.4 -2.0 dim 2

# Confused: the whorl turns a quarter each image.
ink off
set imgEffect_Chaos
frame chaos-whorl turn 0 ; chaos-dot turn 0
frame chaos-whorl turn 90 ; chaos-dot turn -60
frame chaos-whorl turn 180 ; chaos-dot turn -120
frame chaos-whorl turn 270 ; chaos-dot turn -180

# Silenced: the book (plain, under the crossing-out), then its glow.
ink off
set imgEffect_Skill
frame skill-book ink
frame skill-glow

# Asleep: letters that rise one more each image (0-3, plain), and their glows added under them (4-7).
ink off
set imgEffect_Mez
frame mez-z0 ink
frame mez-z1 ink
frame mez-z2 ink
frame mez-z3 ink
frame mez-glow0
frame mez-glow1
frame mez-glow2
frame mez-glow3

# Blinded: the eye (plain) and the gleam of the shut lid (added).
ink off
set imgEffect_Eye
frame eye-open ink
frame eye-gleam

# Poisoned: bubbles rising off the head, drawn plain and then added over themselves.
ink off
set imgEffect_Dot
frame dot-0 ink
frame dot-1 ink
frame dot-2 ink

# In pain: the jag at four sizes; the game grows and shrinks it.
ink on
set imgEffect_Pain
frame pain scale 0.8
frame pain scale 1
frame pain scale 1.2
frame pain scale 1.4

# Weakened: a violet cloud gathers over the head and rains down on it (added).
ink off
set imgEffect_Debuf
frame debuf-cloud scale 0.4
frame debuf-cloud scale 0.7
frame debuf-cloud scale 1 ; debuf-drop move -4 4
frame debuf-cloud ; debuf-drop move 3 7 ; debuf-drop move -4 9
frame debuf-cloud ; debuf-arrow move 0 8
frame debuf-cloud dim 1 ; debuf-arrow move 0 12 ; debuf-drop move 5 14
frame debuf-cloud dim 1 sx 1.1 ; debuf-arrow move 0 15 dim 1
frame debuf-cloud dim 2 sx 1.2 ; debuf-drop move -3 16 dim 2
frame debuf-cloud dim 3 sx 1.3

# Blessed: light gathers (0-2), an arrow rises in gold or blue (3-6), and each blessing peaks in its colour (7-11, added) with its emblem over it (12-16, plain).
ink off
set imgEffect_Buff
frame buff-spark move 0 8 scale 0.6
frame buff-shaft sy 0.4 move 0 6 ; buff-spark move -4 2
frame buff-shaft sy 0.8 ; buff-spark move 4 -4 ; buff-spark move -5 4 scale 0.7
frame buff-up move 0 -2 ; buff-ring-gold move 0 6
frame buff-up move 0 -6 dim 1 ; buff-ring-gold scale 1.2 move 0 6
frame buff-up move 0 -2 ; buff-ring-blue move 0 6
frame buff-up move 0 -6 dim 1 ; buff-ring-blue scale 1.2 move 0 6
frame buff-ring-red scale 1.3 move 0 6 ; buff-shaft dim 1
frame buff-ring-green scale 1.3 move 0 6 ; buff-shaft dim 1
frame buff-ring-gold scale 1.3 move 0 6 ; buff-shaft dim 1
frame buff-ring-blue scale 1.3 move 0 6 ; buff-shaft dim 1
frame buff-ring-rose scale 1.3 move 0 6 ; buff-shaft dim 1
frame emb-sword ink
frame emb-wing ink
frame emb-star ink
frame emb-shield ink
frame emb-heart ink


# The holy hammer: falls onto the head (0-4), strikes with a flash (5) and scatters (6-11).
ink off
set imgEffect_Hammer
frame hammer about 32 22 move 2 -6 turn -85 dim 2
frame hammer about 32 22 move 2 -5 turn -68 dim 1
frame hammer about 32 22 move 1 -4 turn -48
frame hammer about 32 22 move 1 -2 turn -26
frame hammer about 32 22 turn -8
frame hammer about 32 22 move 0 1 ; hammer-flash
frame hammer-flash scale 1.2 ; hammer-spark
frame hammer-flash scale 1.3 dim 1 ; hammer-spark scale 1.2
frame hammer-flash scale 1.4 dim 2 ; hammer-spark scale 1.4
frame hammer-spark scale 1.6 dim 1
frame hammer-spark scale 1.8 dim 2
frame hammer-spark scale 2 dim 3
