/*
 * Opens, reads, writes, measures and deletes files below the folder that host::documentsDir()
 * returns, through two tables of C streams: a growing vector behind the TK_ handles and a fixed
 * array behind the MC_ slots. Both call sets resolve names with documentPath, open with openByMode
 * and share the read and seek helpers. Closing sets the table entry to null, which frees its
 * number for the next open. ResetFileSlots empties both tables at once.
 */
#include "platform/files.h"

#include <climits>
#include <filesystem>
#include <optional>
#include <vector>

#include "host/files.h"
#include "platform/kernel.h"

std::array<std::FILE*, kFsSlotCount> tableFileHandle{};

namespace {

namespace fs = std::filesystem;

/// Files of the TK_ set; handle h is entry h - 1.
std::vector<std::FILE*> handles;

/// Documents/name, or nothing for a name that is empty, absolute or climbs out of the folder.
std::optional<fs::path> documentPath(const char* name) {
    if (name == nullptr || name[0] == '\0') return std::nullopt;
    const fs::path relative(name);
    // Joining an absolute path with operator/ would drop the folder on its left, so such names
    // must be refused before the join.
    if (relative.is_absolute()) return std::nullopt;
    // Whole path components are compared: "a..b" passes, while "a/../b" is refused even though it
    // would stay inside the folder.
    for (const fs::path& part : relative) {
        if (part == "..") return std::nullopt;
    }
    const fs::path dir = host::documentsDir();
    // With an empty folder the join would give the bare relative name, which resolves against the
    // working directory.
    if (dir.empty()) return std::nullopt;
    return dir / relative;
}

// The error_code overload does not throw; a missing path, a directory or a failed query all come
// back as false.
bool isFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

bool isMode(int mode) {
    return mode == kFsRead || mode == kFsWrite || mode == kFsTruncate || mode == kFsReadWrite;
}

// Append mode creates a missing file and leaves the content of an existing one alone. A missing
// parent folder is not created, so such a name gives false.
bool createEmpty(const fs::path& file) {
    std::FILE* created = std::fopen(file.c_str(), "ab");
    if (created == nullptr) return false;
    std::fclose(created);
    return true;
}

/// Opens an existing file by mode; every stream may also be read, so a seek suits every mode.
std::FILE* openByMode(const fs::path& file, int mode) {
    switch (mode) {
    case kFsRead: return std::fopen(file.c_str(), "rb");
    // "r+b" neither creates nor shortens: writing 3 bytes at the start of a 10-byte file leaves it
    // 10 bytes long.
    case kFsWrite: return std::fopen(file.c_str(), "r+b");
    case kFsTruncate: return std::fopen(file.c_str(), "w+b");
    case kFsReadWrite: return std::fopen(file.c_str(), "r+b");
    default: return nullptr;
    }
}

/// A read after a write, or the reverse, needs a seek in between on a C stream; one before every
/// transfer keeps that true whatever the caller does.
void settle(std::FILE* file) {
    std::fseek(file, 0, SEEK_CUR);
}

// The flag is kept apart from the position because a negative position is a legal result and can't
// double as an error mark.
struct SeekResult {
    bool badWhence = false;
    int64_t position = 0;
};

// Works out the target from the origin and moves only when it is 0 or more. In a 100-byte file,
// offset 10 from the end gives 90, and offset -10 gives 110, past the end.
SeekResult seek(std::FILE* file, int64_t offset, int whence) {
    int64_t base = 0;
    switch (whence) {
    case kFsFromStart: base = 0; break;
    case kFsFromCurrent: base = std::ftell(file); break;
    case kFsFromEnd: {
        const long here = std::ftell(file);
        std::fseek(file, 0, SEEK_END);
        base = std::ftell(file);
        // Measuring the length moved the stream. Going back first means a negative target leaves
        // it where the caller had it.
        std::fseek(file, here, SEEK_SET);
        // The end counts backwards: a positive offset lies before it.
        offset = -offset;
        break;
    }
    default: return {.badWhence = true};
    }
    const int64_t position = base + offset;
    if (position >= 0) std::fseek(file, static_cast<long>(position), SEEK_SET);
    return {.position = position};
}

// A count of 0 or less or a null buffer gives 0, the same answer as at the end of the file. A
// short read returns the bytes that did arrive.
int readFrom(std::FILE* file, void* buffer, int n) {
    if (n <= 0 || buffer == nullptr) return 0;
    settle(file);
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(n), file));
}

