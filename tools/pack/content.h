#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/data/column.h"

// What pack reads from content/: the table rows and the keyed texts, with every fault found on the
// way, so that one run reports them all.

namespace pack {

struct Problem {
    std::filesystem::path file;
    int line = 0;
    std::string reason;
};

struct Problems {
    std::vector<Problem> list;
    void add(const std::filesystem::path& file, int line, std::string reason) {
        list.push_back({file, line, std::move(reason)});
    }
    bool empty() const { return list.empty(); }
};

/// The authored rows of one table. Rows nobody wrote stay padding: each column's blank value.
struct TableRows {
    const Table* table = nullptr;
    std::filesystem::path file;
    std::vector<std::string> keys;                  // by row; empty for padding
    std::map<std::string, std::vector<int>> cells;  // by field name, one value per row
    std::vector<int> lines;                         // by row: where it is authored, 0 for padding
    /// By row, the file a row is authored in when that is not `file` (event scripts); may be empty.
    std::vector<std::filesystem::path> files;
    int authored = 0;

    int rowOf(const std::string& key) const;
    int lineOf(int row) const;
    const std::filesystem::path& fileOf(int row) const;
};

/// Texts of one language: by column name ("ActData_strName") and row.
using TextSet = std::map<std::string, std::map<int, std::string>>;
/// Where each text of one language is worded: by column name and row.
using TextLines = std::map<std::string, std::map<int, int>>;

struct Content {
    std::filesystem::path root;
    std::map<std::string, TableRows> tables;  // by table name
    std::map<std::string, TextSet> texts;     // by language folder
    std::map<std::string, TextLines> textLines;
    std::vector<uint8_t> saveKeys;
    std::vector<uint32_t> palette;      // 256 entries of 0xRRGGBB
    std::vector<bool> paletteAuthored;  // by index: worded in palette.tsv, not a stand-in grey
    /// The texts of content/maps by file name: terrains.tsv and the map and piece sources. A test
    /// may add a small map here before building.
    std::map<std::string, std::string> mapFiles;

    /// The line of content/text/<language>/... that words the text, or 0 when none does.
    int textLine(const std::string& language, const std::string& column, int row) const;
};

/// The language folders of content/text, in the order of the game's language numbers.
inline const char* const kLanguageFolders[] = {"en", "ko", "ja", "fr", "zh-Hans", "zh-Hant"};

/// Reads everything pack needs from `root` (the content folder).
Content readContent(const std::filesystem::path& root, Problems& problems);

/// A column's values with padding filled in: what the archive and the program hold.
std::vector<int> columnValues(const Content& content, const NumberColumn& column);

/// Whether `value` can be stored in an element of this width.
bool fits(Width width, int value);

/// A name of the program's as content spells it: "MarkEventDone" is "mark_event_done".
std::string snakeCase(std::string_view name);

/// The placeholders of a template, in order: "%d", "%3d", "%s" and so on ("%%" is no placeholder).
std::vector<std::string> placeholders(std::string_view text);

}  // namespace pack
