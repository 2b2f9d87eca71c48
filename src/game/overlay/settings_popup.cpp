// The settings pop-up: the two volume sliders, the control mode, the pad's transparency, auto save,
// the player's own music and the server backup, whose slot list is drawn inside it.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/character/character_images.h"
#include "game/data/cells/boxes.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/settings.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/online/backup_client.h"
#include "game/online/backup_screens.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/popups.h"
#include "game/overlay/tab_input.h"
#include "game/save/device_settings.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/touch/scroll_object.h"
#include "game/touch/touch_router.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/message_box.h"
#include "platform/kernel.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// Handles the settings page and the backup slot list shown in its place. A press is only recorded;
// the first move decides between dragging a slider and scrolling, and the release stores the
// slider value or starts the tapped button's effect. Touch and drawing share g_tempKey,
// g_SelectFocus, the scroll object and the pad row's shift g_nVPadY, so a row is hit where it is
// drawn. The draw routine also drives time: it moves the pad row, switches from page to slot list
// and ends a backup that takes too long.
int g_SelectFocus = SliderFocus::None;
// These three hold the stored value at the moment a drag begins. The dragged value is computed
// from them each time and reaches the settings only on release.
int g_temporary_soundFx = 0;
int g_temporary_BGM = 0;
int g_temporary_Alpha = 0;
Pool<int, 4> g_tempKey{};
// 1 when the transparency row should be open, 0 when closed. It is the target; g_nVPadY follows it
// frame by frame.
int g_nVPadOption = 0;
// How far the rows below the control row are pushed down at present, from 0 to kVPadRowShift.
int g_nVPadY = 0;

