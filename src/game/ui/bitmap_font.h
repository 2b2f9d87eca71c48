#pragma once

#include <string_view>

#include "game/data/cell.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The image font of "011.png" for captions, the letter functions that measure and draw texts and
// numbers with letter images, and their letter indices.

inline constexpr int kGlyphFirst = '!';
inline constexpr int kGlyphCount = 94;
/// Each colour style of a glyph lies this much lower on the sheet.
inline constexpr int kGlyphStyleStep = 65;
inline constexpr int kLargeSpaceAdvance = 7;
inline constexpr int kMediumSpaceAdvance = 5;

/// Glyph rectangles for '!' to '~'. The large ones are drawn; the medium ones only measure.
extern const Pool<Cell, kGlyphCount> fontLargeArray;
extern const Pool<Cell, kGlyphCount> fontMediumArray;

/// Letter sets of the letter functions.
namespace LetterFont {
enum Id : int { Digits0 = 0, Digits1 = 1, Digits2 = 2, Large = 3, Small = 5, Digits3 = 8 };
}

int ImageFont_GetStrWidth(const char* text, int medium);
void ImageFont_Draw(const char* text, int x, int y, int medium, int align, int style);
void ImageFont_DrawWV(MediaHandle text, int x, int y, int medium, int align, int style);

/// '0'-'9' 0-9, letters 10-35 in either case, then ' ' + - . / % # * : as 36-44; -1 otherwise.
int Letters_GetImgIndex(int ch);
/// The letter image of a digit set; "no block" for the text fonts, which are measured instead.
MediaHandle Letters_GetFontImg(int font, int index);
int Letters_GetFontHeight(int font);
/// Sum of the letters' widths plus 1 each, less 1; -1 for an empty text.
int Letters_GetStrWidth(MediaHandle text, int font);
/// Draws the text in the system font and answers its measured width.
int Letters_Draw(MediaHandle text, int x, int y, int font, int align);
int Letters_DrawNumber(int x, int y, int number, int font, int align);
/// A number drawn with the digit images themselves; answers its width.
int Letters_DrawNumber_Alpha(int x, int y, int number, int font, int align, int alphaLevel);
