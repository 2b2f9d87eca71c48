#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/pool.h"

// The game's side of the backup server: the pending request, the slot headers shown in the settings
// pop-up's list, the uploads that the player asks for and those made after purchases and services,
// the restore, and what becomes of the backup client's news.

inline constexpr int kBackupSlots = 3;
inline constexpr int kBackupNicknameField = 32;
inline constexpr int kBackupDateField = 16;

/// The header of one save slot in the backup list.
struct BackupSlotInfo {
    /// Hero class 0-5, -1 when the slot holds nothing ("None").
    int heroClass = -1;
    char nickname[kBackupNicknameField] = {};
    char date[kBackupDateField] = {};
};
extern Pool<BackupSlotInfo, kBackupSlots> g_BackupSlotInfo;

/// Why a slot is uploaded.
namespace BackupReason {
enum Id : int {
    PlayerChoice = 0,
    Purchase = 1,
    ItemEffect = 3,
    NpcService = 4,
    Crafting = 5,
    NotPrepared = 255
};
}

/// The view of the settings pop-up, bits 15-12 of the request word.
namespace BackupView {
inline constexpr int Page = 0x0000;
inline constexpr int Shown = 0x1000;
inline constexpr int Requested = 0x2000;
inline constexpr int Mask = 0xF000;
}  // namespace BackupView
/// The request kind, bits 11-8 of the request word.
namespace BackupKind {
inline constexpr int None = 0x000;
inline constexpr int Save = 0x100;
inline constexpr int Load = 0x200;
inline constexpr int Inquiry = 0x400;
inline constexpr int Mask = 0x0F00;
}  // namespace BackupKind

/// A slot made ready for upload. The record keeps its own copy of the stream, so that a save made
/// while the connection comes up cannot change what is sent.
struct BackupUploadRecord {
    uint8_t reason = BackupReason::PlayerChoice;
    uint8_t slot = 0;
    uint8_t heroClass = 0;
    std::vector<uint8_t> data;
    int lastMail = 0;
};

struct BackupRequest {
    /// BackupView and BackupKind bits.
    int word = 0;
    int restoreSlot = 0;
    BackupUploadRecord upload;

    int view() const { return word & BackupView::Mask; }
    int kind() const { return word & BackupKind::Mask; }
};
extern BackupRequest g_SaveSelectSlot;

/// Zeroes the request: the page view, no kind, reason 0.
void SaveSelect_Clear();
/// Every header back to "None".
void SaveSelect_ClearSlots();

/// Sets the request kind and opens the backup connection; nothing for an unprepared upload.
void SetSaveConnection(int kind);
void SetSaveDisconnection();
/// Replaces the view bits and adds the other bits of `view` (0x2100 also asks for a save).
void SetSaveSlotDraw(int view);
void SetSaveSlotInfo(int slot, int heroClass, const char* nickname, const char* date);
/// Reads the slot into the upload record; the player's own upload asks to be confirmed first.
void SetSaveSlotData(int slot, int reason);
const char* SaveSelect_GetNickName();
const char* SaveSelect_GetDate();
const char* LoadSelect_GetNickName(int slot);
const char* LoadSelect_GetDate(int slot);
int LoadSelect_GetSlot();

/// The backup client's events and answers.
void SetSaveReceiveMsg(int event, int value);
void SetSaveReceiveSlotInfo(int slot, int heroClass, const char* nickname, const char* date);
/// Writes a restored slot; 1 when written.
int SetSaveReceiveSlotData(int slot, std::span<uint8_t> data, int size, int lastMail);

/// The end of a slot's press in the backup list (its slot effect): an upload or a restore of that slot.
void SaveSelect_SlotChosen(int slot, bool upload);
/// After a save that the game made itself: refreshes the slot's header and uploads it, when the
/// reason allows it now (a purchase always; the others only while online).
void SaveSelect_AutoUpload(int slot, int reason);

/// The request and headers back to their values at launch; the client's news comes here.
void BackupScreens_Reset();
