#include "game/online/backup_screens.h"

#include <cstring>
#include <string_view>

#include "game/data/ids/texts.h"
#include "game/online/backup_client.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"

Pool<BackupSlotInfo, kBackupSlots> g_BackupSlotInfo;
BackupRequest g_SaveSelectSlot;

namespace {

constexpr int kHeroClasses = 6;
/// The analytics of the two slot choices: the backup category, then upload or restore.
constexpr int kBackupAnalytics = 9;
constexpr int kUploadChosen = 21;
constexpr int kRestoreChosen = 22;
/// The game server's error codes that the backup client's failures are shown as.
constexpr int kBackupErrorBase = 200;

bool validSlot(int slot) {
    return slot >= 0 && slot < kBackupSlots;
}

/// Copies a text into a fixed field, cut at a character boundary so that a terminator always fits.
template <size_t N>
void copyField(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (!text) return;
    const std::string_view whole(text, strnlen(text, N * 4));
    size_t kept = whole.size() < N - 1 ? whole.size() : N - 1;
    // Never keep the first bytes of a character whose last bytes are cut off.
    while (kept > 0 && kept < whole.size() && (static_cast<uint8_t>(whole[kept]) & 0xC0) == 0x80) --kept;
    std::memcpy(field, whole.data(), kept);
}

/// Field play neither draws a message box nor gives it keys, so a box opened there first stops the
/// field behind it.
void showMessage(Text text, int format) {
    if (nState == ShellState::Game && nGameState == GAMESTATE_FIELD) ChangeGameState(GAMESTATE_FROZEN);
    Msg_SetText(text, format);
}

void showConnectionError(int clientError) {
    Msg_nFramCount = 0;
    Net_nErrorCode = clientError + kBackupErrorBase;
    Msg_InitBox();
    showMessage(Text::ServerError, MsgFormat::TouchToClose);
}

bool sendUpload() {
    const BackupUploadRecord& record = g_SaveSelectSlot.upload;
    BackupUpload upload;
    upload.reason = record.reason;
    upload.slot = record.slot;
    upload.heroClass = record.heroClass;
    upload.nickname = SaveSelect_GetNickName();
    upload.date = SaveSelect_GetDate();
    upload.data = record.data;
    upload.lastMail = record.lastMail;
    return BackupData_Save(upload);
}

/// The pending request goes out on the connection just opened. One the client refuses to send is
/// reported as that request's failure, and the connection is closed rather than left waiting.
void sendPendingRequest() {
    const int kind = g_SaveSelectSlot.kind();
    if (kind & BackupKind::Inquiry) {
        if (!BackupData_Inquiry()) {
            BackupData_Finalize();
            showMessage(Text::BackupInquiryFailed, MsgFormat::TouchToClose);
        }
    } else if (kind & BackupKind::Load) {
        if (!BackupData_Load(g_SaveSelectSlot.restoreSlot)) {
            BackupData_Finalize();
            showMessage(Text::BackupLoadFailed, MsgFormat::TouchToClose);
        }
    } else if (kind & BackupKind::Save) {
        if (!sendUpload()) {
            BackupData_Finalize();
            showMessage(Text::BackupSaveFailed, MsgFormat::TouchToClose);
        }
    }
}

void installHooks() {
    BackupData_SetHooks({
        .message = SetSaveReceiveMsg,
        .slotInfo = SetSaveReceiveSlotInfo,
        .slotData = SetSaveReceiveSlotData,
    });
}

}  // namespace

void SaveSelect_Clear() {
    g_SaveSelectSlot = BackupRequest{};
}

void SaveSelect_ClearSlots() {
    g_BackupSlotInfo.fill(BackupSlotInfo{});
}

void SetSaveConnection(int kind) {
    g_SaveSelectSlot.word = (g_SaveSelectSlot.word & ~BackupKind::Mask) | (kind & BackupKind::Mask);
    if ((kind & BackupKind::Save) && g_SaveSelectSlot.upload.reason == BackupReason::NotPrepared) return;
    BackupData_Initilize();
}

void SetSaveDisconnection() {
    BackupData_Finalize();
}

void SetSaveSlotDraw(int view) {
    int& word = g_SaveSelectSlot.word;
    word = (word & ~BackupView::Mask) | (view & BackupView::Mask);
    word |= view & ~BackupView::Mask & 0xFFFF;
}

void SetSaveSlotInfo(int slot, int heroClass, const char* nickname, const char* date) {
    if (!validSlot(slot)) return;
    BackupSlotInfo& info = g_BackupSlotInfo[slot];
    info.heroClass = heroClass;
    copyField(info.nickname, nickname);
    copyField(info.date, date);
}

