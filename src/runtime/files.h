#pragma once

// Files of the game by file number, and the settings words of "prefs". A file number indexes
// WV_fileHandle, which holds the platform slot of each open file. Every call answers -1 for a
// number that holds no open file.

#include <cstdint>
#include <span>

#include "runtime/media_handle.h"
#include "runtime/pool.h"

inline constexpr int kFileCount = 16;
/// The platform slot of each open file, -1 for a free number. The platform has only 15 slots, so
/// at most 15 files are open at once.
extern Pool<int, kFileCount> WV_fileHandle;
/// Closes every open file and frees all numbers.
void ResetFiles();

/// Runtime open modes.
enum FileMode : int {
    kFileModeInvalid = 0,
    kFileModeUpdate = 1,   // read and write, created when missing
    kFileModeCreate = 2,   // a new file: refused by FileOpen when it exists; written after emptying
    kFileModeRead = 3,     // read; a missing file is created empty
    kFileModeUpdate2 = 4,  // as kFileModeUpdate
};
/// Platform mode by runtime mode; -1 for the invalid one.
extern const Pool<int, 5> WV_nModeTable;

/// Runtime seek origins.
enum FileOrigin : int {
    kFileOriginInvalid = 0,
    kFileOriginStart = 1,
    kFileOriginCurrent = 2,
    kFileOriginEnd = 3,  // counts backwards from the end
    kFileOriginStart2 = 4,
};
/// Platform origin by runtime origin; -1 for the invalid one.
extern const Pool<int, 5> WV_nOrgTable;

/// Opens a file named by a media string; a new file (mode 2) must not exist yet. The file number,
/// or -1.
int FileOpen(MediaHandle name, int mode);
/// Opens into the highest free number. The file number, or -1.
int WV_FileOpen(const char* name, int mode);
/// 1, or -1.
int FileClose(int file);
/// 1, or -1 when the file is not open or the seek fails.
int FileSeek(int file, int offset, int origin);
/// Writes n 32-bit words. The platform's count of bytes, or -1.
int FileWriteInt(int file, const void* words, int n);
/// Reads n 32-bit words. The platform's count of bytes, or -1.
int FileReadInt(int file, void* words, int n);
/// 1 when the file exists, -1 when not.
int FileTest(MediaHandle name);
/// 1 when deleted, -1 when not.
int FileDel(MediaHandle name);
/// Clears info; then info[0] is the file's size in bytes and the result 1, or -1 when the file does
/// not exist or cannot be opened.
int FileGetInfo(MediaHandle name, std::span<int32_t, 4> info);
/// Free bytes for saving. The main menu refuses to start or load a game below 10240.
int FileGetFreeSpace();

/// Writes n 32-bit words to "prefs" from its start. The close result (0); the platform's error
/// when the file cannot be opened; -1 after a short write.
int PutUserNV(const void* words, int n);
/// Reads up to n 32-bit words from "prefs"; a missing file is created empty and the words keep
/// their values. The count of bytes read, or the platform's error.
int GetUserNV(void* words, int n);
