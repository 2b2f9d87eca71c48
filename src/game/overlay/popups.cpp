// The pop-up frame, short mode and party mode.

#include "game/overlay/popups.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/character_images.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/overlay.h"
#include "game/data/cells/pad.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/tab_input.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/touch/scroll_object.h"
#include "game/touch/touch_router.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/list_builders.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

// Runs one pop-up at a time through a pair of function pointers: OpenPopup sets the draw and touch
// routines together, and DrawPopup and KeyPopup forward to them while they are set. Short mode and
// party mode are handled here; the other kinds are only prepared or handed to their own openers.
// Short mode is a drag: a press picks up a skill from the list or a slot, moves carry its icon,
// and the release writes the slots, with skillDragMode and the Icon_ variables as shared state.
// Party mode writes follower and assist choices straight into the hero's info word.
PopupDraw __drawUIViewPopup = nullptr;
PopupKey __keyUIViewPopup = nullptr;

int skillDragMode = SkillDrag::None;
int Icon_Posx = 0;
int Icon_Posy = 0;
// Its meaning depends on skillDragMode: an action id while dragging from a slot, but a list cell
// while dragging from the list. Reading it without checking the mode mixes up the two.
int Icon_kind = 0;
// The slot a FromSlot drag started from; it receives the action that the drop pushes out.
int Icon_swap = 0;
// A cell is 4 * row + column, so 9 is row 2, column 1.
const Pool<int, 6> kShortcutCells{0, 1, 4, 5, 8, 9};

