/*
 * Calls the window helpers one at a time and checks the globals they leave or the pixels they
 * draw: box placement, gauges, fades, letter pictures, recolouring, message boxes, number entry
 * and cursor moves. Message boxes are set with Msg_SetText and then drawn frame by frame or
 * answered by key. A second fixture loads the real sheets, draws over a flat ground and counts the
 * pixels that differ, so each of its pictures starts with a fresh fill.
 */
#include <cstdlib>
#include <string>

#include "game/data/image_packs.h"
#include "game/shell/frame.h"
#include "game/shell/system_events.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/hero_panels.h"
#include "game/ui/input_form.h"
#include "game/ui/recolour.h"
#include "game/ui/widgets.h"
#include "runtime/arena_image.h"
#include "runtime/key_layout.h"
#include "ui/item_window_fixture.h"
#include "ui/ui_fixture.h"

namespace {

using WindowKit = UiTest;
using gl_testing::Rgb;

/// Colours come back through 8-bit channels and rounding.
bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

TEST_F(WindowKit, SetCoordClampsTheBoxToTheScreen) {
    // The box is cut to 480 x 320 first and then centred on the 100 x 100 area: x is (100 - 480) /
    // 2 = -190 and the returned y is (100 - 320) / 2 = -110. The area, not the screen, decides the
    // place.
    EXPECT_EQ(UI_SetCoord(600, 400, 0, 0, 100, 100), -110);
    EXPECT_EQ(UI_nW, 480);
    EXPECT_EQ(UI_nH, 320);
    EXPECT_EQ(UI_nX, -190);
}

TEST_F(WindowKit, GaugeFillsItsShareAndScalesHugeValues) {
    // A quarter of 100 px fills x 10 to 35, so x = 20 is filled and x = 80 is not. The third
    // colour covers the lower rows of the filled part, and -1 leaves it out.
    UI_DrawGauge(10, 10, 100, 4, 25, 100, 0xFF0000, 0x0000FF, 0x00FF00);
    // Half of 100 px ends at x = 60, between the two samples. Width times value would be
    // 5,000,000,000, beyond a 32-bit int, so the values have to be scaled first.
    UI_DrawGauge(10, 20, 100, 4, 50'000'000, 100'000'000, 0xFF0000, 0x0000FF, -1);
    UI_DrawGauge(10, 30, 100, 4, 1, 0, 0xFF0000, -1, -1);  // a maximum of 0 divides nothing
    const auto rgb = picture();
    EXPECT_TRUE(near(at(rgb, 20, 10), Rgb{255, 0, 0})) << at(rgb, 20, 10);
    EXPECT_TRUE(near(at(rgb, 20, 12), Rgb{0, 255, 0})) << at(rgb, 20, 12);
    EXPECT_TRUE(near(at(rgb, 80, 12), Rgb{0, 0, 255})) << at(rgb, 80, 12);
    EXPECT_TRUE(near(at(rgb, 55, 21), Rgb{255, 0, 0})) << at(rgb, 55, 21);
    EXPECT_TRUE(near(at(rgb, 65, 21), Rgb{0, 0, 255})) << at(rgb, 65, 21);
}

TEST_F(WindowKit, FadeCoversTheScreenOnlyInItsSixteenFrames) {
    WV_buildColorTable({});
    // 0 and 17 lie just outside frames 1 to 16, so the grey has to stay.
    for (const int d : {0, 17}) {
        fill(0, 0, 480, 320, 0x808080);
        UI_FadeOutIn(d, 0, kColorWhite);
        EXPECT_EQ(pixel(5, 5), (Rgb{128, 128, 128})) << d;
    }
}

TEST_F(WindowKit, LetterIndicesAndImageFontMeasures) {
    EXPECT_EQ(Letters_GetImgIndex('q'), 26);
    EXPECT_EQ(Letters_GetImgIndex('Q'), 26);
    EXPECT_EQ(Letters_GetImgIndex(':'), 44);
    EXPECT_EQ(Letters_GetImgIndex(','), -1);
    EXPECT_EQ(Letters_GetStrWidth(text(""), LetterFont::Large), -1);
    EXPECT_EQ(ImageFont_GetStrWidth("None", 1), 32);
    EXPECT_EQ(ImageFont_GetStrWidth("None", 0), 39);  // the large advances less the last gap
    // The glyph arrays start at kGlyphFirst, so a character's code is reduced by it to give the
    // index.
    EXPECT_EQ(fontLargeArray['0' - kGlyphFirst].x, 244);
    EXPECT_EQ(fontMediumArray['A' - kGlyphFirst].x, 423);
}

/// A 1 x 2 picture whose palette already holds white before the entry that is recoloured.
MediaHandle twoColourImage() {
    const uint8_t bytes[] = {kArenaImageFirstColouredKind, 1, 2, 0, 0, 0, 2, 255, 255, 255, 10, 20, 30, 0, 1};
    const MediaHandle image = WV_mediaAlloc(sizeof bytes);
    std::copy(std::begin(bytes), std::end(bytes), WV_mediaBytes(image).begin());
    return image;
}

TEST_F(WindowKit, RecolouringRestoresTheFirstEntryOfTheTargetColour) {
    const MediaHandle image = twoColourImage();
    // For the draw, entry 1, which is 0x0A141E or (10, 20, 30), turns white like entry 0. Undoing
    // it looks for white and meets entry 0 first, so that one gets the old colour and the two
    // entries end up exchanged.
    Img_DrawRGB(image, 10, 10, 0x0A141E, 0xFFFFFF);
    int rgb[3] = {};
    GetPaletteColorRGB(image, 0, rgb);
    EXPECT_EQ((Rgb{rgb[0], rgb[1], rgb[2]}), (Rgb{10, 20, 30}));
    GetPaletteColorRGB(image, 1, rgb);
    EXPECT_EQ((Rgb{rgb[0], rgb[1], rgb[2]}), (Rgb{255, 255, 255}));
    const int before = WV_liveImageTextures();
    // A colour changed to itself must not create another texture.
    Img_ChangeRGBColor(image, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(WV_liveImageTextures(), before);
}

TEST_F(WindowKit, OneLineYesNoBoxIsEightyEightHighOnANinetyBand) {
    Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
    StrCpy2(g_strCommon, "Connect?");
    Msg_DrawBox(MsgFormat::YesNo, g_strCommon);
    EXPECT_EQ(UI_nH, 13 + 8 + 21 + 46);
    EXPECT_EQ(gTButtonMsg.count, 2);
    for (int frame = 1; frame < 6; ++frame) Msg_DrawBox(MsgFormat::YesNo, g_strCommon);
    EXPECT_EQ(Msg_nFramCount, 5);
    const auto rgb = picture();
    const int bandTop = UI_nY - 3 - 1;
    // The brass rim's bright face (within the renderer's rounding); with no frame sheet loaded the
    // band keeps its plain fill under where the leather would be.
    const Rgb rim = at(rgb, 5, bandTop + 1);
    EXPECT_TRUE(std::abs(rim.r - 255) <= 1 && std::abs(rim.g - 240) <= 1 && std::abs(rim.b - 176) <= 1)
        << rim;
    EXPECT_EQ(at(rgb, 5, bandTop + 45), (Rgb{15, 15, 15}));
}

TEST_F(WindowKit, AnsweringNoClosesWithoutTheAction) {
    nState = ShellState::MainMenu;
    Msg_SetText(71, MsgFormat::YesNo);
    // Right moves from yes to no. The box stays set until Ok, which then closes it and leaves
    // nState alone.
    MsgBox_PressKey(KeySet_nData[kKeyRoleRight]);
    EXPECT_EQ(Msg_nCursor, 1);
    EXPECT_EQ(Msg_bSet, 1);
    MsgBox_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(Msg_bSet, 0);
    EXPECT_EQ(Msg_nTextID, kNoMessage);
    EXPECT_EQ(nState, ShellState::MainMenu);
    EXPECT_EQ(Msg_SetText(-1, MsgFormat::YesNo), -1);
    EXPECT_EQ(Msg_bSet, 0);
}

TEST_F(WindowKit, ReplacingAnOpenBoxRestartsItsAnimation) {
    Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
    for (int frame = 0; frame < 6; ++frame) Msg_Draw();
    Msg_SetText(145, MsgFormat::TouchToClose);
    EXPECT_EQ(Msg_nFramCount, 0);
    EXPECT_EQ(Msg_nTextID, 145);
    MsgBox_PressKey(13);  // clear
    EXPECT_EQ(Msg_bSet, 0);
    EXPECT_EQ(Desc_bRepaint, 1);
}

TEST_F(WindowKit, NumberEntryRefusesDigitsBeyondTheMaximumAndALeadingZero) {
    struct Case {
        int value, key, max;
        int changed, after;
    };
    // Key 10 enters the digit 0 and key 13 removes the last digit. From 25, key 1 would give 251,
    // above 250, and is refused, while key 10 gives exactly 250. A zero typed on 0 changes
    // nothing.
    const Case cases[] = {
        {25, 1, 250, 0, 25}, {25, 10, 250, 1, 250}, {0, 10, 250, 0, 0},
        {0, 7, 250, 1, 7},   {250, 13, 250, 1, 25}, {0, 13, 250, 0, 0},
    };
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_EQ(IForm_PressKeyNum(c.key, value, c.max), c.changed) << c.value << " key " << c.key;
        EXPECT_EQ(value, c.after) << c.value << " key " << c.key;
    }
}

TEST_F(WindowKit, GridCursorWrapsInReadingOrder) {
    const int left = KeySet_nData[kKeyRoleLeft], up = KeySet_nData[kKeyRoleUp];
    int pos = 0;
    // Two columns by four rows make cells 0 to 7. Left from 0 wraps to 7, and Up then takes off
    // one row of two, giving 5.
    EXPECT_EQ(Cursor_Move(left, pos, 2, 4), 1);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(Cursor_Move(up, pos, 2, 4), 1);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(Cursor_Move(left, pos, 1, 4), 0);  // a single column has no left
    EXPECT_EQ(Cursor_Move(up, pos, 0, 0), 0);    // an empty grid divides nothing
    // -1 is no cell, so the key is refused, not wrapped.
    pos = -1;
    EXPECT_EQ(Cursor_Move(up, pos, 2, 4), 0);
    int choice = 0;
    EXPECT_EQ(IForm_PressKeyDir(up, choice, 2), 0);  // two choices move only sideways
    EXPECT_EQ(IForm_PressKeyDir(up, choice, 3), 1);
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(IForm_PressKeyDir(up, choice, 0), 0);
}

}  // namespace

