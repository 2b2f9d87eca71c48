/*
 * Draws one frame of whichever service NPC_nFuncType names, and only reads the game's state to do
 * so. Goods and crafting go to the trading screen, the hero pages to their panels with
 * Hero_nIndex, and the inn, revival and portal to fades timed by a frame counter. The seal page is
 * laid out here, back to front: window, boxes, list and arrows, the class text, then the two
 * buttons. Its offsets count from the window's corner, while widths and right-hand positions are
 * taken from the window's width.
 */
#include <string>

#include "game/character/character_pool.h"
#include "game/data/cells/frames.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/texts.h"
#include "game/item/item_pool.h"
#include "game/shell/frame.h"
#include "game/shell/system_events.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/story/trading_screen.h"
#include "game/ui/description_box.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "runtime/draw.h"
#include "runtime/strings.h"

// What the open service shows. Shops and crafting draw the trading screen; the seal service its
// own list of seals; the services that end by themselves a fade over the field.

namespace {

/// Fades: their start frames and palette colours.
constexpr int kRestFadeStart = 1, kReviveFadeStart = 1, kPortalFadeStart = 11;
constexpr int kRestFadeColour = 3, kReviveFadeColour = 0, kPortalFadeColour = 3;

/// The seal screen, relative to the dialogue window.
constexpr int kSealCaptionY = 75;
constexpr int kSealCaptionR = 216, kSealCaptionG = 209, kSealCaptionB = 172;
constexpr int kListBoxX = 12, kListBoxY = 102, kListBoxW = 214, kListBoxH = 54;
constexpr int kListX = 50, kListY = 111, kListInset = 200;
constexpr int kArrowInset = 22, kArrowY = 114;
constexpr int kArrowPrevButton = 100, kArrowNextButton = 101;
constexpr int kClassBoxX = 12, kClassBoxY = 177, kClassBoxW = 214, kClassBoxH = 84;
// The name starts 7 pixels above the top of its box, which is at 177. The inset of 44 is twice the
// text's left offset of 22, so the description keeps equal margins on both sides.
constexpr int kClassNameY = 170, kClassDescX = 22, kClassDescY = 194, kClassDescInset = 44;
constexpr int kButtonInsetX = 30, kButtonInsetBottom = 34;
/// The arrows' alpha through a press.
constexpr int kArrowPressAlpha[] = {102, 153, 204, 255, 204};

// A selection outside the character pool gives kNone, so no data is looked up for a character that
// is not there.
int selectedFace() {
    return npcPool.contains(g_nSelectedNPC) ? NPC_GetNPCData(g_nSelectedNPC) : kNone;
}

// The copy gives DrawString a terminated string that lives until the call returns.
void drawCentred(int x, int y, MediaHandle text) {
    const std::string plain(MediaText(text));
    DrawString(x, y, plain.c_str(), kAnchorCenter, kSealCaptionR, kSealCaptionG, kSealCaptionB);
}

// Only the arrow that holds the current touch is animated. Its touch frame indexes the alpha
// table: frame 0 gives 102, frame 3 the full 255 and frame 4 falls back to 204. A frame outside
// the table draws the resting alpha, so a long press cannot read past its end.
void drawArrow(const Cell& cell, int x, int y, int button) {
    GrpContext context;
    const int frame = gButtonTouchState.frame;
    const bool pressed = gButtonTouchState.active && gButtonTouchState.button == button && frame >= 0 &&
                         frame < static_cast<int>(std::size(kArrowPressAlpha));
    context.alpha = pressed ? kArrowPressAlpha[frame] : kArrowPressAlpha[0];
    DrawPngPart(gMMenuBack, cell, x, y, kAnchorCenter, &context);
}

void drawTextButton(int button, int x, int y, Anchor anchor) {
    const int look = UI_ButtonLook(button);
    // The images lie in runs of kTextButtonLooks per button, so the button picks the run and the
    // look the image within it.
    DrawPngPart(gMMenuText2, gTextImgArray[button * kTextButtonLooks + look], x, y, anchor, nullptr);
}

/// The class named by the seal under the cursor, and its description.
void drawSealClass(int x, int y, int w) {
    // With no described item, as when the list has nothing to show, the class box stays empty.
    if (!Item_IsIndex(Desc_nDataID)) return;
    const int heroClass = itemPool[Desc_nDataID].value();
    // The seal's value is used as an index into both class tables below, so it is checked first.
    if (!Class.contains(heroClass)) return;
    drawCentred(x + w / 2, y + kClassNameY, Class_strName[heroClass]);
    SetFont(TextFont::Medium);
    SetFontAlign(kAnchorLeft);  // the title above leaves its right alignment behind
    Text_Process(Class_strDesc[heroClass], TextMode::Draw, w - kClassDescInset, TextFont::Medium, 0,
                 kNpcPageLineGap, x + kClassDescX, y + kClassDescY);
}

void drawSealScreen() {
    UI_DrawDlgBoxBack(selectedFace(), NPCType_strTitle[NpcFunc::HeroSeal]);
    const int x = UI_nX, y = UI_nY, w = UI_nW, h = UI_nH;
    drawCentred(x + w / 2, y + kSealCaptionY, TextStr_strText[Text::SealChoose]);
    GrpContext box;
    TK_grpInitContext(&box);
    Menu_DrawEquipBoxEx(x + kListBoxX, y + kListBoxY, kListBoxW, kListBoxH, &box);
    ItemList_Draw(x + kListX, y + kListY, w - kListInset);
    drawArrow(FramesSheet::ScoreArrowPrev, x + kArrowInset, y + kArrowY, kArrowPrevButton);
    drawArrow(FramesSheet::ScoreArrowNext, x + w - kArrowInset, y + kArrowY, kArrowNextButton);
    Menu_DrawEquipBoxEx(x + kClassBoxX, y + kClassBoxY, kClassBoxW, kClassBoxH, &box);
    drawSealClass(x, y, w);
    // Each button stands inside the window from its own edge, over the touch rectangle that takes it.
    drawTextButton(TextButton::Recruit, x + kButtonInsetX, y + h - kButtonInsetBottom, kAnchorLeft);
    drawTextButton(TextButton::Back, x + w - kButtonInsetX, y + h - kButtonInsetBottom, kAnchorRight);
}

// The list page has its own layout; in every other state the service shows a plain dialogue window
// under the same title.
void drawSeal() {
    if (NPC_nState == SealPage::List)
        drawSealScreen();
    else
        UI_DrawDlgBox(selectedFace(), NPCType_strTitle[NpcFunc::HeroSeal], kNone, kNone, 0);
}
}  // namespace

