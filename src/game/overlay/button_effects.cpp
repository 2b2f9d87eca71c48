/*
 * Plays the fading pressed look of an overlay button and then carries out what the button does.
 * SetTouchEffect arms the one shared effect, g_TouchEffect, and its type picks an action function.
 * DrawTouchEffect calls that action with fire 0 for each faded frame and once with fire 1 at the
 * end, so the work of a press happens inside a draw call, after the fade. Arming again before the
 * end replaces the pending press. The flag g_openMainMenu, set by the functions that open a popup
 * over the main menu, decides how the closing code leaves that popup.
 */
#include "game/overlay/button_effects.h"
#include "game/online/backup_screens.h"

#include "game/character/character_images.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/cells/boxes.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/overlay.h"
#include "game/data/cells/pad.h"
#include "game/data/cells/skills.h"
#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/maps.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/overlay/overlay.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/popups.h"
#include "game/overlay/tab_input.h"
#include "game/overlay/text_textures.h"
#include "game/save/device_settings.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/save_slots.h"
#include "game/shell/system_events.h"
#include "game/touch/scroll_object.h"
#include "game/touch/touch_objects.h"
#include "game/touch/touch_router.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/game_menu.h"
#include "game/ui/info_popup.h"
#include "game/ui/list_builders.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "services/store.h"

#include <string>

TouchEffect g_TouchEffect{};
// 1 while a popup opened over the main menu is up. closeHelpOrSettings reads it to choose where to
// return, and the backup buttons of the settings work only while it is set.
uint8_t g_openMainMenu = 0;
int g_TouchedNpc = kNone;

