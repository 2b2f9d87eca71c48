#include "game/ui/input_form.h"

#include "game/ui/drawing_kit.h"
#include "game/ui/widgets.h"
#include "runtime/key_layout.h"

namespace {

constexpr int kClearKey = 13;
constexpr int kZeroKey = 10;
constexpr int kFormButtonWidth = 34, kFormButtonHeight = 13;
constexpr int kOkCaption = 7, kCancelCaption = 2;

enum class Direction { None, Left, Right, Up, Down };

Direction directionOf(int key) {
    const int k = KeySet_Redefine(key);
    if (k == KeySet_nData[kKeyRoleLeft]) return Direction::Left;
    if (k == KeySet_nData[kKeyRoleRight]) return Direction::Right;
    if (k == KeySet_nData[kKeyRoleUp]) return Direction::Up;
    if (k == KeySet_nData[kKeyRoleDown]) return Direction::Down;
    return Direction::None;
}

}  // namespace

int Cursor_Move(int key, int& pos, int columns, int rows) {
    const int n = columns * rows;
    if (pos == -1 || n <= 0) return 0;
    const Direction d = directionOf(key);
    int next = pos;
    switch (d) {
    case Direction::Left:
    case Direction::Right:
        if (columns == 1) return 0;
        next = d == Direction::Left ? (pos - 1 + n) % n : (pos + 1) % n;
        break;
    case Direction::Up:
    case Direction::Down:
        if (rows == 1) return 0;
        next = d == Direction::Up ? (pos - columns + n) % n : (pos + columns) % n;
        break;
    default: return 0;
    }
    pos = next;
    Desc_bRepaint = 1;
    return 1;
}

int IForm_PressKeyDir(int key, int& index, int n) {
    if (n <= 0) return 0;
    const Direction d = directionOf(key);
    const bool back = d == Direction::Left || (n > 2 && d == Direction::Up);
    const bool forward = d == Direction::Right || (n > 2 && d == Direction::Down);
    if (!back && !forward) return 0;
    index = back ? (index - 1 + n) % n : (index + 1) % n;
    return 1;
}

int IForm_PressKeyNum(int key, int& value, int max) {
    if (key == kClearKey) {
        if (value <= 0) return 0;
        value /= 10;
        return 1;
    }
    if (key < 1 || key > kZeroKey) return 0;
    const int digit = key == kZeroKey ? 0 : key;
    if (value > max / 10 || digit > max - 10 * value) return 0;
    const int next = 10 * value + digit;
    if (next <= 0 || next > max) return 0;
    value = next;
    return 1;
}

void IForm_DrawDefaultButton(int x, int y, int w, int count, int cursor) {
    const int right = x + w - kFormButtonWidth;
    UI_DrawTextImgButton(x, y, kFormButtonWidth, kFormButtonHeight, {}, kOkCaption, -2);
    UI_DrawTextImgButton(right, y, kFormButtonWidth, kFormButtonHeight, {}, kCancelCaption, -2);
    if (cursor == count - 2) UI_DrawCursorRect(x - 3, y - 3, kFormButtonWidth + 6, kFormButtonHeight + 6, 1);
    if (cursor == count - 1)
        UI_DrawCursorRect(right - 3, y - 3, kFormButtonWidth + 6, kFormButtonHeight + 6, 1);
}
