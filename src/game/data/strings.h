#pragma once

#include <span>
#include <string_view>

#include "runtime/byte_stream.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The texts in the player's language. Each language has an index file (a 4-byte header, then
// 40-byte entries: a 32-byte name, and the begin and end of its bytes in the data file) and a data
// file of the texts back to back, each with its terminating zero.

namespace strfile {
inline constexpr size_t kHeaderSize = 4;
inline constexpr size_t kNameSize = 32;
inline constexpr size_t kEntrySize = 40;
inline constexpr int kLanguages = 6;
/// The constant texts that come from the string files; the last one keeps the archive's text.
inline constexpr int kLoadedPhrases = 118;
}  // namespace strfile

/// Index and data file names of a language; above 5 means English.
std::string_view strResourceIndex(int language);
std::string_view strResourceData(int language);

/// The named heroes in English, Korean and Japanese, 18 each: a saved name in any of them marks
/// the hero, whatever language the game runs in.
inline Pool<MediaHandle, 54> HeroN_strNameCompare;
/// The English map names, for the usage reports.
inline Pool<MediaHandle, 255> MapInfo_strNameAnalytics;

/// Fills `targets` from the first entry named `name` and the entries after it; false, leaving
/// the targets alone, when there is no such entry. Ranges outside the data file give empty texts.
bool LoadStringData(ByteView index, ByteView data, std::string_view name, std::span<MediaHandle> targets);
/// Frees the handles and clears them.
void UnLoadStringData(std::span<MediaHandle> targets);

/// Loads every text column, the constant texts and the two fixed-language sets.
void LoadString();
/// Frees what LoadString filled; SAVE_FILE_NAME stays.
void UnLoadString();
