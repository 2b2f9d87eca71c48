// The five pages of the menu overlay.

#include <algorithm>
#include <cstring>
#include <string>

#include "game/character/attributes.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/experience.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/overlay.h"
#include "game/data/cells/skills.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_icons.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/item_use.h"
#include "game/overlay/equip_drag.h"
#include "game/overlay/overlay.h"
#include "game/overlay/overlay_drawing.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/touch/scroll_object.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/info_popup.h"
#include "game/ui/inventory_grid.h"
#include "game/ui/item_popup.h"
#include "game/ui/list_widget.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "platform/text.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace {

// The part of a face image that the status page shows, 116 px square.
constexpr Cell kFaceLarge{2, 52, 116, 116};
// Added to a body image's index to reach the one drawn for a two-handed weapon.
constexpr int kTwoHandedBodyShift = 113;
constexpr int kTwoHandedCategory = 2;
/// The attribute box's rows: the first label's top, the pitch, and how far each font's numbers are
/// moved so that their digits centre on a label's 10-pixel line.
/// The plain font's line, for centring one line in a row box.
constexpr int kPlainLineHeight = 13;
constexpr int kAttrRowsTop = 180;
constexpr int kAttrRowPitch = 17;
constexpr int kPlainValueLift = 0;
constexpr int kStatValueLift = -3;

void drawCell(GrpImage* sheet, const Cell& cell, int x, int y, GrpContext* context) {
    if (!sheet) return;
    TK_grpDrawImage(WV_pLBuffer, x, y, cell.width, cell.height, sheet, cell.x, cell.y, context);
}

// The selected character row. It may be kNone, so the pages that show a hero test it before they
// index charPool.
int hero() {
    return pSelectedCharacter;
}

/// A number right-aligned at x in white.
void drawNumber(int x, int y, const char* format, int value) {
    // The format must take exactly one int; text longer than the buffer is cut, not overrun.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    DrawString(x, y, text, kAnchorRight, 255, 255, 255);
}

void drawGaugeLine(int y, int textY, int row, int value, int maximum, bool atLeastOne, GrpContext* context) {
    char text[48];
    std::snprintf(text, sizeof text, "%d%%", GaugePercent(value, maximum, atLeastOne));
    // The percentage stands to the right of the bar, its right edge at x 400, while the figures
    // written below are centred on x 282.
    DrawString(400, textY + 8, text, kAnchorRight, 255, 255, 255);
    std::snprintf(text, sizeof text, "%d/%d", value, maximum);
    GrpContext small;
    TK_grpInitContext(&small);
    TK_grpSetContext(&small, kGrpKeyFont, kFontSmall);
    TK_grpSetContext(&small, kGrpKeyColor, 0xFFFFFF);
    const int length = static_cast<int>(std::strlen(text));
    // The small font's text is placed by hand, so its width has to be measured first to centre it.
    const int width = TKX_grpGetStringWidthByUTF8(kFontSmall, text, length);
    // The bars are 19 px apart and their troughs 8 px high, so the numbers take the small font, and
    // its line ends at the bar's top: the figures stand in the dark between this bar and the one
    // above, a pixel clear of both.
    TKX_grpDrawStringByUTF8(WV_pLBuffer, 282 - width / 2, y, text, length, &small);
    // The trough comes before the fill and starts 2 px further left and 1 px higher, so that it
    // frames the 128-px bar.
    drawCell(gMMenuBack, FramesSheet::GaugeTrough, 223, y - 1, context);
    __drawStatusGauge(225, y, row, 128, value, maximum, context);
}