namespace {

constexpr int kSliderCells = 12;
// Pixels per drawn frame: opening runs 0, 7, 14, 21, 26 and closing 26, 19, 12, 5, 0, clamped at
// both ends.
constexpr int kVPadStep = 7;
constexpr int64_t kBackupStallMs = 10000;
constexpr int kStalledErrorCode = 203;
constexpr int kSettingsOpened = 18;

// Indices into g_tempKey.
enum TempKey : int { PressX = 0, PressY = 1, NowX = 2, NowY = 3 };

// Added to the content's y when drawing and subtracted from a touch's y before a hit test.
int scrollPosition() {
    return g_pPopupKey->__GetPosition(g_pPopupKey);
}

bool pressRecorded() {
    // Zero doubles as the empty mark, so a press exactly on x 0 or y 0 counts as no press too.
    return g_tempKey[PressX] != 0 && g_tempKey[PressY] != 0;
}

void clearPress() {
    g_tempKey.fill(0);
}

int backupView() {
    return g_SaveSelectSlot.view();
}

/// The value a slider shows: the dragged one while its drag runs.
int shownValue(int focus, int stored, int start) {
    // Only the slider being dragged differs from its stored value, so the other two stay still.
    if (g_SelectFocus != focus) return stored;
    return SliderValue(start, g_tempKey[NowX] - g_tempKey[PressX]);
}

void drawSlider(int x, int y, int value, const GrpContext& content) {
    using namespace SettingsSheet;
    DrawSheetCell(g_imgHelp, SliderFrameLeft, x, y, &content);
    DrawSheetCell(g_imgHelp, SliderFrameRight, x + SliderFrameLeft.width, y, &content);
    // Rounds down: 50 lights 6 cells, 99 lights 11, and only 100 lights all 12. Values below 9
    // light none.
    const int filled = value * kSliderCells / 100;
    for (int k = 0; k < kSliderCells; ++k)
        DrawSheetCell(g_imgHelp, k < filled ? SliderCellOn : SliderCellOff, x + 55 + 10 * k, y + 4, &content);
}

void animatePadRow() {
    if (g_nVPadOption == 0) {
        g_nVPadY = std::max(0, g_nVPadY - kVPadStep);
        // While the row closes, the scroll range shrinks with it towards 120; the opening branch
        // leaves the range alone.
        if (g_pPopupKey->__GetEnable(g_pPopupKey)) g_pPopupKey->__SetViewSize(g_pPopupKey, g_nVPadY + 120);
    } else {
        g_nVPadY = std::min(kVPadRowShift, g_nVPadY + kVPadStep);
    }
}

void drawPage() {
    using namespace SettingsSheet;
    // Two contexts are used: this one for the fixed frame and title, and a second that adds the
    // scroll position and a clip for the rows.
    const GrpContext window = OffsetContext(71, 8);
    DrawDecoBox(71, 8, 336, 305);
    DrawBrassRule(71 + 21, 8 + 45, 312 - 21 + 1, 2);
    DrawSheetCell(gMMenuBack, FramesSheet::SettingsIcon, 98, 13, &window);
    DrawSheetCell(g_imgHelp, SettingsTitle, 141, 18, &window);

    // Must come before the position is read, so the rows are drawn at this frame's position.
    g_pPopupKey->__Update(g_pPopupKey);
    const int p = scrollPosition();
    GrpContext content = OffsetContext(71, 12 + p);
    // Keeps scrolled rows off the title rule and the close button. The lower edge matches the tap
    // area in releaseTap, 66 + 206 = 272.
    const int clip[4] = {0, 66, SCREEN_WIDTH, 272};
    TK_grpSetContext(&content, kGrpKeyClip, clip);
    // Runs before Y is taken, so all lower rows in this frame use the same shift.
    animatePadRow();
    const int Y = g_nVPadY;

    DrawSheetCell(g_imgHelp, VolumeLabel, 45, 83, &content);
    drawSlider(112, 66, shownValue(SliderFocus::Effects, Config_GetSoundFX(), g_temporary_soundFx), content);
    drawSlider(112, 101, shownValue(SliderFocus::Music, Config_GetSoundBGM(), g_temporary_BGM), content);
    DrawSheetCell(g_imgHelp, EffectsCaption, 131, 69, &content);
    DrawSheetCell(g_imgHelp, MusicCaption, 126, 104, &content);

    const bool pad = CheckControlPad() == 1;
    DrawSheetCell(g_imgHelp, ControlLabel, 27, 152, &content);
    DrawSheetCell(g_imgHelp, pad ? TouchModeButton : TouchModeChosen, 111, 142, &content);
    DrawSheetCell(g_imgHelp, pad ? PadModeChosen : PadModeButton, 216, 142, &content);
    // The slider waits until the gap is fully open; earlier it would overlap the auto save row,
    // which is still moving.
    if (g_nVPadOption == 1 && Y == kVPadRowShift) {
        drawSlider(112, 190, shownValue(SliderFocus::PadAlpha, Config_GetVPadAlpha(), g_temporary_Alpha),
                   content);
        DrawSheetCell(g_imgHelp, PadAlphaCaption, 116, 193, &content);
    }

    const bool autoSave = Config_GetAutoSave() == 1;
    DrawSheetCell(g_imgHelp, AutoSaveLabel, 25, 212 + Y, &content);
    DrawSheetCell(g_imgHelp, autoSave ? AutoSaveOnChosen : AutoSaveOn, 111, 202 + Y, &content);
    DrawSheetCell(g_imgHelp, autoSave ? AutoSaveOff : AutoSaveOffChosen, 216, 202 + Y, &content);

    DrawSheetCell(g_imgHelp, OwnMusicLabel, 66, 272 + Y, &content);
    // The pause picture needs exactly 1; the -1 for no chosen music shows the play button.
    DrawSheetCell(g_imgHelp, g_popupLinks.playMusicBase() == 1 ? MusicPauseButton : MusicPlayButton, 111,
                  262 + Y, &content);
    DrawSheetCell(g_imgHelp, MusicChooseButton, 216, 262 + Y, &content);

    DrawSheetCell(g_imgHelp, BackupLabelTop, 61, 325 + Y, &content);
    DrawSheetCell(g_imgHelp, BackupLabelBottom, 46, 343 + Y, &content);
    DrawSheetCell(g_imgHelp, BackupUploadButton, 111, 322 + Y, &content);
    DrawSheetCell(g_imgHelp, BackupRestoreButton, 216, 322 + Y, &content);

    // A context without offset or clip, since the scroll bar and close button do not move with the
    // rows.
    GrpContext plain;
    TK_grpInitContext(&plain);
    __drawScrollBar(g_pPopupKey, 382, 69, 196, &plain);
    DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose0, 210, 276, &plain);
}

