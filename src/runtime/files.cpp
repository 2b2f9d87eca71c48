/*
 * Gives the game small file numbers in place of platform slots. Opening takes a free entry of
 * WV_fileHandle and stores the slot there; seek, read, write and close look it up again through
 * platformSlot, and closing frees the entry. Calls that take a name for a test, deletion or size
 * go straight to the platform. The settings calls open and close \"prefs\" within one call and use
 * no file number.
 */
#include "runtime/files.h"

#include <string>

#include "platform/files.h"
#include "platform/kernel.h"
#include "runtime/strings.h"

// Free from the start: the open of "prefs" at start-up may come before anything resets the table.
Pool<int, kFileCount> WV_fileHandle = Pool<int, kFileCount>::filled(kNone);

const Pool<int, 5> WV_nModeTable{-1, kFsReadWrite, kFsTruncate, kFsRead, kFsReadWrite};
const Pool<int, 5> WV_nOrgTable{-1, kFsFromStart, kFsFromCurrent, kFsFromEnd, kFsFromStart};

namespace {

constexpr char kPrefsName[] = "prefs";
constexpr int kWordBytes = 4;

/// The platform slot of an open file number, or -1.
int platformSlot(int file) {
    // The range is checked before the table is read, so a wrong number and a free one both give
    // -1.
    if (!WV_fileHandle.contains(file)) return kNone;
    return WV_fileHandle[file];
}

std::string plainName(MediaHandle name) {
    return std::string(MediaText(name));
}

/// Whole words only, and never so many that the byte count overflows.
bool isWordCount(int n) {
    // The limit is 536870911 words, or 2147483644 bytes, which still fits an int.
    return n >= 0 && n <= 0x7FFFFFFF / kWordBytes;
}

}  // namespace

void ResetFiles() {
    for (int file = 0; file < kFileCount; ++file) {
        if (WV_fileHandle[file] != kNone) MC_fsClose(WV_fileHandle[file]);
        WV_fileHandle[file] = kNone;
    }
}

int FileOpen(MediaHandle name, int mode) {
    const std::string file = plainName(name);
    // Must come before the open: mode 2 opens with truncation, which would empty an existing file.
    // WV_FileOpen makes no such check.
    if (mode == kFileModeCreate && MC_fsIsExist(file.c_str(), kFsAccessFlag) == 0) return -1;
    return WV_FileOpen(file.c_str(), mode);
}

int WV_FileOpen(const char* name, int mode) {
    // Searches downwards, so the first file opened gets number 15. If every entry is taken, file
    // ends at -1.
    int file = kFileCount - 1;
    while (file >= 0 && WV_fileHandle[file] != kNone) --file;
    // Tested before the platform open, so a refusal leaves no slot open without a number.
    if (file < 0 || !WV_nModeTable.contains(mode)) return -1;
    const int slot = MC_fsOpen(name, WV_nModeTable[mode], kFsAccessFlag);
    if (slot < 0) return -1;
    WV_fileHandle[file] = slot;
    return file;
}

int FileClose(int file) {
    const int slot = platformSlot(file);
    if (slot == kNone) return -1;
    MC_fsClose(slot);
    // The number becomes free whatever the platform's close returned.
    WV_fileHandle[file] = kNone;
    return 1;
}

int FileSeek(int file, int offset, int origin) {
    const int slot = platformSlot(file);
    if (slot == kNone || !WV_nOrgTable.contains(origin)) return -1;
    return MC_fsSeek(slot, offset, WV_nOrgTable[origin]) < 0 ? -1 : 1;
}

int FileWriteInt(int file, const void* words, int n) {
    const int slot = platformSlot(file);
    if (slot == kNone || !isWordCount(n)) return -1;
    return MC_fsWrite(slot, words, n * kWordBytes);
}

int FileReadInt(int file, void* words, int n) {
    const int slot = platformSlot(file);
    if (slot == kNone || !isWordCount(n)) return -1;
    return MC_fsRead(slot, words, n * kWordBytes);
}

int FileTest(MediaHandle name) {
    // The platform answers 0 for a file that exists; this becomes 1, and anything else -1.
    return MC_fsIsExist(plainName(name).c_str(), kFsAccessFlag) == 0 ? 1 : -1;
}

int FileDel(MediaHandle name) {
    return MC_fsRemove(plainName(name).c_str(), kFsAccessFlag) == 0 ? 1 : -1;
}

int FileGetInfo(MediaHandle name, std::span<int32_t, 4> info) {
    // Cleared before anything can fail, so after -1 the caller finds zeros and not old values.
    std::fill(info.begin(), info.end(), 0);
    const std::string file = plainName(name);
    if (MC_fsIsExist(file.c_str(), kFsAccessFlag) != 0) return -1;
    const int slot = MC_fsOpen(file.c_str(), kFsRead, kFsAccessFlag);
    if (slot < 0) return -1;
    const int start = MC_fsSeek(slot, 0, kFsFromStart);
    const int end = MC_fsSeek(slot, 0, kFsFromEnd);
    MC_fsClose(slot);
    // The size is the distance between the two seek results: 0 and 120 give 120 bytes.
    info[0] = end - start;
    return 1;
}

int FileGetFreeSpace() {
    const int free = MC_fsAvailable();
    // A result below -1000 is taken as a count with its sign turned: -5000 gives 5000. Values from
    // -1000 to -1 pass through negative.
    return free < -1000 ? -free : free;
}

int PutUserNV(const void* words, int n) {
    if (!isWordCount(n)) return -1;
    const int slot = MC_fsOpen(kPrefsName, kFsReadWrite, kFsAccessFlag);
    if (slot < 0) return slot;
    const int bytes = n * kWordBytes;
    const int written = MC_fsWrite(slot, words, bytes);
    // Closed before the count is checked, so a short write does not keep the slot occupied.
    const int closed = MC_fsClose(slot);
    return written == bytes ? closed : -1;
}

int GetUserNV(void* words, int n) {
    if (!isWordCount(n)) return -1;
    const int slot = MC_fsOpen(kPrefsName, kFsReadWrite, kFsAccessFlag);
    if (slot < 0) return slot;
    // The result is kept until after the close, so the slot is released even when the read fails.
    const int read = MC_fsRead(slot, words, n * kWordBytes);
    MC_fsClose(slot);
    return read;
}