// The sign is tested before the cast, which would turn a negative handle into a huge index. A
// closed handle also gives null, because its entry is null.
std::FILE* fileOfHandle(int handle) {
    if (handle <= 0 || static_cast<size_t>(handle) > handles.size()) return nullptr;
    return handles[static_cast<size_t>(handle) - 1];
}

// Reuses the first closed entry before growing: with 1, 2 and 3 open, closing 2 makes the next
// open return 2. A number kept after its close may therefore come to name another file.
int keepHandle(std::FILE* file) {
    for (size_t i = 0; i < handles.size(); ++i) {
        if (handles[i] == nullptr) {
            handles[i] = file;
            return static_cast<int>(i) + 1;
        }
    }
    handles.push_back(file);
    return static_cast<int>(handles.size());
}

std::FILE* fileOfSlot(int slot) {
    if (slot < 0 || slot >= kFsSlotCount) return nullptr;
    return tableFileHandle[static_cast<size_t>(slot)];
}

// Only the upper end is cut; callers pass values that are not negative.
int clampToInt(int64_t value) {
    return static_cast<int>(std::min<int64_t>(value, INT_MAX));
}

}  // namespace

// The TK_ set

int TK_fsOpen(const char* name, int mode, int flag) {
    if (flag != kFsAccessFlag) return kKnlBadAccess;
    if (!isMode(mode)) return kKnlBadArgument;
    const auto file = documentPath(name);
    if (!file) return kKnlNoHandle;
    // Only kFsReadWrite gets as far as createEmpty; the other modes stop at a missing file.
    if (!isFile(*file) && (mode != kFsReadWrite || !createEmpty(*file))) return kKnlNoHandle;
    std::FILE* opened = openByMode(*file, mode);
    if (opened == nullptr) return kKnlNoHandle;
    return keepHandle(opened);
}

int TK_fsSeek(int handle, int offset, int whence) {
    std::FILE* file = fileOfHandle(handle);
    if (file == nullptr) return kKnlNoHandle;
    const SeekResult result = seek(file, offset, whence);
    if (result.badWhence) return kKnlBadArgument;
    return static_cast<int>(std::max<int64_t>(std::min<int64_t>(result.position, INT_MAX), INT_MIN));
}

int TK_fsRead(int handle, void* buffer, int n) {
    std::FILE* file = fileOfHandle(handle);
    if (file == nullptr) return kKnlNoHandle;
    return readFrom(file, buffer, n);
}

int TK_fsWrite(int handle, const void* buffer, int n) {
    std::FILE* file = fileOfHandle(handle);
    if (file == nullptr) return kKnlNoHandle;
    if (n < 0 || (n > 0 && buffer == nullptr)) return kKnlFailure;
    settle(file);
    // Unlike in MC_fsWrite, a count of 0 still reaches the host call, possibly with a null buffer.
    const int64_t written = host::writeDurably(file, buffer, static_cast<size_t>(n));
    return written < 0 ? kKnlFailure : clampToInt(written);
}

int TK_fSClose(int handle) {
    std::FILE* file = fileOfHandle(handle);
    if (file == nullptr) return kKnlNoHandle;
    std::fclose(file);
    // The entry is cleared, not erased, since erasing would shift the handles above it.
    handles[static_cast<size_t>(handle) - 1] = nullptr;
    return kKnlOk;
}

int TK_fsIsExist(const char* name, int flag) {
    if (flag != kFsAccessFlag) return kKnlBadAccess;
    const auto file = documentPath(name);
    return file && isFile(*file) ? kKnlOk : kKnlNotFound;
}