namespace {

constexpr int kSlotW = 45;
constexpr int kSlotH = 40;
constexpr int kPadShortcuts = 4;

GrpContext fresh() {
    GrpContext context;
    TK_grpInitContext(&context);
    return context;
}

// Reduces the control setting to exactly 0 or 1, because slotPoint multiplies it into a table
// index.
int padMode() {
    return CheckControlPad() == 1 ? 1 : 0;
}

// The table holds four points for touch mode, then four for pad mode: slot 2 in pad mode reads
// entry 4 * 1 + 2 = 6.
PadPoint slotPoint(int slot) {
    return g_DirectPadData[4 * padMode() + slot];
}

// Right and lower edges are exclusive. The point is the same one the icons are drawn at, so what
// is seen and what is hit move together.
bool inSlot(int slot, int x, int y) {
    const PadPoint p = slotPoint(slot);
    return x >= p.x && x < p.x + kSlotW && y >= p.y && y < p.y + kSlotH;
}

// A row of playerData, or kNone while no hero is selected; it has to be checked before it is used
// as an index.
int hero() {
    return pSelectedCharacter;
}

int entryAction(int entry) {
    return SkillEntry::Action::get(static_cast<uint32_t>(entry));
}
int entryLevel(int entry) {
    return SkillEntry::Level::get(static_cast<uint32_t>(entry));
}
int entryLearned(int entry) {
    return SkillEntry::Learned::get(static_cast<uint32_t>(entry)) ? 1 : 0;
}
int entryHidden(int entry) {
    return SkillEntry::HiddenUnlearned::get(static_cast<uint32_t>(entry)) ? 1 : 0;
}

// The tests run in this order so that kNone is not unpacked as if it were a packed entry and no
// lookup runs without a hero.
bool heroKnows(int entry) {
    return entry != kNone && hero() != kNone && Char_SearchAction(hero(), entryAction(entry)) != kNone;
}

/// The action id on shortcut slot s, -1 when it holds none.
int slotAction(int slot) {
    if (hero() == kNone) return kNone;
    const uint32_t word = playerData[hero()].shortcuts[slot];
    // A slot holding another kind of shortcut also reads as kNone, so it cannot be picked up here,
    // and a drop on it replaces it without moving it elsewhere.
    if (word == SCKeyWord::kEmpty || SCKeyWord::Kind::get(word) != SCKeyKind::Action) return kNone;
    return Action_GetId(SCKeyWord::Id::get(word));
}

void putAction(int slot, int action) {
    if (hero() == kNone || action == kNone) return;
    // The shortcut is given the result of Char_SearchAction for this hero, not the action id
    // itself; slotAction turns the stored id back with Action_GetId.
    Player_PutSCKey(hero(), slot, SCKeyKind::Action, Char_SearchAction(hero(), action));
}

void pressShortMode(int x, int y) {
    const int b = __keyButton(&g_uiView, HitTable::Skill, x, y);
    // Tested before slots and list, and closes at once without a button effect.
    if (chekPixelToBox(x, y, 190, 282, 102, 24)) {
        OpenPopup(PopupKind::None);
        Desc_bRepaint = 1;
        DoPlaySound(SoundId::MenuMove);
        return;
    }
    for (int s = 0; s < kPadShortcuts; ++s) {
        if (!inSlot(s, x, y)) continue;
        const int action = slotAction(s);
        if (action == kNone) continue;
        skillDragMode = SkillDrag::FromSlot;
        Icon_swap = s;
        Icon_kind = action;
        Icon_Posx = x;
        Icon_Posy = y;
        // Picking up empties the slot, so from here until the release the action lives only in
        // Icon_kind. Dropping it outside the slots therefore removes the shortcut.
        playerData[hero()].shortcuts[s] = SCKeyWord::kEmpty;
    }
    for (const int cell : kShortcutCells) {
        // Cells with skills the hero has not learned do not start a drag.
        if (b != cell || !heroKnows(Array_nList[cell])) continue;
        Array_nIndex = b;
        // Stores the cell, not the action; the draw routine looks the entry up again through
        // Array_nList.
        Icon_kind = b;
        skillDragMode = SkillDrag::FromList;
        Icon_Posx = x;
        Icon_Posy = y;
        DoPlaySound(SoundId::MenuMove);
    }
}

void releaseShortMode(int x, int y) {
    if (skillDragMode == SkillDrag::FromSlot) {
        for (int s = 0; s < kPadShortcuts; ++s) {
            if (!inSlot(s, x, y)) continue;
            // Read before the slot is overwritten, or the action to be swapped back would be lost.
            const int former = slotAction(s);
            putAction(s, Icon_kind);
            // Dragging A from slot 0 onto B in slot 2 puts A in slot 2 and B in slot 0. Dropping A
            // back on slot 0 finds it empty since the press, so A simply returns.
            if (former != kNone) putAction(Icon_swap, former);
            DoPlaySound(SoundId::MenuOP2);
        }
    } else if (skillDragMode == SkillDrag::FromList) {
        // A list drag copies: nothing is emptied, and the action formerly in the target slot is
        // replaced rather than swapped.
        const int entry = Array_nIndex >= 0 ? Array_nList[Array_nIndex] : kNone;
        for (int s = 0; s < kPadShortcuts; ++s) {
            if (!inSlot(s, x, y) || entry == kNone) continue;
            putAction(s, entryAction(entry));
            DoPlaySound(SoundId::MenuOP2);
        }
    }
    // Runs for drops that hit no slot too, so a release ends the drag in every case.
    skillDragMode = SkillDrag::None;
}

// Returns a reference, so the setters change the saved word itself. Both party mode routines leave
// early without a hero, which keeps kNone out of this index.
uint32_t& heroInfo() {
    return playerData[hero()].info;
}

}  // namespace

