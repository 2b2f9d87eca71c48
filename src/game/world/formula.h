#pragma once

#include <string_view>

#include "runtime/media_handle.h"
#include "runtime/pool.h"

// Integer helpers of the game rules: the value operations that apply every table-driven modifier,
// the postfix formulas of the data tables, and the cheap tile distance.

/// The operations of `CalculateValue`.
enum class CalcOp : int {
    Replace = 0,
    Multiply = 1,
    Divide = 2,
    Add = 3,
    Subtract = 4,
    PercentMore = 5,
    PercentLess = 6,
    AddHundredths = 7,
    Power = 8,
    PercentOf = 9,
};

/// Applies operation `op` to x and y; an unknown op keeps x, a zero divisor gives 0.
int CalculateValue(int op, int x, int y);
inline int CalculateValue(CalcOp op, int x, int y) {
    return CalculateValue(static_cast<int>(op), x, y);
}

inline constexpr int kFormulaStackSize = 64;
/// The formula stack. It is never emptied between formulas: what one leaves, the next one finds.
extern Pool<int, kFormulaStackSize> Stack_nData;
extern int Stack_nIndex;
/// The formula cursor.
extern int Cal_nIndex;
extern int Cal_nLen;
/// Empties the stack and the cursor.
void Formula_Reset();

void Stack_Push(int v);
/// The top value, or 0 on an empty stack.
int Stack_Pop();
bool Cal_IsDigit(int c);
/// The next token of the formula: 0 for a number (in `value`), -1 at the end, else the character.
int Cal_GetOP(std::string_view formula, int& value);
/// Evaluates a postfix formula with V = v and L = l; an empty formula gives 0.
int Cal_GetValue(std::string_view formula, int v, int l);
int Cal_GetValue(MediaHandle formula, int v, int l);

/// An octagonal approximation of the distance between two tiles (or pixels).
int Fast_Distance(int x1, int y1, int x2, int y2);
