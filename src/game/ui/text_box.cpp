/*
 * Breaks marked-up UTF-8 text into lines, shows them typed out or by the page, and moves through
 * them by key. Text_SetType sets the shape, then Text_SetString has Text_Process record where each
 * line starts, its length and its colours. The drawing functions cut the lines out of the current
 * text again by those offsets, so a changed string needs Text_SetString before it is drawn.
 * Drawing also drives the typewriter: an unfinished page advances with each Text_Draw or
 * Text_DrawEx. For a list of choices, TextOpt_Begin, TextOpt_Add and TextOpt_End build the string
 * first.
 */
#include "game/ui/text_box.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/data/cells/labels.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/item/item_icons.h"
#include "game/shell/frame.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/markup.h"
#include "game/world/game_state.h"
#include "platform/kernel.h"
#include "platform/text.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// Points at a handle rather than holding one, so the text is looked up afresh on each use. After
// TextOpt_End it points at Text_strData.
MediaHandle* Text_pstrData = nullptr;
int Text_nFont = TextFont::Medium;
int Text_nDisplayWidth = 0;
int Text_nPageLineCount = 0;
int Text_nDisplayType = TextDisplay::Typewriter;
int Text_nScrollType = TextScroll::Paged;
int Text_nDefaultColor = Palette::White;
int Text_nType = TextType::Plain;
int Text_nLineCount = 0;
// Line starts are byte offsets into the whole text, and lengths are bytes too, with markup codes
// included.
Pool<int, kTextMaxLines> Text_nLineBeginIndex{};
Pool<int, kTextMaxLines> Text_nLineLength{};
// One entry more than there are lines, because the end of a line already stores the colours of the
// next.
Pool<uint32_t, kTextMaxLines + 1> Text_nLineColor{};
int Text_nPage = 0;
int Text_nBeginLine = 0;
// While a page is being typed this is the line in progress. Once the page is complete it is the
// line after the last one shown.
int Text_nEndLine = 0;
// Byte offset into the whole text, not into the line, of the next character to type.
int Text_nCharIndex = 0;
int Text_bPageCompleted = 0;
int Text_nOptCount = 0;
Pool<uint32_t, kTextMaxOptions> Text_nOptIndex{};
Pool<int, kTextMaxOptions> Text_nOptLine{};
int Text_nOptSIndex = 0;
// Filled in by Text_DrawLine, so the positions are those of the last drawing.
Pool<TouchPos, kTextMaxOptions> Text_nTouchPos{};
MediaHandle Text_strData;
int Text_bOptOn = 0;
// Non-zero turns word breaking off for one layout; Text_Process clears it when it ends.
int g_nifoMsg = 0;

