/*
 * Text reaches the screen here in two ways. The image font walks a string and copies one sheet
 * cell per character, working out where to start from the measured width. The letter functions
 * turn characters into indices, measure with digit images or with a platform font, and leave the
 * drawing to DrawStr, except for the alpha variant, which places digit images one by one.
 * Measuring and image placing treat odd characters alike, since alignment depends on it. The two
 * number functions share one text that each call overwrites.
 */
#include "game/ui/bitmap_font.h"

#include <cstring>
#include <string>

#include "game/data/cells/labels.h"
#include "game/data/image_packs.h"
#include "game/data/png_resources.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/markup.h"
#include "platform/text.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

using namespace LabelsSheet;

// The large glyphs are cells of the sheet; their other colour styles lie kGlyphStyleStep lower.
const Pool<Cell, kGlyphCount> fontLargeArray{
    LargeGlyph33,  LargeGlyph34,  LargeGlyph35,  LargeGlyph36,  LargeGlyph37,  LargeGlyph38,  LargeGlyph39,
    LargeGlyph40,  LargeGlyph41,  LargeGlyph42,  LargeGlyph43,  LargeGlyph44,  LargeGlyph45,  LargeGlyph46,
    LargeGlyph47,  LargeGlyph48,  LargeGlyph49,  LargeGlyph50,  LargeGlyph51,  LargeGlyph52,  LargeGlyph53,
    LargeGlyph54,  LargeGlyph55,  LargeGlyph56,  LargeGlyph57,  LargeGlyph58,  LargeGlyph59,  LargeGlyph60,
    LargeGlyph61,  LargeGlyph62,  LargeGlyph63,  LargeGlyph64,  LargeGlyph65,  LargeGlyph66,  LargeGlyph67,
    LargeGlyph68,  LargeGlyph69,  LargeGlyph70,  LargeGlyph71,  LargeGlyph72,  LargeGlyph73,  LargeGlyph74,
    LargeGlyph75,  LargeGlyph76,  LargeGlyph77,  LargeGlyph78,  LargeGlyph79,  LargeGlyph80,  LargeGlyph81,
    LargeGlyph82,  LargeGlyph83,  LargeGlyph84,  LargeGlyph85,  LargeGlyph86,  LargeGlyph87,  LargeGlyph88,
    LargeGlyph89,  LargeGlyph90,  LargeGlyph91,  LargeGlyph92,  LargeGlyph93,  LargeGlyph94,  LargeGlyph95,
    LargeGlyph96,  LargeGlyph97,  LargeGlyph98,  LargeGlyph99,  LargeGlyph100, LargeGlyph101, LargeGlyph102,
    LargeGlyph103, LargeGlyph104, LargeGlyph105, LargeGlyph106, LargeGlyph107, LargeGlyph108, LargeGlyph109,
    LargeGlyph110, LargeGlyph111, LargeGlyph112, LargeGlyph113, LargeGlyph114, LargeGlyph115, LargeGlyph116,
    LargeGlyph117, LargeGlyph118, LargeGlyph119, LargeGlyph120, LargeGlyph121, LargeGlyph122, LargeGlyph123,
    LargeGlyph124, LargeGlyph125, LargeGlyph126,
};

