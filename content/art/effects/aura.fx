# Effects on the whole figure, drawn at the character's origin: the figure's middle is 16 pixels
# right of it and 32 below, its feet 52 below.
pack effect_common.tve
drawing aura.svg
canvas 96 112
origin 32 40

# Level up: a ring opens on the ground, a golden column rises with sparks and the words, then thins away (blended).
ink off
set imgEffect_LV
frame lv-ring scale 0.4
frame lv-ring scale 0.7 ; lv-column about 48 92 sy 0.3
frame lv-ring ; lv-column about 48 92 sy 0.6
frame lv-ring scale 1.1 ; lv-column about 48 92 sy 0.9 ; lv-sparks sy 0.5
frame lv-ring scale 1.2 ; lv-column about 48 92 ; lv-sparks sy 0.7 ; lv-word
frame lv-ring scale 1.25 dim 1 ; lv-column about 48 92 ; lv-sparks ; lv-word move 0 -2
frame lv-column about 48 92 ; lv-sparks move 0 -3 ; lv-word move 0 -4
frame lv-column about 48 92 sx 0.9 ; lv-sparks move 0 -6 ; lv-word move 0 -5
frame lv-column about 48 92 sx 0.8 dim 1 ; lv-sparks move 0 -9 ; lv-word move 0 -6
frame lv-column about 48 92 sx 0.65 dim 1 ; lv-sparks move 0 -12 dim 1 ; lv-word move 0 -7
frame lv-column about 48 92 sx 0.5 dim 2 ; lv-sparks move 0 -15 dim 1 ; lv-word move 0 -8 dim 1
frame lv-column about 48 92 sx 0.35 dim 3 ; lv-sparks move 0 -18 dim 2 ; lv-word move 0 -9 dim 2
frame lv-sparks move 0 -21 dim 3 ; lv-word move 0 -10 dim 3

# Appearing: a circle of runes draws itself on the ground and a violet shaft brings the figure in.
ink off
set imgEffect_Summon
frame summon-circle scale 0.3
frame summon-circle scale 0.55
frame summon-circle scale 0.8 turn 0
frame summon-circle
frame summon-circle ; summon-shaft about 48 92 sy 0.3
frame summon-circle ; summon-shaft about 48 92 sy 0.7
frame summon-circle ; summon-shaft about 48 92
frame summon-circle dim 1 ; summon-shaft about 48 92 sx 0.85
frame summon-circle dim 1 ; summon-shaft about 48 92 sx 0.65 dim 1
frame summon-circle dim 2 ; summon-shaft about 48 92 sx 0.45 dim 1
frame summon-circle dim 2 scale 1.1 ; summon-shaft about 48 92 sx 0.3 dim 2
frame summon-circle dim 3 scale 1.2 ; summon-shaft about 48 92 sx 0.15 dim 3
frame summon-circle dim 4 scale 1.3

# The ruler's call, after the circle: a golden burst and a crown over the head (0 is never shown).
ink off
set imgEffect_Authority
frame -
frame authority-burst scale 0.3
frame authority-burst scale 0.6 ; crown move 0 10
frame authority-burst scale 0.9 ; crown move 0 6
frame authority-burst scale 1 turn 8 ; crown move 0 3
frame authority-burst scale 1 turn 16 dim 1 ; crown
frame authority-burst scale 0.9 turn 24 dim 1 ; crown
frame authority-burst scale 0.8 turn 32 dim 2 ; crown
frame authority-burst scale 0.7 turn 40 dim 2 ; crown dim 1
frame authority-burst scale 0.6 turn 48 dim 3 ; crown dim 1 move 0 -3
frame crown dim 2 move 0 -6
frame crown dim 3 move 0 -9

