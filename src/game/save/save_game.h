#pragma once

#include <cstdint>
#include <span>

#include "game/save/save_stream.h"
#include "runtime/pool.h"

// The three save slots "save%d.dat": the stream built from the running game, the reader that
// rebuilds the game from it, and the file wrapping (padding, scrambling, checksum). A slot file is
// replaced whole or not at all, and a stream is checked whole before any game state changes.

inline constexpr int kSaveSlots = 3;
/// Room for the longest stream the save layout allows, with its padding and scrambler bytes.
inline constexpr int kSaveBufferBytes = 8192;
/// The shortest file there can be: the two trailer bytes and two of padding.
inline constexpr int kMinSaveFileBytes = 4;
inline constexpr int kSaveTrailerBytes = 2;

/// The stream being written or the file just read; the slot list and the server client read it too.
extern Pool<uint8_t, kSaveBufferBytes> Save_pData;
/// Bytes of the stream in Save_pData (after a read, the file length less the trailer).
extern int Save_nDataSize;
extern int Save_nHandle;
extern int Save_nSizeLoc;
extern int Save_nPindex;
extern int Save_nPcount;
extern int Save_nConnectCnt;
extern int Save_nLastmailIndex;
/// The auto-save kind reported with the next save; -1 none.
extern int Save_nAutoType;
extern int Save_Class;
/// "%s(LV%d)" of player row 0 and "%d/%d/%d" of the date, kept by the last save.
extern char Save_NickName[32];
extern char Save_Date[16];
/// Why the last load or restore refused its stream.
extern SaveRefusal Save_nLastRefusal;

/// Makes the save buffer ready and resets the globals above; run once at start-up.
void Save_AllocateBuffer();

/// Kinds of Save_Do.
namespace SaveKind {
inline constexpr int kLoad = 1;
inline constexpr int kSave = 0;
}  // namespace SaveKind

/// Type 1 loads the slot; any other saves it. 1 on success.
int Save_Do(int type, int slot);
int Save_DoSave(int slot);
int Save_DoLoad(int slot);
/// The header and the first character only, into row 0 (freed first); the hero is not placed.
int Save_DoLoad_CharParthOnly(int slot);
/// Mode 1 reads the section at the cursor into the row (the row, -1 on failure, -2 for an empty
/// section); any other mode writes the row's section and answers the row.
int Save_DoCharacter(int mode, int row);
/// Writes a stream from the backup server into a slot, keeping the last-mail counter; the stream
/// must pass the same check as a load. The buffer needs two spare bytes after the stream.
int Save_DoBackupSave(int slot, std::span<uint8_t> buffer, int size, int lastMail);
/// The first slot from `first` to 2 whose file exists (wanted 1) or is missing (wanted 0); -1.
int Save_FindSlot(int first, int wanted);
int Save_LoadEncrypt(const char* name);
int Save_SaveEncrypt(const char* name);
int Save_LoadData(const char* name);
int Save_SaveData(const char* name);
/// Files are read and replaced whole, so no handle stays open; these only keep Save_nHandle.
int Save_Open(int mode, const char* name);
void Save_Close();
void Save_InitSize();
void Save_SetSize();
int Save_GetIntSize(int bytes);
void Save_SetAutoSaveType(int kind);
void Save_SetHeroClass(int row, int heroClass);
void Save_SetNickName(int row, const char* name, int level);
void Save_SetDate(int year, int month, int day);
int Save_GetHeroClass();
const char* Save_GetNickName();
const char* Save_GetDate();
/// The file name of a slot: SAVE_FILE_NAME ("save%d.dat") with the slot number.
void Save_FileName(int slot, char (&name)[16]);