namespace {

using namespace item_window;

class CursorFrame : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loadFrameSheet();
        Load_PNGImage("item.png", &gItemImg, 0);
        ASSERT_NE(gItemImg, nullptr);
        WV_pLBuffer = TK_grpGetScreenFrameBuffer();
        Cursor_nMoveItem = make(Potion);
    }
    void TearDown() override {
        UnLoad_PNGImage(&gItemImg);
        WV_pLBuffer = nullptr;
        ItemWindowTest::TearDown();
    }
    /// Pixels of the rectangle that differ from the ground, which is read back where nothing draws.
    int changed(int x, int y, int w, int h) { return litPixels(x, y, w, h, {pixel(2, 2)}); }
    /// Draws the frame at (100, 100) over a blue ground with the cursor in `mode`.
    void drawFrame(int mode) {
        fill(0, 0, 480, 320, 0x336699);
        Cursor_nInfo = CursorWord::make(mode, CursorSource::Bag, 0, 0);
        UI_DrawCursorRect(100, 100, 40, 40, 1);
    }
};

TEST_F(CursorFrame, TheSkillCursorFramesTheIconAndLeavesItsLevelShowing) {
    Load_PNGImage("skill_icon.png", &VP_SkillIcon, 0);
    Load_PNGImage("011.png", &gMMenuText2, 0);
    ASSERT_TRUE(VP_SkillIcon && gMMenuText2);
    // The skill lists lay cells 53 px apart down, and the cursor steps 54 px a row from 6 px above
    // and left of the cell; the level number stands under the icon.
    constexpr int x = 100, top = 40;
    // The steps of 53 and 54 px drift apart by 1 px a row: the cursor starts 6 px above the cell
    // in row 0 and only 4 px above it in row 2. Each row is therefore checked.
    for (int row = 0; row < 3; ++row) {
        const int y = top + 53 * row;
        // Draws the same cell with and without the cursor, so a pixel that differs belongs to the
        // cursor. Its frame is set to 0 each time to keep the pictures alike.
        auto draw = [&](bool cursor) {
            fill(0, 0, 480, 320, 0x336699);
            UI_DrawSkillIcon(x, y, 0, 37, 1, 0, 0, 21);
            HeroCursor_nFrame = 0;
            if (cursor) UI_DrawHeroCursor(x - 6, top - 6 + 54 * row, HeroCursor::Skill);
            return picture();
        };
        const std::vector<uint8_t> bare = draw(false), framed = draw(true);
        int levelHidden = 0, cornersLit = 0;
        for (int py = y + 40; py < y + 49; ++py)
            for (int px = x + 7; px < x + 36; ++px) levelHidden += at(bare, px, py) != at(framed, px, py);
        for (int py = y - 6; py < y; ++py)
            for (int px = x - 6; px < x; ++px) cornersLit += at(bare, px, py) != at(framed, px, py);
        EXPECT_EQ(levelHidden, 0) << "row " << row;
        EXPECT_GT(cornersLit, 8) << "row " << row;
    }
    UnLoad_PNGImage(&VP_SkillIcon);
    UnLoad_PNGImage(&gMMenuText2);
}

