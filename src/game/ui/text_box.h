#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The shared text box: one marked-up text at a time, laid out into lines for a pixel width, shown
// page by page or in a scrolling window, revealed by a typewriter, with an optional list of option
// lines. Whoever calls Text_SetType and Text_SetString owns it until the next caller does.

inline constexpr int kTextMaxLines = 43;
inline constexpr int kTextMaxOptions = 28;
/// How far option lines are pushed right, and down per option line.
inline constexpr int kOptionLineShift = 17;
inline constexpr int kGetWidthBufferBytes = 128;

/// What Text_Process does with the lines it finds.
namespace TextMode {
enum Id : int { Record = 0, Count = 1, Draw = 2 };
}
/// Values of Text_nDisplayType.
namespace TextDisplay {
enum Id : int { Typewriter = 0, WholePage = 1, Complete = 2 };
}
/// Values of Text_nScrollType.
namespace TextScroll {
enum Id : int { Paged = 0, Scrolled = 1 };
}
/// Values of Text_nType.
namespace TextType {
enum Id : int { Plain = 0, Options = 1 };
}
/// Kinds of option entry; only kinds other than Item make a text an option text.
namespace OptionKind {
enum Id : int { Dialogue = 0, Item = 1, Numbered = 4 };
}
/// Layout fonts of Text_nFont; any other value is the medium font.
namespace TextFont {
enum Id : int { Medium = 2, Large = 3, Small = 5 };
}

/// A line's colour word: the colour in force where the line begins, and the colour code 0 returns to.
using LineBeginColour = BitField<15, 8>;
using LineReturnColour = BitField<7, 0>;
/// An option entry.
using OptionEntryKind = BitField<31, 28>;
using OptionEntryValue = BitField<27, 0>;

struct TouchPos {
    int x = 0;
    int y = 0;
};

extern MediaHandle* Text_pstrData;
extern int Text_nFont;
extern int Text_nDisplayWidth;
extern int Text_nPageLineCount;
extern int Text_nDisplayType;
extern int Text_nScrollType;
extern int Text_nDefaultColor;
extern int Text_nType;
extern int Text_nLineCount;
extern Pool<int, kTextMaxLines> Text_nLineBeginIndex;
extern Pool<int, kTextMaxLines> Text_nLineLength;
/// One more entry than lines: the layout also writes the word of the line after the last.
extern Pool<uint32_t, kTextMaxLines + 1> Text_nLineColor;
extern int Text_nPage;
extern int Text_nBeginLine;
extern int Text_nEndLine;
extern int Text_nCharIndex;
extern int Text_bPageCompleted;
extern int Text_nOptCount;
extern Pool<uint32_t, kTextMaxOptions> Text_nOptIndex;
extern Pool<int, kTextMaxOptions> Text_nOptLine;
extern int Text_nOptSIndex;
extern Pool<TouchPos, kTextMaxOptions> Text_nTouchPos;
extern MediaHandle Text_strData;
extern int Text_bOptOn;
/// Set by the info messages so that their next layout breaks by character in every language.
extern int g_nifoMsg;

void Text_SetType(int font, int width, int pageLines, int displayType, int scrollType, int defaultColour);
/// Lays out *Text_pstrData and shows page 0; answers the result of Text_SetPage (0 for an empty text).
int Text_SetString();
/// Lays a text out; answers its line count. Record fills the line tables, Draw draws each line at
/// (x, y) and gap + font height lower for the next, Count only counts.
int Text_Process(MediaHandle text, int mode, int width, int font, int colour, int gap, int x, int y);
/// One line with its codes.
void Text_DrawStr(MediaHandle text, int x, int y, int colour, int defaultColour, int highlight);
void Text_DrawLine(int x, int y, int line);
/// Lines from..to-1, never past the last; answers the line reached.
int Text_DrawPartial(int x, int y, int from, int to, int gap);
void Text_Draw(int x, int y, int gap);
void Text_DrawEx(int x, int y, int gap);
void Text_DrawDesc(int x, int y, int gap, int titleX, int titleY);
void Text_DrawSkill(int x, int y, int gap, int titleX, int titleY);
int Text_SetPage(int page);
int Text_GetPageLine(int page, int line);
int Text_GetTotalPage(int lines, int perPage);
int Text_SetBeginLine(int line);
void Text_SetNextEndLine();
void Text_SetOptSIndex(int n);
int Text_GetOptBeginLine(int n);
int Text_GetOptEndLine(int n);
/// 1 when the key was used.
int Text_PressKey(int key);
/// 1 when drawn, 0 while the page is not complete.
int Text_DrawScrollBar(int x, int y, int height);
void Text_SetColor(int line, int colour, int defaultColour);
int Text_GetBeginColor(int line);
int Text_GetReturnColor(int line);
int Text_GetStrWidth(MediaHandle text);
/// Width of the first line without its codes, less 16; 0 for nothing.
int Text_GetWidth(MediaHandle text);

void TextOpt_Begin();
void TextOpt_Add(int kind, int value, MediaHandle text);
void TextOpt_End();
void TextOpt_Set(int n, int kind, int value);
int TextOpt_GetType(int n);
int TextOpt_GetValue(int n);

/// Every global of the text box back to its value at launch.
void Text_Reset();
