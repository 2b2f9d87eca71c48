#include "host/files.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace host {

namespace {

std::filesystem::path bundleOverride;
std::filesystem::path documentsOverride;

std::filesystem::path executableDir() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error);
    return exe.parent_path();
}

std::filesystem::path documentsFromEnvironment() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative data home.
    if (dataHome != nullptr && dataHome[0] == '/') return std::filesystem::path(dataHome) / "velmor";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return {};
    return std::filesystem::path(home) / ".local" / "share" / "velmor";
}

}  // namespace

std::filesystem::path bundleDir() {
    if (!bundleOverride.empty()) return bundleOverride;
    static const std::filesystem::path besideExecutable = executableDir() / "bundle";
    return besideExecutable;
}

void setBundleDir(const std::filesystem::path& dir) {
    bundleOverride = dir;
}

std::filesystem::path documentsDir() {
    std::filesystem::path dir = documentsOverride.empty() ? documentsFromEnvironment() : documentsOverride;
    if (dir.empty()) return dir;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) std::filesystem::create_directories(dir, error);
    return dir;
}

void setDocumentsDir(const std::filesystem::path& dir) {
    documentsOverride = dir;
}

int64_t freeBytes(const std::filesystem::path& dir) {
    struct statvfs info {};
    if (statvfs(dir.c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read of the size the file has now; a file cut short meanwhile gives what it still has,
    // and one that grew gives the rest as well.
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in) bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

int64_t writeDurably(std::FILE* file, const void* bytes, size_t n) {
    if (file == nullptr) return -1;
    const size_t written = n == 0 ? 0 : std::fwrite(bytes, 1, n, file);
    // Bytes still in the stream's buffer are not on the disk: a failed flush or sync means none
    // of them can be counted on.
    if (std::fflush(file) != 0) return -1;
    if (::fsync(::fileno(file)) != 0 && errno != EINVAL) return -1;
    if (written == 0 && n > 0) return -1;
    return static_cast<int64_t>(written);
}

}  // namespace host
