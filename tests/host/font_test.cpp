/*
 * Checks the measuring and drawing of text with the shared system font, and the decoding of UTF-8
 * into code points. Text is drawn into a surface of one coverage byte a pixel; coverageOf then
 * finds the box that holds ink, which is compared with what measure promised. The tests use one
 * shared font that keeps its glyphs between calls, so a draw in one size must leave the others as
 * they were.
 */
#include "host/font.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

host::SystemFont& systemFont() {
    std::string error;
    host::SystemFont* font = host::SystemFont::shared(&error);
    if (!font) ADD_FAILURE() << error;
    return *font;
}

// Columns and rows that hold any coverage, in a surface of the given size.
struct Coverage {
    // -1 stands for no ink at all. A blank drawing thus fails the check that the first column is
    // at least 10.
    int firstColumn = -1, lastColumn = -1, firstRow = -1, lastRow = -1;
};

Coverage coverageOf(const std::vector<uint8_t>& surface, int width, int height) {
    Coverage c;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface[static_cast<size_t>(y) * width + x] != 0) {
                if (c.firstColumn < 0 || x < c.firstColumn) c.firstColumn = x;
                if (x > c.lastColumn) c.lastColumn = x;
                // Rows are visited from the top, so the first hit settles firstRow and the latest
                // hit is lastRow. Columns start over in each row and need the comparisons above.
                if (c.firstRow < 0) c.firstRow = y;
                c.lastRow = y;
            }
    return c;
}

TEST(SystemFont, LineHeightsOfTheThreeSizes) {
    host::SystemFont& font = systemFont();
    EXPECT_EQ(font.measure(11, "Ag").height, 14);
    EXPECT_EQ(font.measure(13, "Ag").height, 15);
    EXPECT_EQ(font.measure(14, "Ag").height, 16);
}

TEST(SystemFont, DrawnTextStaysInsideItsMeasure) {
    host::SystemFont& font = systemFont();
    // "J", "j" and "_" reach left of their pen, "f" and "y" right of their advance.
    for (const char* text : {"Velmor", "Épée", "剑と魔法", "검사", "WWW|", "Jack", "j", "_", "fly", "Wf"}) {
        for (int size : {11, 13, 14}) {
            const host::TextExtent extent = font.measure(size, text);
            ASSERT_GT(extent.width, 0) << text;
            // Ten spare columns on each side: the text is drawn at x = 10, so ink left of its
            // start lands in columns 0 to 9 and is seen, not clipped away.
            const int width = extent.width + 20;
            std::vector<uint8_t> surface(static_cast<size_t>(width) * 32);
            // After the surface come its width, height and row stride, then the text's position
            // and whether the rows run bottom up.
            font.render(size, text, surface.data(), width, 32, width, 10, 0, false);
            const Coverage c = coverageOf(surface, width, 32);
            EXPECT_GE(c.firstColumn, 10) << text << " at " << size;
            EXPECT_LT(c.lastColumn, 10 + extent.width) << text << " at " << size;
            EXPECT_GE(c.firstRow, 0);
            EXPECT_LT(c.lastRow, extent.height) << text << " at " << size;
        }
    }
}

TEST(SystemFont, EachSizeKeepsItsOwnGlyphs) {
    host::SystemFont& font = systemFont();
    // Glyphs are loaded once and kept; drawing one size in between must not change another's.
    const auto drawn = [&](int size) {
        std::vector<uint8_t> surface(64 * 32);
        font.render(size, "Wg", surface.data(), 64, 32, 64, 0, 0, false);
        return surface;
    };
    const std::vector<uint8_t> large = drawn(14);
    const int largeWidth = font.measure(14, "Wg").width;
    const std::vector<uint8_t> small = drawn(11);
    EXPECT_LT(font.measure(11, "Wg").width, largeWidth);
    EXPECT_NE(small, large);
    EXPECT_EQ(drawn(14), large);
    EXPECT_EQ(font.measure(14, "Wg").width, largeWidth);
}

TEST(SystemFont, BottomUpPutsTheTopRowLast) {
    host::SystemFont& font = systemFont();
    std::vector<uint8_t> upright(64 * 32), flipped(64 * 32);
    font.render(14, "T", upright.data(), 64, 32, 64, 0, 0, false);
    font.render(14, "T", flipped.data(), 64, 32, 64, 0, 0, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(upright[y * 64 + x], flipped[(31 - y) * 64 + x]);
    const Coverage c = coverageOf(flipped, 64, 32);
    // The flipped line of height 16 fills rows 16 to 31, so its ink must reach below row 15.
    EXPECT_GT(c.lastRow, 31 - 16);
}

TEST(SystemFont, InvalidUtf8IsSurvived) {
    host::SystemFont& font = systemFont();
    // Between the letters lie a byte that never occurs in UTF-8, a lead byte followed by "(", a
    // sequence cut short and a surrogate; the string ends inside a four-byte sequence.
    const std::string bad = "A\xff\xc3(\xe2\x82\xed\xa0\x80Z\xf0\x9f";
    const host::TextExtent extent = font.measure(13, bad);
    EXPECT_GT(extent.width, font.measure(13, "AZ").width);
    std::vector<uint8_t> surface(256 * 32);
    font.render(13, bad, surface.data(), 256, 32, 256, 0, 0, true);
    // Drawing past the surface's edges is clipped, not written.
    font.render(13, "Wide text", surface.data(), 8, 4, 256, -3, -5, false);
    EXPECT_EQ(font.measure(13, "").width, 0);
}

TEST(Utf8, CodePointsAndReplacements) {
    struct Case {
        std::string text;
        std::vector<char32_t> points;
    };
    // A bad sequence gives one U+FFFD for each of its bytes, and decoding goes on at the very next
    // byte. So the "(" after a lone lead byte survives as itself.
    const std::vector<Case> cases = {
        {"a\xc3\xa9", {U'a', 0xE9}},
        {"\xe3\x81\x82", {0x3042}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xe3\x81", {0xFFFD, 0xFFFD}},              // cut short
        {"\xe3(a", {0xFFFD, U'(', U'a'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> points;
        // nextCodePoint moves the position on; it must advance even over a bad byte, or this loop
        // would not end.
        for (size_t at = 0; at < c.text.size();) points.push_back(host::nextCodePoint(c.text, &at));
        EXPECT_EQ(points, c.points);
    }
}

}  // namespace