void drawStat(int row, int k) {
    MediaHandle text{};
    const int base = Char_GetStatusMain(row, k);
    const int bonus = Char_GetStatusSub(row, k);
    // A bonus of 0 or below is not shown; the base value then stands alone.
    if (bonus > 0)
        MakeStr2(text, WV_CONST_STRING[static_cast<int>(Phrase::StatWithBonus)], base, bonus);
    else
        MakeStr1(text, Symbol_strText[static_cast<int>(Sym::CountFormat)], base);
    // Alignment is a font setting that lasts beyond this call, so it is put back to left after the
    // value is drawn.
    SetFontAlign(kAnchorRight);
    // k picks both the stat and its line, so the stats must come in the order of the labels: k 2
    // is drawn at 180 + 34 - 3 = 211.
    DrawStr(388, kAttrRowsTop + kAttrRowPitch * k + kStatValueLift, text);
    SetFontAlign(kAnchorLeft);
}

// Builds the hero in layers, body, then worn parts, then head, each over the one before. Centre
// and scale live in the shared WV_pGC and are set again ahead of each layer.
void drawAvatar(int row) {
    const CharRecord& c = charPool[row];
    const int centre[2] = {110, 150};
    const int scale[2] = {120, 120};
    TK_grpSetContext(&WV_pGC, kGrpKeyCenter, centre);
    TK_grpSetContext(&WV_pGC, kGrpKeyScale, scale);
    // A part worn in the body slot replaces the plain body, so the base image is drawn just when
    // that slot is empty.
    if (c.avatarParts[PartSlot::kBody] == kNone) {
        int body = c.firstImage;
        const int hand = c.equipment[Equip::kMainHand];
        // The slot is tested for kNone before the item's category is asked for. Heroes of class 0
        // alone switch to the other body image.
        if (c.heroClass == 0 && hand != kNone && Item_GetCategory(hand) == kTwoHandedCategory)
            body += kTwoHandedBodyShift;
        Char_DrawImg_Avatar_Body(110, 143, body, 0, 0);
    }
    TK_grpSetContext(&WV_pGC, kGrpKeyCenter, centre);
    TK_grpSetContext(&WV_pGC, kGrpKeyScale, scale);
    Parts_Draw(110, 143, 1, 0, c.avatarParts, 0);
    TK_grpSetContext(&WV_pGC, kGrpKeyCenter, centre);
    TK_grpSetContext(&WV_pGC, kGrpKeyScale, scale);
    Char_DrawImg_Avatar_Head(110, 143, c.firstImage, c.extraFrameOffset, 0, c.avatarParts[PartSlot::kHead],
                             0);
    // Centre and scale go back to 0 and 100 percent, or later drawing through WV_pGC would come
    // out enlarged as well.
    const int none[2] = {0, 0};
    const int full[2] = {100, 100};
    TK_grpSetContext(&WV_pGC, kGrpKeyCenter, none);
    TK_grpSetContext(&WV_pGC, kGrpKeyScale, full);
}

/// The held item of an enhancement drag: a lit cell with the item's icon.
void drawEnhancementDrag(int x, int y, int item) {
    // Three greens from dark to bright are nested inward, from 38 px down to 32 px, and the icon
    // goes on top, 6 px in from the corner.
    SetColorRGB(136, 181, 0);
    UI_DrawBalloonRect(x, y, 38, 38);
    SetColorRGB(163, 217, 0);
    UI_DrawCrossRect(x + 1, y + 1, 36, 36);
    UI_DrawRectPoint(x + 2, y + 2, 34, 34);
    SetColorRGB(192, 255, 0);
    UI_DrawCrossRect(x + 2, y + 2, 34, 34);
    UI_DrawRectPoint(x + 3, y + 3, 32, 32);
    Item_Draw(item, x + 6, y + 6, 0);
}

void drawSlotCursor(int list, int source, int slot) {
    if (source == CursorSource::Equipment) {
        // Equipment slots run in two columns: slot 5 is column 1, row 2, so its cursor stands at
        // (162, 167).
        UI_DrawHeroCursor(54 + 108 * (slot % 2), 79 + 44 * (slot / 2), HeroCursor::Item);
    } else if (source == CursorSource::BagTab) {
        UI_DrawHeroCursor(381, 79 + 44 * slot, HeroCursor::Item);
    } else {
        // The column count must match the grid in view, since it decides which cell a slot number
        // means. Slot 7 is at (379, 123) with four columns but at (283, 167) with three.
        const int columns = list == 4 ? 4 : 3;
        UI_DrawHeroCursor(235 + 48 * (slot % columns), 79 + 44 * (slot / columns), HeroCursor::Item);
    }
}

}  // namespace