namespace {

constexpr int kMainMenuState = 3;
constexpr int kMainMenuPage = 27;
constexpr int kFieldState = 2;
// Analytics events of the settings page.
constexpr int kTouchControlChosen = 10;
constexpr int kPadControlChosen = 11;
constexpr int kOwnMusicOpened = 19;

GrpContext* ctx(TouchEffect* effect) {
    return &effect->context;
}

void closePopup() {
    OpenPopup(PopupKind::None);
}

// The sign test comes first because Map_nID indexes the table; with no map the store is not
// barred.
bool mapBarsStore() {
    return Map_nID >= 0 && MapInfo_nNotSave[Map_nID] != 0;
}

void saveSettings() {
    Config_System(1);
}

/// Runs `action` with the hero that was selected when the overlay opened, then restores the choice.
template <class F>
void withFocusHero(F action) {
    const int savedSelected = nSelectedCharacter, savedRow = pSelectedCharacter;
    // Both selection variables must name the same hero during the action. Without a focus hero the
    // current choice stands. The old values return as soon as the action does, so work it puts off
    // until later would see the restored choice.
    if (const int focus = FocusHeroRow(); focus != kNone) nSelectedCharacter = pSelectedCharacter = focus;
    action();
    nSelectedCharacter = savedSelected;
    pSelectedCharacter = savedRow;
}

void runSystemRow(int row) {
    switch (row) {
    case SystemRow::Store: OpenPopup(PopupKind::Store); break;
    // Only saving depends on the selected hero here, so it alone runs under withFocusHero.
    case SystemRow::Save: withFocusHero([] { SystemMenuSelect(SystemEntry::Save); }); break;
    case SystemRow::Help: OpenPopup(PopupKind::Help); break;
    case SystemRow::Settings: OpenPopup(PopupKind::Settings); break;
    case SystemRow::Quit: SystemMenuSelect(SystemEntry::Quit); break;
    default: break;
    }
}

// Ends both scroll objects and frees the help picture, then leaves by one of two ways. Over the
// main menu the flag is cleared, touch input is set up again and the menu page is restored, with
// gBackBox left loaded. Over the field gBackBox is released instead. Each image pointer is nulled
// after its release so that later null tests hold.
void closeHelpOrSettings() {
    g_pViewKey->__Finalize(g_pViewKey);
    g_pPopupKey->__Finalize(g_pPopupKey);
    closePopup();
    UnLoad_PNGImage(&g_imgHelp);
    g_imgHelp = nullptr;
    if (g_openMainMenu) {
        g_openMainMenu = 0;
        InitButtonTouchState();
        SetCurrentState(kMainMenuState, kMainMenuPage);
    } else if (gBackBox) {
        UnLoad_PNGImage(&gBackBox);
        gBackBox = nullptr;
    }
}

void closeNotice() {
    g_pPopupKey->__Finalize(g_pPopupKey);
    // Acts as if OK had been pressed, so the normal key handling sees the notice answered. The
    // state is written after it, so the field state set here wins over whatever that handling
    // left.
    swData = GameKey::Ok;
    EVENT_KEYPRESS();
    nGameSubState = kNone;
    Popup_Close();
    nGameState = kFieldState;
    g_openMainMenu = 0;
    closePopup();
}

void closeBackupSlots() {
    SaveSelect_Clear();
    if (g_openMainMenu) CharFaceImg_Release();
}

/// Fills the backup headers from the local slot list, for an upload over the main menu.
void listLocalSlotsForUpload() {
    // Must run before the loop, which reads the slot list.
    SaveSlot_MakeArray(0);
    for (int slot = 0; slot < 3; ++slot) {
        if (Array_nList[slot] == kNone) {
            // An empty slot is still written, so a header from an earlier listing cannot remain in
            // it.
            SetSaveSlotInfo(slot, kNone, "", "");
            continue;
        }
        // Each slot owns four entries, the first being its row in charPool: slot 2 reads entry 8.
        // A row outside the pool gives no hero class, but the name and date are still listed.
        const int row = Net_nDataInfo[4 * slot];
        const int heroClass = charPool.contains(row) ? charPool[row].heroClass : kNone;
        const std::string nickname(MediaText(Hero_strName[slot]));
        const std::string date(MediaText(Array_strList[slot]));
        SetSaveSlotInfo(slot, heroClass, nickname.c_str(), date.c_str());
    }
    SetSaveSlotDraw(BackupView::Requested | BackupKind::Save);
}

void runSettingsButton(int id) {
    switch (id) {
    case SettingsButton::TouchMode:
        g_nVPadOption = 0;
        // The scroll range depends on the control mode: 120 here and 146 for the pad, so it has to
        // change together with g_nVPadOption.
        g_pPopupKey->__SetViewSize(g_pPopupKey, 120);
        VP_ChangeControlModeN(0);
        saveSettings();
        Analytics_Event(AnalyticsCategory::Handle, kTouchControlChosen);
        break;
    case SettingsButton::PadMode:
        g_nVPadOption = 1;
        g_pPopupKey->__SetViewSize(g_pPopupKey, 146);
        VP_ChangeControlModeN(1);
        saveSettings();
        // Pad control starts without the NPC or target that was chosen by touch.
        g_TouchedNpc = kNone;
        g_TouchedTarget = kNone;
        Analytics_Event(AnalyticsCategory::Handle, kPadControlChosen);
        break;
    case SettingsButton::AutoSaveOn:
    case SettingsButton::AutoSaveOff:
        Config_SetAutoSave(id == SettingsButton::AutoSaveOn ? 1 : 0);
        saveSettings();
        break;
    case SettingsButton::MusicPlay:
        // The second question is asked only when the first answers 1, so playMusicBase is not
        // called on a device without music library support.
        if (g_popupLinks.musicLibrarySupport() == 1 && g_popupLinks.playMusicBase() != kNone)
            g_popupLinks.playOrPauseMusic();
        break;
    case SettingsButton::MusicChoice:
        if (g_popupLinks.musicLibrarySupport() == 1) g_popupLinks.chooseMusic();
        Analytics_Event(AnalyticsCategory::MenuOption, kOwnMusicOpened);
        break;
    case SettingsButton::BackupUpload:
    case SettingsButton::BackupRestore:
        // Old slot choices are dropped before any branch, so neither an upload nor a restore
        // starts from an earlier selection. Upload lists the local slots at once, while restore
        // first asks a yes/no question.
        SaveSelect_Clear();
        SaveSelect_ClearSlots();
        if (!g_openMainMenu) {
            Msg_SetText(Text::MainMenuOnly, MsgFormat::TouchToClose);
        } else if (id == SettingsButton::BackupUpload) {
            listLocalSlotsForUpload();
        } else {
            Msg_SetText(Text::BackupInquiryQuestion, MsgFormat::YesNo);
        }
        break;
    default: break;
    }
}

// Ids 12 and 13 go straight into nGameSubState. Any other id leads to buying a revival, tested in
// order: the map must allow the store, then the inventory must have room for one item, and only
// then is the question put. Nothing is bought here.
void runResurrection(int id) {
    if (id == 12 || id == 13) {
        nGameSubState = id;
        return;
    }
    if (mapBarsStore())
        Msg_SetText(Text::StoreBarredHere, MsgFormat::TouchToClose);
    else if (Inven_CheckEmptySlot(1, 0))
        Msg_SetText(Text::BuyRevivalQuestion, MsgFormat::YesNo);
    else
        Msg_SetText(Text::NoRoom, MsgFormat::TouchToClose);
}

void drawSlotPressed(int slot, const GrpContext* context) {
    const Cell& row = BoxesSheet::SlotRowPressed;
    DrawSheetCell(gBackBox, {row.x, row.y, row.width, 37}, 140, 64 * slot + 78, context);
    DrawSheetCell(gBackBox, {row.x, row.y + 40, row.width, 7}, 140, 64 * slot + 115, context);
}

// Ties an effect type to the function that draws its press and does its work. A new type needs a
// case here, because the default gives null and SetTouchEffect stores no null.
TouchEffectAction actionOf(int type) {
    switch (type) {
    case EffectType::System: return DrawTouchEffect_System;
    case EffectType::Quest: return DrawTouchEffect_Quest;
    case EffectType::HelpSelect: return DrawTouchEffect_HelpSelect;
    case EffectType::HelpControl: return DrawTouchEffect_HelpControl;
    case EffectType::Party: return DrawTouchEffect_Party;
    case EffectType::Close: return DrawTouchEffect_Close;
    case EffectType::SettingsBox: return DrawTouchEffect_SettingsBox;
    case EffectType::Tips: return DrawTouchEffect_TIPS;
    case EffectType::Resurrection: return DrawTouchEffect_Resurrection;
    case EffectType::WorldRanking: return DrawTouchEffect_WorldRanking;
    case EffectType::SkillLearn: return DrawTouchEffect_SkillLean;
    case EffectType::SkillShort: return DrawTouchEffect_SkillShort;
    case EffectType::InappStore: return DrawTouchEffect_InappStore;
    case EffectType::InappBuy: return DrawTouchEffect_InappBuy;
    case EffectType::ServerSave: return DrawTouchEffect_ServerSave;
    case EffectType::ServerLoad: return DrawTouchEffect_ServerLoad;
    default: return nullptr;
    }
}

}  // namespace

