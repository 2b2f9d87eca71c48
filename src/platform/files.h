#pragma once

// Files of the Documents folder, in the handset's two call sets. Names are plain file names, read
// as relative to Documents; a name that climbs out of it ("..") is never opened.
//
// The TK_ set hands out positive handles that live as long as one operation: open, seek, read or
// write, close. The access flag must be 1. The MC_ set keeps the files of the game runtime in
// 15 numbered slots.

#include <array>
#include <cstdint>
#include <cstdio>

/// Open modes, shared by both sets.
enum FsMode : int {
    kFsRead = 1,       // the file must exist
    kFsWrite = 2,      // from the start, keeping what is beyond; the file must exist
    kFsTruncate = 4,   // write after emptying the file; the file must exist
    kFsReadWrite = 8,  // created empty when missing
};

/// Seek origins, shared by both sets. From the end the offset counts backwards.
enum FsWhence : int {
    kFsFromStart = 0,
    kFsFromCurrent = 1,
    kFsFromEnd = 2,
};

inline constexpr int kFsAccessFlag = 1;

// The TK_ set

/// A handle above 0, or -24 (bad flag, tested first), -9 (unknown mode) or -2 (cannot be opened).
int TK_fsOpen(const char* name, int mode, int flag);
/// The new position; a position below 0 is returned without moving. -2 for a bad handle, -9 for
/// an unknown origin.
int TK_fsSeek(int handle, int offset, int whence);
/// The count read, 0 at the end; -2 for a bad handle.
int TK_fsRead(int handle, void* buffer, int n);
/// Writes and forces the bytes to storage. The count really written, -1 when nothing could be
/// written or made durable; -2 for a bad handle.
int TK_fsWrite(int handle, const void* buffer, int n);
/// 0; -2 for a bad handle.
int TK_fSClose(int handle);
/// 0 when the file exists, -12 when not; -24 for a bad flag.
int TK_fsIsExist(const char* name, int flag);
/// 0 when deleted, -12 when that fails; -24 for a bad flag.
int TK_fsRemove(const char* name, int flag);
/// Length in bytes, -12 when missing; -24 for a bad flag.
int TK_fsSize(const char* name, int flag);

// The MC_ set

inline constexpr int kFsSlotCount = 15;
/// Open files of the runtime by slot; null for an empty slot.
extern std::array<std::FILE*, kFsSlotCount> tableFileHandle;
/// Closes every slot.
void ResetFileSlots();

/// Opens into the highest empty slot and returns it. A missing file is created empty first, for
/// every mode. -1 when no slot is free, the mode is unknown (nothing is created then) or the file
/// cannot be created or opened. The flag is not examined.
int MC_fsOpen(const char* name, int mode, int flag);
/// The count read; -12 for a slot that holds no file.
int MC_fsRead(int slot, void* buffer, int n);
/// The count really written (not forced to storage), -1 when nothing could be; -12 for a slot
/// that holds no file.
int MC_fsWrite(int slot, const void* buffer, int n);
/// Closes the file and empties the slot; 0. A slot that holds no file is ignored.
int MC_fsClose(int slot);
/// As TK_fsSeek; the low 32 bits of the new position. -2 for a slot that holds no file.
int MC_fsSeek(int slot, int offset, int whence);
/// 0 when the file exists, 1 when it does not. The flag is not examined.
int MC_fsIsExist(const char* name, int flag);
/// 0 when deleted, -1 when that fails or the flag is not 1.
int MC_fsRemove(const char* name, int flag);
/// Free bytes where the Documents folder lies, at most 0x7FFFFFFF; 0 when unknown.
int MC_fsAvailable();
