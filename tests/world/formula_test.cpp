/*
 * Checks the integer formula evaluator and the helpers beside it. Cal_GetValue reads a postfix
 * text, pushes numbers and its two arguments on a shared stack, and combines them through the
 * operators. That stack outlives a call, so tests that depend on its contents begin with
 * Formula_Reset.
 */
#include "game/world/formula.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int op, x, y, expected;
};

TEST(CalculateValue, AppliesEachOperation) {
    // Division cuts towards zero, so -7 / 2 is -3. Operation 5 adds a percentage: 250 + 10% = 275.
    // Unknown operations return x.
    const Case cases[] = {
        {0, 5, 9, 9},      {1, 6, 7, 42},     {2, -7, 2, -3}, {3, 4, 5, 9},  {4, 4, 5, -1},
        {5, 250, 10, 275}, {6, 250, 10, 225}, {7, 3, 50, 3},  {9, 7, 50, 3}, {8, 2, 10, 1024},
        {8, 5, 0, 1},      {8, 5, -2, 1},     {12, 9, 4, 9},  {-1, 9, 4, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(CalculateValue(c.op, c.x, c.y), c.expected) << "op " << c.op;
}

TEST(CalculateValue, ZeroDivisorGivesZero) {
    EXPECT_EQ(CalculateValue(CalcOp::Divide, 10, 0), 0);
}

TEST(Formula, EvaluatesPostfixWithItsTwoArguments) {
    Formula_Reset();
    EXPECT_EQ(Cal_GetValue("V L +", 3, 4), 7);
    EXPECT_EQ(Cal_GetValue("10 3 -", 0, 0), 7);
    EXPECT_EQ(Cal_GetValue("10 3 /", 0, 0), 3);
    EXPECT_EQ(Cal_GetValue("V2*", 21, 0), 42);
    EXPECT_EQ(Cal_GetValue("12 3+", 0, 0), 15);
    // (25 * 10 + 10 * 3) / 10 = 28.
    EXPECT_EQ(Cal_GetValue("V 10 * L 3 * + 10 /", 25, 10), 28);
    EXPECT_EQ(Cal_GetValue("", 5, 5), 0);
    EXPECT_EQ(Cal_GetValue("7 0 /", 0, 0), 0);
    EXPECT_EQ(Stack_nIndex, 0);
}

TEST(Formula, LeavesUnusedValuesForTheNextFormula) {
    Formula_Reset();
    // The result is the top value, 3, and the 2 stays on the stack.
    EXPECT_EQ(Cal_GetValue("2 3", 0, 0), 3);
    EXPECT_EQ(Stack_nIndex, 1);
    EXPECT_EQ(Cal_GetValue("+", 0, 0), 2);  // the 2 left over plus an empty pop
    EXPECT_EQ(Stack_nIndex, 0);
    Formula_Reset();
    EXPECT_EQ(Cal_GetValue("4 +", 0, 0), 4);  // the missing operand reads 0
}

TEST(Formula, FullStackDropsPushes) {
    Formula_Reset();
    for (int i = 0; i < kFormulaStackSize + 5; ++i) Stack_Push(i);
    EXPECT_EQ(Stack_nIndex, kFormulaStackSize);
    // The last five pushes were dropped, so the top is the last value that fitted.
    EXPECT_EQ(Stack_Pop(), kFormulaStackSize - 1);
    Formula_Reset();
    EXPECT_EQ(Stack_Pop(), 0);
}

TEST(FastDistance, ApproximatesTheOctagon) {
    // With whole-number division, 3 + 4 - 1 - 0 + 0 = 6, and 8 + 8 - 4 - 2 + 1 = 11.
    EXPECT_EQ(Fast_Distance(0, 0, 3, 4), 6);
    EXPECT_EQ(Fast_Distance(0, 0, 8, 8), 11);
    EXPECT_EQ(Fast_Distance(0, 0, 5, 0), 5);
    EXPECT_EQ(Fast_Distance(8, 8, 0, 0), 11);
}

}  // namespace