// Clears the action too, so a press still fading is dropped without being carried out.
void InitTouchEffect() {
    g_TouchEffect = {};
    TK_grpInitContext(&g_TouchEffect.context);
}

// Starts the fade from frame 0 with a fresh drawing context, so no alpha carries over from the
// effect before. What x, y and id mean is up to the action: several use fixed positions and ignore
// x and y.
void SetTouchEffect(int x, int y, int id, int frames, int type) {
    TouchEffect& e = g_TouchEffect;
    e.frame = 0;
    e.frames = frames;
    e.type = type;
    e.x = x;
    e.y = y;
    e.id = id;
    TK_grpInitContext(&e.context);
    if (TouchEffectAction action = actionOf(type)) e.action = action;
}

void DrawTouchEffect() {
    TouchEffect& e = g_TouchEffect;
    if (!e.action) return;
    if (e.frame < e.frames) {
        // With 3 frames the alpha runs 255, 170, 85 and never reaches 0. A frame count of 0 skips
        // this block, so there is no division by zero and the action fires at once.
        TK_grpSetContext(&e.context, kGrpKeyAlpha, 255 - e.frame * 255 / e.frames);
        e.action(&e, 0);
        ++e.frame;
    }
    // Tested after the increment, so the action fires in the same call that drew the last faded
    // frame.
    if (e.frame >= e.frames) {
        // The action may start a new effect; it must find this one finished already.
        TouchEffect fired = e;
        // This zeroes the id and position that the action still needs, which is why the action
        // gets the copy.
        FinalizeTouchEffect(&e);
        // FinalizeTouchEffect leaves the action in place. If it stayed, the next draw would find
        // frame 0 and frames 0 and fire it again.
        e.action = nullptr;
        fired.action(&fired, 1);
    }
}