void OpenPopup(int kind) {
    // The main menu can open a pop-up before anything else has needed the scroll objects.
    if (!g_pViewKey || !g_pPopupKey || !g_pStoreKey) ScrollObject_Initialize();
    // Drops a slider drag left over from an earlier settings pop-up; this happens for closing and
    // for unknown kinds as well.
    g_SelectFocus = SliderFocus::None;
    switch (kind) {
    case PopupKind::None:
        __drawUIViewPopup = nullptr;
        __keyUIViewPopup = nullptr;
        return;
    case PopupKind::ShortMode: {
        // Puts the cursor on the first shortcut cell whose skill the hero knows. If cells 0 and 1
        // are unknown and 4 is known it starts on 4; with none known it stays on 0.
        Array_nIndex = 0;
        for (const int cell : kShortcutCells)
            if (heroKnows(Array_nList[cell])) {
                Array_nIndex = cell;
                break;
            }
        __drawUIViewPopup = __drawPopup_ShortMode;
        __keyUIViewPopup = __keyPopup_ShortMode;
        return;
    }
    case PopupKind::PartyMode:
        __drawUIViewPopup = __drawPopup_PartyMode;
        __keyUIViewPopup = __keyPopup_PartyMode;
        return;
    case PopupKind::Help:
        g_helpPage = 0;
        g_helpControl = HelpControl::Text;
        g_pViewKey->__Initialize(g_pViewKey);
        LayoutHelpPage(0, false);
        // The settings pop-up uses the same picture and the same pointer, so whichever opens first
        // loads it.
        if (!g_imgHelp) Load_PNGImage("i_00.png", &g_imgHelp, 0);
        __drawUIViewPopup = __drawPopup_Help;
        __keyUIViewPopup = __keyPopup_Help;
        return;
    case PopupKind::Settings: OpenSettingsPopup(); return;
    case PopupKind::Store: OpenStorePopup(); return;
    case PopupKind::Notice:
        __drawUIViewPopup = __drawPopup_NetworkNotice;
        __keyUIViewPopup = __keyPopup_NetworkNotice;
        g_pPopupKey->__Initialize(g_pPopupKey);
        // Thirteen lines of 16 px fill the 208 px window. Twenty lines need 320 px, which gives a
        // scroll range of 112; up to thirteen lines no range is set.
        if (Text_nLineCount > 13) {
            g_pPopupKey->__SetEnable(g_pPopupKey, 1);
            g_pPopupKey->__SetViewSize(g_pPopupKey, 16 * Text_nLineCount - 208);
        }
        return;
    // An unknown kind leaves the pop-up that is open in place.
    default: return;
    }
}

void DrawPopup() {
    if (__drawUIViewPopup) __drawUIViewPopup();
}

// Tells whether a pop-up is open, not which kind, and goes by the draw pointer alone. The two
// pointers must therefore be set and cleared together.
int GetOpenPopup() {
    return __drawUIViewPopup ? 1 : 0;
}

void KeyPopup(int type, int x, int y) {
    if (__keyUIViewPopup) __keyUIViewPopup(type, x, y);
}

int selectKeyButtonBox(int x, int y, int x1, int x2, int y1, int y2, int step, int count) {
    if (x < x1 || x >= x2) return kNone;
    // With y1 = 10, y2 = 30 and step 40, y = 55 falls in row 1 (50 to 69), while y = 35 lies in
    // the gap between rows and gives kNone.
    for (int i = 0; i < count; ++i)
        if (y >= y1 + i * step && y < y2 + i * step) return i;
    return kNone;
}

void __keyPopup_ShortMode(int type, int x, int y) {
    // The press routine writes to playerData[hero()] directly, so nothing may get past this point
    // without a hero.
    if (hero() == kNone) return;
    switch (type) {
    case PopupTouch::Press: pressShortMode(x, y); break;
    case PopupTouch::Move:
        if (skillDragMode != SkillDrag::None) {
            Icon_Posx = x;
            Icon_Posy = y;
        }
        break;
    case PopupTouch::Release: releaseShortMode(x, y); break;
    default: break;
    }
}

