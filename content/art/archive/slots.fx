# The shortcut slots of the message box and the marks of list rows, drawn plain from slots.svg.
pack didedeve.bar
drawing slots.svg
canvas 24 24
origin 0 0
ink off

# The empty slot, filling the 17-pixel slot.
set imgActBlank
frame slot-empty

# Key labels: digits 1-9 and 0, then OK, left, right, up, down, '#' and '*'.
set imgUI_Num
frame key-1
frame key-2
frame key-3
frame key-4
frame key-5
frame key-6
frame key-7
frame key-8
frame key-9
frame key-0
frame key-ok
frame key-left
frame key-right
frame key-up
frame key-down
frame key-hash
frame key-star

# The lozenge before a market row's label.
set imgUI_HeadMark
frame head-mark
