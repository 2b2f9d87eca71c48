/*
 * Checks how the text box breaks a marked-up string into lines and then pages, types, scrolls and
 * draws them. Most tests call layOut, which returns the number of lines, and then read the line
 * table and globals such as Text_nBeginLine and Text_nEndLine. Option lists are built between
 * TextOpt_Begin and TextOpt_End, which leave their markup in Text_strData for the same layout. The
 * second group draws option marks, item icons and description bodies with the real sheets and
 * judges them by their pixels.
 */
#include <string>
#include <vector>

#include "game/data/cells/labels.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "runtime/key_layout.h"
#include "ui/item_window_fixture.h"
#include "ui/ui_fixture.h"

namespace {

using TextBox = UiTest;

TEST_F(TextBox, BreakCodeSplitsLinesAndBelongsToNone) {
    ASSERT_EQ(layOut("ab&cd", 400), 2);
    EXPECT_EQ(line(0), "ab");
    EXPECT_EQ(line(1), "cd");
    // At byte 0 the break is an ordinary character.
    ASSERT_EQ(layOut("&ab", 400), 1);
    EXPECT_EQ(line(0), "&ab");
}

TEST_F(TextBox, EnglishMovesAWholeWordAndKeepsTheSpaceThatFits) {
    // The wrap is two letters short of the whole text. Breaking by character would give "aaa bb"
    // and "bb"; in English the word moves down whole and the space before it stays above.
    const int wrap = width("aaa bb");
    ASSERT_EQ(layOut("aaa bbbb", wrap), 2);
    EXPECT_EQ(line(0), "aaa ");
    EXPECT_EQ(line(1), "bbbb");
}

TEST_F(TextBox, KoreanBreaksAtTheCharacterThatNoLongerFits) {
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    // The language is read again after the change of locale; the fixture's SetUp returns the next
    // test to English.
    ResetLangConfig();
    const std::string ga = "\xea\xb0\x80";  // one syllable, three bytes
    const int wrap = width(ga + ga);
    ASSERT_EQ(layOut(ga + ga + ga, wrap), 2);
    EXPECT_EQ(line(0), ga + ga);
    EXPECT_EQ(line(1), ga);
    // The blank that would start the second line is dropped.
    ASSERT_EQ(layOut(ga + ga + " " + ga + ga, wrap), 2);
    EXPECT_EQ(line(1), ga + ga);
}

TEST_F(TextBox, ColourCodesCostNoWidth) {
    const int wrap = width("abcd");
    ASSERT_EQ(layOut("ab$2cd", wrap), 1);
    EXPECT_EQ(Text_GetBeginColor(1), Palette::Highlight);  // the colour in force after the line
}

TEST_F(TextBox, IndentCodeNarrowsTheLineUntilTheNextBreak) {
    const int wrap = width("mmmmmm mmmmmm");
    EXPECT_EQ(layOut("mmmmmm mmmmmm", wrap), 1);
    ASSERT_EQ(layOut("$B2mmmmmm mmmmmm", wrap), 2);
    EXPECT_EQ(line(1), "mmmmmm");
    EXPECT_EQ(layOut("$B2m&mmmmmm mmmmmm", wrap), 2);
}

TEST_F(TextBox, AnOverLongWordLeavesOneEmptyLineAndIsBrokenByCharacter) {
    const int wrap = width("mmm");
    ASSERT_EQ(layOut("a mmmmmmm", wrap), 4);
    EXPECT_EQ(line(0), "a ");
    EXPECT_EQ(line(1), "mmm");
    EXPECT_EQ(line(3), "m");
    // A character wider than the whole line stands alone on its line instead of looping.
    for (const int narrow : {2, 0}) {
        // Widths of 2 and 0 both give an empty first line and then one letter a line: 1 + 3 = 4.
        ASSERT_EQ(layOut("mmm", narrow), 4) << narrow;
        EXPECT_EQ(line(0), "");
        EXPECT_EQ(line(3), "m");
    }
}

TEST_F(TextBox, HostileBytesLayOutWithinTheText) {
    const std::vector<std::string> cases = {
        "$",
        "ab$",
        "^",
        "ab^",
        "$O",
        "$O9",
        "$B",
        "\xff\xfe",
        "a\xe3",
        "\xe3\x81",
        "\x80\x80\x80",
        "$O99text&more",
        std::string(300, 'w'),
    };
    for (const std::string& bytes : cases) {
        const int lines = layOut(bytes, 120);
        EXPECT_GE(lines, 1) << bytes;
        EXPECT_LE(lines, kTextMaxLines) << bytes;
        // A line's start plus its length may reach the end of the bytes but not pass it, even when
        // a code or a UTF-8 character is cut short.
        for (int n = 0; n < lines; ++n)
            EXPECT_LE(Text_nLineBeginIndex[n] + Text_nLineLength[n], static_cast<int>(bytes.size())) << bytes;
        Text_Draw(10, 10, 2);
    }
}

TEST_F(TextBox, OptionNumbersAboveTheTableAreIgnored) {
    Text_nOptLine.fill(-5);
    layOut("x&$O99y", 400);
    EXPECT_EQ(Text_nType, TextType::Plain);
    EXPECT_EQ(Text_nOptLine[27], -5);
    layOut("x&$O27y", 400);
    EXPECT_EQ(Text_nType, TextType::Options);
    EXPECT_EQ(Text_nOptLine[27], 1);
}

TEST_F(TextBox, AnEmptyTextLeavesNoOffsetsForTheTypewriter) {
    layOut("first line&second", 400, 1, TextDisplay::Typewriter);
    // Stands for a typewriter halfway through the previous text. The empty text has to clear both
    // offsets, or the next draw would go on from character 12 of nothing.
    Text_nEndLine = 1;
    Text_nCharIndex = 12;
    EXPECT_EQ(layOut("", 400, 1, TextDisplay::Typewriter), 0);
    EXPECT_EQ(g_nReturn, 0);
    EXPECT_EQ(Text_nEndLine, 0);
    EXPECT_EQ(Text_nCharIndex, 0);
    EXPECT_EQ(Text_bPageCompleted, 1);
    Text_Draw(0, 0, 0);  // nothing to type
}

TEST_F(TextBox, PagesAndTheTypewriter) {
    ASSERT_EQ(layOut("1&2&3&4&5&6&7", 400, 3, TextDisplay::Typewriter), 7);
    EXPECT_EQ(Text_GetTotalPage(7, 3), 3);
    EXPECT_EQ(Text_GetTotalPage(7, 0), 0);
    EXPECT_EQ(Text_SetPage(3), 0);
    EXPECT_EQ(Text_bPageCompleted, 0);
    Text_Draw(0, 0, 0);
    EXPECT_EQ(Text_nEndLine, 1);  // one character a frame, one character a line
    const int ok = KeySet_nData[kKeyRoleOk];
    EXPECT_EQ(Text_PressKey(ok), 1);
    EXPECT_EQ(Text_bPageCompleted, 1);
    EXPECT_EQ(Text_nEndLine, 3);
    EXPECT_EQ(Text_PressKey(ok), 1);
    EXPECT_EQ(Text_nBeginLine, 3);
    EXPECT_EQ(Text_bPageCompleted, 1);  // later pages are shown whole
    EXPECT_EQ(Text_PressKey(ok), 1);
    EXPECT_EQ(Text_PressKey(ok), 0);  // no page after the last: the caller closes the text
}

TEST_F(TextBox, ScrolledOptionsMoveTheCursorWithWrapAndBringOptionsIntoView) {
    TextOpt_Begin();
    for (const char* label : {"North", "South", "East"}) TextOpt_Add(OptionKind::Numbered, 7, text(label));
    TextOpt_End();
    EXPECT_EQ(std::string(MediaText(Text_strData)), "$O00North&$O01South&$O02East");
    // Type, width and page size come before Text_SetString, which breaks the lines by them. The
    // string laid out is the one the options were built into, Text_strData.
    Text_SetType(TextFont::Medium, 400, 2, TextDisplay::Complete, TextScroll::Scrolled, Palette::White);
    Text_SetString();
    ASSERT_EQ(Text_nLineCount, 3);
    EXPECT_EQ(Text_nType, TextType::Options);
    const int down = KeySet_nData[kKeyRoleDown], up = KeySet_nData[kKeyRoleUp];
    // Two of the three lines are visible. Moving to option 2 scrolls the first visible line to 1;
    // another Down wraps to option 0 and scrolls back, and Up wraps to the last option again.
    Text_PressKey(down);
    Text_PressKey(down);
    EXPECT_EQ(Text_nOptSIndex, 2);
    EXPECT_EQ(Text_nBeginLine, 1);
    Text_PressKey(down);
    EXPECT_EQ(Text_nOptSIndex, 0);
    EXPECT_EQ(Text_nBeginLine, 0);
    Text_PressKey(up);
    EXPECT_EQ(Text_nOptSIndex, 2);
    EXPECT_EQ(TextOpt_GetType(1), OptionKind::Numbered);
    EXPECT_EQ(TextOpt_GetValue(1), 7);
}

TEST_F(TextBox, OptionLinesArePushedDownAndRight) {
    TextOpt_Begin();
    TextOpt_Add(OptionKind::Numbered, 0, text("one"));
    TextOpt_Add(OptionKind::Numbered, 1, text("two"));
    TextOpt_End();
    std::string bytes = "intro&more&" + std::string(MediaText(Text_strData));
    layOut(bytes, 400, 10, TextDisplay::Complete);
    ASSERT_EQ(Text_nOptLine[0], 2);
    Text_Draw(100, 50, 4);
    // Lines are one font height plus the gap of 4 apart. Options are also pushed 17 px to the
    // right, and downwards by a growing amount: option 0 is lowered by 17 and option 1 by 34.
    const int step = GetFontHeight() + 4;
    EXPECT_EQ(Text_nTouchPos[0].x, 117);
    EXPECT_EQ(Text_nTouchPos[0].y, 50 + 2 * step + 17);
    EXPECT_EQ(Text_nTouchPos[1].y, 50 + 3 * step + 34);
}

TEST_F(TextBox, AScrolledTypewriterMovesTheNpcTextWithItsWindow) {
    ScrollObject_Initialize();
    layOut("1&2&3", 400, 2, TextDisplay::Typewriter, TextScroll::Scrolled);
    // Typing takes several frames before the third line scrolls the two-line window; the limit of
    // 10 ends the loop if that never happens.
    for (int frame = 0; frame < 10 && Text_nBeginLine == 0; ++frame) Text_Draw(0, 0, 0);
    ASSERT_EQ(Text_nBeginLine, 1);
    EXPECT_EQ(g_pNPCKey->position, -18.0f);
}

TEST_F(TextBox, AColourWithoutACodeOfItsOwnKeepsTheDefaultCode) {
    StrClr_GetFormat(1);
    EXPECT_EQ(std::string(MediaText(g_strCommon)), "$0");
    ASSERT_EQ(layOut(std::string(MediaText(g_strCommon)) + "The lamp", 400), 1);
    // The result is 16 less than the measured width of the letters, and the leading "$0" adds
    // nothing to it.
    EXPECT_EQ(Text_GetWidth(held), width("The lamp") - 16);
}

TEST_F(TextBox, WidthOfTheFirstLineWithoutCodes) {
    EXPECT_EQ(Text_GetWidth(text("$2Name&second line")), width("Name") - 16);
    EXPECT_EQ(Text_GetWidth(text("$2&x")), 0);
    EXPECT_GT(Text_GetWidth(text(std::string(400, 'i'))), 0);
}

}  // namespace