void FinalizeTouchEffect(TouchEffect* effect) {
    effect->frame = 0;
    effect->frames = 0;
    effect->type = 0;
    effect->x = 0;
    effect->y = 0;
    effect->id = 0;
}

// Looks at every field that FinalizeTouchEffect zeroes, so a newly armed effect counts although
// its frame is still 0. While an action fires this already gives 0, unless that action has armed a
// new effect.
int GetTouchEffectEnable() {
    const TouchEffect& e = g_TouchEffect;
    return (e.frame || e.frames || e.type || e.x || e.y || e.id) ? 1 : 0;
}

void SetTouchGameResurrection(int x, int y, int id) {
    SetTouchEffect(x, y, id, kTouchEffectFrames, EffectType::Resurrection);
}

void OpenMainMenuOption() {
    OpenPopup(PopupKind::Settings);
    g_openMainMenu = 1;
}

void OpenMainMenuHelp() {
    OpenPopup(PopupKind::Help);
    g_openMainMenu = 1;
}

void OpenNetworkNotice() {
    OpenPopup(PopupKind::Notice);
    g_openMainMenu = 1;
}

void OpenInAppStore(int position) {
    OpenPopup(PopupKind::Store);
    g_openMainMenu = 1;
    g_pStoreKey->__SetPosition(g_pStoreKey, position);
}

void CloseInAppStore() {
    Store_End();
    Ex_StringFinalize();
    closePopup();
    // Only the popup state goes back to the field; a store opened over any other state leaves that
    // state as it is.
    if (nGameState == GAMESTATE_UIVIEW_POPUP) ChangeGameState(GAMESTATE_FIELD);
    g_openMainMenu = 0;
}

// Takes down every overlay this code may have open without asking which one it is. Unlike
// closeHelpOrSettings it does not restore the main menu page; it only clears the flag, and it does
// not set nGameState itself.
void DisconnectNetworkError() {
    Msg_InitBox();
    Popup_Close();
    Store_End();
    Ex_StringFinalize();
    UnLoad_PNGImage(&g_imgHelp);
    g_imgHelp = nullptr;
    Divide_bOn = 0;
    Cursor_SetType(CursorMode::Point);
    g_pViewKey->__Finalize(g_pViewKey);
    g_pPopupKey->__Finalize(g_pPopupKey);
    g_openMainMenu = 0;
    closePopup();
}

int GetOpenUIViewPopup() {
    return g_openMainMenu;
}

void DrawUIViewPopup() {
    DrawPopup();
    // Comes after the popup so that the pressed look lies on top. An action that fires here and
    // switches popups shows its result from the next draw on.
    DrawTouchEffect();
}

void KeyPressedUIViewPopup(int type, int x, int y) {
    KeyPopup(type, x, y);
}

void DrawTouchEffect_System(TouchEffect* effect, int fire) {
    __drawSelectBox(WV_pLBuffer, effect->x, effect->y, gMMenuBack, ctx(effect));
    if (fire) runSystemRow(effect->id);
}

void DrawTouchEffect_Quest(TouchEffect* effect, int fire) {
    // Clip and offset go into a copy, so the shared effect's context keeps only its alpha. The
    // scroll position is read on each call, which keeps the highlight on its row while the list
    // moves.
    GrpContext clipped = effect->context;
    const int clip[4] = {0, 73, 480, 262};
    const int offset[2] = {0, g_pViewKey->__GetPosition(g_pViewKey)};
    TK_grpSetContext(&clipped, kGrpKeyClip, clip);
    TK_grpSetContext(&clipped, kGrpKeyOffset, offset);
    __drawSelectBox(WV_pLBuffer, 80, effect->y, gMMenuBack, &clipped);
    if (fire) ChangeGameState(GAMESTATE_QUEST_DESC);
}

