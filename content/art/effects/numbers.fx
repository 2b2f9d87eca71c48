# Damage numbers. The game lays digits out from the left, one pixel apart, so each image keeps
# its hot spot at its top left corner.
pack effect_common.tve
drawing numbers.svg
canvas 16 18
origin 0 0
ink on
set imgNum_Effect
# a critical number as it lands
frame crit-0
frame crit-1
frame crit-2
frame crit-3
frame crit-4
frame crit-5
frame crit-6
frame crit-7
frame crit-8
frame crit-9
# its flash
frame flash-0
frame flash-1
frame flash-2
frame flash-3
frame flash-4
frame flash-5
frame flash-6
frame flash-7
frame flash-8
frame flash-9
# damage dealt to foes, and a critical number as it fades
frame dealt-0
frame dealt-1
frame dealt-2
frame dealt-3
frame dealt-4
frame dealt-5
frame dealt-6
frame dealt-7
frame dealt-8
frame dealt-9
# damage the party takes
frame taken-0
frame taken-1
frame taken-2
frame taken-3
frame taken-4
frame taken-5
frame taken-6
frame taken-7
frame taken-8
frame taken-9