void centredText(const char* text, int font, int centreX, int y, const GrpContext& base) {
    GrpContext context = base;
    TK_grpSetContext(&context, kGrpKeyFont, font);
    // Measured with the same font it is drawn in; a text 40 px wide centred on 123 starts at 103.
    const int width = TKX_grpGetStringWidthByUTF8(font, text, 0);
    TKX_grpDrawStringByUTF8(WV_pLBuffer, centreX - width / 2, y, text, 0, &context);
}

/// The first row of 2-9 under a released point, the content scrolled by p and the rows below the
/// control row pushed down by Y.
int releasedRow(int x, int y, int p) {
    // The control row lies above the pad row and never shifts, so it is tested without g_nVPadY.
    const int row = __keyButtonPopup(PopupTable::Settings, x, y - p);
    if (row == SettingsButton::TouchMode || row == SettingsButton::PadMode) return row;
    // Shifted rows are looked up at their unshifted place: with the pad row open, a touch at
    // content y 250 is tested as 224. The range check drops sliders and control buttons that this
    // second lookup may hit.
    const int lower = __keyButtonPopup(PopupTable::Settings, x, y - p - g_nVPadY);
    return lower >= SettingsButton::AutoSaveOn && lower <= SettingsButton::BackupRestore ? lower : kNone;
}

void startButtonEffect(int row, int p) {
    // Even rows are the left buttons, odd rows the right ones.
    const int x = row % 2 == 0 ? 179 : 284;
    int y = p + 153;
    // Button pairs are 60 px apart. The fourth row after AutoSaveOn is in pair 4 / 2 = 2, so its
    // effect sits at p + 333 plus the pad shift.
    if (row >= SettingsButton::AutoSaveOn)
        y = p + 213 + 60 * ((row - SettingsButton::AutoSaveOn) / 2) + g_nVPadY;
    DoPlaySound(SoundId::MenuMove);
    // The row serves as the effect's id; the setting itself is not changed here.
    SetTouchEffect(x, y, row, kTouchEffectFrames, EffectType::SettingsBox);
}

void releaseTap(int x, int y) {
    ScrollObject* scroll = g_pPopupKey;
    // Read before the release event is sent, as that event may change it.
    const int status = scroll->__GetStatus(scroll);
    const int tap = scroll->__KeyEvent(scroll, ScrollEvent::Release, y);
    // moveOnPage passes a touch to the scroll object only once it moves vertically, so a still tap
    // is recognised by status 0. The box leaves out rows that are clipped away.
    if ((tap == 1 || status == 0) && chekPixelToBox(x, y, 100, 66, 278, 206)) {
        const int p = scrollPosition();
        const int row = releasedRow(x, y, p);
        // Choosing the control mode that is already active starts nothing.
        const bool activeMode = (row == SettingsButton::PadMode && CheckControlPad() == 1) ||
                                (row == SettingsButton::TouchMode && CheckControlPad() == 0);
        if (row != kNone && !activeMode) startButtonEffect(row, p);
    }
    // Without this, a later move could start a drag from an old press.
    clearPress();
}

