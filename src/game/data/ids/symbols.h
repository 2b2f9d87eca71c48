/*
 * Gives names to some rows of the symbol list; the explicit values, not the order of lines, decide
 * the row.
 */
#pragma once

/// The rows of Symbol_strText, worded in content/text/<language>/symbols.txt.
enum class Sym {
    Empty = 0,
    LineBreak = 2,
    OnlineMoneyUnit = 4,
    CountFormat = 46,
    ErrorCode = 47,
    // Takes two numbers, as kTextFormats lists for row 53.
    PageOfPages = 53,
    SlotNumberSeparator = 1,
    EmptySlotName = 14,
    RerollCaption = 41,
    RankingLevel = 34,
    PercentSign = 6,
    Bullet = 7,
    ClassSeparator = 9,
    Colon = 10,
    StatName0 = 54,
    StatName1 = 55,
    StatName2 = 56,
    StatName3 = 57,
    StatName4 = 58,
    StatName5 = 59,
    PlusSign = 5,
    MaterialsHeading = 11,
    NoThanks = 64,
};
