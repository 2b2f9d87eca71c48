/*
 * Checks the list widget in two ways: by its numbers, such as grid size, cursor, scroll position
 * and the cell it reports as selected, and by the pixels of drawn save slot rows. Array_SetInfo
 * lays out a grid in shared globals, Array_MoveIndex moves the cursor through it, and the draw
 * calls publish the selected cell in the Desc_ variables. Since that state is global, the fixture
 * resets it for each test, and the tests put back shell state and images they change.
 */
#include "game/ui/list_widget.h"

#include <vector>

#include "game/character/character_images.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/ui/description_box.h"
#include "ui/ui_fixture.h"

namespace {

class ListWidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ListWidget_Reset();
        // The 7 is a marker that differs from the blank value -1, so a test can tell which cells
        // Array_SetInfo wrote.
        Array_nList.fill(7);
    }
};

TEST_F(ListWidgetTest, SetInfoLaysOutTheGridAndBlanksTheCellsPastTheEntries) {
    struct Case {
        int count, viewWidth, viewHeight, expand, width;
        int gridWidth, gridHeight;
    };
    // The expected grids are never smaller than the view. Seven entries without expansion make one
    // row of 7, though 3 are in view. Seven in columns of 3 need 3 rows, but the view's 4 wins,
    // which leaves 12 - 7 = 5 blank cells. No entries at all still give 5 blanks.
    for (const Case& c : {Case{7, 3, 1, 0, 1, 7, 1}, Case{7, 3, 4, 1, 3, 3, 4}, Case{0, 5, 1, 0, 1, 5, 1},
                          Case{3, 1, 3, 1, 1, 1, 3}}) {
        Array_nList.fill(7);
        // Nonzero cursor and scroll values make the reset by Array_SetInfo visible.
        Array_nIndex = 5;
        Array_nBeginX = Array_nBeginY = 2;
        Array_SetInfo(0, c.count, c.viewWidth, c.viewHeight, c.expand, c.width);
        SCOPED_TRACE(testing::Message() << "count " << c.count << " width " << c.width);
        EXPECT_EQ(Array_nWidth, c.gridWidth);
        EXPECT_EQ(Array_nHeight, c.gridHeight);
        EXPECT_EQ(Array_nIndex, 0);
        EXPECT_EQ(Array_nBeginX + Array_nBeginY, 0);
        for (int i = 0; i < c.gridWidth * c.gridHeight; ++i)
            EXPECT_EQ(Array_nList[i], i < c.count ? 7 : -1) << i;
        EXPECT_EQ(Array_nList[c.gridWidth * c.gridHeight], 7) << "nothing past the grid is touched";
    }
}

TEST_F(ListWidgetTest, MovingTheCursorScrollsItIntoView) {
    Array_SetInfo(0, 7, 3, 1, 0, 1);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Array_MoveIndex(GameKey::Right), 1);
    EXPECT_EQ(Array_nIndex, 5);
    // With three cells in view, a cursor at 5 needs the view to begin at 5 - 2 = 3.
    EXPECT_EQ(Array_nBeginX, 3);
    ASSERT_EQ(Array_MoveIndex(GameKey::Right), 1);
    ASSERT_EQ(Array_MoveIndex(GameKey::Right), 1);
    EXPECT_EQ(Array_nIndex, 0) << "the cursor wraps";
    EXPECT_EQ(Array_nBeginX, 0);
    // A key that is no direction returns 0, which tells the caller that the list did not use it.
    EXPECT_EQ(Array_MoveIndex(GameKey::Ok), 0);
}

TEST_F(ListWidgetTest, SplitPicksOneAmpersandField) {
    struct Case {
        const char* text;
        int field;
        const char* expected;
    };
    // Fields count from 0, and one past the last is empty, as is the one before a leading
    // ampersand. The accented name has two-byte letters, which must come through whole.
    for (const Case& c : {Case{"Arlen&12&Knight", 1, "12"}, Case{"Arlen&12&Knight", 3, ""},
                          Case{"Arlen&12&Knight", 2, "Knight"}, Case{"Arlen", 0, "Arlen"},
                          Case{"\xc3\xa9t\xc3\xa9&x", 0, "\xc3\xa9t\xc3\xa9"}, Case{"&b", 0, ""}}) {
        Str_Split(text(c.text), c.field);
        EXPECT_EQ(std::string(MediaText(g_strCommon)), c.expected) << c.text << " field " << c.field;
    }
}