void __drawStatus(UIViewState* view, GrpContext* context) {
    const int row = hero();
    if (row == kNone) return;
    const int w = SCREEN_WIDTH;
    SetFontType(3, 0, 4, kAnchorCenter);
    DrawStr(240, 59, Hero_strName[row]);
    // A face that is not loaded gives a null sheet, which drawCell skips; the rest of the page is
    // still drawn.
    drawCell(g_FaceImage.contains(row) ? g_FaceImage[row] : nullptr, kFaceLarge, 70, 64, context);
    // Clamping keeps the class inside the six names that are used here.
    const char* className = gClassName[std::clamp(charPool[row].heroClass, 0, 5)];
    // Drawn twice, one pixel apart, to make the strokes of the class name thicker.
    ImageFont_Draw(className, 240, 77, 0, kAnchorCenter, 0);
    ImageFont_Draw(className, 241, 77, 0, kAnchorCenter, 0);
    char level[24];
    std::snprintf(level, sizeof level, "LV.%d", Char_GetStatus(row, static_cast<int>(Stat::Level)));
    DrawString(202, 101, level, kAnchorCenter, 255, 247, 182);

    using namespace LabelsSheet;
    drawCell(view->menuTextImage, StatusLabelHp, 184, 123, context);
    drawCell(view->menuTextImage, StatusLabelMp, 184, 142, context);
    drawCell(view->menuTextImage, StatusLabelExperience, 184, 161, context);
    // For HP and MP a small remainder above 0 reads 1 %, so that a living hero does not show 0 %.
    // Experience, further down, passes false and may read 0 %.
    drawGaugeLine(128, 109, GaugeRow::Hp, Char_GetAttribute(row, Attr::Hp),
                  Char_GetAttribute(row, Attr::MaxHp), true, context);
    drawGaugeLine(147, 129, GaugeRow::Mp, Char_GetAttribute(row, Attr::Mp),
                  Char_GetAttribute(row, Attr::MaxMp), true, context);
    // Here the maximum is what Char_GetNextExperience gives for the hero's present level.
    drawGaugeLine(166, 149, GaugeRow::Experience, charPool[row].experience,
                  Char_GetNextExperience(charPool[row].level()), false, context);

    // The box gets its alpha in a copy, so the labels drawn with the caller's context are not
    // dimmed.
    GrpContext box = *context;
    TK_grpSetContext(&box, kGrpKeyAlpha, kPanelBoxAlpha);
    // On a screen 480 wide the box starts at x 70, the same 70 that is added to the labels'
    // positions below.
    Menu_DrawEquipBoxEx((w - 340) / 2, 173, 340, 92, &box);
    struct Placed {
        Cell cell;
        int x, y;
    };
    // Five rows of 17 px, the block centred in the box's frame: each value sits on its label's line.
    const Placed labels[] = {
        {AttrLabelAttack, 13, 0},         {AttrLabelDefence, 13, 17},        {AttrLabelCritical, 108, 0},
        {AttrLabelEvasion, 108, 17},      {AttrLabelMagicCritical, 108, 34}, {AttrLabelMagicResist, 108, 51},
        {AttrLabelStrength, 233, 0},      {AttrLabelDexterity, 233, 17},     {AttrLabelVitality, 233, 34},
        {AttrLabelIntelligence, 233, 51}, {AttrLabelMentality, 233, 68}};
    for (const Placed& label : labels)
        drawCell(view->menuTextImage, label.cell, 70 + label.x, kAttrRowsTop + label.y, context);
    // Unit 0 is the attack with its damage bonus worked in; unit 1 is the plain attribute.
    drawNumber(165, kAttrRowsTop + kPlainValueLift, "%d", __charAttrUnit(row, 0));
    drawNumber(165, kAttrRowsTop + kAttrRowPitch + kPlainValueLift, "%d", __charAttrUnit(row, 1));
    // Attributes 2-5 are percentages and fill the middle column from its first line: k 4 is drawn
    // at 180 + 34 = 214, level with the magic critical label. The numbering must therefore follow
    // the order of those labels.
    for (int k = 2; k <= 5; ++k)
        drawNumber(278, kAttrRowsTop + kAttrRowPitch * (k - 2) + kPlainValueLift, "%d%%",
                   Char_GetAttribute(row, static_cast<Attr>(k)));
    SetFontType(3, 0, 4, kAnchorRight);
    for (int k = 0; k < 5; ++k) drawStat(row, k);

    // The plate goes first, because the button's label lies on it.
    drawCell(view->boxImage, OverlaySheet::ActionPlate, 365, 70, context);
    drawCell(view->boxImage, OverlaySheet::PartyButtonLabel, 380, 75, context);
}