void SetSaveSlotData(int slot, int reason) {
    BackupUploadRecord& record = g_SaveSelectSlot.upload;
    std::span<const uint8_t> data;
    int size = 0, lastMail = 0;
    const bool read = validSlot(slot) && SaveSlot_Read(slot, data, size, lastMail) == 1 && size >= 0 &&
                      static_cast<size_t>(size) <= data.size();
    record.reason = static_cast<uint8_t>(read ? reason : BackupReason::NotPrepared);
    record.slot = static_cast<uint8_t>(validSlot(slot) ? slot : 0);
    record.heroClass = static_cast<uint8_t>(g_BackupSlotInfo[record.slot].heroClass & 0xFF);
    // A copy of its own: the shared save buffer may be rewritten before the request goes out.
    record.data.assign(data.begin(), read ? data.begin() + size : data.begin());
    record.lastMail = read ? lastMail : 0;
    if (!read)
        showMessage(Text::SlotUnreadable, MsgFormat::TouchToClose);
    else if (reason == BackupReason::PlayerChoice)
        Msg_SetText(Text::BackupSaveQuestion, MsgFormat::YesNo);
}

const char* SaveSelect_GetNickName() {
    return g_BackupSlotInfo[g_SaveSelectSlot.upload.slot].nickname;
}

const char* SaveSelect_GetDate() {
    return g_BackupSlotInfo[g_SaveSelectSlot.upload.slot].date;
}

const char* LoadSelect_GetNickName(int slot) {
    return validSlot(slot) ? g_BackupSlotInfo[slot].nickname : "";
}

const char* LoadSelect_GetDate(int slot) {
    return validSlot(slot) ? g_BackupSlotInfo[slot].date : "";
}

int LoadSelect_GetSlot() {
    return g_SaveSelectSlot.restoreSlot;
}

void SetSaveReceiveMsg(int event, int value) {
    switch (event) {
    case BackupEvent::Connected: sendPendingRequest(); break;
    // A detail other than 0 with result 1 is the server's own business and shows nothing.
    case BackupEvent::Saved:
        if (value == 0) showMessage(Text::BackupSaved, MsgFormat::TouchToClose);
        break;
    case BackupEvent::SaveRefused: showMessage(Text::BackupSaveFailed, MsgFormat::TouchToClose); break;
    case BackupEvent::SlotsListed:
        if (g_openMainMenu) SaveSlot_MakeArray(0);
        SetSaveSlotDraw(BackupView::Requested);
        break;
    case BackupEvent::InquiryFailed: showMessage(Text::BackupInquiryFailed, MsgFormat::TouchToClose); break;
    case BackupEvent::Restored: showMessage(Text::BackupLoaded, MsgFormat::TouchToClose); break;
    case BackupEvent::RestoreFailed: showMessage(Text::BackupLoadFailed, MsgFormat::TouchToClose); break;
    case BackupEvent::Failed: showConnectionError(value); break;
    default: break;
    }
}

void SetSaveReceiveSlotInfo(int slot, int heroClass, const char* nickname, const char* date) {
    if (!validSlot(slot) || heroClass < 0 || heroClass >= kHeroClasses) return;
    SetSaveSlotInfo(slot, heroClass, nickname, date);
}

int SetSaveReceiveSlotData(int slot, std::span<uint8_t> data, int size, int lastMail) {
    // Only the slot asked for is written, and only from bytes that arrived with the answer.
    if ((g_SaveSelectSlot.kind() & BackupKind::Load) == 0 || slot != g_SaveSelectSlot.restoreSlot) return 0;
    // The writer needs two spare bytes after the stream.
    if (size < 0 || static_cast<size_t>(size) + 2 > data.size()) return 0;
    return Save_DoBackupSave(slot, data, size, lastMail) == 1 ? 1 : 0;
}

void SaveSelect_SlotChosen(int slot, bool upload) {
    if (!validSlot(slot)) return;
    if (g_BackupSlotInfo[slot].heroClass == kNone) {
        Msg_SetText(Text::EmptySlotToLoad, MsgFormat::TouchToClose);
        return;
    }
    if (upload) {
        SetSaveSlotData(slot, BackupReason::PlayerChoice);
        Analytics_Event(kBackupAnalytics, kUploadChosen);
        return;
    }
    g_SaveSelectSlot.restoreSlot = slot;
    Msg_SetText(Text::BackupLoadQuestion, MsgFormat::YesNo);
    Analytics_Event(kBackupAnalytics, kRestoreChosen);
}

void SaveSelect_AutoUpload(int slot, int reason) {
    // Only a purchase is backed up offline; the other automatic uploads go with online play.
    if (reason != BackupReason::Purchase && Net_nState == NetState::Offline) return;
    SetSaveSlotInfo(slot, Save_GetHeroClass(), Save_GetNickName(), Save_GetDate());
    SetSaveSlotData(slot, reason);
    SetSaveConnection(BackupKind::Save);
}

void BackupScreens_Reset() {
    SaveSelect_Clear();
    SaveSelect_ClearSlots();
    installHooks();
}

// The client's news comes here from the start, before any game resets this file.
[[maybe_unused]] static const bool kInstalled = (installHooks(), true);
