/*
 * Fills the registered text handles from the string files of one language. LoadString opens an
 * index and data file pair, walks the registrations and, for each text column, loaded phrase and
 * colour-code column, finds its name in the index and copies the byte ranges into its handles. It
 * then sets the save file name and fills two sets whose languages are fixed. UnLoadString walks
 * the same list to release them, while LoadStringData runs the same lookup on bytes the caller
 * holds.
 */
#include "game/data/strings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "game/data/image_packs.h"
#include "game/data/registrations.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/texts.h"
#include "platform/kernel.h"
#include "runtime/media_arena.h"

namespace {
// The position in both arrays is the language number, so they must keep the same order: 2 picks
// strindexjp.dat here and strdatajp.dat below.
constexpr std::array<std::string_view, strfile::kLanguages> kIndexFiles{
    "strindex.dat",   "strindexkr.dat",      "strindexjp.dat",
    "strindexfr.dat", "strindexzh-Hans.dat", "strindexzh-Hant.dat"};
constexpr std::array<std::string_view, strfile::kLanguages> kDataFiles{
    "strdata.dat",   "strdatakr.dat",      "strdatajp.dat",
    "strdatafr.dat", "strdatazh-Hans.dat", "strdatazh-Hant.dat"};

// Any number outside 0-5 falls back to 0, so neither -1 nor 6 can index past the file name arrays.
int languageNumber(int language) {
    return language >= 0 && language < strfile::kLanguages ? language : 0;
}

/// Entry `k` of the index, or false past its end.
bool entryAt(ByteView index, size_t k, std::string_view& name, uint32_t& begin, uint32_t& end) {
    const size_t at = strfile::kHeaderSize + k * strfile::kEntrySize;
    // An entry must fit whole: entry 2 starts at 4 + 2 x 40 = 84 and needs an index of at least
    // 124 bytes.
    if (at + strfile::kEntrySize > index.size()) return false;
    ByteReader reader(index, at);
    name = reader.text(strfile::kNameSize);
    begin = reader.littleEndian(4);
    end = reader.littleEndian(4);
    return true;
}

void copyRange(ByteView data, uint32_t begin, uint32_t end, MediaHandle& target, MediaCopy what) {
    // The end is exclusive: begin 10 and end 16 give 6 bytes. Checking begin <= end first keeps
    // the unsigned subtraction below from wrapping, and a bad range gets one byte for the empty
    // text.
    const bool inside = begin <= end && end <= data.size();
    const auto size = static_cast<int32_t>(inside ? end - begin : 1);
    if (!SetMediaSize(target, size)) return;
    if (inside)
        MemCpyMedia2(target, 0, data.data(), static_cast<int32_t>(begin), size, what);
    else
        WV_mediaBytes(target)[0] = 0;  // a range the files do not hold reads as the empty text
}

bool loadEntries(ByteView index, ByteView data, std::string_view name, std::span<MediaHandle> targets,
                 MediaCopy what) {
    std::string_view entry;
    uint32_t begin = 0, end = 0;
    size_t match = 0;
    while (entryAt(index, match, entry, begin, end) && entry != name) ++match;
    // When the scan runs off the index, `entry` still holds the last name compared, which did not
    // match.
    if (entry != name) return false;
    // Only the first entry is matched by name. The rest are taken by position, so a column's rows
    // must lie together and in order in the index.
    for (size_t k = 0; k < targets.size(); ++k) {
        // Past the last entry, this range fails the bounds check in copyRange, so the remaining
        // targets become empty texts.
        if (!entryAt(index, match + k, entry, begin, end)) begin = end = UINT32_MAX;
        copyRange(data, begin, end, targets[k], what);
    }
    return true;
}

/// A language's two files, read whole, freed with the object.
struct StringFiles {
    explicit StringFiles(int language)
        : index(TveFileOpen(strResourceIndex(language))), data(TveFileOpen(strResourceData(language))) {}
    ~StringFiles() {
        TveFileClose(index);
        TveFileClose(data);
    }
    // The destructor closes both files, so a copy would close them a second time.
    StringFiles(const StringFiles&) = delete;
    StringFiles& operator=(const StringFiles&) = delete;