void __drawPopup_ShortMode() {
    TKX_grpEnd();
    TKX_grpBegin();
    GrpContext context = fresh();
    const int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
    TK_grpSetContext(&context, kGrpKeyColor, 0);
    // 204 of 255 is 80 %, so the screen beneath still shows faintly through the fill.
    TK_grpSetContext(&context, kGrpKeyAlpha, 204);
    TK_grpFillRect(WV_pLBuffer, 0, 0, w, h, &context);

    for (int k = 0; k < Array_nCount && k < kListEntries; ++k) {
        const int entry = Array_nList[k];
        // Columns 2 and 3 are left out, matching kShortcutCells. Cell 5 is column 1, row 1, and is
        // drawn at x 107, y 151.
        if (k % 4 >= 2 || entry == kNone || !entryLearned(entry)) continue;
        UI_DrawSkillIcon(50 * (k % 4) + 57, 53 * (k / 4) + 98, entryAction(entry), entryLevel(entry),
                         entryLearned(entry), entryHidden(entry), 0, 21);
    }
    // Cell 5 puts the cursor at x 101, y 146. The extra 178 px apply to columns 2 and 3, which
    // neither OpenPopup nor a press in short mode selects.
    const int c = Array_nIndex;
    if (c >= 0)
        UI_DrawHeroCursor(50 * (c % 4) + 51 + (c % 4 >= 2 ? 178 : 0), 54 * (c / 4) + 92, HeroCursor::Skill);

    if (padMode()) {
        GrpContext plate = fresh();
        // The fan is half transparent; the same context is then set back to 255 for the two fire
        // button parts.
        TK_grpSetContext(&plate, kGrpKeyAlpha, 127);
        DrawPngPart(VP_backFrame, PadSheet::PadShortcutFan, w, h - PadSheet::PadShortcutFan.height,
                    kAnchorRight, &plate);
        TK_grpSetContext(&plate, kGrpKeyAlpha, 255);
        DrawPngPart(VP_backFrame, PadSheet::PadFireSocket, w, h - PadSheet::PadFireSocket.height,
                    kAnchorRight, &plate);
        DrawPngPart(VP_backFrame, PadSheet::PadFireRest, w, h - PadSheet::PadFireRest.height, kAnchorRight,
                    &plate);
    }
    for (int s = 0; s < kPadShortcuts; ++s) {
        // A slot being dragged from is already empty, so its icon shows only under the finger.
        const PadPoint p = slotPoint(s);
        UI_DrawSkillIcon(p.x, p.y, slotAction(s), kNone, kNone, 0, 1, 21);
    }

    GrpContext plain = fresh();
    DrawSheetCell(gMMenuBack, FramesSheet::TitleBarLeft, 190, h - 36, &plain);
    DrawSheetCell(gMMenuBack, FramesSheet::TitleBarRight, 240, h - 36, &plain);
    DrawSheetCell(gMMenuText2, LabelsSheet::CloseCaption, (w - LabelsSheet::CloseCaption.width) / 2, h - 31,
                  &plain);

    if (skillDragMode == SkillDrag::FromSlot) {
        // The offset of 22 is about half the 45 px slot width and centres the icon on the touch.
        // It is drawn last to lie above everything else.
        UI_DrawSkillIcon(Icon_Posx - 22, Icon_Posy - 22, Icon_kind, kNone, kNone, 0, 1, 21);
    } else if (skillDragMode == SkillDrag::FromList && Array_nList.contains(Icon_kind)) {
        // The contains test before this keeps a stale Icon_kind from indexing outside the list.
        const int entry = Array_nList[Icon_kind];
        if (entry != kNone)
            UI_DrawSkillIcon(Icon_Posx - 22, Icon_Posy - 22, entryAction(entry), entryLevel(entry),
                             entryLearned(entry), entryHidden(entry), 1, 21);
    }
}

void __keyPopup_PartyMode(int type, int x, int y) {
    if (type != PopupTouch::Press || hero() == kNone) return;
    if (chekPixelToBox(x, y, 220, 270, 58, 30)) {
        DoPlaySound(SoundId::MenuMove);
        // Only starts the closing effect; the pointers are not cleared here.
        SetTouchEffect(210, 272, CloseId::PartyMode, kTouchEffectFrames, EffectType::Close);
    }
    if (chekPixelToBox(x, y, 274, 42, 74, 33)) {
        // The room is checked first, so there the button answers with a message and
        // Party_CheckRemove is not asked.
        if (Map_nID == MapId::HeroesRoom) {
            Msg_SetText(Text::PartyNotInTown, MsgFormat::TouchToClose);
        } else if (Party_CheckRemove(hero()) == 1) {
            DoPlaySound(SoundId::MenuMove);
            // Only asks the question; the hero is not removed in this routine.
            Msg_SetText(Text::LeavePartyQuestion, MsgFormat::YesNo);
        }
    }
    static constexpr int kFollowerX[3] = {152, 214, 280};
    for (int mode = 0; mode < 3; ++mode)
        if (chekPixelToBox(x, y, kFollowerX[mode], 145, 48, 33)) {
            DoPlaySound(SoundId::MenuMove);
            // The choice takes effect on the press, with no confirmation.
            PlayerInfo::FollowerMode::set(heroInfo(), mode);
        }
    // Box 0 clears the switch and box 1 sets it. The draw routine places the AssistOn caption on
    // box 0 and AssistOff on box 1, so a set bit goes with AssistOff.
    static constexpr int kAssistX[2] = {174, 250};
    for (int on = 0; on < 2; ++on)
        if (chekPixelToBox(x, y, kAssistX[on], 226, 58, 33)) {
            DoPlaySound(SoundId::MenuMove);
            PlayerInfo::AssistSwitch::set(heroInfo(), on != 0);
        }
}