void __drawEquip(UIViewState* view, GrpContext* context) {
    const int row = hero();
    if (row == kNone) return;
    // Turns the stored cell into a bag number: 14 means bag 2.
    int shown = curBag - kFirstBagCell;
    // A bag out of range, missing or without room falls back to bag 0 for this drawing, and curBag
    // itself is left alone. The range test must come first, because the calls after it take the
    // bag number.
    if (shown < 0 || shown > 3 || Bag_GetItem(shown) == kNone || Get_BagMaxSize(shown) <= 0) shown = 0;
    // The list held in the cursor decides the page's form: the lit header, the panel's width and
    // the number of columns.
    const int list = CursorWord::bag(Cursor_nInfo);
    const bool bagFour = list == 4;

    using namespace OverlaySheet;
    drawCell(view->boxImage, bagFour ? BagsHeader : BagsHeaderLit, 254, 54, context);
    drawCell(view->boxImage, bagFour ? SatchelHeaderLit : SatchelHeader, 312, 54, context);
    GrpContext panel = *context;
    TK_grpSetContext(&panel, kGrpKeyAlpha, kPanelBoxAlpha);
    // The plain panel has room for four columns. The notched one ends at x 383, beside the bag
    // cells, and opens towards the one shown.
    if (bagFour)
        __drawImageBox(228, 83, 201, 180, shown, BagPanelStyle::Plain, &panel);
    else
        __drawImageBox(228, 83, 155, 180, shown, BagPanelStyle::Notched, &panel);

    // This changes the caller's own context, which stays at full alpha after the page is drawn.
    TK_grpSetContext(context, kGrpKeyAlpha, 255);
    Equip_Draw(row, 58, 83, 70, 6);
    Inven_Draw(237, 82, 10, 6, 7);
    // The drawing pass is closed and opened again between the item grids and what is laid over
    // them.
    TKX_grpEnd();
    TKX_grpBegin();
    drawSlotCursor(list, CursorWord::source(Cursor_nInfo), CursorWord::slot(Cursor_nInfo));
    drawAvatar(row);

    // An item effect plays on the cursor's cell, so it uses the same 48 by 44 px pitch and the
    // same column count as the cursor.
    if (ItemEff_nInfo[0] != kNone) {
        const int slot = CursorWord::slot(Cursor_nInfo), n = bagFour ? 4 : 3;
        ItemEff_Draw(237 + 48 * (slot % n), 81 + 44 * (slot / n));
    }
    // The box for the number to drop needs all three: the cursor in that mode, the box switched on
    // and the game in its menu state.
    if (CursorWord::mode(Cursor_nInfo) == CursorMode::ChooseDropCount && Divide_bOn == 1 &&
        nGameState == GAMESTATE_MENU)
        DivideBoxDraw(150, 114, 190, 90, 0);
    if (Popup_nType != PopupType::Closed) {
        Popup_Draw();
        // An open pop-up ends the page here, so neither the description nor a dragged icon is
        // drawn over it.
        return;
    }
    if (Desc_IsShow() == 1) {
        // Money lying in a bag gets no description. The id is compared with kNone before it is
        // used as an index into itemPool.
        const bool moneyInBag = CursorWord::source(Cursor_nInfo) == CursorSource::Bag &&
                                Desc_nDataID != kNone && itemPool[Desc_nDataID].isMoney();
        if (!moneyInBag) {
            // While a cell is selected for equipping, its item is described in place of the one
            // the description was opened for.
            const int described =
                Equip_Select_Cursor != kNone ? Cursor_GItem(Equip_Select_Cursor) : Desc_nDataID;
            Desc_Draw(Desc_nDataX, Desc_nDataY, DescKind::ItemWithActions, described);
        }
    }
    // The dragged icon is drawn last, over everything else on the page, 12 px left of the drag
    // position and 30 px above it so that it shows clear of the finger.
    if (EquipDragMode && Equip_Select_Cursor != kNone) {
        const int item = Cursor_GItem(Equip_Select_Cursor);
        const int x = Equip_Select_Posx - 12, y = Equip_Select_Posy - 30;
        // The selected cell may hold no item, and then there is no icon to draw.
        if (item == kNone) return;
        if (CursorWord::mode(Equip_Select_Cursor) == CursorMode::Apply) {
            // The lit cell is held back while an item effect is playing.
            if (ItemEff_nInfo[0] == kNone) drawEnhancementDrag(x, y, item);
        } else {
            Popup_DrawIcon(x, y, DescKind::ItemWithActions, item);
        }
    }
}

