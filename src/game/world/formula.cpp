/*
 * Evaluates integer formulas written in postfix order, and offers a two-operand calculation chosen
 * by code and a quick distance estimate. Cal_GetValue pulls tokens from Cal_GetOP and keeps
 * operands on a fixed stack. The read position and the stack are globals, so one evaluation must
 * finish before another starts.
 */
#include "game/world/formula.h"

#include <cstdint>

#include "runtime/random.h"
#include "runtime/strings.h"

Pool<int, kFormulaStackSize> Stack_nData;
int Stack_nIndex = 0;
int Cal_nIndex = 0;
int Cal_nLen = 0;

namespace {

// Products wrap like the 32-bit words they were written for.
int wrapMul(int a, int b) {
    // Signed overflow is undefined in C++, so the arithmetic goes through unsigned words.
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int safeDiv(int a, int b) {
    if (b == 0) return 0;
    // Dividing the lowest int by -1 would overflow; the wrapping negation returns that same lowest
    // value instead.
    if (b == -1) return wrapSub(0, a);
    return a / b;
}

int power(int x, int y) {
    int result = 1;
    // An exponent of zero or below skips the loop and gives 1.
    for (int i = 0; i < y; ++i) result = wrapMul(result, x);
    return result;
}

}  // namespace

int CalculateValue(int op, int x, int y) {
    switch (static_cast<CalcOp>(op)) {
    case CalcOp::Replace: return y;
    case CalcOp::Multiply: return wrapMul(x, y);
    case CalcOp::Divide: return safeDiv(x, y);
    case CalcOp::Add: return wrapAdd(x, y);
    case CalcOp::Subtract: return wrapSub(x, y);
    // The product is formed before the division, which drops the fraction: x 200 and y 15 give 115
    // * 200 / 100 = 230. A large product wraps first.
    case CalcOp::PercentMore: return wrapMul(wrapAdd(y, 100), x) / 100;
    case CalcOp::PercentLess: return wrapMul(wrapSub(100, y), x) / 100;
    // Here y counts in hundredths: x 5 and y 250 give 750 / 100 = 7.
    case CalcOp::AddHundredths: return wrapAdd(wrapMul(x, 100), y) / 100;
    case CalcOp::Power: return power(x, y);
    case CalcOp::PercentOf: return wrapMul(x, y) / 100;
    }
    // An unknown code leaves x unchanged.
    return x;
}

void Formula_Reset() {
    Stack_nData.fill(0);
    Stack_nIndex = 0;
    Cal_nIndex = 0;
    Cal_nLen = 0;
}

void Stack_Push(int v) {
    // A push onto a full stack is dropped, and a pop from an empty one yields 0, so a malformed
    // formula cannot index outside the array.
    if (Stack_nIndex >= kFormulaStackSize) return;
    Stack_nData[Stack_nIndex++] = v;
}

int Stack_Pop() {
    if (Stack_nIndex <= 0) return 0;
    return Stack_nData[--Stack_nIndex];
}

bool Cal_IsDigit(int c) {
    return c >= '0' && c <= '9';
}

int Cal_GetOP(std::string_view formula, int& value) {
    const auto at = [&](int i) { return static_cast<int>(static_cast<signed char>(formula[i])); };
    while (Cal_nIndex >= 0 && Cal_nIndex < Cal_nLen && at(Cal_nIndex) == ' ') ++Cal_nIndex;
    if (Cal_nIndex < 0 || Cal_nIndex >= Cal_nLen) return -1;
    const int c = at(Cal_nIndex);
    // Anything but a digit is a one-character token, minus included, so a negative constant has to
    // be written as a subtraction, such as "0 5 -".
    if (!Cal_IsDigit(c)) {
        ++Cal_nIndex;
        return c;
    }
    value = 0;
    while (Cal_nIndex < Cal_nLen && Cal_IsDigit(at(Cal_nIndex)))
        value = wrapAdd(wrapMul(value, 10), at(Cal_nIndex++) - '0');
    return 0;
}

int Cal_GetValue(std::string_view formula, int v, int l) {
    Cal_nIndex = 0;
    Cal_nLen = static_cast<int>(formula.size());
    if (Cal_nLen == 0) return 0;
    // With v 3 and l 4, "L 5 * V +" pushes 4 and 5, replaces them with 20, pushes 3 and returns
    // 23.
    for (;;) {
        int number = 0;
        const int token = Cal_GetOP(formula, number);
        switch (token) {
        case -1: return Stack_Pop();
        case 0: Stack_Push(number); break;
        case '+': Stack_Push(wrapAdd(Stack_Pop(), Stack_Pop())); break;
        case '*': Stack_Push(wrapMul(Stack_Pop(), Stack_Pop())); break;
        case '-': {
            // The right operand is on top and is popped in its own statement, because C++ does not
            // fix the order in which two pops in one argument list run. "10 3 -" gives 7.
            const int right = Stack_Pop();
            Stack_Push(wrapSub(Stack_Pop(), right));
            break;
        }
        case '/': {
            const int right = Stack_Pop();
            Stack_Push(safeDiv(Stack_Pop(), right));
            break;
        }
        case 'V': Stack_Push(v); break;
        case 'L': Stack_Push(l); break;
        default: break;  // separators and stray characters are passed over
        }
    }
}

int Cal_GetValue(MediaHandle formula, int v, int l) {
    return Cal_GetValue(MediaText(formula), v, l);
}

int Fast_Distance(int x1, int y1, int x2, int y2) {
    const int dx = Abs(x1 - x2);
    const int dy = Abs(y1 - y2);
    const int m = Min(dx, dy);
    // Approximates the straight-line distance without a square root, as the longer side plus about
    // three eighths of the shorter. For sides 30 and 40 it gives 70 + 3 - 15 - 7 = 51, where the
    // exact value is 50.
    return dx + dy + m / 8 - m / 2 - m / 4;
}
