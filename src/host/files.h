#pragma once

// Where the game's files live on this machine: the read-only bundle beside the executable and the
// player's writable Documents folder.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace host {

/// The bundle: the folder "bundle" beside the executable, unless a test has chosen another.
std::filesystem::path bundleDir();
/// Points the bundle elsewhere; an empty path goes back to the one beside the executable.
void setBundleDir(const std::filesystem::path& dir);

/// The Documents folder: $XDG_DATA_HOME/velmor, else ~/.local/share/velmor. It is created when it
/// does not exist yet. Empty when no home can be found.
std::filesystem::path documentsDir();
/// Points the Documents folder elsewhere; an empty path goes back to the environment's.
void setDocumentsDir(const std::filesystem::path& dir);

/// Bytes the current user may still write on the storage that holds `dir`; -1 when unknown.
int64_t freeBytes(const std::filesystem::path& dir);

/// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& file);

/// Writes n bytes at the file's position and forces them to storage before returning. The count
/// really written, or -1 when nothing could be written or the data could not be made durable.
int64_t writeDurably(std::FILE* file, const void* bytes, size_t n);

}  // namespace host