int TK_fsRemove(const char* name, int flag) {
    if (flag != kFsAccessFlag) return kKnlBadAccess;
    const auto file = documentPath(name);
    std::error_code error;
    // The isFile test also keeps fs::remove from deleting an empty directory.
    return file && isFile(*file) && fs::remove(*file, error) ? kKnlOk : kKnlNotFound;
}

int TK_fsSize(const char* name, int flag) {
    if (flag != kFsAccessFlag) return kKnlBadAccess;
    const auto file = documentPath(name);
    if (!file || !isFile(*file)) return kKnlNotFound;
    std::error_code error;
    const auto size = fs::file_size(*file, error);
    if (error) return kKnlNotFound;
    return clampToInt(static_cast<int64_t>(size));
}

// The MC_ set

void ResetFileSlots() {
    for (std::FILE*& file : tableFileHandle) {
        if (file != nullptr) std::fclose(file);
        file = nullptr;
    }
    // The TK_ handles are closed too, and clearing the vector restarts their numbering at 1.
    for (std::FILE*& file : handles) {
        if (file != nullptr) std::fclose(file);
    }
    handles.clear();
}

int MC_fsOpen(const char* name, int mode, int /*flag*/) {
    int slot = kFsSlotCount - 1;
    while (slot >= 0 && tableFileHandle[static_cast<size_t>(slot)] != nullptr) --slot;
    if (slot < 0 || !isMode(mode)) return kKnlFailure;
    const auto file = documentPath(name);
    if (!file) return kKnlFailure;
    if (!isFile(*file) && !createEmpty(*file)) return kKnlFailure;
    std::FILE* opened = openByMode(*file, mode);
    if (opened == nullptr) return kKnlFailure;
    // The slot is filled only once the stream is open, so a failed open leaves it free.
    tableFileHandle[static_cast<size_t>(slot)] = opened;
    return slot;
}

int MC_fsRead(int slot, void* buffer, int n) {
    std::FILE* file = fileOfSlot(slot);
    if (file == nullptr) return kKnlNotFound;
    return readFrom(file, buffer, n);
}

int MC_fsWrite(int slot, const void* buffer, int n) {
    std::FILE* file = fileOfSlot(slot);
    if (file == nullptr) return kKnlNotFound;
    if (n < 0 || (n > 0 && buffer == nullptr)) return kKnlFailure;
    // Must come before the write: a written count of 0 is treated as failure below.
    if (n == 0) return 0;
    settle(file);
    const size_t written = std::fwrite(buffer, 1, static_cast<size_t>(n), file);
    // Bytes left in the stream's buffer might still fail to reach the file, as on a full disk.
    if (std::fflush(file) != 0 || written == 0) return kKnlFailure;
    return static_cast<int>(written);
}

int MC_fsClose(int slot) {
    std::FILE* file = fileOfSlot(slot);
    if (file == nullptr) return kKnlOk;
    std::fclose(file);
    tableFileHandle[static_cast<size_t>(slot)] = nullptr;
    return kKnlOk;
}

int MC_fsSeek(int slot, int offset, int whence) {
    std::FILE* file = fileOfSlot(slot);
    if (file == nullptr) return kKnlNoHandle;
    const SeekResult result = seek(file, offset, whence);
    if (result.badWhence) return kKnlBadArgument;
    // Keeps the low 32 bits where TK_fsSeek clamps: position 4294967301 comes back as 5 here and
    // as INT_MAX there.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(result.position)));
}

int MC_fsIsExist(const char* name, int /*flag*/) {
    const auto file = documentPath(name);
    return file && isFile(*file) ? 0 : 1;
}

int MC_fsRemove(const char* name, int flag) {
    if (flag != kFsAccessFlag) return kKnlFailure;
    const auto file = documentPath(name);
    std::error_code error;
    return file && isFile(*file) && fs::remove(*file, error) ? kKnlOk : kKnlFailure;
}

int MC_fsAvailable() {
    const int64_t free = host::freeBytes(host::documentsDir());
    if (free < 0) return 0;
    return clampToInt(free);
}