namespace {

using namespace item_window;
using gl_testing::Rgb;

/// Option lines over the real window and item sheets.
class OptionIcons : public ItemWindowTest {
protected:
    using UiTest::text;

    void SetUp() override {
        ItemWindowTest::SetUp();
        StrCpy2(WV_CONST_STRING.handles[static_cast<int>(Phrase::OptionMark)], "$O%02d");
        loadFrameSheet();
        Load_PNGImage("011.png", &gMMenuText2, 0);
        Load_PNGImage("item.png", &gItemImg, 0);
        ASSERT_TRUE(gMMenuText2 && gItemImg);
        WV_pLBuffer = TK_grpGetScreenFrameBuffer();
    }
    void TearDown() override {
        WV_pLBuffer = nullptr;
        UnLoad_PNGImage(&gItemImg);
        UnLoad_PNGImage(&gMMenuText2);
        ItemWindowTest::TearDown();
    }
    /// Lays out one option and draws its line with the text box's origin at (100, 100).
    void drawOption(int kind, int value, int ground = 0x000000) {
        fill(0, 0, 480, 320, ground);
        TextOpt_Begin();
        TextOpt_Add(kind, value, text("Quest"));
        TextOpt_End();
        Text_SetType(TextFont::Medium, 400, 4, TextDisplay::Complete, TextScroll::Paged, Palette::White);
        Text_SetString();
        Text_DrawLine(100, 100, 0);
    }
    std::vector<Rgb> region(int x, int y, int w, int h) {
        const std::vector<uint8_t> rgb = picture();
        std::vector<Rgb> pixels;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) pixels.push_back(at(rgb, i, j));
        return pixels;
    }
};