void releaseSlider() {
    const int dx = g_tempKey[NowX] - g_tempKey[PressX];
    switch (g_SelectFocus) {
    case SliderFocus::PadAlpha:
        // The travel is applied to the value at the start of the drag, not to the last shown one,
        // so rounding does not add up.
        Config_SetVPadAlpha(SliderValue(g_temporary_Alpha, dx));
        DoPlaySound(SoundId::MenuMove);
        // Each case calls this after its setter, so it sees the new value.
        Config_System(1);
        break;
    case SliderFocus::Music: {
        const int value = SliderValue(g_temporary_BGM, dx);
        Config_SetSoundBGM(value);
        // Repeats the last preview from moveOnPage with the final value.
        TKX_fmodClipSetVolumeBGM(g_mdaClip, value);
        Config_System(1);
        break;
    }
    case SliderFocus::Effects: {
        const int value = SliderValue(g_temporary_soundFx, dx);
        Config_SetSoundFX(value);
        // The effects volume is not previewed during the drag. On release the current ambience
        // sound, if its index is within g_sndFx, is put into the clip before the volume is set.
        const int ambience = kAmbienceBase + Sound_nBGM_Ambi;
        if (ambience >= 0 && ambience < static_cast<int>(g_sndFx.size()))
            TKX_fmodClipPutData(g_mdaClip, g_sndFx[ambience]);
        TKX_fmodClipSetVolume(g_mdaClip, value);
        DoPlaySound(SoundId::MenuMove);
        Config_System(1);
        break;
    }
    default: break;
    }
    // Both are cleared together, so the next press starts neither with a focused slider nor with
    // old coordinates.
    g_SelectFocus = SliderFocus::None;
    clearPress();
}

void moveOnPage(int x, int y) {
    ScrollObject* scroll = g_pPopupKey;
    if (scroll->__GetStatus(scroll) == 0 && g_SelectFocus == SliderFocus::None) {
        // Ignores moves whose press was not taken, such as one on the close button.
        if (!pressRecorded()) return;
        const int dx = std::abs(x - g_tempKey[PressX]), dy = std::abs(y - g_tempKey[PressY]);
        const int p = scrollPosition();
        // The larger direction decides: 6 px across and 4 down can take a slider, while equal
        // distances count as scrolling.
        if (dy < dx) {
            // Tests the present point, not the press, so the finger must still be on the slider
            // when the direction is decided.
            const int row = __keyButtonPopup(PopupTable::Settings, x, y - p);
            if (row == SettingsButton::EffectVolume) {
                g_temporary_soundFx = Config_GetSoundFX();
                g_SelectFocus = SliderFocus::Effects;
            } else if (row == SettingsButton::MusicVolume) {
                g_temporary_BGM = Config_GetSoundBGM();
                g_SelectFocus = SliderFocus::Music;
            } else if (g_nVPadOption == 1 && chekPixelToBox(x, y - p, 187, 200, 182, 34)) {
                // This slider has its own box, tried only while the pad row is wanted; the press
                // and value are kept just as for the others.
                g_temporary_Alpha = Config_GetVPadAlpha();
                g_SelectFocus = SliderFocus::PadAlpha;
            }
            if (g_SelectFocus != SliderFocus::None) {
                // The distance already travelled since the press counts, so the slider may jump
                // slightly as it is taken.
                g_tempKey[NowX] = x;
                g_tempKey[NowY] = y;
            }
        } else if (chekPixelToBox(x, y, 100, 69, 278, 200)) {
            // The scroll object first hears of the touch here, with the current y, so the travel
            // before this point does not scroll the page.
            scroll->__KeyEvent(scroll, ScrollEvent::Press, y);
        }
        return;
    }
    // With no slider held, a touch the scroll object already owns goes on scrolling, whatever its
    // direction.
    if (g_SelectFocus == SliderFocus::None) {
        scroll->__KeyEvent(scroll, ScrollEvent::Move, y);
        return;
    }
    g_tempKey[NowX] = x;
    g_tempKey[NowY] = y;
    // Music is heard at the new volume during the drag, while the stored setting waits for the
    // release.
    if (g_SelectFocus == SliderFocus::Music)
        TKX_fmodClipSetVolumeBGM(g_mdaClip, SliderValue(g_temporary_BGM, x - g_tempKey[PressX]));
}

