/*
 * Draws the dialogue window and a hero's skill window, both on a 241 x 303 frame centred on the
 * screen. UI_SetCoord puts the current rectangle into the shared UI_nX, UI_nY, UI_nW and UI_nH,
 * and the helpers here place their parts relative to it, so what they draw depends on the last
 * call. UI_DrawDlgBox lays the frame, face and title first, narrows the rectangle to the text area
 * for options and text, then widens it again for the buttons. Drawing also advances the text
 * scroll, so it is not free of side effects.
 */
#include "game/ui/dialogue_window.h"
#include "game/shell/frame.h"

#include <cstdio>

#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/data/cells/labels.h"
#include "game/data/image_packs.h"
#include "game/data/png_resources.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/npcs.h"
#include "game/overlay/overlay_drawing.h"
#include "game/shell/system_events.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/list_widget.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "platform/graphics.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

// Where each figure's face lies relative to its corner. Every NPC figure is drawn on one frame,
// head and shoulders at the top of its image and its body a little left of the portrait area's
// middle, so people share one shift: it keeps the head clear of the window's corner ornament and
// leaves room for what the figure carries on either side. The chests, coffers and the sign board
// stand on the ground of their images, below the area's foot, so they are lifted to show whole.
const Pool<FacePos, kFacePositions> npcFacePos = [] {
    // Images 60 to 64 take the lift: drawFace adds 9 to it, so they start 2 pixels above the
    // window's top and lose those rows to its clip, while the other images start 9 pixels below
    // the top.
    constexpr int kShiftRight = 12, kObjectLift = -11;
    constexpr int kFirstObjectImage = 60, kLastObjectImage = 64;
    auto faces = Pool<FacePos, kFacePositions>::filled({kShiftRight, 0});
    for (int image = kFirstObjectImage; image <= kLastObjectImage; ++image)
        faces[image] = {kShiftRight, kObjectLift};
    return faces;
}();

namespace {

constexpr int kSignNpc = 157;
constexpr int kTightNpc = 182;
/// Dialogue options of this type are laid out as a list.
constexpr int kListDialogue = 4;
constexpr int kTextArea = 184;
constexpr int kButtonFromBottom = 34;
constexpr int kButtonInset = 30;
constexpr int kTitleFont = 3;
constexpr int kSystemFont13 = 2;
constexpr int kSkillCursorShift = 16;

struct LayoutSpacing {
    int gap;
    int lift;
};

void drawFace(int npc) {
    // An id without a data row, an image index outside npcFacePos or a picture absent from the
    // pack leaves the portrait area empty; the range test has to come before npcFacePos is
    // indexed.
    if (!NPCData.contains(npc)) return;
    const int image = NPCData_nImageIndex[npc];
    if (image < 0 || image >= kFacePositions || !imgNPC.contains(image)) return;
    // Bodies are taller than the portrait area, so the figure is cut off at row 50, just above the
    // header rule at row 52. The clip is shared drawing state and has to be reset before anything
    // else is drawn.
    SetClip(UI_nX + 10, UI_nY, UI_nX + 78, UI_nY + 50);
    CopyImage(UI_nX + npcFacePos[image].x + 9, UI_nY + npcFacePos[image].y + 9, imgNPC[image]);
    ResetClip();
}

void drawHeaderRules() {
    DrawBrassRule(UI_nX + 28, UI_nY + 52, 183, 2);
}

void drawTextButton(int id, int x, int anchor) {
    // The cells lie button by button with their looks side by side, so a button's id times the
    // number of looks finds its first cell and UI_ButtonLook picks the one for the current touch
    // frame.
    DrawPngPart(gMMenuText2, gTextImgArray[id * kTextButtonLooks + UI_ButtonLook(id)], x,
                UI_nY + UI_nH - kButtonFromBottom, anchor, nullptr);
}

/// The option under the finger carries the selection bar, unless a page button is the one pressed.
void drawTouchedOption() {
    if (Text_nType != TextType::Options) return;
    if (gButtonTouchState.frame < 0 || gButtonTouchState.button != -1) return;
    if (Text_nOptSIndex < 0 || Text_nOptSIndex >= kTextMaxOptions) return;
    DrawSelectBox(3, gButtonTouchState.frame, (SCREEN_WIDTH - 212) / 2, Text_nTouchPos[Text_nOptSIndex].y - 6,
                  212, 28);
}

void drawText(int gap) {
    // Without an enabled scroll the text is drawn straight at the text area. With one, the scroll
    // is advanced a step and the shared font context is shifted and clipped for this one call,
    // then put back whole; otherwise later text would be shifted and clipped too.
    ScrollObject* scroll = g_pNPCKey;
    if (scroll->__GetEnable(scroll) != 1) {
        Text_Draw(UI_nX, UI_nY, gap);
        return;
    }
    scroll->__Update(scroll);
    const GrpContext saved = g_fontGameGC;
    const int offset[2] = {0, scroll->__GetPosition(scroll)};
    const int clip[4] = {0, 74, SCREEN_WIDTH, 276};
    TK_grpSetContext(&g_fontGameGC, kGrpKeyOffset, offset);
    TK_grpSetContext(&g_fontGameGC, kGrpKeyClip, clip);
    Text_Draw(UI_nX, UI_nY, gap);
    g_fontGameGC = saved;
}

}  // namespace