TEST_F(OptionIcons, EachQuestOptionShowsTheMarkOfTheQuestsState) {
    struct Case {
        int param;
        Cell mark;
    };
    // An option line is pushed to (117, 117); its mark stands 21 px before the text.
    constexpr int kMarkX = 96, kMarkY = 117;
    for (const Case& c : {Case{QuestDialog::Offer, LabelsSheet::OptionQuestOffer},
                          Case{QuestDialog::Running, LabelsSheet::OptionQuestRunning},
                          Case{QuestDialog::Report, LabelsSheet::OptionQuestDone}}) {
        SCOPED_TRACE(c.param);
        drawOption(OptionKind::Dialogue, NPCDlg_Set(TalkOption::Quest, c.param, 0));
        // The drawn mark is kept, the screen cleared and the expected cell drawn at the same
        // place. The pixel count on the second picture rules out two blank regions passing as
        // equal.
        const std::vector<Rgb> drawn = region(kMarkX, kMarkY, 9, 14);
        fill(0, 0, 480, 320, 0x000000);
        DrawPngPart(gMMenuText2, c.mark, kMarkX, kMarkY, kAnchorLeft, nullptr);
        EXPECT_GT(litPixels(kMarkX, kMarkY, 9, 14), 0);
        EXPECT_EQ(drawn, region(kMarkX, kMarkY, 9, 14));
    }
}

