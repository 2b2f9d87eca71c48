/*
 * Gives names to some rows of a text list, so code can pick a wording without a bare number.
 */
#pragma once

/// The rows of WV_CONST_STRING, worded in content/text/<language>/phrases.txt.
enum class Phrase {
    // kFixedTexts pins this row's wording.
    OptionMark = 109,
    ColourCode = 33,
    MarketPriceFormat = 75,
    PriceFormat = 76,
    ClassInBrackets = 79,
    ArenaPrefixNoWin = 80,
    ArenaPrefixOneWin = 81,
    ArenaPrefixTwoWins = 82,
    ArenaPrefixThreeWins = 83,
    ArenaPrefixFourWins = 84,
    GuildPrefix = 85,
    FirstWebAddress = 86,
    SecondWebAddress = 87,
    ThirdWebAddress = 88,
};