// The grid has six rows, yet drawing returns 3 for this type. The selected row 2 lies 2 * (36 + 3)
// = 78 below the top, so its published y is 20 + 78 = 98.
TEST_F(ListWidgetTest, DrawingStopsWhereTheTypeSaysAndPublishesTheSelectedCell) {
    Array_SetInfo(ListType::ItemRanking, 6, 1, 6, 1, 1);
    Array_nList[2] = 42;
    EXPECT_EQ(
        Array_DrawDetail(Array_nList.records, ListType::ItemRanking, 0, 0, 1, 6, 1, 10, 20, 150, 36, 0, 3, 2),
        3);
    EXPECT_EQ(Desc_nDataID, 42);
    EXPECT_EQ(Desc_nDataX, 10);
    EXPECT_EQ(Desc_nDataY, 20 + 2 * 39);

    nState = ShellState::Score;
    nGameSubState = ScorePage::Ranking;
    Array_SetInfo(ListType::Ranking, 2, 1, 5, 1, 1);
    EXPECT_EQ(
        Array_DrawDetail(Array_nList.records, ListType::Ranking, 0, 0, 1, 5, 1, 0, 0, 150, 21, 0, 3, -1), 2)
        << "the ranking page draws only the real entries";
    // The shell state is global, so it is put back; the checks above are EXPECTs, which let the
    // test reach this line even when they fail.
    nState = ShellState::StartUp;
}

TEST_F(ListWidgetTest, SkillGridsSetTheirThirdColumnApart) {
    struct Case {
        int type, shift;
    };
    const int empty[4] = {-1, -1, -1, -1};
    for (const Case& c :
         {Case{ListType::Skills, 16}, Case{ListType::WideSkills, 188 - 4}, Case{ListType::Items, 0}}) {
        Array_DrawDetail(empty, c.type, 0, 0, 4, 1, 4, 10, 0, 42, 42, 4, 0, 2);
        // Column 2 starts at 10 + 2 * 46 = 102, and the type's shift moves it to 118, 286 or 102.
        // Column 1 stays at 56 for each type. The position is published even though the cells are
        // empty.
        EXPECT_EQ(Desc_nDataX, 10 + 2 * (42 + 4) + c.shift) << "type " << c.type;
        Array_DrawDetail(empty, c.type, 0, 0, 4, 1, 4, 10, 0, 42, 42, 4, 0, 1);
        EXPECT_EQ(Desc_nDataX, 10 + 42 + 4) << "type " << c.type;
    }
}

TEST_F(ListWidgetTest, TheRowAfterTheSaveSlotsIsTheAutomaticSave) {
    fill(0, 0, 480, 320, 0x000000);
    Array_DrawID(ListType::SaveSlots, kNone, 20, 100, 440, 43, 3, -1);
    // Its caption is written in cream under the row's name.
    const std::vector<uint8_t> rgb = picture();
    int cream = 0;
    for (int y = 127; y < 143; ++y)
        for (int x = 140; x < 340; ++x) {
            const gl_testing::Rgb p = at(rgb, x, y);
            // The upper limit on blue keeps plain white lettering from counting as cream.
            cream += p.r > 230 && p.g > 220 && p.b > 140 && p.b < 200;
        }
    EXPECT_GT(cream, 10);
}

TEST_F(ListWidgetTest, OnlyAUsedSaveSlotShowsItsLeadersFace) {
    // A plain red face, so that any of its pixels on the screen can be told from the row.
    const std::vector<uint8_t> red = [] {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        // Sets the red and alpha bytes of each four-byte pixel, which leaves an opaque red.
        for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
        return pixels;
    }();
    GrpImage* face = nullptr;
    ASSERT_EQ(WV_grpCreateImage(&face, red.data(), 0, static_cast<int>(red.size()), 64, 64), 0);
    g_FaceImage[0] = face;
    Net_nDataInfo[0] = 0;
    const auto redPixels = [&](int level) {
        fill(0, 0, 480, 320, 0x000000);
        Array_DrawID(ListType::SaveSlots, level, 140, 100, 199, 43, 0, -1);
        const std::vector<uint8_t> rgb = picture();
        int count = 0;
        for (int y = 95; y < 141; ++y)
            for (int x = 143; x < 190; ++x) {
                const gl_testing::Rgb p = at(rgb, x, y);
                count += p.r > 200 && p.g < 60 && p.b < 60;
            }
        return count;
    };
    EXPECT_EQ(redPixels(kNone), 0) << "an empty slot";
    // The searched area is 47 by 46, or 2162 pixels, so more than 1600 means a face fills most of
    // it rather than a few stray red pixels.
    EXPECT_GT(redPixels(12), 40 * 40) << "a slot with a level 12 leader";
    // The global lets go of the image before it is destroyed, so no later drawing can reach a dead
    // pointer.
    g_FaceImage[0] = nullptr;
    TK_grpDestroyImage(face);
}

}  // namespace