void __drawSkill(UIViewState* view, GrpContext* context) {
    const int row = hero();
    if (row == kNone) return;
    const int w = SCREEN_WIDTH;
    using namespace LabelsSheet;
    drawCell(view->menuTextImage, SkillHeadingActive, 74, 78, context);
    drawCell(view->menuTextImage, SkillHeadingPassive, 352, 78, context);
    drawCell(view->boxImage, OverlaySheet::LearnButton, 162, 103, context);
    drawCell(view->boxImage, OverlaySheet::ShortcutButton, 247, 102, context);
    // The boxes' alpha of 229 is set in a copy; the scroll bar further down still gets the
    // caller's context.
    GrpContext box = *context;
    TK_grpSetContext(&box, kGrpKeyAlpha, 229);
    Menu_DrawEquipBoxEx((w - 168) / 2, 66, 168, 28, &box);
    Menu_DrawEquipBoxEx((w - 168) / 2, 137, 168, 135, &box);

    // The description scrolls by way of the shared font context, so that is saved whole. Without
    // the restore below, the strings drawn later would be shifted and cut as well.
    const GrpContext saved = g_fontGameGC;
    // The scroll is updated before its position is read, so the text is drawn at this frame's
    // position.
    g_pViewKey->__Update(g_pViewKey);
    const int offset[2] = {0, g_pViewKey->__GetPosition(g_pViewKey)};
    // The window of y 145-265 lies inside the box drawn at y 137-272, so scrolled lines vanish
    // before they reach its frame.
    const int clip[4] = {0, 145, w, 265};
    TK_grpSetContext(&g_fontGameGC, kGrpKeyOffset, offset);
    TK_grpSetContext(&g_fontGameGC, kGrpKeyClip, clip);
    if (Desc_bDisplay) Text_DrawSkill(164, 167, 1, 240, 151);
    // The pass is ended while the offset and clip are still set, and the saved context returns
    // after that.
    TKX_grpEnd();
    TKX_grpBegin();
    g_fontGameGC = saved;
    // Nothing appears here while the scroll is disabled, as __SetSkillTextScroll leaves it for
    // eight lines or fewer.
    __drawScrollBar(g_pViewKey, 312, 157, 110, context);

    char points[32];
    std::snprintf(points, sizeof points, "SKILL POINT : %3d", charPool[row].skillPoints);
    DrawString(240, 77, points, kAnchorCenter, 255, 255, 255);
    Array_Draw(57, 98, 40, 40, 10, 13, Array_nIndex);
    const int c = Array_nIndex;
    // A negative index means that no skill is selected, so there is no cursor.
    if (c >= 0) {
        const int column = c % 4;
        // Two columns stand on each side of the description, and the right-hand pair is moved 178
        // px further. Index 6 is column 2, row 1: x is 57 + 100 - 6 + 178 = 329 and y is 146.
        const int x = 57 + 50 * column - 6 + (column >= 2 ? 178 : 0);
        UI_DrawHeroCursor(x, 92 + 54 * (c / 4), HeroCursor::Skill);
    }
}