# Healing: green light wells up and crosses float off the figure.
ink off
set imgEffect_Heal
frame heal-ring scale 0.5
frame heal-ring scale 0.8 ; heal-glow sy 0.4
frame heal-ring ; heal-glow sy 0.7 ; heal-cross move 0 6 scale 0.6
frame heal-ring ; heal-glow ; heal-cross move -8 4 ; heal-cross move 8 -2 scale 0.7
frame heal-ring dim 1 ; heal-glow ; heal-cross move -9 -4 ; heal-cross move 9 -10 scale 0.8 ; heal-cross move 0 6 scale 0.6
frame heal-ring dim 1 ; heal-glow ; heal-cross move -9 -12 ; heal-cross move 9 -18 scale 0.8 ; heal-cross move 0 -2 scale 0.7
frame heal-ring dim 2 ; heal-glow dim 1 ; heal-cross move -9 -20 ; heal-cross move 9 -26 scale 0.8 ; heal-cross move 0 -10 scale 0.7
frame heal-glow dim 1 sx 0.8 ; heal-cross move -9 -27 dim 1 ; heal-cross move 9 -33 scale 0.8 ; heal-cross move 0 -18 scale 0.7
frame heal-glow dim 2 sx 0.6 ; heal-cross move -9 -33 dim 2 ; heal-cross move 9 -39 scale 0.8 dim 1 ; heal-cross move 0 -25 scale 0.7 dim 1
frame heal-cross move 9 -44 scale 0.8 dim 2 ; heal-cross move 0 -31 scale 0.7 dim 2
frame heal-cross move 0 -36 scale 0.7 dim 3

# Mana restored: blue motes climb the figure from a ring on the ground (added).
ink off
set imgEffect_Mana
frame mana-ring scale 0.50 ; mana-mote move -9 14
frame mana-ring scale 0.60 ; mana-mote move -9 8 ; mana-mote move 8 8
frame mana-ring scale 0.70 ; mana-glow ; mana-mote move -9 2 ; mana-mote move 8 2 ; mana-mote move 0 18
frame mana-ring scale 0.80 ; mana-glow ; mana-mote move -9 -4 ; mana-mote move 8 -4 ; mana-mote move 0 12 ; mana-mote move -4 2
frame mana-ring scale 0.90 dim 1 ; mana-glow ; mana-mote move -9 -10 dim 1 ; mana-mote move 8 -10 ; mana-mote move 0 6 ; mana-mote move -4 -4 ; mana-mote move 11 16
frame mana-ring scale 1.00 dim 1 ; mana-glow dim 1 ; mana-mote move -9 -16 dim 2 ; mana-mote move 8 -16 dim 1 ; mana-mote move 0 0 ; mana-mote move -4 -10 ; mana-mote move 11 10
frame mana-ring scale 1.00 dim 1 ; mana-glow dim 1 ; mana-mote move -9 -22 dim 3 ; mana-mote move 8 -22 dim 2 ; mana-mote move 0 -6 dim 1 ; mana-mote move -4 -16 ; mana-mote move 11 4
frame mana-ring scale 1.00 dim 1 ; mana-glow dim 2 ; mana-mote move 8 -28 dim 3 ; mana-mote move 0 -12 dim 2 ; mana-mote move -4 -22 dim 1 ; mana-mote move 11 -2
frame mana-glow dim 2 ; mana-mote move 0 -18 dim 3 ; mana-mote move -4 -28 dim 2 ; mana-mote move 11 -8 dim 1
frame mana-mote move -4 -34 dim 3 ; mana-mote move 11 -14 dim 2
frame mana-mote move 11 -20 dim 3

# Strengthened: a white shimmer passes round the figure (added).
ink off
set imgEffect_Buf
frame buf-glint move -8 10 scale 0.6
frame buf-shimmer sy 0.6 ; buf-glint move 8 -6
frame buf-shimmer ; buf-glint move -9 -14
frame buf-shimmer turn 12 dim 1 ; buf-glint move 10 4 scale 0.8
frame buf-shimmer turn 24 dim 2 ; buf-glint move 0 -20 scale 0.6
frame buf-shimmer turn 36 dim 3

