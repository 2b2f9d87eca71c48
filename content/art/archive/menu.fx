# The game menu's titles and tab row and the form buttons' captions, drawn plain from menu.svg.
pack didedeve.bar
drawing menu.svg
canvas 120 32
origin 0 0
ink off

# Titles by menu page; only the options (3) and help (4) pages have a backdrop.
set imgMenuStr
frame -
frame -
frame -
frame title-options
frame title-help

# The ornament beside a title.
set imgMenuCursor
frame title-ornament

# The tab row, tab 0 first.
set imgUI_TabOff
frame tab-0
frame tab-1
frame tab-2
frame tab-3
frame tab-4
frame tab-5
frame tab-6

# Form button captions by number: 2 cancel and 7 OK are the two the forms show.
set imgUI_Text
frame -
frame -
frame caption-cancel
frame -
frame -
frame -
frame -
frame caption-ok