// Medium glyphs are never drawn: the table only measures captions that are centred or right-aligned.
const Pool<Cell, kGlyphCount> fontMediumArray{
    Cell{5, 201, 3, 12},   Cell{9, 201, 5, 12},   Cell{22, 201, 5, 12},   Cell{35, 201, 5, 12},
    Cell{48, 201, 5, 12},  Cell{61, 201, 5, 12},  Cell{74, 201, 5, 12},   Cell{87, 201, 5, 12},
    Cell{100, 201, 5, 12}, Cell{113, 201, 5, 12}, Cell{126, 201, 5, 12},  Cell{139, 201, 5, 12},
    Cell{152, 201, 5, 12}, Cell{165, 201, 5, 12}, Cell{178, 201, 5, 12},  Cell{191, 201, 7, 12},
    Cell{199, 201, 7, 12}, Cell{213, 201, 7, 12}, Cell{227, 201, 7, 12},  Cell{241, 201, 7, 12},
    Cell{255, 201, 7, 12}, Cell{269, 201, 7, 12}, Cell{283, 201, 7, 12},  Cell{297, 201, 7, 12},
    Cell{311, 201, 7, 12}, Cell{325, 201, 5, 12}, Cell{337, 201, 5, 12},  Cell{349, 201, 5, 12},
    Cell{361, 201, 5, 12}, Cell{373, 201, 5, 12}, Cell{385, 201, 5, 12},  Cell{397, 201, 5, 12},
    Cell{423, 201, 8, 12}, Cell{432, 201, 8, 12}, Cell{441, 201, 8, 12},  Cell{450, 201, 8, 12},
    Cell{459, 201, 8, 12}, Cell{468, 201, 8, 12}, Cell{477, 201, 8, 12},  Cell{486, 201, 8, 12},
    Cell{5, 215, 3, 12},   Cell{9, 215, 8, 12},   Cell{25, 215, 8, 12},   Cell{41, 215, 8, 12},
    Cell{57, 215, 10, 12}, Cell{75, 215, 9, 12},  Cell{92, 215, 8, 12},   Cell{108, 215, 8, 12},
    Cell{124, 215, 8, 12}, Cell{140, 215, 8, 12}, Cell{156, 215, 8, 12},  Cell{172, 215, 8, 12},
    Cell{188, 215, 8, 12}, Cell{204, 215, 8, 12}, Cell{220, 215, 10, 12}, Cell{238, 215, 8, 12},
    Cell{254, 215, 8, 12}, Cell{270, 215, 8, 12}, Cell{286, 215, 5, 12},  Cell{299, 215, 5, 12},
    Cell{312, 215, 5, 12}, Cell{325, 215, 5, 12}, Cell{338, 215, 5, 12},  Cell{351, 215, 5, 12},
    Cell{367, 215, 7, 12}, Cell{375, 215, 7, 12}, Cell{383, 215, 7, 12},  Cell{391, 215, 7, 12},
    Cell{399, 215, 6, 12}, Cell{406, 215, 5, 12}, Cell{412, 215, 7, 12},  Cell{420, 215, 7, 12},
    Cell{428, 215, 3, 12}, Cell{432, 215, 4, 12}, Cell{437, 215, 7, 12},  Cell{445, 215, 3, 12},
    Cell{449, 215, 9, 12}, Cell{459, 215, 7, 12}, Cell{467, 215, 7, 12},  Cell{475, 215, 7, 12},
    Cell{483, 215, 7, 12}, Cell{491, 215, 5, 12}, Cell{5, 229, 7, 12},    Cell{13, 229, 5, 12},
    Cell{37, 229, 7, 12},  Cell{63, 229, 7, 12},  Cell{89, 229, 9, 12},   Cell{117, 229, 7, 12},
    Cell{143, 229, 7, 12}, Cell{169, 229, 7, 12}, Cell{195, 229, 5, 12},  Cell{219, 229, 5, 12},
    Cell{243, 229, 5, 12}, Cell{270, 229, 7, 12},
};

namespace {

// Images per digit set. The sets lie one after another in imgNum_Effect, so image n of set s is at
// s * 10 + n.
constexpr int kDigitSetSize = 10;
/// Letter indices 36-44 in order.
constexpr std::string_view kLetterSigns = " +-./%#*:";

// The digit fonts are 0, 1, 2 and 8, so a plain range test would also let Large (3) and Small (5)
// through.
bool isDigitFont(int font) {
    return font == LetterFont::Digits0 || font == LetterFont::Digits1 || font == LetterFont::Digits2 ||
           font == LetterFont::Digits3;
}

/// The platform font that the letter functions draw a text font in.
int systemFont(int font) {
    // A number other than Large and Small ends as the medium font, so an unknown font can still be
    // measured.
    if (font == LetterFont::Large) return kFontLarge;
    if (font == LetterFont::Small) return kFontSmall;
    return kFontMedium;
}

// An image that cannot be read counts as 0 wide; its letter still takes the gap of 1 that the
// callers add.
int letterWidth(MediaHandle image) {
    const auto picture = readArenaImage(image);
    return picture ? picture->width : 0;
}

// The unsigned parameter keeps bytes from 128 up positive, so they fall past the end: 200 - 33 =
// 167 gives -1. '!' gives 0 and '~' gives 93. A space gives -1 too, which is why the callers
// handle spaces first.
int glyphIndex(unsigned char ch) {
    const int index = ch - kGlyphFirst;
    return index >= 0 && index < kGlyphCount ? index : -1;
}

// Scratch text of the number functions; its content holds only until the next number is drawn.
MediaHandle numberText;

}  // namespace

// Each glyph adds its width plus a gap of 1, and the last gap is taken off at the end; a space
// adds its advance alone. With the medium table "A B" is 9 + 5 + 9 - 1 = 22. A null text and an
// empty one both answer -1.
int ImageFont_GetStrWidth(const char* text, int medium) {
    if (!text) return -1;
    const Pool<Cell, kGlyphCount>& table = medium == 1 ? fontMediumArray : fontLargeArray;
    int width = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            width += medium == 1 ? kMediumSpaceAdvance : kLargeSpaceAdvance;
            continue;
        }
        const int index = glyphIndex(static_cast<unsigned char>(*p));
        // A character without a glyph adds nothing, matching ImageFont_Draw, which does not move
        // the pen for it.
        if (index >= 0) width += table[index].width + 1;
    }
    return width - 1;
}