# The blessed sword: a blade of light drops through the figure and rings out on the ground.
ink off
set imgEffect_SwordGrace
frame grace-sword move 0 -40 dim 2
frame grace-sword move 0 -30 dim 1
frame grace-sword move 0 -18
frame grace-sword move 0 -6
frame grace-sword ; grace-ring scale 0.6
frame grace-sword ; grace-ring
frame grace-sword dim 1 ; grace-ring scale 1.2 dim 1
frame grace-sword dim 2 move 0 -3 ; grace-ring scale 1.35 dim 2
frame grace-sword dim 3 move 0 -6 ; grace-ring scale 1.5 dim 3
frame grace-ring scale 1.6 dim 4

# Fury of the gods: flames leap up round the figure from a burning ring.
ink off
set imgEffect_GodFury
frame flame-ring scale 0.40 ; flame about 0 0 move 34 88 sy 0.30 sx 0.90
frame flame-ring scale 0.52 ; flame about 0 0 move 34 88 sy 0.55 sx 0.90 ; flame about 0 0 move 62 88 sy 0.30 sx 0.90
frame flame-ring scale 0.64 ; flame about 0 0 move 34 88 sy 0.80 sx 0.90 ; flame about 0 0 move 62 88 sy 0.55 sx 0.90 ; flame about 0 0 move 41 90 sy 0.30 sx 0.90
frame flame-ring scale 0.76 ; flame about 0 0 move 34 88 sy 1.05 sx 0.90 ; flame about 0 0 move 62 88 sy 0.80 sx 0.90 ; flame about 0 0 move 41 90 sy 0.55 sx 0.90 ; flame about 0 0 move 55 90 sy 0.30 sx 0.90
frame flame-ring scale 0.88 ; flame about 0 0 move 34 88 sy 1.30 sx 0.90 ; flame about 0 0 move 62 88 sy 1.05 sx 0.90 ; flame about 0 0 move 41 90 sy 0.80 sx 0.90 ; flame about 0 0 move 55 90 sy 0.55 sx 0.90 ; flame about 0 0 move 48 92 sy 0.36 sx 1.10
frame flame-ring scale 1.00 ; flame about 0 0 move 34 88 sy 1.50 sx 0.90 ; flame about 0 0 move 62 88 sy 1.30 sx 0.90 ; flame about 0 0 move 41 90 sy 1.05 sx 0.90 ; flame about 0 0 move 55 90 sy 0.80 sx 0.90 ; flame about 0 0 move 48 92 sy 0.66 sx 1.10
frame flame-ring scale 1.00 dim 1 ; flame about 0 0 move 34 88 sy 1.50 sx 0.90 ; flame about 0 0 move 62 88 sy 1.50 sx 0.90 ; flame about 0 0 move 41 90 sy 1.30 sx 0.90 ; flame about 0 0 move 55 90 sy 1.05 sx 0.90 ; flame about 0 0 move 48 92 sy 0.96 sx 1.10
frame flame-ring scale 1.00 dim 1 ; flame about 0 0 move 34 88 sy 1.50 sx 0.90 ; flame about 0 0 move 62 88 sy 1.50 sx 0.90 ; flame about 0 0 move 41 90 sy 1.50 sx 0.90 ; flame about 0 0 move 55 90 sy 1.30 sx 0.90 ; flame about 0 0 move 48 92 sy 1.26 sx 1.10
frame flame-ring scale 1.00 dim 2 ; flame about 0 0 move 34 88 sy 1.50 sx 0.90 dim 1 ; flame about 0 0 move 62 88 sy 1.50 sx 0.90 dim 1 ; flame about 0 0 move 41 90 sy 1.50 sx 0.90 dim 1 ; flame about 0 0 move 55 90 sy 1.50 sx 0.90 dim 1 ; flame about 0 0 move 48 92 sy 1.56 sx 1.10 dim 1
frame flame-ring scale 1.00 dim 2 ; flame about 0 0 move 34 88 sy 1.50 sx 0.90 dim 2 ; flame about 0 0 move 62 88 sy 1.50 sx 0.90 dim 2 ; flame about 0 0 move 41 90 sy 1.50 sx 0.90 dim 2 ; flame about 0 0 move 55 90 sy 1.50 sx 0.90 dim 2 ; flame about 0 0 move 48 92 sy 1.80 sx 1.10 dim 2
frame flame-ring scale 1.00 dim 3 ; flame about 0 0 move 34 88 sy 1.50 sx 0.90 dim 3 ; flame about 0 0 move 62 88 sy 1.50 sx 0.90 dim 3 ; flame about 0 0 move 41 90 sy 1.50 sx 0.90 dim 3 ; flame about 0 0 move 55 90 sy 1.50 sx 0.90 dim 3 ; flame about 0 0 move 48 92 sy 1.80 sx 1.10 dim 3
frame flame-ring scale 1.00 dim 3