void touchSlotList(int type, int x, int y) {
    if (type == PopupTouch::Release && chekPixelToBox(x, y, 196, 266, 82, 40)) {
        // The backup is ended before the closing effect starts, not when the effect is over.
        BackupData_Finalize();
        DoPlaySound(SoundId::MenuMove);
        SetTouchEffect(210, 268, CloseId::BackupSlots, kTouchEffectFrames, EffectType::Close);
        return;
    }
    // Slots answer to the press, the close button to the release.
    if (type != PopupTouch::Press) return;
    for (int s = 0; s < 3; ++s) {
        // Rows start at y 80, 144 and 208 and are 48 px high, so the 16 px between them hit
        // nothing.
        if (!chekPixelToBox(x, y, 141, 80 + 64 * s, 197, 48)) continue;
        DoPlaySound(SoundId::MenuMove);
        // One list serves both directions; the kind chosen when it was requested decides whether
        // slot s is saved to or loaded from.
        const bool upload = g_SaveSelectSlot.kind() == BackupKind::Save;
        SetTouchEffect(210, 268, s, kTouchEffectFrames,
                       upload ? EffectType::ServerSave : EffectType::ServerLoad);
    }
}

}  // namespace

int SliderValue(int start, int dx) {
    // Integer division rounds towards zero: 64 px add 50, while a single pixel changes nothing.
    // From 80, a drag of 64 px gives 130, kept at 100.
    return std::clamp(start + dx * 100 / 128, 0, 100);
}

void OpenSettingsPopup() {
    TKX_grpEnd();
    // The scroll object must exist already; OpenPopup creates it before calling this.
    g_pPopupKey->__Initialize(g_pPopupKey);
    g_pPopupKey->__SetEnable(g_pPopupKey, 1);
    const bool pad = Config_GetControl() == 1;
    // 146 is the closed range of 120 plus the 26 px pad row. Shift and option are set to match, so
    // the page opens at rest without animation.
    g_pPopupKey->__SetViewSize(g_pPopupKey, pad ? 146 : 120);
    g_nVPadY = pad ? kVPadRowShift : 0;
    g_nVPadOption = pad ? 1 : 0;
    // Loaded between ending one drawing pass and beginning the next.
    if (!g_imgHelp) Load_PNGImage("i_00.png", &g_imgHelp, 0);
    TKX_grpBegin();
    SaveSelect_Clear();
    clearPress();
    __drawUIViewPopup = __drawPopup_Settings;
    __keyUIViewPopup = __keyPopup_Settings;
    Analytics_Event(AnalyticsCategory::MenuOption, kSettingsOpened);
}

void __keyPopup_Settings(int type, int x, int y) {
    // While the pad row is moving, touches are ignored, because the rows beneath it change place
    // with each frame. At rest, at 0 or 26, they pass.
    if (g_nVPadY > 0 && g_nVPadY < kVPadRowShift) return;
    // A running backup blocks the page and the slot list alike, including their close buttons.
    if (BackupData_GetStatus() != BackupStatus::Idle) return;
    if (backupView() == BackupView::Shown) {
        touchSlotList(type, x, y);
        return;
    }
    switch (type) {
    case PopupTouch::Press:
        if (chekPixelToBox(x, y, 196, 267, 82, 46)) {
            DoPlaySound(SoundId::MenuMove);
            SetTouchEffect(209, 276, CloseId::HelpOrSettings, kTouchEffectFrames, EffectType::Close);
            // Leaves before the press is recorded, so the moves and release that follow do
            // nothing.
            return;
        }
        // The current point starts equal to the press, giving a travel of 0.
        g_tempKey = {{x, y, x, y}};
        break;
    case PopupTouch::Move: moveOnPage(x, y); break;
    case PopupTouch::Release:
        if (!pressRecorded()) break;
        if (g_SelectFocus == SliderFocus::None)
            releaseTap(x, y);
        else
            releaseSlider();
        break;
    default: break;
    }
}

