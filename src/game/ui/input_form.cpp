/*
 * Turns game keys into moves of a grid cursor, a choice in a form, a typed number or the held-item
 * cursor on the inventory screens. The key routines return 1 when they have used the key and 0
 * when the caller may use it for something else. Inven_MoveCursor unpacks its position from
 * Cursor_nInfo, tries the crossings between areas first, and leaves the remaining moves to
 * Cursor_Move or the list widget before packing the result again.
 */
#include "game/ui/input_form.h"

#include <algorithm>
#include <cstdint>

#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/shell/frame.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/game_menu.h"
#include "game/ui/list_widget.h"
#include "game/world/game_state.h"
#include "runtime/key_layout.h"

namespace {

constexpr int kClearKey = 13;
// Keys 1-9 are the digits themselves, and key 10 stands for 0.
constexpr int kZeroKey = 10;
constexpr int kFormButtonWidth = 34, kFormButtonHeight = 13;
constexpr int kOkCaption = 7, kCancelCaption = 2;

}  // namespace

// Cells are numbered row by row and moves wrap around. In a grid of 2 columns by 4 rows, Right
// from 1 goes to 2 in the next row, and Up from 1 goes to 7 in the same column. A position of -1
// means no cursor and is left alone.
int Cursor_Move(int key, int& pos, int columns, int rows) {
    const int n = columns * rows;
    if (pos == -1 || n <= 0) return 0;
    const KeyDirection d = KeySet_Direction(key);
    int next = pos;
    switch (d) {
    case KeyDirection::Left:
    case KeyDirection::Right:
        if (columns == 1) return 0;
        // Adding n before the remainder keeps a step back from cell 0 from going negative.
        next = d == KeyDirection::Left ? (pos - 1 + n) % n : (pos + 1) % n;
        break;
    case KeyDirection::Up:
    case KeyDirection::Down:
        if (rows == 1) return 0;
        next = d == KeyDirection::Up ? (pos - columns + n) % n : (pos + columns) % n;
        break;
    default: return 0;
    }
    pos = next;
    Desc_bRepaint = 1;
    return 1;
}

int IForm_PressKeyDir(int key, int& index, int n) {
    if (n <= 0) return 0;
    const KeyDirection d = KeySet_Direction(key);
    // Up and Down count only with more than two choices; with two, they are left to the caller.
    const bool back = d == KeyDirection::Left || (n > 2 && d == KeyDirection::Up);
    const bool forward = d == KeyDirection::Right || (n > 2 && d == KeyDirection::Down);
    if (!back && !forward) return 0;
    index = back ? (index - 1 + n) % n : (index + 1) % n;
    return 1;
}

int IForm_PressKeyNum(int key, int& value, int max) {
    if (key == kClearKey) {
        if (value <= 0) return 0;
        // Drops the last digit: 57 becomes 5, then 0.
        value /= 10;
        return 1;
    }
    if (key < 1 || key > kZeroKey) return 0;
    const int digit = key == kZeroKey ? 0 : key;
    // Tested before multiplying, so the new value can't overflow. With a maximum of 250, 25
    // accepts a 0 but refuses a 3, and 26 accepts no digit.
    if (value > max / 10 || digit > max - 10 * value) return 0;
    const int next = 10 * value + digit;
    // Refuses a 0 typed on an empty value, so a zero comes only from clearing.
    if (next <= 0 || next > max) return 0;
    value = next;
    return 1;
}

void IForm_DrawDefaultButton(int x, int y, int w, int count, int cursor) {
    const int right = x + w - kFormButtonWidth;
    UI_DrawTextImgButton(x, y, kFormButtonWidth, kFormButtonHeight, {}, kOkCaption, -2);
    UI_DrawTextImgButton(right, y, kFormButtonWidth, kFormButtonHeight, {}, kCancelCaption, -2);
    // The two buttons are the last two of the form's count positions. With a count of 5, cursor 3
    // frames the left button, 4 the right, and 0-2 neither.
    if (cursor == count - 2) UI_DrawCursorRect(x - 3, y - 3, kFormButtonWidth + 6, kFormButtonHeight + 6, 1);
    if (cursor == count - 1)
        UI_DrawCursorRect(right - 3, y - 3, kFormButtonWidth + 6, kFormButtonHeight + 6, 1);
}

namespace {

/// The fields of the held-item cursor that the moves change.
struct CursorPlace {
    int source;
    int bag;
    int slot;
};

CursorPlace cursorPlace() {
    return {CursorWord::source(Cursor_nInfo), CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo)};
}