# Closing: a flash (0), and a swirl that tightens and turns as the figure is folded away (blended out of the background).
ink off
set imgEffect_Closed
frame closed-flash
frame closed-swirl scale 1.2 dim 2
frame closed-swirl scale 1 turn 40 dim 1
frame closed-swirl scale 0.8 turn 80
frame closed-swirl scale 0.6 turn 120
frame closed-swirl scale 0.4 turn 160 ; closed-flash sx 0.4 sy 0.6

# Burning: flames flare up from the feet and die down to embers (added).
ink off
set imgEffect_Fire
frame fire-body about 48 92 scale 0.4
frame fire-body about 48 92 scale 0.7
frame fire-body about 48 92 ; fire-embers sy 0.5
frame fire-body about 48 92 sy 1.15 ; fire-embers
frame fire-body about 48 92 sy 1.1 dim 1 ; fire-embers move 0 -6
frame fire-body about 48 92 sy 0.8 dim 2 ; fire-embers move 0 -12 dim 1
frame fire-body about 48 92 sy 0.5 dim 3 ; fire-embers move 0 -18 dim 2

# Frozen: frost mist gathers and shards of ice grow up the figure (added).
ink off
set imgEffect_Cold
frame cold-mist scale 0.5
frame cold-mist scale 0.8 ; cold-shards scale 0.4 move 0 10
frame cold-mist ; cold-shards scale 0.7 move 0 5
frame cold-mist ; cold-shards
frame cold-mist ; cold-shards ; cold-glint move -8 -14
frame cold-mist dim 1 ; cold-shards ; cold-glint move 9 -4
frame cold-mist dim 1 scale 1.1 ; cold-shards dim 1 ; cold-glint move 2 -22 scale 0.7
frame cold-mist dim 2 scale 1.2 ; cold-shards dim 1
frame cold-mist dim 3 scale 1.3 ; cold-shards dim 2
frame cold-shards dim 3

# A bomb going off, drawn plain: a white flash, a ragged ball of flame that flings out grit
# and sparks, then smoke that billows up with embers still glowing in it.
ink off
set imgEffect_Bomb
frame bomb-flash scale 0.8 ink
frame bomb-burst scale 0.7 ink
frame bomb-burst ink
frame bomb-smoke scale 0.9 move 0 -2 ink ; bomb-burst scale 0.75 dim 1 move 0 4
frame bomb-smoke scale 1.1 move 0 -6 ink ; bomb-embers
frame bomb-smoke scale 1.25 move 0 -11 dim 2 ink ; bomb-embers dim 2 move 0 2

# The selected hero's target: a broken red ring under its feet (blended).
ink off
set imgTargeted
frame targeted

# The hero under command: a golden ring under the feet (blended).
ink off
set imgSelected
frame selected

# An NPC in reach: a soft pool of light under it (blended).
ink off
set imgNpcSelected
frame npc-selected

# Rooted: glowing vines hold the feet (blended).
ink off
set imgEffect_NoMove
frame nomove

# The party leader's crown, drawn plain at the left end of the bar over the head.
canvas 16 16
origin 1 2
ink on
set imgMainCharacter
frame main-crown
