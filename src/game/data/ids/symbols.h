#pragma once

/// The rows of Symbol_strText, worded in content/text/<language>/symbols.txt.
enum class Sym {
    Empty = 0,
    LineBreak = 2,
    OnlineMoneyUnit = 4,
    CountFormat = 46,
    ErrorCode = 47,
    PageOfPages = 53,
    SlotNumberSeparator = 1,
    EmptySlotName = 14,
    RerollCaption = 41,
    RankingLevel = 34,
};