void __drawPopup_Settings() {
    if (backupView() == BackupView::Shown) {
        // Brings back the picture saved when the list was requested, so each frame draws the list
        // over a clean copy of the page.
        RestoreLCD();
        TKX_grpEnd();
        TKX_grpBegin();
        __DrawBackupSlot();
    } else {
        drawPage();
        // The page is drawn once more and saved before the view becomes Shown; the next frame then
        // has a picture to restore.
        if (backupView() == BackupView::Requested) {
            SaveLCD();
            SetSaveSlotDraw(BackupView::Shown);
        }
    }
    const int status = BackupData_GetStatus();
    // Checked on each drawn frame, so a backup is given up after ten seconds even if no answer
    // arrives.
    if (status != BackupStatus::Idle && TK_knlCurrentTime() - BackupData_GetConnectTime() > kBackupStallMs) {
        BackupData_Finalize();
        Net_nErrorCode = kStalledErrorCode;
        Msg_SetText(Text::ServerError, MsgFormat::TouchToClose);
        // Skips the status box, since status was read before the backup was ended.
        return;
    }
    __DrawBackupServerStatus(status);
}

void __DrawBackupSlot() {
    const int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
    const int left = (w - 246) / 2, top = (h - 290) / 2;
    DrawDecoBox(left, top, 246, 290);
    const GrpContext window = OffsetContext(left, top);
    if (!gBackBox) Load_PNGImage("022.png", &gBackBox, 0);
    DrawSheetCell(gBackBox, BoxesSheet::SlotListTitle, 72, 16, &window);
    for (int s = 0; s < 3; ++s) {
        // A copy for each row, so the backdrop's transparency does not carry over to the face and
        // texts.
        GrpContext frame = window;
        TK_grpSetContext(&frame, kGrpKeyAlpha, 100);
        DrawSheetCell(gBackBox, BoxesSheet::SlotRowBackdrop, 23, 64 * (s + 1), &frame);
        const int heroClass = g_BackupSlotInfo[s].heroClass;
        // A class outside 0-5 marks an empty slot. Leaving here also keeps that value from
        // indexing g_FaceImage.
        if (heroClass < 0 || heroClass > 5) {
            ImageFont_Draw("None", SCREEN_HALF_WIDTH, 64 * s + 80 + top, 0, kAnchorCenter, 0);
            continue;
        }
        DrawSheetCell(g_FaceImage[heroClass], {2, 3, 47, 46}, 26, 64 * s + 59, &window);
        centredText(g_BackupSlotInfo[s].date, 1, 123, 64 * s + 107, window);
        GrpContext name = window;
        TK_grpSetContext(&name, kGrpKeyFont, 2);
        const char* nickname = g_BackupSlotInfo[s].nickname;
        // Aligns the name's right edge to x 212: a name 60 px wide starts at 152.
        TKX_grpDrawStringByUTF8(WV_pLBuffer, 212 - TKX_grpGetStringWidthByUTF8(2, nickname, 0), 64 * s + 88,
                                nickname, 0, &name);
    }
    DrawSheetCell(gMMenuText2, LabelsSheet::ButtonClose0, 94, 253, &window);
}

void __DrawBackupServerStatus(int status) {
    Phrase text;
    switch (status) {
    case BackupStatus::Connecting: text = Phrase::BackupConnecting; break;
    case BackupStatus::Waiting: text = Phrase::BackupWaiting; break;
    case BackupStatus::ClosedByServer: text = Phrase::BackupClosed; break;
    // Idle and any other status return before a drawing pass is touched.
    default: return;
    }
    TKX_grpEnd();
    TKX_grpBegin();
    UI_SetCoord(100, 50, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // UI_SetCoord has to run first, as the box and its text take their place from UI_nX and UI_nY.
    UI_DrawMsgBox(UI_nX, UI_nY, 100, 50, MsgFormat::TouchToClose);
    SetFontType(2, 0, 4, kAnchorCenter);
    DrawStr(UI_nX + 50, UI_nY + 18, WV_CONST_STRING[static_cast<int>(text)]);
    TKX_grpEnd();
}

// Clears the drag and pad row state only; the loaded picture is kept.
void SettingsPopup_Reset() {
    g_SelectFocus = SliderFocus::None;
    g_temporary_soundFx = g_temporary_BGM = g_temporary_Alpha = 0;
    g_tempKey.fill(0);
    g_nVPadOption = 0;
    g_nVPadY = 0;
}