void DrawTouchEffect_HelpSelect(TouchEffect* effect, int fire) {
    const Cell& arrow =
        effect->id == 0 ? FramesSheet::ScoreArrowPrevPressed : FramesSheet::ScoreArrowNextPressed;
    DrawSheetCell(gMMenuBack, arrow, effect->x, effect->y, ctx(effect));
    if (!fire) return;
    // Pages wrap both ways. Adding kHelpPages before subtracting one keeps the remainder from
    // going negative: back from page 0 gives kHelpPages - 1.
    g_helpPage = effect->id == 0 ? (g_helpPage + kHelpPages - 1) % kHelpPages : (g_helpPage + 1) % kHelpPages;
    LayoutHelpPage(g_helpPage, true);
}

void DrawTouchEffect_HelpControl(TouchEffect* effect, int fire) {
    DrawSheetCell(VP_backBox, OverlaySheet::WidePlatePressed, effect->x, effect->y, ctx(effect));
    if (!fire) return;
    // The image is loaded between the end of one drawing pass and the start of the next, so the
    // two calls must stay paired around it.
    TKX_grpEnd();
    // A picture already in g_imgKey is kept, so it has to be released before the other control's
    // picture can load.
    if (!g_imgKey) Load_PNGImage(effect->id == 0 ? "pad_touch.png" : "pad_key.png", &g_imgKey, 0);
    TKX_grpBegin();
    g_helpControl = effect->id == 0 ? HelpControl::Touch : HelpControl::Pad;
}

// Has no pressed look of its own; the frames pass undrawn before the popup opens.
void DrawTouchEffect_Party(TouchEffect*, int fire) {
    if (!fire) return;
    makeTouchObjectList();
    OpenPopup(PopupKind::PartyMode);
}

void DrawTouchEffect_Close(TouchEffect* effect, int fire) {
    DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose2, effect->x, effect->y, ctx(effect));
    if (!fire) return;
    // The id names the kind of popup, since each holds different resources to release; those with
    // nothing special just close.
    switch (effect->id) {
    case CloseId::HelpOrSettings: closeHelpOrSettings(); break;
    case CloseId::Store: CloseInAppStore(); break;
    case CloseId::Notice: closeNotice(); break;
    case CloseId::BackupSlots: closeBackupSlots(); break;
    default: closePopup(); break;
    }
}

void DrawTouchEffect_SettingsBox(TouchEffect* effect, int fire) {
    GrpContext clipped = effect->context;
    const int clip[4] = {0, 66, 480, 272};
    TK_grpSetContext(&clipped, kGrpKeyClip, clip);
    DrawSheetCell(VP_backFrame, PadSheet::SettingsButtonPressed, effect->x, effect->y, &clipped);
    if (fire) runSettingsButton(effect->id);
}

void DrawTouchEffect_TIPS(TouchEffect* effect, int fire) {
    DrawSheetCell(VP_SkillIcon, SkillsSheet::SkillCursor, effect->x, effect->y, ctx(effect));
    if (fire) Msg_SetText(Text::TipsQuestion, MsgFormat::YesNo);
}

void DrawTouchEffect_Resurrection(TouchEffect* effect, int fire) {
    DrawSheetCell(VP_backBox, OverlaySheet::WidePlatePressed, effect->x, effect->y, ctx(effect));
    if (fire) runResurrection(effect->id);
}

// One id covers three pages: 0-3 offline, 4-7 online, 8 and up the online details. Within a page
// the first id is close, then previous and next, so 1 and 5 draw the same arrow; 7 draws nothing.
// The handlers receive the id unchanged, so the online page sees 5, not 1.
void DrawTouchEffect_WorldRanking(TouchEffect* effect, int fire) {
    const int id = effect->id;
    if (id == 0 || id == 4 || id == 8)
        DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose2, 212, 274, ctx(effect));
    else if (id == 1 || id == 5)
        DrawSheetCell(gMMenuBack, FramesSheet::ScoreArrowPrevPressed, 156, 61, ctx(effect));
    else if (id == 2 || id == 6)
        DrawSheetCell(gMMenuBack, FramesSheet::ScoreArrowNextPressed, 307, 61, ctx(effect));
    else if (id == 3)
        DrawSheetCell(VP_backBox, OverlaySheet::WorldRankingPlatePressed, 154, 230, ctx(effect));
    if (!fire) return;
    if (id <= 3)
        OnKeyPressScore_OffLine(id);
    else if (id <= 7)
        OnKeyPressScore_OnLine(id);
    else
        OnKeyPressScore_OnLineInfo(id);
}