void storePlace(const CursorPlace& place) {
    // Starts from the current word so that the fields not set here, such as the mode, are kept.
    auto word = static_cast<uint32_t>(Cursor_nInfo);
    CursorWord::Source::set(word, place.source);
    CursorWord::Bag::set(word, place.bag);
    CursorWord::Slot::set(word, place.slot);
    Cursor_nInfo = static_cast<int>(word);
}

/// A move from one area into another.
int cross(const CursorPlace& place) {
    storePlace(place);
    Desc_SetRepaint(1);
    return 1;
}

/// The column of fitted bags beside the bag has one cell per carrying bag.
constexpr int kBagColumnCells = 4;

// The bag switch can be reached only in this state; elsewhere Up from the top row wraps within the
// grid.
bool onItemsPageWithNothingHeld() {
    return nState == ShellState::Game && nGameState == GAMESTATE_MENU && nGameSubState == MenuPage::Items &&
           CursorWord::mode(Cursor_nInfo) == CursorMode::Point;
}

}  // namespace

// The left area may be missing (leftSource -1). leftRowOffset is the left row that lies level with
// row 0 of the right grid. Crossings are tested before moves inside an area, because Cursor_Move
// would wrap at the edge instead of leaving it.
int Inven_MoveCursor(int key, int leftSource, int leftRowOffset, int leftCols, int leftRows, int rightSource,
                     int rightCols, int rightRows) {
    const KeyDirection d = KeySet_Direction(key);
    if (d == KeyDirection::None || leftCols <= 0 || rightCols <= 0 || rightRows <= 0) return 0;
    CursorPlace place = cursorPlace();
    const int rightRow = place.slot / rightCols;
    if (onItemsPageWithNothingHeld()) {
        if (place.source == CursorSource::BagSwitch) {
            if (d == KeyDirection::Up) return cross({rightSource, place.bag, (rightRows - 1) * rightCols});
            if (d == KeyDirection::Down) return cross({rightSource, place.bag, 0});
            // Left and Right both toggle: any carrying bag leads to the material bag, and the way
            // back always leads to bag 0.
            return cross({CursorSource::BagSwitch, place.bag == kMaterialBag ? 0 : kMaterialBag, 0});
        }
        if (place.source == rightSource && rightRow == 0 && d == KeyDirection::Up)
            return cross({CursorSource::BagSwitch, place.bag, place.slot});
    }
    if (place.source == leftSource && place.slot % leftCols == leftCols - 1 && d == KeyDirection::Right) {
        // Keeps the cursor on the same visible row. With 2 left columns, an offset of 1 and 4
        // right columns, left slot 5 is row 2, which becomes right row 1, slot 4.
        const int row = std::clamp(place.slot / leftCols - leftRowOffset, 0, rightRows - 1);
        return cross({rightSource, place.bag, row * rightCols});
    }
    if (place.source == rightSource && place.slot % rightCols == 0 && leftSource != -1 &&
        d == KeyDirection::Left) {
        // The reverse, entering at the left area's last column. The row is limited to the left
        // area's height before the offset is added.
        const int row = std::min(rightRow, std::max(leftRows - 1, 0)) + leftRowOffset;
        return cross({leftSource, place.bag, row * leftCols + leftCols - 1});
    }
    if (place.source == CursorSource::Bag && place.bag != kMaterialBag && d == KeyDirection::Right &&
        place.slot % rightCols == rightCols - 1) {
        // The column has a cell for each carrying bag only, so a lower row lands on its last cell.
        return cross({CursorSource::BagTab, place.bag, std::min(rightRow, kBagColumnCells - 1)});
    }
    if (place.source == CursorSource::BagTab && (d == KeyDirection::Left || d == KeyDirection::Right)) {
        // Left enters the bag at its last column and Right at its first, as if the row ran in a
        // circle.
        const int row = std::min(place.slot, rightRows - 1);
        return cross(
            {CursorSource::Bag, place.bag, row * rightCols + (d == KeyDirection::Left ? rightCols - 1 : 0)});
    }
    int moved = 0;
    if (place.source == leftSource && leftSource != CursorSource::Equipment) {
        // The list widget moves its own Array_nIndex, so the slot is copied in before the key and
        // back after it. Equipment is a plain grid and skips this.
        Array_nIndex = place.slot;
        moved = Array_MoveIndex(key);
        place.slot = Array_nIndex;
    } else if (place.source == leftSource) {
        moved = Cursor_Move(key, place.slot, leftCols, leftRows);
    } else if (place.source == CursorSource::BagTab) {
        moved = Cursor_Move(key, place.slot, 1, kBagColumnCells);
    } else {
        moved = Cursor_Move(key, place.slot, rightCols, rightRows);
    }
    // A key that moved nothing leaves the cursor word untouched.
    if (moved == 1) storePlace(place);
    return moved;
}
