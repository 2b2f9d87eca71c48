/*
 * Names results by a running hash of their inputs and keeps them as files. A caller adds its
 * inputs to a RenderKey, tries a load, and on a miss renders and stores under the same key; inputs
 * must be added in the same order each time, as the hash depends on it. Loads and stores both find
 * their folder through renderCacheFolder, whose setting a mutex guards. An unreadable result
 * counts as a miss, and storing reports no failure to its caller.
 */
#include "render_cache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace pack {
namespace {
namespace fs = std::filesystem;

std::mutex cacheLock;
// Empty until setRenderCacheFolder is called; read and written under cacheLock.
fs::path cacheFolder;

/// The drawing libraries' versions are part of every key: another librsvg may draw other pixels.
std::string libraryVersions() {
    // The librsvg numbers are fixed at compile time, while cairo's version is asked of the library
    // at run time.
    return std::to_string(LIBRSVG_MAJOR_VERSION) + "." + std::to_string(LIBRSVG_MINOR_VERSION) + "." +
           std::to_string(LIBRSVG_MICRO_VERSION) + " " + cairo_version_string();
}
}  // namespace

uint64_t hashOf(std::string_view text, uint64_t hash) {
    // Passing an earlier hash continues it, so "a" followed by "b" hashes like "ab". The unsigned
    // char keeps bytes above 127 from being sign-extended.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::optional<std::string> readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path renderCacheFolder() {
    std::lock_guard lock(cacheLock);
    if (!cacheFolder.empty()) return cacheFolder;
    // A variable that is set but empty counts as unset.
    if (const char* set = std::getenv("VELMOR_PACK_CACHE"); set && *set) return set;
    return fs::temp_directory_path() / "velmor-pack-cache";
}

void setRenderCacheFolder(const fs::path& folder) {
    std::lock_guard lock(cacheLock);
    cacheFolder = folder;
}

RenderKey::RenderKey(std::string_view kind, int version) : kind_(kind), hash_(hashOf(kind)) {
    add("version", version);
    add("libraries", libraryVersions());
}

RenderKey& RenderKey::add(std::string_view name, std::string_view value) {
    // Each input is its name, its length and its bytes, so that no two lists of inputs hash alike
    // by running into one another.
    hash_ = hashOf(name, hash_);
    // ("a", "bc") is hashed as a:2:bc and ("ab", "c") as ab:1:c.
    const std::string length = ":" + std::to_string(value.size()) + ":";
    hash_ = hashOf(length, hash_);
    hash_ = hashOf(value, hash_);
    return *this;
}

RenderKey& RenderKey::add(std::string_view name, double value) {
    char text[32];
    // Seventeen significant digits tell any two different finite doubles apart, so the smallest
    // change of a setting gives another key.
    std::snprintf(text, sizeof text, "%.17g", value);
    return add(name, text);
}

RenderKey& RenderKey::addFile(std::string_view name, const fs::path& file) {
    const std::optional<std::string> bytes = readText(file);
    // The length is given because the text starts with a zero byte; without it the view would be
    // empty, and a missing file would hash like an empty one.
    if (!bytes) return add(name, std::string_view("\0missing", 8));
    return add(name, *bytes);
}

std::string RenderKey::fileName() const {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash_));
    return kind_ + "-" + hex + ".bin";
}

std::optional<Bytes> loadRender(const RenderKey& key) {
    const fs::path file = renderCacheFolder() / key.fileName();
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    Bytes bytes(size);
    // A file that shrank since its size was taken fails this read and counts as a miss.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

void storeRender(const RenderKey& key, ByteView result) {
    const fs::path folder = renderCacheFolder();
    std::error_code error;
    // An error here is not tested: without the folder the write below fails and the store is given
    // up.
    fs::create_directories(folder, error);
    const fs::path cached = folder / key.fileName();
    // Threads of one run may store at once, so the partial file is named for the thread too.
    std::ostringstream part;
    part << cached.string() << "." << getpid() << "."
         << std::hash<std::thread::id>{}(std::this_thread::get_id()) << ".part";
    {
        // This stream has to close, at the end of its block, before the rename, or bytes still in
        // its buffer would be missing from the file under its final name.
        std::ofstream out(part.str(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(result.data()), static_cast<std::streamsize>(result.size()));
        if (!out) {
            fs::remove(part.str(), error);
            return;
        }
    }
    fs::rename(part.str(), cached, error);
    if (error) fs::remove(part.str(), error);
}

void appendBlob(Bytes& out, ByteView blob) {
    // A blob of 3 bytes takes 7: the length 00 00 00 03, then the bytes.
    appendBigEndian(out, static_cast<uint32_t>(blob.size()), 4);
    appendBytes(out, blob);
}

void appendBlob(Bytes& out, std::string_view text) {
    appendBlob(out, asBytes(text));
}

ByteView readBlob(ByteReader& reader) {
    const uint32_t size = reader.bigEndian(4);
    return reader.bytes(size);
}

std::optional<std::vector<Bytes>> loadRenderedImages(const RenderKey& key) {
    const std::optional<Bytes> kept = loadRender(key);
    if (!kept) return std::nullopt;
    ByteReader in(*kept);
    std::vector<Bytes> images;
    // Testing the reader on each turn stops a damaged count from looping on past the end.
    for (uint32_t count = in.bigEndian(4); count > 0 && in.ok(); --count) {
        const ByteView bytes = readBlob(in);
        // Copied into Bytes of its own, because kept is gone once this returns.
        images.emplace_back(bytes.begin(), bytes.end());
    }
    // Leftover bytes are refused as well as missing ones.
    if (!in.ok() || in.remaining() != 0) return std::nullopt;
    return images;
}

void storeRenderedImages(const RenderKey& key, const std::vector<Bytes>& images) {
    Bytes out;
    // The count comes first, so an empty list is kept as a zero and loads as an empty list, not as
    // a miss.
    appendBigEndian(out, static_cast<uint32_t>(images.size()), 4);
    for (const Bytes& image : images) appendBlob(out, image);
    storeRender(key, out);
}

}  // namespace pack
