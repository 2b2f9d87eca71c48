#pragma once

// Small input helpers the screens share: a grid cursor, a choice cursor and number entry.

/// Moves the cell `pos` over a grid of columns x rows with wrap-around in reading order; 1 when it
/// moved (the description box is then marked for rebuilding). A cursor of -1 never moves.
int Cursor_Move(int key, int& pos, int columns, int rows);
/// Moves the cursor word `Cursor_nInfo` inside and between a left area (the equipment grid, or a
/// list when leftSource is not the equipment) and the bag on the right; 1 when it moved. On the
/// game menu's item page it also reaches the bag switch above the bag and the bag column beside it.
int Inven_MoveCursor(int key, int leftSource, int leftRowOffset, int leftCols, int leftRows, int rightSource,
                     int rightCols, int rightRows);
/// Left (and up, over more than two choices) steps back, right (and down) forward, with wrap; 1 then.
int IForm_PressKeyDir(int key, int& index, int n);
/// Keys 1-10 append a digit (10 is 0) while the value stays within 1..max; the clear key drops the
/// last digit. 1 when the value changed.
int IForm_PressKeyNum(int key, int& value, int max);
/// The form's OK and cancel buttons, its last two choices, with the cursor frame on the chosen one.
void IForm_DrawDefaultButton(int x, int y, int w, int count, int cursor);
