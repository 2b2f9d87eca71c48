#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/byte_stream.h"

// Rendering the art takes nearly all of a bundle's time, and most runs change no drawing. So every
// renderer keeps what it made in a cache folder, under a key made from everything the result
// depends on: the bytes of the sources it read, the settings it was given, the palette, the versions
// of the libraries that draw, and the renderer's own version, which is raised whenever its code
// draws differently. A changed input gives another key, so exactly the results it feeds are made
// again; a result is never looked up by the name of its source.

namespace pack {

/// A 64-bit FNV-1a hash of the bytes, for cache keys and recipes.
uint64_t hashOf(std::string_view text, uint64_t hash = 14695981039346656037ull);
/// A file's bytes, or nothing when it cannot be read.
std::optional<std::string> readText(const std::filesystem::path& file);

/// Where rendered results are kept between runs: pack keeps them in the build; until a folder is
/// set, $VELMOR_PACK_CACHE or a folder in the temporary directory (which the tests share).
std::filesystem::path renderCacheFolder();
void setRenderCacheFolder(const std::filesystem::path& folder);

/// Everything one rendered result depends on, added input by input. Each input is named, so that
/// two inputs cannot run together into the same bytes.
class RenderKey {
public:
    /// `kind` names the renderer ("figure", "look"...) and `version` its own version.
    RenderKey(std::string_view kind, int version);

    RenderKey& add(std::string_view name, std::string_view value);
    RenderKey& add(std::string_view name, double value);
    /// The file's bytes; a missing file is an input of its own, unlike any bytes.
    RenderKey& addFile(std::string_view name, const std::filesystem::path& file);

    /// The result's file name in the cache folder.
    std::string fileName() const;

private:
    std::string kind_;
    uint64_t hash_;
};

/// The result kept under the key, or nothing when there is none.
std::optional<Bytes> loadRender(const RenderKey& key);
/// Keeps a result under the key. It is written beside and renamed, so that a run cut short, or two
/// runs at once, never leave half a result under a key.
void storeRender(const RenderKey& key, ByteView result);

/// Results of several parts are kept as a run of length-prefixed blobs.
void appendBlob(Bytes& out, ByteView blob);
void appendBlob(Bytes& out, std::string_view text);
/// The next blob; empty, and the reader no longer ok, past the end.
ByteView readBlob(ByteReader& reader);

/// A run of images kept under the key as a count and their blobs, or nothing when there is none or
/// it is cut short.
std::optional<std::vector<Bytes>> loadRenderedImages(const RenderKey& key);
void storeRenderedImages(const RenderKey& key, const std::vector<Bytes>& images);

}  // namespace pack