namespace {

/// The work string each run of a line is copied into to be drawn.
MediaHandle runText;

/// Icons in front of an option line.
enum class OptionIcon { QuestRunning = 0, QuestOffer = 1, QuestReport = 2, Procedure = 3, Bullet = 4 };
constexpr int kNpcScrollStep = -18;
constexpr int kTitleShiftX = -4;
constexpr int kTitleShiftY = 1;
constexpr int kGetWidthMargin = 16;
constexpr int kHighlightRed = 192, kHighlightGreen = 255, kHighlightBlue = 0;

std::string_view currentText() {
    return Text_pstrData ? MediaText(*Text_pstrData) : std::string_view{};
}

// The view need not end in a zero byte, so it is copied into a string before its pointer is handed
// to the platform call.
int widthOf(std::string_view s) {
    if (s.empty()) return 0;
    const std::string text(s);
    return TKX_grpGetStringWidthByUTF8(WV_nFontType, text.c_str(), static_cast<int>(text.size()));
}

// Needs from <= to and from within the text, since substr throws for a start beyond the end.
int widthOf(std::string_view text, int from, int to) {
    return widthOf(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// Other languages break between any two characters.
bool breaksByWord() {
    const int language = GetLangConfig_iPhone();
    return (language == kLangEnglish || language == kLangFrench) && g_nifoMsg == 0;
}

bool inEventScript() {
    return nState == ShellState::Game && nGameState == GAMESTATE_EVENT;
}

/// What the walk of one layout keeps.
struct Layout {
    std::string_view text;
    int mode = TextMode::Count;
    int width = 0;
    int defaultColour = 0;
    int gap = 0;
    int x = 0;
    int y = 0;

    int start = 0;  // first byte of the current line
    int pos = 0;
    int lines = 0;
    int indent = 0;
    int codeWidth = 0;   // pixels of the codes met on the current line
    int colour = 0;      // in force at pos
    int lineColour = 0;  // in force where the current line began
    // takeCharacter looks ahead again only when pos gets here, so each word is measured once and
    // not at each of its characters.
    int reach = 0;       // end of the last word look-ahead
    // Set when the line tables have no room left; it ends the walk in Text_Process.
    bool full = false;

    int room() const { return width - indent; }
};

int storedColour(const Layout& l, int colour) {
    return colour == Markup::kInvalidColour ? l.defaultColour : colour;
}

void drawView(std::string_view text, int x, int y, int colour, int defaultColour, bool highlight);

/// The line [start, pos) ends. A line broken for width keeps the indent when it is drawn.
void endLine(Layout& l, bool brokenForWidth) {
    if (l.mode == TextMode::Record) {
        // The line that does not fit is neither stored nor counted, so the result stays at
        // kTextMaxLines.
        if (l.lines >= kTextMaxLines) {
            l.full = true;
            return;
        }
        Text_nLineBeginIndex[l.lines] = l.start;
        Text_nLineLength[l.lines] = l.pos - l.start;
        // The colour in force here is the one the next line starts with, hence the index one
        // ahead.
        Text_SetColor(l.lines + 1, storedColour(l, l.colour), l.defaultColour);
    } else if (l.mode == TextMode::Draw) {
        const int x = l.x + (brokenForWidth ? l.indent : 0);
        drawView(l.text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.pos - l.start)), x, l.y,
                 storedColour(l, l.lineColour), l.defaultColour, false);
        l.y += l.gap + GetFontHeight();
    }
    // Moved on only after the drawing above, which needs the colour from the start of the finished
    // line.
    l.lineColour = l.colour;
    ++l.lines;
}

// Takes one markup code at pos: an option mark, an indent or a colour. A lone code byte at the end
// of the text has no kind and is just stepped over.
void readCode(Layout& l) {
    const int bytes = Markup_CodeBytes(l.text, l.pos);
    const char kind = bytes > 1 ? l.text[static_cast<size_t>(l.pos + 1)] : '\0';
    if (kind == Markup::kOptionCode) {
        const int n = Markup_OptionNumber(l.text, l.pos);
        if (Text_nOptLine.contains(n)) {
            // Item marks only place an icon. They neither turn the text into an option list nor
            // indent the line.
            const bool makesOptions = TextOpt_GetType(n) != OptionKind::Item;
            if (l.mode == TextMode::Record) {
                // Ties option n to the line being laid out, which is how the selection later finds
                // the lines to highlight.
                Text_nOptLine[n] = l.lines;
                if (makesOptions) Text_nType = TextType::Options;
            }
            if (makesOptions) l.indent = kOptionLineShift;
        }
    } else if (kind == Markup::kIndentCode) {
        // The digit counts indent steps, so '3' gives three times kIndentStep. A code cut off
        // before its digit counts as '0'.
        const char digit = bytes > 2 ? l.text[static_cast<size_t>(l.pos + 2)] : '0';
        if (digit >= '0' && digit <= '9') l.indent = (digit - '0') * Markup::kIndentStep;
    } else if (bytes > 1) {
        l.colour = StrClr_GetCodeColor(static_cast<unsigned char>(kind), l.defaultColour);
    }
    // The code's bytes stay inside the line and are measured with it, so their width is kept here
    // to be taken off again.
    l.codeWidth += widthOf(l.text, l.pos, l.pos + bytes);
    l.pos += bytes;
}

/// Scans the word that starts at pos; true when it no longer fits on the line.
bool wordOverflows(Layout& l) {
    const int size = static_cast<int>(l.text.size());
    // Visible width of the line so far, without the codes in it.
    const int before = widthOf(l.text, l.start, l.pos) - l.codeWidth;
    bool overflow = false;
    int q = l.pos;
    for (;;) {
        // The word ends at a blank, a break, a code or the end of the text, and reach is set past
        // that mark. With room for 100 pixels and 80 in use, a word of 30 overflows as soon as its
        // first characters pass 20. The scan still goes on to the word's end, because reach is
        // needed either way.
        if (q >= size || l.text[static_cast<size_t>(q)] == Markup::kBreak ||
            l.text[static_cast<size_t>(q)] == ' ') {
            l.reach = q + 1;
            break;
        }
        if (l.text[static_cast<size_t>(q)] == Markup::kCode) {
            l.reach = q + 2;
            break;
        }
        q += Utf8CharBytesAt(l.text, q);
        if (!overflow && before + widthOf(l.text, l.pos, q) > l.room()) overflow = true;
    }
    return overflow;
}

// Either takes the character at pos or ends the line before it.
void takeCharacter(Layout& l) {
    const int bytes = Utf8CharBytesAt(l.text, l.pos);
    bool lineBreak = false;
    if (breaksByWord() && l.pos >= l.reach) lineBreak = wordOverflows(l);
    // An empty line never breaks for width, so a character wider than the line cannot loop.
    if (!lineBreak && l.pos > l.start)
        lineBreak = widthOf(l.text, l.start, l.pos + bytes) - l.codeWidth > l.room();
    // The character is not consumed here: it opens the new line and is met again on the next pass.
    // A word moved down this way still lies before reach, so it is not looked ahead again, and if
    // it is wider than a whole line it splits between characters.
    if (lineBreak) {
        endLine(l, true);
        // The codes belonged to the finished line, so their width must not be taken off the new
        // one.
        l.codeWidth = 0;
        l.start = l.pos;
        return;
    }
    l.pos += bytes;
}

void completePage() {
    Text_bPageCompleted = 1;
    Text_nEndLine = std::min(Text_nBeginLine + Text_nPageLineCount, Text_nLineCount);
}

std::string_view lineText(int line) {
    const std::string_view text = currentText();
    const int size = static_cast<int>(text.size());
    // The offsets come from the last layout. Clamping keeps substr within bounds if the text has
    // become shorter since then.
    const int begin = std::clamp(Text_nLineBeginIndex[line], 0, size);
    const int end = std::clamp(begin + Text_nLineLength[line], begin, size);
    return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

// Moves x past the run, so the next run of the line continues where this one stopped.
void drawRun(std::string_view run, int& x, int y, bool highlight) {
    if (run.empty()) return;
    const int width = widthOf(run);
    if (highlight)
        DrawFillRectEx(x - 1, y - 1, width + 1, GetFontHeight() + 1, kHighlightRed, kHighlightGreen,
                       kHighlightBlue, 255);
    // DrawStr takes a media handle, so the run is copied into the shared work string first.
    StrCpy2(runText, std::string(run).c_str());
    DrawStr(x, y, runText);
    x += width;
}

// Changes the text colour alone; the current background is read back and passed on unchanged.
void setColour(int colour) {
    int background = 0;
    GetFontColor(nullptr, &background);
    SetFontColor(colour, background);
}

Cell optionIconCell(OptionIcon icon) {
    switch (icon) {
    case OptionIcon::QuestRunning: return LabelsSheet::OptionQuestRunning;
    case OptionIcon::QuestOffer: return LabelsSheet::OptionQuestOffer;
    case OptionIcon::QuestReport: return LabelsSheet::OptionQuestDone;
    case OptionIcon::Procedure: return LabelsSheet::OptionProcedure;
    default: return LabelsSheet::OptionBullet;
    }
}

/// The mark in front of an NPC's talk option: the quest's progress, or a dialogue.
OptionIcon talkIcon(int word) {
    switch (NPCDlg_GetType(word)) {
    case TalkOption::Quest:
        switch (NPCDlg_GetParam(word)) {
        case QuestDialog::Offer: return OptionIcon::QuestOffer;
        case QuestDialog::Running: return OptionIcon::QuestRunning;
        case QuestDialog::Report: return OptionIcon::QuestReport;
        default: return OptionIcon::Bullet;
        }
    case TalkOption::Dialogue: return OptionIcon::Procedure;
    default: return OptionIcon::Bullet;
    }
}

// Draws to the left of x and leaves x as it was, so the option's text starts at the same place
// with or without an icon.
void drawOptionIcon(int n, int x, int y) {
    const int kind = TextOpt_GetType(n);
    if (kind == OptionKind::Item) {
        // Centres the icon on the text line: one 10 pixels taller than the font starts 5 pixels
        // above it.
        Item_Draw(TextOpt_GetValue(n), x - kItemIconSize, y - (kItemIconSize - GetFontHeight()) / 2, 0);
        return;
    }
    const OptionIcon icon = kind == OptionKind::Dialogue ? talkIcon(TextOpt_GetValue(n)) : OptionIcon::Bullet;
    const Cell cell = optionIconCell(icon);
    switch (icon) {
    case OptionIcon::Procedure: DrawPngPart(gMMenuText2, cell, x - 25, y, kAnchorLeft, nullptr); break;
    case OptionIcon::Bullet: DrawPngPart(gMMenuText2, cell, x - 21, y + 5, kAnchorLeft, nullptr); break;
    default: DrawPngPart(gMMenuText2, cell, x - 21, y, kAnchorLeft, nullptr); break;
    }
}

// Draws one line as a series of runs. Each code or glue mark closes the run before it, which must
// be drawn first because the code may change the colour. The codes themselves are not drawn.
void drawView(std::string_view text, int x, int y, int colour, int defaultColour, bool highlight) {
    setColour(colour == Markup::kInvalidColour ? defaultColour : colour);
    const int size = static_cast<int>(text.size());
    int runStart = 0;
    int p = 0;
    while (p < size) {
        const char c = text[static_cast<size_t>(p)];
        if (c == Markup::kCode) {
            drawRun(text.substr(static_cast<size_t>(runStart), static_cast<size_t>(p - runStart)), x, y,
                    highlight);
            const int bytes = Markup_CodeBytes(text, p);
            const char kind = bytes > 1 ? text[static_cast<size_t>(p + 1)] : '\0';
            if (kind == Markup::kOptionCode) {
                const int n = Markup_OptionNumber(text, p);
                if (n >= 0) drawOptionIcon(n, x, y);
            } else if (kind != Markup::kIndentCode && bytes > 1) {
                const int next = StrClr_GetCodeColor(static_cast<unsigned char>(kind), defaultColour);
                setColour(next == Markup::kInvalidColour ? defaultColour : next);
            }
            p += bytes;
            runStart = p;
        } else if (c == Markup::kGlue) {
            drawRun(text.substr(static_cast<size_t>(runStart), static_cast<size_t>(p - runStart)), x, y,
                    highlight);
            // A glue mark takes two bytes, and neither is drawn.
            p = std::min(p + 2, size);
            runStart = p;
        } else {
            p += Utf8CharBytesAt(text, p);
        }
    }
    // The text after the last code or glue mark is drawn without the highlight, so a run is
    // highlighted only when such a mark closes it.
    drawRun(text.substr(static_cast<size_t>(runStart)), x, y, false);
}

int lineStep(int gap) {
    return GetFontHeight() + gap;
}

/// Lines [from, to) with the first at row `firstRow` below y.
void drawLines(int x, int y, int from, int to, int firstRow, int gap) {
    to = std::min(to, Text_nLineCount);
    for (int line = std::max(from, 0); line < to; ++line)
        Text_DrawLine(x, y + lineStep(gap) * (line - from + firstRow), line);
}

/// One typewriter step: skips codes and blanks, then passes one visible character.
void typeOneCharacter() {
    const std::string_view text = currentText();
    const int size = static_cast<int>(text.size());
    const int line = Text_nEndLine;
    const int lineEnd = std::min(Text_nLineBeginIndex[line] + Text_nLineLength[line], size);
    int at = Text_nCharIndex;
    while (at < lineEnd) {
        const char c = text[static_cast<size_t>(at)];
        if (c == Markup::kCode) {
            const char next = at + 1 < size ? text[static_cast<size_t>(at + 1)] : '\0';
            if (next == Markup::kBreak) {
                at += 1;
                continue;
            }
            const int colour =
                StrClr_GetCodeColor(static_cast<unsigned char>(next), Text_GetReturnColor(line));
            // A code that gives no colour is not typed past: it completes the whole page.
            if (colour == Markup::kInvalidColour) {
                completePage();
                return;
            }
            setColour(colour);
            at = std::min(at + 2, size);
            continue;
        }
        if (c == ' ') {
            ++at;
            continue;
        }
        at += Utf8CharBytesAt(text, at);
        break;
    }
    Text_nCharIndex = at;
    // Nothing is left on this line, so typing moves to the next one or the page is finished.
    if (at >= lineEnd) Text_SetNextEndLine();
}

/// Draws the text from line `first`, rows counted from it.
void drawShown(int x, int y, int gap, int first, bool wholeText) {
    SetFont(TextFont::Medium);
    SetFontAlign(kAlignLeft);
    setColour(Text_nDefaultColor);
    // A finished page is only drawn, with no further step.
    if (Text_bPageCompleted) {
        drawLines(x, y, first, wholeText ? Text_nLineCount : first + Text_nPageLineCount, 0, gap);
        return;
    }
    // Text_SetPage has already put the end line at the end of the page, so with paged scrolling
    // the page appears in one go and the step after it marks it complete.
    if (Text_nDisplayType == TextDisplay::WholePage) {
        drawLines(x, y, first, Text_nEndLine, 0, gap);
        Text_SetNextEndLine();
        return;
    }
    if (Text_nDisplayType != TextDisplay::Typewriter) return;
    // Finished lines are drawn whole, then the current line up to Text_nCharIndex. The step comes
    // last, so a character shows on the draw after the one that passed it: the first draw of a new
    // page shows none. Typing speed therefore follows the number of draw calls.
    drawLines(x, y, first, Text_nEndLine, 0, gap);
    const int line = Text_nEndLine;
    if (line < 0 || line >= Text_nLineCount) return;
    const std::string_view text = currentText();
    const int begin = std::clamp(Text_nLineBeginIndex[line], 0, static_cast<int>(text.size()));
    const int shown = std::clamp(Text_nCharIndex, begin, static_cast<int>(text.size()));
    drawView(text.substr(static_cast<size_t>(begin), static_cast<size_t>(shown - begin)), x,
             y + lineStep(gap) * (line - first), Text_GetBeginColor(line), Text_GetReturnColor(line), false);
    typeOneCharacter();
}

}  // namespace

// Call before Text_SetString. The type goes back to Plain here, and the layout only ever switches
// it to Options when it meets an option mark.
void Text_SetType(int font, int width, int pageLines, int displayType, int scrollType, int defaultColour) {
    Text_nFont = font;
    Text_nDisplayWidth = width;
    Text_nPageLineCount = pageLines;
    Text_nDisplayType = displayType;
    Text_nScrollType = scrollType;
    Text_nDefaultColor = defaultColour;
    Text_nType = TextType::Plain;
    Text_nOptSIndex = 0;
}

int Text_SetString() {
    const MediaHandle text = Text_pstrData ? *Text_pstrData : MediaHandle{};
    Text_nLineCount =
        Text_Process(text, TextMode::Record, Text_nDisplayWidth, Text_nFont, Text_nDefaultColor, 0, 0, 0);
    // Must be settled before Text_SetPage, which reads it to decide whether the page is typed or
    // shown at once.
    Text_bPageCompleted = Text_nDisplayType == TextDisplay::Complete ? 1 : 0;
    if (Text_nLineCount == 0) {
        // Nothing to show: leave no offsets of the previous text for the typewriter to run on.
        Text_nPage = Text_nBeginLine = Text_nEndLine = Text_nCharIndex = 0;
        Text_bPageCompleted = 1;
        g_nReturn = 0;
        return 0;
    }
    g_nReturn = Text_SetPage(0);
    return g_nReturn;
}

// Walks the text once and returns the number of lines. Count mode only counts, Record fills the
// line tables and Draw draws each line as it ends. An empty text gives 0 lines.
int Text_Process(MediaHandle handle, int mode, int width, int font, int colour, int gap, int x, int y) {
    SetFont(font);
    Layout l{.text = MediaText(handle),
             .mode = mode,
             .width = width,
             .defaultColour = colour,
             .gap = gap,
             .x = x,
             .y = y};
    l.colour = l.lineColour = colour;
    if (mode == TextMode::Record) {
        Text_nLineBeginIndex[0] = 0;
        Text_nLineLength[0] = 0;
        Text_SetColor(0, colour, colour);
    }
    const int size = static_cast<int>(l.text.size());
    while (!l.full) {
        if (l.pos >= size) {
            // The rest of the text is a line of its own even when it is empty, so text that closes
            // with a break gets an empty last line.
            if (l.pos != 0) endLine(l, false);
            break;
        }
        const char c = l.text[static_cast<size_t>(l.pos)];
        if (c == Markup::kGlue) {
            l.pos = std::min(l.pos + 2, size);
        } else if (c == Markup::kCode) {
            // A break in the very first byte, or directly behind a code byte, is treated as an
            // ordinary character.
            readCode(l);
        } else if (c == Markup::kBreak && l.pos >= 1 &&
                   l.text[static_cast<size_t>(l.pos - 1)] != Markup::kCode) {
            endLine(l, false);
            // An indent lasts until a written break; lines broken for width keep it.
            l.indent = 0;
            l.codeWidth = 0;
            l.start = l.pos = l.pos + 1;
        } else if (c == ' ' && l.pos == l.start && l.lines != 0) {
            l.start = l.pos = l.pos + 1;
        } else {
            takeCharacter(l);
        }
    }
    g_nifoMsg = 0;
    return l.lines;
}

void Text_DrawStr(MediaHandle text, int x, int y, int colour, int defaultColour, int highlight) {
    drawView(MediaText(text), x, y, colour, defaultColour, highlight == 1);
}

// Draws one recorded line. In an option list the lines from the first option on are shifted right
// and spread downwards, and their final positions are kept for touches.
void Text_DrawLine(int x, int y, int line) {
    if (line < 0 || line >= Text_nLineCount) return;
    const std::string_view text = lineText(line);
    bool highlight = false;
    if (Text_nType == TextType::Options && Text_nOptCount > 0 && line >= Text_nOptLine[0]) {
        const int k = line - Text_nOptLine[0];
        x += kOptionLineShift;
        y += kOptionLineShift * (k + 1);
        if (k < kTextMaxOptions) Text_nTouchPos[k] = {x, y};
        highlight =
            line >= Text_GetOptBeginLine(Text_nOptSIndex) && line <= Text_GetOptEndLine(Text_nOptSIndex);
    }
    drawView(text, x, y, Text_GetBeginColor(line), Text_GetReturnColor(line), highlight);
}

// Returns the line that follows the last one drawn.
int Text_DrawPartial(int x, int y, int from, int to, int gap) {
    to = std::min(to, Text_nLineCount);
    int line = std::max(from, 0);
    for (; line < to; ++line) Text_DrawLine(x, y + lineStep(gap) * (line - from), line);
    return line;
}

void Text_Draw(int x, int y, int gap) {
    drawShown(x, y, gap, 0, true);
}

// Puts the first visible line at y and draws no more than a page once the text is complete.
void Text_DrawEx(int x, int y, int gap) {
    drawShown(x, y, gap, Text_nBeginLine, false);
}

namespace {

/// The body of a description is laid out from its left edge, whatever alignment the page drawn
/// before it left behind (the bag counts leave theirs right-aligned).
void drawBody(int x, int y, int from, int to, int gap) {
    SetFontAlign(kAlignLeft);
    Text_DrawPartial(x, y, from, to, gap);
}

}  // namespace

void Text_DrawDesc(int x, int y, int gap, int titleX, int titleY) {
    const int end = Text_nBeginLine + Text_nPageLineCount;
    const int align = GetFontAlign();
    if (Text_nBeginLine == 0) {
        SetFontAlign(kAlignCenter);
        Text_DrawLine(titleX + kTitleShiftX, titleY + kTitleShiftY, 0);
        drawBody(x, y, 1, end, gap);
    } else {
        drawBody(x, titleY, Text_nBeginLine, end, gap);
    }
    SetFontAlign(align);
}

// Like Text_DrawDesc but with a large title, and not limited to a page: the end lies past the last
// line and is cut back in Text_DrawPartial.
void Text_DrawSkill(int x, int y, int gap, int titleX, int titleY) {
    const int end = Text_nBeginLine + Text_nLineCount;
    const int align = GetFontAlign();
    if (Text_nBeginLine == 0) {
        const int font = WV_nFontType;
        SetFont(TextFont::Large);
        SetFontAlign(kAlignCenter);
        Text_DrawLine(titleX, titleY, 0);
        // Put back before the body, whose runs are measured with WV_nFontType.
        WV_nFontType = font;
        drawBody(x, y, 1, end, gap);
    } else {
        drawBody(x, titleY, Text_nBeginLine, end, gap);
    }
    SetFontAlign(align);
}

int Text_SetPage(int page) {
    const int first = page * Text_nPageLineCount;
    if (page < 0 || first >= Text_nLineCount) return 0;
    Text_nPage = page;
    Text_nBeginLine = first;
    // In an event script each new page is typed out. Elsewhere Text_bPageCompleted is still 1
    // after a finished page, so the following pages appear whole.
    if (Text_nDisplayType == TextDisplay::Typewriter && (inEventScript() || !Text_bPageCompleted)) {
        Text_nEndLine = first;
        Text_nCharIndex = Text_nLineBeginIndex[first];
        Text_bPageCompleted = 0;
    } else {
        Text_nEndLine = std::min(first + Text_nPageLineCount, Text_nLineCount);
    }
    return 1;
}

int Text_GetPageLine(int page, int line) {
    const int at = page * Text_nPageLineCount + line;
    return at < Text_nLineCount ? at : -1;
}

int Text_GetTotalPage(int lines, int perPage) {
    if (perPage <= 0) return 0;
    // Rounds up, so 7 lines at 3 per page make (7 + 2) / 3 = 3 pages.
    return (lines + perPage - 1) / perPage;
}

// Does nothing until the page is complete. Otherwise it returns the new end line.
int Text_SetBeginLine(int line) {
    if (!Text_bPageCompleted) return 0;
    if (Text_nPageLineCount >= Text_nLineCount) {
        Text_nBeginLine = 0;
        Text_nEndLine = Text_nLineCount;
        return Text_nEndLine;
    }
    Text_nBeginLine = std::max(line, 0);
    Text_nEndLine = Text_nBeginLine + Text_nPageLineCount;
    if (Text_nEndLine >= Text_nLineCount) {
        Text_nBeginLine = Text_nLineCount - Text_nPageLineCount;
        Text_nEndLine = Text_nLineCount;
    }
    return Text_nEndLine;
}

// Called when the line in progress is finished. Past the last line of the text, or of a page that
// does not scroll, the page is complete.
void Text_SetNextEndLine() {
    const int next = Text_nEndLine + 1;
    if (next >= Text_nLineCount) {
        completePage();
        return;
    }
    if (next >= Text_nBeginLine + Text_nPageLineCount) {
        if (Text_nScrollType == TextScroll::Paged) {
            completePage();
            return;
        }
        // Scrolled text moves up a line to make room and goes on typing. With the first visible
        // line at 3, the NPC scroll object is set to -54.
        ++Text_nBeginLine;
        if (g_pNPCKey) g_pNPCKey->__SetPosition(g_pNPCKey, kNpcScrollStep * Text_nBeginLine);
    }
    Text_nEndLine = next;
    Text_nCharIndex = Text_nLineBeginIndex[next];
}

void Text_SetOptSIndex(int n) {
    if (Text_nOptCount <= 0) {
        Text_nOptSIndex = 0;
        return;
    }
    // The selection wraps round: one step above the first option is the last, and one below the
    // last is the first.
    if (n < 0) n = Text_nOptCount - 1;
    if (n >= Text_nOptCount) n = 0;
    Text_nOptSIndex = n;
    const int top = Text_GetOptBeginLine(n);
    const int bottom = Text_GetOptEndLine(n);
    if (top < Text_nBeginLine)
        Text_SetBeginLine(top);
    else if (bottom > Text_nBeginLine + Text_nPageLineCount - 1)
        Text_SetBeginLine(bottom - Text_nPageLineCount + 1);
}

int Text_GetOptBeginLine(int n) {
    if (n <= 0 || !Text_nOptLine.contains(n)) return 0;
    return Text_nOptLine[n];
}

// An option runs up to the line before the next one, and the last option to the end of the text.
int Text_GetOptEndLine(int n) {
    if (n >= 0 && n + 1 < Text_nOptCount && Text_nOptLine.contains(n + 1)) return Text_nOptLine[n + 1] - 1;
    return Text_nLineCount - 1;
}

// Returns 1 when the key did something. On an unfinished page OK and down only complete it, so
// turning the page takes a second press. On the last page OK returns 0, as there is no further
// page to set.
int Text_PressKey(int key) {
    const int k = KeySet_Redefine(key);
    const bool up = k == KeySet_nData[kKeyRoleUp];
    const bool down = k == KeySet_nData[kKeyRoleDown];
    const bool ok = k == KeySet_nData[kKeyRoleOk];
    if (!Text_bPageCompleted) {
        if (!ok && !down) return 0;
        completePage();
        return 1;
    }
    if (Text_nScrollType == TextScroll::Scrolled) {
        if (!up && !down) return 0;
        const int step = down ? 1 : -1;
        if (Text_nType == TextType::Options)
            Text_SetOptSIndex(Text_nOptSIndex + step);
        else
            Text_SetBeginLine(Text_nBeginLine + step);
        return 1;
    }
    if (!ok) return 0;
    return Text_SetPage(Text_nPage + 1);
}

int Text_DrawScrollBar(int x, int y, int height) {
    if (!Text_bPageCompleted) return 0;
    // Scrolled text measures the bar in lines, paged text in pages with one page visible at a
    // time.
    if (Text_nScrollType == TextScroll::Scrolled)
        DrawScrollBar(x, y, height, Text_nBeginLine, Text_nLineCount, Text_nPageLineCount);
    else
        DrawScrollBar(x, y, height, Text_nPage, Text_GetTotalPage(Text_nLineCount, Text_nPageLineCount), 1);
    return 1;
}

// Lines outside the table are ignored here, and the getters answer with the default colour for
// them.
void Text_SetColor(int line, int colour, int defaultColour) {
    if (!Text_nLineColor.contains(line)) return;
    uint32_t word = 0;
    LineBeginColour::set(word, colour);
    LineReturnColour::set(word, defaultColour);
    Text_nLineColor[line] = word;
}

int Text_GetBeginColor(int line) {
    return Text_nLineColor.contains(line) ? LineBeginColour::get(Text_nLineColor[line]) : Text_nDefaultColor;
}

int Text_GetReturnColor(int line) {
    return Text_nLineColor.contains(line) ? LineReturnColour::get(Text_nLineColor[line]) : Text_nDefaultColor;
}

int Text_GetStrWidth(MediaHandle text) {
    return GetStrWidth(text);
}

// Measures the first line only, without its codes and in the medium font whatever font is set. A
// line that measures 100 pixels returns 84.
int Text_GetWidth(MediaHandle handle) {
    const std::string_view text = MediaText(handle);
    const int size = static_cast<int>(text.size());
    std::string collected;
    int p = 0;
    while (p < size && text[static_cast<size_t>(p)] != Markup::kBreak) {
        if (text[static_cast<size_t>(p)] == Markup::kCode) {
            p += Markup_CodeBytes(text, p);
            continue;
        }
        const int bytes = Utf8CharBytesAt(text, p);
        // Stops before a character that would not fit whole, so no character is cut in two.
        if (static_cast<int>(collected.size()) + bytes > kGetWidthBufferBytes - 1) break;
        collected.append(text.substr(static_cast<size_t>(p), static_cast<size_t>(bytes)));
        p += bytes;
    }
    if (collected.empty()) return 0;
    return TKX_grpGetStringWidthByUTF8(kFontMedium, collected.c_str(), static_cast<int>(collected.size())) -
           kGetWidthMargin;
}

// Starts a new option list. The width is cleared because TextOpt_Add only ever widens it.
void TextOpt_Begin() {
    StrCpy(Text_strData, Symbol_strText[Sym::Empty]);
    Text_nOptCount = 0;
    Text_nDisplayWidth = 0;
}

// Appends a numbered mark, the text and a line break. The layout later reads the number from the
// mark to link the line to its entry. Options beyond kTextMaxOptions are dropped.
void TextOpt_Add(int kind, int value, MediaHandle text) {
    if (Text_nOptCount >= kTextMaxOptions) return;
    Text_nDisplayWidth = std::max(Text_nDisplayWidth, GetStrWidth(text));
    MediaHandle marker;
    MakeStr1(marker, WV_CONST_STRING[Phrase::OptionMark], Text_nOptCount);
    std::string joined(MediaText(Text_strData));
    joined += MediaText(marker);
    joined += MediaText(text);
    joined += MediaText(Symbol_strText[Sym::LineBreak]);
    // The marker is a local handle, so it is emptied here, after its text has been copied.
    SetMediaSize(marker, 0);
    StrCpy2(Text_strData, joined.c_str());
    TextOpt_Set(Text_nOptCount, kind, value);
    ++Text_nOptCount;
}

void TextOpt_End() {
    const int length = StrLen(Text_strData);
    // Removes the break after the last option, which would otherwise be laid out as an extra empty
    // line. This counts on the break being a single byte.
    if (length > 0) PutChar(Text_strData, length - 1, 0);
    Text_pstrData = &Text_strData;
}

// Packs kind and value into one word, starting from zero so that nothing of an earlier option
// remains.
void TextOpt_Set(int n, int kind, int value) {
    if (!Text_nOptIndex.contains(n)) return;
    uint32_t entry = 0;
    OptionEntryKind::set(entry, kind);
    OptionEntryValue::set(entry, value);
    Text_nOptIndex[n] = entry;
}

// A number outside the table reads as a Numbered option, with the value 0.
int TextOpt_GetType(int n) {
    return Text_nOptIndex.contains(n) ? OptionEntryKind::get(Text_nOptIndex[n]) : OptionKind::Numbered;
}

int TextOpt_GetValue(int n) {
    return Text_nOptIndex.contains(n) ? OptionEntryValue::get(Text_nOptIndex[n]) : 0;
}

void Text_Reset() {
    // Cleared together with the strings below, since it may point at Text_strData.
    Text_pstrData = nullptr;
    Text_nFont = TextFont::Medium;
    Text_nDisplayWidth = Text_nPageLineCount = 0;
    Text_nDisplayType = TextDisplay::Typewriter;
    Text_nScrollType = TextScroll::Paged;
    Text_nDefaultColor = Palette::White;
    Text_nType = TextType::Plain;
    Text_nLineCount = 0;
    Text_nLineBeginIndex.fill(0);
    Text_nLineLength.fill(0);
    Text_nLineColor.fill(0);
    Text_nPage = Text_nBeginLine = Text_nEndLine = Text_nCharIndex = 0;
    Text_bPageCompleted = 0;
    Text_nOptCount = 0;
    Text_nOptIndex.fill(0);
    Text_nOptLine.fill(0);
    Text_nOptSIndex = 0;
    Text_nTouchPos.fill({});
    SetMediaSize(Text_strData, 0);
    SetMediaSize(runText, 0);
    Text_bOptOn = 0;
    g_nifoMsg = 0;
}