void NPC_DrawFunc() {
    switch (NPC_nFuncType) {
    case NpcFunc::ShopWeapons:
    case NpcFunc::ShopArmour:
    case NpcFunc::ShopConsumables:
    case NpcFunc::NetworkShop:
    case NpcFunc::Stall: Inven_DrawWithLeft(TradingMode::Goods, selectedFace()); break;
    case NpcFunc::Crafting: Inven_DrawWithLeft(TradingMode::Crafting, selectedFace()); break;
    case NpcFunc::Inn:
        // The field has to be drawn before the fade, which is laid over it.
        DrawGameBack();
        UI_FadeOutIn(NPC_nFrame, kRestFadeStart, kRestFadeColour);
        break;
    case NpcFunc::HeroSeal: drawSeal(); break;
    case NpcFunc::HeroEquipment: Hero_DrawEquip(Hero_nIndex); break;
    case NpcFunc::HeroSkills: Hero_Menu_DrawSkill(Hero_nIndex); break;
    case NpcFunc::Revive: UI_FadeOutIn(NPC_nFrame, kReviveFadeStart, kReviveFadeColour); break;
    case NpcFunc::Portal:
        // Without a return place there is nothing to travel to, so the NPC speaks instead of the
        // screen fading. The fade here follows g_nCurrentFrame, not NPC_nFrame as at the inn.
        if (Party_nReturn == kNone) {
            NPC_DrawTell(g_nSelectedNPC, kNone, kNone);
        } else {
            DrawGameBack();
            UI_FadeOutIn(g_nCurrentFrame, kPortalFadeStart, kPortalFadeColour);
        }
        break;
    default: break;
    }
}
