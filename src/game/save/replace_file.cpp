/*
 * Reads and replaces whole files by plain name inside the Documents folder. Both entry points get
 * their path from documentPath, where an empty path stands for a refusal.
 */
#include "game/save/replace_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/files.h"

namespace {

std::filesystem::path documentPath(const char* name) {
    const std::filesystem::path folder = host::documentsDir();
    if (folder.empty()) return {};
    const std::filesystem::path file(name);
    // Only plain names of the Documents folder are ever written.
    if (file.empty() || file.has_parent_path() || file == "." || file == "..") return {};
    return folder / file;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadDocumentFile(const char* name) {
    const std::filesystem::path path = documentPath(name);
    if (path.empty()) return std::nullopt;
    return host::readWholeFile(path);
}

bool ReplaceDocumentFile(const char* name, std::span<const uint8_t> bytes) {
    const std::filesystem::path path = documentPath(name);
    if (path.empty()) return false;
    std::filesystem::path temporary = path;
    // Appends to the name without a separator, so "prefs" becomes "prefs.new" in the same folder,
    // and the rename need not cross file systems.
    temporary += ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const int64_t written = host::writeDurably(file, bytes.data(), bytes.size());
    // The file is closed even after a short write, and a failed close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (written != static_cast<int64_t>(bytes.size()) || !closed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    // The target is touched only here, once the new bytes are complete.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
