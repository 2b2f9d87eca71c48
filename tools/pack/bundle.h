#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content.h"
#include "runtime/byte_stream.h"

// The bundle's files, built in memory from the content and written where their bytes changed.

namespace pack {

/// Every file of the bundle by its name in the bundle, and how many stand-ins it holds.
struct Bundle {
    std::map<std::string, Bytes> files;
    int placeholders = 0;
    /// Pictures that are stand-ins, by file name: their cells are not checked.
    std::set<std::string> standIns;
    /// The packs of worn looks, by file name: the part slot each shows in (0-3).
    std::map<std::string, int> lookSlots;
};

/// A column's values packed as the game reads them: narrow elements from the high bits of each
/// byte, wide ones big-endian.
Bytes packColumn(const std::vector<int>& values, Width width);

/// One named set of an image pack and its images, in order.
struct PackSet {
    std::string_view entry;
    const std::vector<Bytes>* images;
};
/// An image pack (".tve") of these sets: the count, the directory of every set (each a group of
/// its images), then the images of every set in order.
Bytes tvePack(std::span<const PackSet> sets);

/// A small image that is plainly not art: a magenta frame with a cross.
Bytes placeholderImage();

/// The archive "didedeve.bar" and its index "didedeve.bdx".
void buildArchive(const Content& content, Bundle& bundle, Problems& problems);
/// The palette file "font.bar".
void buildFont(const Content& content, Bundle& bundle, Problems& problems);
/// The six pairs of string files.
void buildStrings(const Content& content, Bundle& bundle, Problems& problems);
/// The image packs ".tve".
void buildImagePacks(const Content& content, Bundle& bundle, Problems& problems);
/// The source that gives the compiled-in columns their values.
std::string compiledColumnsSource(const Content& content);

/// Every part of the bundle but the pictures, built side by side.
Bundle buildBundle(const Content& content, Problems& problems);
/// Moves the files and counts of `part` into `into`; a file both have keeps the first.
void merge(Bundle& into, Bundle&& part);

/// Writes the files whose bytes differ from what is there; answers how many were written. Both throw
/// when a file cannot be written.
int writeChanged(const Bundle& bundle, const std::filesystem::path& folder);
/// Writes `text` to `file` unless it already holds it.
bool writeIfChanged(const std::filesystem::path& file, std::string_view text);

/// `name value` lines counted from the content.
std::string report(const Content& content, const Bundle& bundle);
/// One `unobtainable ID KEY class C level L` line for each authored item kind that nothing hands
/// out offline, lowest level first, so that whoever writes a region can see what still needs a home.
std::string unobtainableReport(const Content& content);

}  // namespace pack