// A list dialogue overrides the two special NPCs: NPC 157 gets the Sign spacing in other
// dialogues, but Options or Talk, by the text type, when its dialogue is a list.
int Dialogue_GetLayout(int npc) {
    const bool listDialogue = NPCDlg_GetType(State_nParam) == kListDialogue;
    if (!listDialogue && npc == kSignNpc) return DialogueLayout::Sign;
    if (!listDialogue && npc == kTightNpc) return DialogueLayout::Tight;
    return Text_nType == TextType::Options ? DialogueLayout::Options : DialogueLayout::Talk;
}

void UI_DrawDlgBoxBack(int npc, MediaHandle title) {
    UI_SetCoord(kDialogueWidth, kDialogueHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    DrawDecoBox(UI_nX, UI_nY, UI_nW, UI_nH);
    if (npc != -1) drawFace(npc);
    if (title) {
        // The font is chosen before GetFontHeight is asked, so the title's foot lands at row 51
        // whatever the font's height, directly above the rule.
        SetFontType(kTitleFont, 0, 4, kAnchorRight);
        DrawStr(UI_nX + UI_nW - 31, UI_nY + 51 - GetFontHeight(), title);
    }
    drawHeaderRules();
}

void UI_DrawDlgBox(int npc, MediaHandle title, int left, int right, int centre) {
    UI_DrawDlgBoxBack(npc, title);
    TKX_grpEnd();
    TKX_grpBegin();
    UI_SetCoord(kTextArea, kTextArea, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    int gap = 5;
    switch (Dialogue_GetLayout(npc)) {
    case DialogueLayout::Sign:
        gap = 22;
        // The height is that of the font selected at this moment, which UI_DrawDlgBoxBack changes
        // when it is given a title.
        UI_nY += GetFontHeight();
        break;
    case DialogueLayout::Talk: UI_nY += 10; break;
    case DialogueLayout::Tight:
        gap = 0;
        UI_nY -= 16;
        break;
    default: break;
    }
    drawTouchedOption();
    drawText(gap);
    // Until the page is complete neither the scroll bar nor the buttons appear, and the shared
    // rectangle is left on the shifted text area; code that draws after this call should set its
    // own.
    if (!Text_bPageCompleted) return;
    DrawScrollBarEx(g_pNPCKey, 340, 85, 180);
    // The buttons hang on the window's edges, so the rectangle has to go back from the text area
    // to the full window first.
    UI_SetCoord(kDialogueWidth, kDialogueHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (left == TextButton::Accept) drawTextButton(TextButton::Accept, UI_nX + kButtonInset, kAnchorLeft);
    if (centre == TextButton::Close || centre == TextButton::FinishQuest)
        drawTextButton(centre, SCREEN_HALF_WIDTH, kAnchorCenter);
    if (right == TextButton::Decline)
        drawTextButton(TextButton::Decline, UI_nX + UI_nW - kButtonInset, kAnchorRight);
}

void Hero_Menu_DrawSkill(int row) {
    if (!charPool.contains(row)) return;
    const int heroClass = charPool[row].heroClass;
    UI_DrawDlgBoxBack(-1, Class.contains(heroClass) ? Class_strName[heroClass] : MediaHandle{});
    UI_SetCoord(kDialogueWidth, kDialogueHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    SetClip(UI_nX, UI_nY, UI_nX + 100, UI_nY + 50);
    Char_DrawPlayerDefault(row, UI_nX + 32, UI_nY + 30, 0);
    ResetClip();
    Menu_DrawEquipBox(UI_nX + 20, UI_nY + 60, UI_nW - 40, 24);
    SetFontType(kSystemFont13, 0, 4, kAnchorLeft);
    DrawString(UI_nX + 30, UI_nY + 68, "SKILL POINT", kAnchorLeft, 255, 255, 255);
    char points[16];
    std::snprintf(points, sizeof points, "%d", charPool[row].skillPoints);
    DrawString(UI_nX + 197, UI_nY + 67, points, kAnchorLeft, 255, 255, 255);
    DrawPngPart(gMMenuText2, LabelsSheet::CaptionSkillName, UI_nX + 34, UI_nY + 92, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuText2, LabelsSheet::CaptionSkillLevel, UI_nX + UI_nW - 41, UI_nY + 92, kAnchorRight,
                nullptr);
    Array_Draw(UI_nX + 20, UI_nY + 108, 40, 40, 10, 13, Array_nIndex);
    if (Array_nIndex >= 0) {
        // The cursor sits 6 pixels left of and above its slot, four slots to a row, with 16 more
        // pixels for the two right-hand columns. Index 6 is column 2 of row 1: x is 20 + 100 + 16
        // - 6 = 130 and y is 54 + 102 = 156 from the window's corner.
        const int column = Array_nIndex % 4;
        const int x = UI_nX + 20 + column * 50 + (column > 1 ? kSkillCursorShift : 0) - 6;
        const int y = UI_nY + (Array_nIndex / 4) * 54 + 102;
        UI_DrawHeroCursor(x, y, HeroCursor::Skill);
    }
    drawTextButton(TextButton::Close, SCREEN_HALF_WIDTH, kAnchorCenter);
    // Drawn last so that the description covers the list and the button; the upper bound protects
    // the read of Array_nList, which the cursor code above does not need.
    if (Desc_IsShow() && Array_nIndex >= 0 && Array_nIndex < kListEntries)
        Desc_Draw(Desc_nDataX, Desc_nDataY, DescKind::Skill, Array_nList[Array_nIndex]);
}