void __drawPopup_PartyMode() {
    const int row = hero();
    if (row == kNone) return;
    const int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
    GrpContext context = fresh();
    // The box is centred from the screen size, but most of its contents and the touch boxes use
    // fixed coordinates, so these have to be changed together.
    DrawDecoBox((w - 240) / 2, (h - 300) / 2, 240, 300);
    DrawSheetCell(g_FaceImage.contains(row) ? g_FaceImage[row] : nullptr, {2, 3, 47, 46}, 144, 25, &context);
    // The face is looked up by character row, the name by class; the clamp keeps the class within
    // the six names.
    ImageFont_Draw(gClassName[std::clamp(charPool[row].heroClass, 0, 5)], 230, 47, 0, 1, 1);
    using namespace OverlaySheet;
    // Drawn under the same condition that lets the press ask its question.
    if (Party_CheckRemove(row) == 1) {
        DrawSheetCell(VP_backBox, ActionPlate, 274, 40, &context);
        DrawSheetCell(VP_backBox, RemoveButtonLabel, 280, 46, &context);
    }
    DrawBrassRule(141, 71, 193, 2);
    DrawLable(178, 83, 130);
    SetFontType(2, 0, 4, kAnchorCenter);
    DrawStr(w / 2, 87, TextStr_strText[static_cast<int>(Text::CommandPartySettings)]);
    DrawStr(w / 2, 113, TextStr_strText[static_cast<int>(Text::FollowerHeading)]);
    DrawStr(w / 2, 190, TextStr_strText[static_cast<int>(Text::AssistHeading)]);

    const Cell followerCaptions[3] = {FollowerSkills, FollowerMixed, FollowerPassive};
    static constexpr int kFrameX[3] = {152, 217, 283};
    static constexpr int kCaptionX[3] = {160, 225, 291};
    for (int i = 0; i < 3; ++i) {
        DrawSheetCell(VP_backBox, ActionPlateSmall, kFrameX[i], 143, &context);
        DrawSheetCell(VP_backBox, followerCaptions[i], kCaptionX[i], 148, &context);
    }
    // Modes 0, 1 and 2 put the cursor at x 148, 214 and 280, just left of each frame.
    DrawSelectCursor(&g_uiView, 148 + 66 * PlayerInfo::FollowerMode::get(heroInfo()), 139);
    const Cell assistCaptions[2] = {AssistOn, AssistOff};
    static constexpr int kAssistFrameX[2] = {184, 250};
    static constexpr int kAssistCaptionX[2] = {197, 263};
    for (int i = 0; i < 2; ++i) {
        DrawSheetCell(VP_backBox, ActionPlateSmall, kAssistFrameX[i], 224, &context);
        DrawSheetCell(VP_backBox, assistCaptions[i], kAssistCaptionX[i], 229, &context);
    }
    DrawSelectCursor(&g_uiView, 180 + 66 * (PlayerInfo::AssistSwitch::get(heroInfo()) ? 1 : 0), 222);
    DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose0, 211, 272, &context);
}

// Clears the pointers before the other pop-ups reset their own state, so no routine stays
// installed over cleared values.
void Popups_Reset() {
    __drawUIViewPopup = nullptr;
    __keyUIViewPopup = nullptr;
    skillDragMode = SkillDrag::None;
    Icon_Posx = Icon_Posy = Icon_kind = Icon_swap = 0;
    HelpPopup_Reset();
    SettingsPopup_Reset();
    StorePopup_Reset();
    PopupLinks_Reset();
}