// Neither argument is used: the page works in g_questGC, the context the list widget takes from
// Quest_GetContext, so boxes and quest rows share one offset and clip.
void __drawQuest(UIViewState*, GrpContext*) {
    GrpContext& gc = g_questGC;
    TK_grpInitContext(&gc);
    g_pViewKey->__Update(g_pViewKey);
    const int offset[2] = {0, g_pViewKey->__GetPosition(g_pViewKey)};
    const int clip[4] = {0, 74, SCREEN_WIDTH, 262};
    TK_grpSetContext(&gc, kGrpKeyOffset, offset);
    TK_grpSetContext(&gc, kGrpKeyClip, clip);
    TK_grpSetContext(&gc, kGrpKeyFont, GetFontHeight());
    // The row boxes are drawn with the panel alpha; full alpha is set again before the quests
    // themselves.
    TK_grpSetContext(&gc, kGrpKeyAlpha, kPanelBoxAlpha);
    // At least five boxes are drawn, so a short log still fills the page; eight quests get eight
    // boxes.
    const int rows = std::max(Array_nCount, 5);
    for (int k = 0; k < rows; ++k) Menu_DrawEquipBoxEx(80, 83 + 36 * k, 312, 27, &gc);
    TK_grpSetContext(&gc, kGrpKeyAlpha, 255);
    // The rows are 26 px high with a gap of 10, which makes the same 36 px pitch as the boxes, so
    // each quest stays inside its own.
    Array_Draw(80, 84, 312, 26, 0, 10, Array_nIndex);
    // An empty log says so in its first row, muted, so that the empty rows read as room for quests.
    if (Array_nCount == 0) {
        const std::string empty{MediaText(WV_CONST_STRING[static_cast<int>(Phrase::QuestLogEmpty)])};
        // The 13-px line is centred in the 27-px box: 83 + 7 = 90.
        DrawString(SCREEN_WIDTH / 2, 83 + (27 - kPlainLineHeight) / 2, empty.c_str(), kAnchorCenter, 150, 128,
                   96);
    }
    // Cleared after use, so that the scroll offset and clip do not linger in the shared context.
    TK_grpInitContext(&gc);
    GrpContext plain;
    TK_grpInitContext(&plain);
    // The bar gets a fresh context because it must stay in place while the rows scroll.
    __drawScrollBar(g_pViewKey, 409, 88, 160, &plain);
}

void __drawSystem(UIViewState* view, GrpContext* context) {
    __drawNormalSystem(view, context);
}

void __drawNormalSystem(UIViewState* view, GrpContext* context) {
    using namespace SkillsSheet;
    // The order of the cells is the order on screen, from the store at y 75 to quitting at y 235.
    const Cell labels[5] = {SystemRowStore, SystemRowSave, SystemRowHelp, SystemRowSettings, SystemRowQuit};
    for (int k = 0; k < 5; ++k) {
        Menu_DrawEquipBox(80, 75 + 40 * k, 312, 27);
        drawCell(view->iconImage, labels[k], (SCREEN_WIDTH - labels[k].width) / 2,
                 89 + 40 * k - labels[k].height / 2, context);
    }
}
