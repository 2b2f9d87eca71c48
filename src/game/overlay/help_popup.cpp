// The help pop-up: eleven pages of text, the two pictures of the control modes and the tips button.

#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/pad_diagram.h"
#include "game/data/cells/settings.h"
#include "game/data/cells/skills.h"
#include "game/data/cells/touch_diagram.h"
#include "game/data/ids/sounds.h"
#include "game/data/png_resources.h"
#include "game/data/tables/help.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/popups.h"
#include "game/overlay/tab_input.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/shell/version.h"
#include "game/touch/scroll_object.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/text_box.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

// Counts from 0, while entry 0 of the help titles and texts is skipped: page 3 uses entry 4 of
// both.
int g_helpPage = 0;
int g_helpControl = HelpControl::Text;
GrpImage* g_imgHelp = nullptr;
GrpImage* g_imgKey = nullptr;

namespace {

/// The text of the shown page; the text box keeps a pointer to it.
MediaHandle g_helpText{};

// The last of the pages 0 to 10; it is drawn from picture pieces in place of the scrolled text.
constexpr int kCreditsPage = 10;
constexpr int kScrollFreeLines = 11;

/// The caption pieces laid over a control picture, cut from below its row 320.
void drawControlPicture() {
    // The top of the sheet fills the whole screen first, then the captions of the chosen mode are
    // laid on it at screen positions.
    GrpContext context;
    TK_grpInitContext(&context);
    DrawSheetCell(g_imgKey, {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, 0, 0, &context);
    struct Piece {
        Cell cell;
        int x, y;
    };
    if (g_helpControl == HelpControl::Touch) {
        const Piece pieces[] = {
            {TouchDiagramSheet::TouchTitle, 117, 16},   {TouchDiagramSheet::TouchWalk, 78, 40},
            {TouchDiagramSheet::TouchAttack, 274, 298}, {TouchDiagramSheet::TouchMenu, 5, 252},
            {TouchDiagramSheet::TouchSkills, 242, 228}, {TouchDiagramSheet::TouchBack, 100, 300}};
        for (const Piece& p : pieces) DrawSheetCell(g_imgKey, p.cell, p.x, p.y, &context);
    } else {
        const Piece pieces[] = {{PadDiagramSheet::PadTitle, 73, 15},    {PadDiagramSheet::PadMove, 67, 37},
                                {PadDiagramSheet::PadAttack, 282, 300}, {PadDiagramSheet::PadMenu, 126, 268},
                                {PadDiagramSheet::PadSkills, 255, 228}, {PadDiagramSheet::PadBack, 160, 112}};
        for (const Piece& p : pieces) DrawSheetCell(g_imgKey, p.cell, p.x, p.y, &context);
    }
}

void drawCredits(const GrpContext& context) {
    using namespace SkillsSheet;
    DrawSheetCell(VP_SkillIcon, CreditsBanner, 37, 80, &context);
    DrawSheetCell(VP_SkillIcon, VersionPrefix, 137, 107, &context);
    // Shows one digit for each of three version numbers, 16 apart, with a dot before each: dots at
    // 145, 161 and 177, digits at 154, 170 and 186.
    for (int i = 0; i < 3; ++i) {
        DrawSheetCell(VP_SkillIcon, VersionDot, 145 + 16 * i, 106, &context);
        // Keeps the result within 0 to 9 even for a negative number, whose remainder is negative
        // in C++: 12 gives 2, and -3 gives -3, then 7. The glyphs lie 15 apart, so another value
        // would cut outside the digits.
        const int digit = ((g_nApplicationVersion[i] % 10) + 10) % 10;
        const Cell piece{VersionDigit0.x + 15 * digit, VersionDigit0.y, VersionDigit0.width,
                         VersionDigit0.height};
        DrawSheetCell(VP_SkillIcon, piece, 154 + 16 * i, 107, &context);
    }
    DrawSheetCell(VP_SkillIcon, CreditsBy, 155, 133, &context);
    DrawSheetCell(VP_SkillIcon, CreditsDesign, 109, 152, &context);
    DrawSheetCell(VP_SkillIcon, CreditsAnd, 154, 174, &context);
    DrawSheetCell(VP_SkillIcon, CreditsArt, 103, 196, &context);
    DrawSheetCell(VP_SkillIcon, CreditsTeam, 95, 222, &context);
}

void drawTextPage(const GrpContext& inner) {
    if (g_helpPage == 0) {
        DrawSheetCell(g_imgHelp, SettingsSheet::HelpTouchButton, 65, 124, &inner);
        DrawSheetCell(g_imgHelp, SettingsSheet::HelpPadButton, 65, 190, &inner);
    }
    // The font context is shared with other text drawing, so it is saved here and put back once
    // the page is out.
    const GrpContext saved = g_fontGameGC;
    // Updated before the position is read, so the text and the scroll bar show the same state in
    // this frame.
    g_pViewKey->__Update(g_pViewKey);
    const int offset[2] = {0, g_pViewKey->__GetPosition(g_pViewKey)};
    const int clip[4] = {0, 88, SCREEN_WIDTH, 268};
    TK_grpSetContext(&g_fontGameGC, kGrpKeyOffset, offset);
    TK_grpSetContext(&g_fontGameGC, kGrpKeyClip, clip);
    Text_Draw(120, 92, 3);
    // Text is queued until the batch ends. Ending it here puts the page's text out before the
    // scroll bar is drawn.
    TKX_grpEnd();
    TKX_grpBegin();
    g_fontGameGC = saved;
    GrpContext bar = inner;
    __drawScrollBar(g_pViewKey, 314, 83, 168, &bar);
}

}  // namespace

void LayoutHelpPage(int page, bool withScroll) {
    g_helpText = Help_strText[page + 1];
    Text_pstrData = &g_helpText;
    Text_SetType(2, SCREEN_HALF_WIDTH, 60, 2, 1, 0);
    Text_SetString();
    // Without the flag the text is laid out but the scroll object keeps its former range and
    // state.
    if (!withScroll) return;
    // Eleven lines fit without scrolling. With 15 lines and a font height of 12, the range is 4
    // times 15, or 60.
    if (Text_nLineCount <= kScrollFreeLines) {
        g_pViewKey->__SetEnable(g_pViewKey, 0);
    } else {
        g_pViewKey->__SetEnable(g_pViewKey, 1);
        g_pViewKey->__SetViewSize(g_pViewKey, (Text_nLineCount - kScrollFreeLines) * (GetFontHeight() + 3));
    }
}

void __keyPopup_Help(int type, int x, int y) {
    // Moves and releases go straight to the scroll object, whatever is under the finger.
    if (type != PopupTouch::Press) {
        g_pViewKey->__KeyEvent(g_pViewKey, type, y);
        return;
    }
    // A control picture covers the whole pop-up, so a press anywhere just returns to the text. The
    // picture is unloaded and its pointer cleared, since drawing uses it as long as a control mode
    // is set.
    if (g_helpControl != HelpControl::Text) {
        DoPlaySound(SoundId::MenuMove);
        UnLoad_PNGImage(&g_imgKey);
        g_imgKey = nullptr;
        g_helpControl = HelpControl::Text;
        return;
    }
    // This button lies left of the window and is tested by its own rectangle, ahead of the
    // pop-up's hit table.
    if (x >= 0 && x <= 69 && y >= 257 && y <= 320) {
        DoPlaySound(SoundId::MenuMove);
        SetTouchEffect(10, SCREEN_HEIGHT - 57, 0, kTouchEffectFrames, EffectType::Tips);
        return;
    }
    // The two mode buttons are drawn on the first page alone, so their areas must not react on the
    // others.
    if (g_helpPage == 0 && x > 133 && x <= 343) {
        if (y > 131 && y <= 177) {
            DoPlaySound(SoundId::MenuMove);
            SetTouchEffect(135, 133, HelpControl::Touch, kTouchEffectFrames, EffectType::HelpControl);
            return;
        }
        if (y > 197 && y <= 243) {
            DoPlaySound(SoundId::MenuMove);
            SetTouchEffect(135, 199, HelpControl::Pad, kTouchEffectFrames, EffectType::HelpControl);
            return;
        }
    }
    switch (__keyButtonPopup(PopupTable::Help, x, y)) {
    case 0:
        DoPlaySound(SoundId::MenuMove);
        SetTouchEffect(146, 62, 0, kTouchEffectFrames, EffectType::HelpSelect);
        break;
    case 1:
        DoPlaySound(SoundId::MenuMove);
        SetTouchEffect(316, 62, 1, kTouchEffectFrames, EffectType::HelpSelect);
        break;
    // A press on this area has to reach the scroll object as well, or the moves that follow would
    // have no starting point.
    case 2: g_pViewKey->__KeyEvent(g_pViewKey, ScrollEvent::Press, y); break;
    case 4:
        DoPlaySound(SoundId::MenuMove);
        SetTouchEffect(209, 276, CloseId::HelpOrSettings, kTouchEffectFrames, EffectType::Close);
        break;
    default: break;
    }
}

void __drawPopup_Help() {
    if (g_helpControl != HelpControl::Text) {
        drawControlPicture();
        return;
    }
    GrpContext plain;
    // The tips icon stands outside the window and takes screen positions; the parts below are
    // placed relative to the window.
    TK_grpInitContext(&plain);
    DrawSheetCell(VP_SkillIcon, SkillsSheet::TipsIcon, 9, SCREEN_HEIGHT - 58, &plain);

    const GrpContext window = OffsetContext(71, 8);
    DrawDecoBox(71, 8, 336, 305);
    DrawBrassRule(71 + 21, 8 + 45, 312 - 21 + 1, 2);
    DrawSheetCell(gMMenuBack, FramesSheet::HelpIcon, 62, 13, &window);
    DrawSheetCell(g_imgHelp, SettingsSheet::HelpTitle, 107, 18, &window);

    // Effects need screen positions, so moving a part means changing the press handler too: the
    // left arrow at 75, 50 plus 71, 12 gives the 146, 62 used there.
    const GrpContext inner = OffsetContext(71, 12);
    DrawSheetCell(gMMenuBack, FramesSheet::HelpArrowPrev, 75, 50, &inner);
    DrawSheetCell(gMMenuBack, FramesSheet::HelpArrowNext, 245, 50, &inner);
    DrawSheetCell(gMMenuBack, FramesSheet::HelpPlateLeft, 97, 53, &inner);
    // Stretches a column one pixel wide to 42, filling the gap from 147 up to the right end of the
    // plate at 189.
    DrawImageSclae(WV_pLBuffer, 147, 53, 42, FramesSheet::LabelBody.height, gMMenuBack,
                   FramesSheet::LabelBody.x, FramesSheet::LabelBody.y, 1, FramesSheet::LabelBody.height,
                   &inner);
    DrawSheetCell(gMMenuBack, FramesSheet::HelpPlateRight, 189, 53, &inner);

    SetFontType(2, 0, 4, kAnchorCenter);
    DrawStr(SCREEN_HALF_WIDTH - 1, 67, Help_strTitle[g_helpPage + 1]);
    if (g_helpPage == kCreditsPage)
        drawCredits(inner);
    else
        drawTextPage(inner);
    DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose0, 139, 264, &inner);
}

// Forgets the picture pointers without unloading them, so loaded pictures have to be released
// before this.
void HelpPopup_Reset() {
    g_helpPage = 0;
    g_helpControl = HelpControl::Text;
    g_imgHelp = nullptr;
    g_imgKey = nullptr;
    g_helpText = {};
}