    bool load(std::string_view name, std::span<MediaHandle> targets, MediaCopy what = MediaCopy::Text) const {
        return loadEntries(*index, *data, name, targets, what);
    }

    Bytes* index;
    Bytes* data;
};

/// The two colour-code columns, which the string files carry in their place among the tables.
bool isColourCode(const Registration& entry) {
    // Matches by the address of the column object, not by its name.
    return entry.kind == RegistrationKind::Column &&
           (entry.column == &StrClr_nCode || entry.column == &StrClr_nColor);
}

std::string phraseName(int row) {
    // Phrases are looked up one by one under a name without brackets: row 7 is "WV_CONST_STRING7",
    // while a column starts at its "[0]" entry.
    return "WV_CONST_STRING" + std::to_string(row);
}

void loadLanguage(const StringFiles& files) {
    for (const Registration& entry : registrations()) {
        if (entry.kind == RegistrationKind::Texts)
            files.load(entry.texts->name() + "[0]", entry.set);
        else if (entry.kind == RegistrationKind::Phrase && entry.row < strfile::kLoadedPhrases)
            files.load(phraseName(entry.row), {entry.single, 1});
        else if (isColourCode(entry))
            // The colour codes are binary columns delivered per language: copied as they are.
            files.load(entry.column->name(), {&entry.column->handle, 1}, MediaCopy::Bytes);
    }
}

void setText(MediaHandle& handle, std::string_view text) {
    // One byte more than the text, for the terminating zero that a string_view does not count:
    // "save%d.dat" takes 11 bytes.
    if (!SetMediaSize(handle, static_cast<int32_t>(text.size() + 1))) return;
    const std::span<uint8_t> bytes = WV_mediaBytes(handle);
    std::memcpy(bytes.data(), text.data(), text.size());
    bytes[text.size()] = 0;
}

constexpr int kHeroes = HeroN.rows;
}  // namespace

std::string_view strResourceIndex(int language) {
    return kIndexFiles[static_cast<size_t>(languageNumber(language))];
}

std::string_view strResourceData(int language) {
    return kDataFiles[static_cast<size_t>(languageNumber(language))];
}

bool LoadStringData(ByteView index, ByteView data, std::string_view name, std::span<MediaHandle> targets) {
    return loadEntries(index, data, name, targets, MediaCopy::Text);
}

void UnLoadStringData(std::span<MediaHandle> targets) {
    for (MediaHandle& handle : targets) SetMediaSize(handle, 0);
}

void LoadString() {
    // The temporary StringFiles lives until the end of this statement, so the files are closed
    // once the whole language is loaded.
    loadLanguage(StringFiles(languageNumber(GetLangConfig_iPhone())));
    setText(SAVE_FILE_NAME, "save%d.dat");
    for (int language = 0; language < 3; ++language) {
        // Each language fills its own run of kHeroes handles. With 18 heroes, language 2 starts at
        // record 36 and ends at 53.
        const std::span<MediaHandle> third{HeroN_strNameCompare.records + language * kHeroes, kHeroes};
        StringFiles(language).load("HeroN_strName[0]", third);
    }
    StringFiles(0).load("MapInfo_strName[0]", MapInfo_strNameAnalytics.records);
}

void UnLoadString() {
    // The conditions must match those in loadLanguage. Phrases from row kLoadedPhrases on are not
    // loaded there, so they keep their text here too.
    for (const Registration& entry : registrations()) {
        if (entry.kind == RegistrationKind::Texts)
            UnLoadStringData(entry.set);
        else if (entry.kind == RegistrationKind::Phrase && entry.row < strfile::kLoadedPhrases)
            UnLoadStringData({entry.single, 1});
        else if (isColourCode(entry))
            UnLoadStringData({&entry.column->handle, 1});
    }
    UnLoadStringData(HeroN_strNameCompare.records);
    UnLoadStringData(MapInfo_strNameAnalytics.records);
}