TEST_F(OptionIcons, AnItemOptionShowsTheItemsIcon) {
    drawOption(OptionKind::Item, make(Potion), 0x808080);
    // An item option leaves the text plain, so its line is not pushed by 17 px and the icon's left
    // edge is at 100 - 28 = 72.
    EXPECT_EQ(Text_nType, TextType::Plain);
    // The icon stands 28 px before the line, centred on the text's height; the item sheet's dark
    // pixels show on the grey ground, which is read back where nothing draws.
    EXPECT_GT(litPixels(72, 100 - (28 - GetFontHeight()) / 2, 28, 28, {pixel(2, 2)}), 50);
}

TEST_F(OptionIcons, DescriptionBodiesStartAtTheirLeftEdgeWhateverAlignmentCameBefore) {
    // A page drawn before may leave the font right-aligned (the bag counts do); the bodies of the
    // item and skill descriptions must still run rightwards from their x.
    MediaHandle description = text("Title&Body line&Second line");
    for (const bool skill : {false, true}) {
        SCOPED_TRACE(skill);
        fill(0, 0, 480, 320, 0x000000);
        Text_SetType(TextFont::Medium, 200, 4, TextDisplay::Complete, TextScroll::Scrolled, Palette::White);
        Text_pstrData = &description;
        Text_SetString();
        // Put in force just before the drawing, so a body that relied on the current alignment
        // would end at x = 200 and fill the strip to its left.
        SetFontAlign(kAlignRight);
        if (skill)
            Text_DrawSkill(200, 100, 1, 300, 60);
        else
            Text_DrawDesc(200, 100, 1, 300, 60);
        EXPECT_GT(litPixels(200, 100, 120, 30), 20);
        EXPECT_EQ(litPixels(60, 100, 130, 30), 0);
        EXPECT_EQ(GetFontAlign(), kAlignRight) << "the caller's alignment comes back";
    }
}

}  // namespace