// The id is a LearnResult settled before the fade began; firing only shows the outcome and spends
// nothing.
void DrawTouchEffect_SkillLean(TouchEffect* effect, int fire) {
    DrawSheetCell(VP_backBox, OverlaySheet::LearnButtonPressed, 162, 96, ctx(effect));
    if (!fire) return;
    switch (effect->id) {
    case LearnResult::Learned: {
        // The cursor is kept across the rebuild of the skill list, and the entry is then read from
        // the new list. A negative cursor means no selection, so the description is left alone.
        const int cursor = Array_nIndex;
        Skill_MakeArray(pSelectedCharacter, ListType::WideSkills);
        Array_nIndex = cursor;
        const int entry = cursor >= 0 ? Array_nList[cursor] : kNone;
        if (entry != kNone) {
            Desc_Set(164, 148, DescKind::OverlaySkill, entry);
            Desc_bDisplay = 1;
            __SetSkillTextScroll(Text_nLineCount);
        }
        break;
    }
    case LearnResult::NoPoints: Msg_SetText(Text::NoSkillPoints, MsgFormat::TouchToClose); break;
    default: Msg_SetText(Text::LevelTooLow, MsgFormat::TouchToClose); break;
    }
}

void DrawTouchEffect_SkillShort(TouchEffect* effect, int fire) {
    DrawSheetCell(VP_backBox, OverlaySheet::ShortcutButtonPressed, 247, 96, ctx(effect));
    if (!fire) return;
    OpenPopup(PopupKind::ShortMode);
    skillDragMode = SkillDrag::None;
}

// The row is placed in list coordinates, with row 0 at 8, and the offset adds the current scroll
// position. Both boxes of a row share one top, so they light up together.
void DrawTouchEffect_InappStore(TouchEffect* effect, int fire) {
    GrpContext list = effect->context;
    const int clip[4] = {0, 71, 480, 264};
    const int offset[2] = {0, g_pStoreKey->__GetPosition(g_pStoreKey) + 74};
    TK_grpSetContext(&list, kGrpKeyClip, clip);
    TK_grpSetContext(&list, kGrpKeyOffset, offset);
    const int top = kStoreRowPitch * effect->id + 8;
    __drawSelectBox2(WV_pLBuffer, 121, top, gMMenuBack, 204, &list);
    __drawSelectBox2(WV_pLBuffer, 333, top, gMMenuBack, 55, &list);
    if (fire) SelectStoreProduct(effect->id);
}

void DrawTouchEffect_InappBuy(TouchEffect* effect, int fire) {
    DrawSheetCell(VP_backBox, OverlaySheet::ActionGlowLong, effect->x, effect->y, ctx(effect));
    if (!fire) return;
    // The selection can be dropped while the button fades; then there is nothing to buy.
    const int product = g_selectStoreItem;
    if (product < 0 || product >= kProducts) return;
    // An answer of 1 skips the purchase. Otherwise room for all the product's pieces is checked
    // before Store_Buy, so a full inventory is reported without starting a purchase.
    if (SystemMenuSelect(SystemEntry::Online) != 1) {
        if (Inven_CheckEmptySlot(g_PurchaseItem[product].pieces, 0))
            Store_Buy(product);
        else
            Msg_SetText(Text::NoRoom, MsgFormat::TouchToClose);
    }
    // Dropped whether or not the purchase started, so another press needs a new selection.
    g_selectStoreItem = kNone;
}

void DrawTouchEffect_ServerSave(TouchEffect* effect, int fire) {
    drawSlotPressed(effect->id, ctx(effect));
    if (fire) SaveSelect_SlotChosen(effect->id, true);
}

// Looks the same as the save slot press; only the false passed on tells SaveSelect_SlotChosen that
// this is a load.
void DrawTouchEffect_ServerLoad(TouchEffect* effect, int fire) {
    drawSlotPressed(effect->id, ctx(effect));
    if (fire) SaveSelect_SlotChosen(effect->id, false);
}

void ButtonEffects_Reset() {
    InitTouchEffect();
    g_openMainMenu = 0;
    g_TouchedNpc = kNone;
}