void ImageFont_Draw(const char* text, int x, int y, int medium, int align, int style) {
    if (!text) return;
    const int width = ImageFont_GetStrWidth(text, medium);
    // The pen is the left edge of the next glyph. For a width of 17 at x = 100 it starts at 92
    // when centred and at 83 when right-aligned.
    int pen = align == kAlignCenter ? x - width / 2 : align == kAlignRight ? x - width : x;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            pen += medium == 0 ? kLargeSpaceAdvance : kMediumSpaceAdvance;
            continue;
        }
        // Characters outside the glyph tables are skipped rather than read past the table.
        const int index = glyphIndex(static_cast<unsigned char>(*p));
        if (index < 0) continue;
        const Cell& glyph = fontLargeArray[index];
        // The anchor stays left because the alignment is already in the pen. Style 0 uses the cell
        // as listed, style 2 the cell 130 lower.
        DrawPngPartEx(gMMenuText2, glyph.x, glyph.y + style * kGlyphStyleStep, glyph.width, glyph.height, pen,
                      y, kAnchorLeft, nullptr);
        pen += glyph.width + 1;
    }
}

void ImageFont_DrawWV(MediaHandle text, int x, int y, int medium, int align, int style) {
    // The copy supplies the terminating zero at which ImageFont_Draw stops; a string view by
    // itself does not promise one.
    const std::string copy(MediaText(text));
    ImageFont_Draw(copy.c_str(), x, y, medium, align, style);
}

int Letters_GetImgIndex(int ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
    // The position among the signs is added to 36: '%' is at 5 and gives 41. The ch > 0 test below
    // is needed because the cast folds negative numbers onto characters: -224 would become a
    // space.
    const size_t sign = kLetterSigns.find(static_cast<char>(ch));
    return ch > 0 && sign != std::string_view::npos ? 36 + static_cast<int>(sign) : -1;
}

// A digit set has images for 0 to 9 only, so the letter and sign indices from 10 up get an empty
// handle, as the text fonts do.
MediaHandle Letters_GetFontImg(int font, int index) {
    if (!isDigitFont(font) || index < 0 || index >= kDigitSetSize) return {};
    // Digits3 is font 8 but the fourth set of the array: its digit 4 is image 3 * 10 + 4 = 34.
    const int set = font == LetterFont::Digits3 ? 3 : font;
    return imgNum_Effect[set * kDigitSetSize + index];
}

int Letters_GetFontHeight(int font) {
    if (!isDigitFont(font)) return TK_grpGetFontHeight(systemFont(font));
    // The image of digit 0 stands for the height of its whole set; if it cannot be read the height
    // is 0.
    const auto picture = readArenaImage(Letters_GetFontImg(font, 0));
    return picture ? picture->height : 0;
}

int Letters_GetStrWidth(MediaHandle text, int font) {
    const std::string_view s = MediaText(text);
    if (s.empty()) return -1;
    if (!isDigitFont(font)) {
        // No letter images exist for the text fonts: they are measured as the system font draws them.
        const std::string copy(s);
        // The size counts bytes, so a letter of several UTF-8 bytes counts more than once in it.
        return TKX_grpGetStringWidthByUTF8(systemFont(font), copy.c_str(), static_cast<int>(copy.size()));
    }
    int width = 0;
    for (const char ch : s) {
        const int index = Letters_GetImgIndex(static_cast<unsigned char>(ch));
        // A character without an index is measured as the digit 0, which is also what
        // Letters_DrawNumber_Alpha draws for it, so width and drawing agree.
        width += letterWidth(Letters_GetFontImg(font, index < 0 ? 0 : index)) + 1;
    }
    return width - 1;
}

// The width is measured for the caller only; x goes to DrawStr unshifted, with the alignment set
// beforehand. Colour, font and alignment are not put back, so later drawing has to set its own.
int Letters_Draw(MediaHandle text, int x, int y, int font, int align) {
    const int width = Letters_GetStrWidth(text, font);
    SetFontColor(Palette::White, 4);
    SetFont(font);
    SetFontAlign(align);
    DrawStr(x, y - 1, text);
    return width;
}

int Letters_DrawNumber(int x, int y, int number, int font, int align) {
    IntToAscii(numberText, number);
    return Letters_Draw(numberText, x, y, font, align);
}

int Letters_DrawNumber_Alpha(int x, int y, int number, int font, int align, int alphaLevel) {
    IntToAscii(numberText, number);
    const int width = Letters_GetStrWidth(numberText, font);
    // The images are placed from their left edge, so the alignment is resolved here: three digits
    // 8 wide measure 26, and centred they start 13 left of x. Only x moves afterwards, so the
    // width can still be answered.
    if (align == kAlignCenter) x -= width / 2;
    if (align == kAlignRight) x -= width;
    for (const char ch : MediaText(numberText)) {
        const int index = Letters_GetImgIndex(static_cast<unsigned char>(ch));
        const MediaHandle image = Letters_GetFontImg(font, index < 0 ? 0 : index);
        CopyImageEx(x, y, image, alphaLevel, 0, 0, kRotateNone);
        x += letterWidth(image) + 1;
    }
    return width;
}