TEST_F(CursorFrame, ATranslucentBoxKeepsItsEdgesInsideItself) {
    ASSERT_NE(gMMenuBack, nullptr) << "the frame sheet holds the box's pieces";
    for (const int h : {36, 91}) {
        fill(0, 0, 480, 320, 0x336699);
        UI_DrawTransBox(100, 50, 215, h);
        // The box ends at y = 50 + h; the strip below it starts 2 px later and must still show the
        // ground.
        EXPECT_EQ(changed(100, 52 + h, 215, 60), 0) << "below a box " << h << " high";
        EXPECT_GT(changed(100, 50, 5, h), h / 2) << "its left side, " << h << " high";
    }
}

TEST_F(CursorFrame, TheHeldItemRidesOnTheFrame) {
    // Carried: the icon hangs 14 px up and left of the frame, where the frame itself draws nothing.
    drawFrame(CursorMode::Carry);
    EXPECT_GT(changed(86, 86, 14, 14), 20);
    // Applied: the kind's icon sits inside the frame, except while the effect of using it plays.
    drawFrame(CursorMode::Apply);
    EXPECT_EQ(changed(86, 86, 14, 14), 0);
    EXPECT_GT(changed(104, 104, 24, 24), 20);
    // 0 here marks an effect as playing, which hides the icon. kNone is put back before the last
    // check, so there the empty frame comes from the Point mode.
    ItemEff_nInfo[ItemEffSlot::Word] = 0;
    drawFrame(CursorMode::Apply);
    EXPECT_EQ(changed(104, 104, 24, 24), 0);
    ItemEff_nInfo[ItemEffSlot::Word] = ItemEffWord::kNone;
    drawFrame(CursorMode::Point);
    EXPECT_EQ(changed(104, 104, 24, 24), 0);
}

}  // namespace
