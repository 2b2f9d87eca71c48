/*
 * Reads a content folder into one Content value: tables from tab-separated files, texts for each
 * language, save keys, a palette and map files. The registered columns, gathered once by schema(),
 * decide which tables and text files are read and which column names are accepted. readContent
 * drives it all, and its order matters: table keys must exist before event scripts and texts can
 * look up rows by key, and the checks run on the loaded result. Mistakes in the input are
 * collected in the shared Problems object with file and line, and reading goes on, so one run can
 * report many of them.
 */
#include "content.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "checks.h"
#include "event_scripts.h"
#include "game/data/compiled_columns.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/registrations.h"
#include "item_ladders.h"
#include "text_fit.h"

namespace pack {

// Puts an underscore before each ASCII capital except a leading one and lowers it, so "FireSword2"
// becomes "fire_sword2". A run of capitals is split letter by letter: "HPMax" gives "h_p_max".
// namedRows builds its lookup keys this way, so changing the rule changes the keys that text files
// must use.
std::string snakeCase(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            if (i) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
namespace fs = std::filesystem;

// Empty cells between tabs are kept, because callers find a column by its position.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '\t')) out.push_back(cell);
    // getline yields nothing after a final tab, so the empty last cell is added by hand:
    // "3\tsword\t" gives three cells, not two.
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

// Strips spaces and carriage returns from both ends, but not tabs, so a line holding only tabs
// does not count as blank.
std::string trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
}

// Accepts decimal, or hexadecimal after a lower-case "0x", and only if the whole text is used up:
// "0x1F" gives 31, while "12px" and "" are refused. Callers must go by the result, since value may
// already have been written when a number is followed by other characters.
bool parseInt(std::string_view text, int& value) {
    if (text.starts_with("0x")) {
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        return error == std::errc{} && end == text.data() + text.size();
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

/// Every table that the archive or the program holds, with its number and text columns.
struct Schema {
    // Keyed by table name, which also sets the order in which readContent reads the tables.
    std::map<std::string, const Table*> tables;
    // Keyed by table name, in registration order; readTable matches header cells against this
    // list.
    std::map<std::string, std::vector<const NumberColumn*>> numbers;
    std::map<std::string, std::vector<const TextColumnBase*>> texts;  // by source file
};

// Built on the first call and kept for the whole run. It holds pointers to the registered tables
// and columns, not copies, so those must outlive it.
const Schema& schema() {
    static const Schema all = [] {
        Schema out;
        auto addNumber = [&](const NumberColumn* column) {
            out.tables[std::string(column->table.name)] = &column->table;
            auto& list = out.numbers[std::string(column->table.name)];
            // The same column may arrive both from the registrations and from compiledColumns(),
            // so it is listed only once.
            if (std::ranges::find(list, column) == list.end()) list.push_back(column);
        };
        for (const Registration& entry : registrations()) {
            if (entry.column) addNumber(entry.column);
            if (entry.texts) {
                out.tables[std::string(entry.texts->table.name)] = &entry.texts->table;
                // Grouped by source and not by table name, because the text columns of one source
                // share a single text file. readTexts counts this list to decide whether a key may
                // leave out its field.
                auto& list = out.texts[std::string(entry.texts->table.source)];
                if (std::ranges::find(list, entry.texts) == list.end()) list.push_back(entry.texts);
            }
        }
        for (const NumberColumn* column : compiledColumns()) addNumber(column);
        return out;
    }();
    return all;
}

/// Rows named in the code, for the texts that have no table file: messages, symbols and phrases.
std::map<std::string, int> namedRows(const Table& table) {
    // Stays empty for any other table, which then gives an empty map, and readTexts falls back to
    // the keys of the table file. The index in names is the row number.
    EnumNames names;
    if (table.name == "TextStr") names = enumNames<Text, 259>();
    if (table.name == "Symbol") names = enumNames<Sym, 65>();
    if (table.name == "ConstString") names = enumNames<Phrase, 119>();
    std::map<std::string, int> out;
    for (size_t row = 0; row < names.size(); ++row)
        if (!names[row].empty()) out[snakeCase(names[row])] = static_cast<int>(row);
    return out;
}

/// The keys of a table's rows by id, without its checks: those are reported where the table itself
/// is read, once, and a table may refer to its own rows.
std::vector<std::string> keysOf(const fs::path& root, const Table& table) {
    // Indexed by row id, with an empty string for rows that are not authored. A file that can't be
    // opened leaves every key empty.
    std::vector<std::string> keys(static_cast<size_t>(table.rows));
    std::ifstream in(root / "tables" / (std::string(table.source) + ".tsv"));
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (trim(line).empty() || line.starts_with('#')) continue;
        // exchange returns the old value, so just the first line that is neither blank nor a
        // comment is skipped as the header.
        if (std::exchange(header, false)) continue;
        const std::vector<std::string> cells = splitTabs(line);
        int id = 0;
        if (cells.size() > 1 && !cells[1].empty() && parseInt(cells[0], id) && table.contains(id))
            keys[static_cast<size_t>(id)] = cells[1];
    }
    return keys;
}

TableRows readTable(const fs::path& root, const Table& table, Problems& problems) {
    TableRows rows{.table = &table, .file = root / "tables" / (std::string(table.source) + ".tsv")};
    rows.keys.resize(static_cast<size_t>(table.rows));
    rows.lines.resize(static_cast<size_t>(table.rows));
    const auto numberIt = schema().numbers.find(std::string(table.name));
    // Gives the reference below something lasting to bind to when a table has text columns but no
    // number columns.
    static const std::vector<const NumberColumn*> none;
    const auto& columns = numberIt == schema().numbers.end() ? none : numberIt->second;
    for (const NumberColumn* column : columns)
        rows.cells[std::string(column->field)].assign(static_cast<size_t>(table.rows), column->options.blank);

    std::ifstream in(rows.file);
    if (!in) return rows;
    std::string line;
    std::vector<std::string> header;
    std::vector<const NumberColumn*> headerColumns;
    std::set<int> seen;
    // Keys of the tables referred to, cached for this call so that each target file is read once
    // however many cells point to it.
    std::map<const Table*, std::vector<std::string>> referred;
    for (int number = 1; std::getline(in, line); ++number) {
        if (trim(line).empty() || line.starts_with('#')) continue;
        const std::vector<std::string> cells = splitTabs(line);
        if (header.empty()) {
            header = cells;
            if (header.size() < 2 || header[0] != "id" || header[1] != "key")
                problems.add(rows.file, number, "the header must start with the columns id and key");
            for (size_t c = 2; c < header.size(); ++c) {
                const auto known = std::ranges::find_if(
                    columns, [&](const NumberColumn* column) { return column->field == header[c]; });
                if (known == columns.end())
                    problems.add(rows.file, number,
                                 "unknown column \"" + header[c] + "\" in " + std::string(table.name));
                // An unknown column is stored as null to keep the positions aligned:
                // headerColumns[c - 2] must belong to header[c], since id and key take the first
                // two places. Its cells are then skipped.
                headerColumns.push_back(known == columns.end() ? nullptr : *known);
            }
            continue;
        }
        int id = 0;
        // This test must come before any use of id as an index into keys, lines or cells.
        if (cells.empty() || !parseInt(cells[0], id) || !table.contains(id)) {
            problems.add(rows.file, number,
                         "row id \"" + (cells.empty() ? "" : cells[0]) + "\" is not within 0-" +
                             std::to_string(table.rows - 1));
            continue;
        }
        // A repeated id is reported but still read: the later key and line replace the earlier
        // ones, and its non-empty cells overwrite theirs. authored counts both lines.
        if (!seen.insert(id).second)
            problems.add(rows.file, number, "row " + std::to_string(id) + " is authored twice");
        ++rows.authored;
        const std::string key = cells.size() > 1 ? cells[1] : "";
        // Texts, references and the code's named rows find a row by its key: a row without one would
        // pass for padding, and a second row of the same key would never be found.
        if (key.empty())
            problems.add(rows.file, number, "row " + std::to_string(id) + " has no key");
        else if (const auto other = std::ranges::find(rows.keys, key); other != rows.keys.end())
            problems.add(rows.file, number,
                         "the key \"" + key + "\" is also row " + std::to_string(other - rows.keys.begin()));
        rows.keys[static_cast<size_t>(id)] = key;
        rows.lines[static_cast<size_t>(id)] = number;
        // Stops at the shorter of row and header, so cells left off the end of a line keep the
        // column's blank value.
        for (size_t c = 2; c < cells.size() && c < header.size(); ++c) {
            const NumberColumn* column = headerColumns[c - 2];
            if (!column || cells[c].empty()) continue;
            int value = 0;
            // A column that refers to another table holds that table's row keys in the file and is
            // stored as row numbers: if "sword" is the key of row 4 there, the cell becomes 4. The
            // keys come from keysOf because the target may not have been read yet, or may be this
            // very table. An unknown key becomes -1.
            if (const Table* target = column->options.refersTo) {
                if (!referred.contains(target)) referred[target] = keysOf(root, *target);
                const std::vector<std::string>& keys = referred[target];
                const auto found = std::ranges::find(keys, cells[c]);
                value = found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
                if (value < 0)
                    problems.add(
                        rows.file, number,
                        "unknown key \"" + cells[c] + "\" of " + std::string(column->options.refersTo->name));
            } else if (!parseInt(cells[c], value)) {
                problems.add(rows.file, number, header[c] + ": \"" + cells[c] + "\" is not a number");
                continue;
            }
            // A value that is too large is reported and still stored, for example 300 in an
            // unsigned 8-bit column, whose range is 0 to 255.
            if (!fits(column->width, value))
                problems.add(rows.file, number,
                             header[c] + ": " + std::to_string(value) + " does not fit its " +
                                 std::to_string(column->width.bits) + "-bit " +
                                 (column->width.isSigned ? "signed" : "unsigned") + " column");
            rows.cells[header[c]][static_cast<size_t>(id)] = value;
        }
    }
    return rows;
}

// Removes one pair of enclosing quotes, then resolves backslashes: \n and \t become a line break
// and a tab, and any other escaped character stands for itself. A lone backslash at the end is
// kept. As the caller trims first, quotes are the way to keep spaces at either end of a text.
std::string unquote(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Reads the texts of one language. A source without a file in that language is skipped silently,
// but the language still gets its entry in content.texts. The tables must be loaded beforehand,
// because rowOf searches their keys.
void readTexts(Content& content, const std::string& language, Problems& problems) {
    TextSet& set = content.texts[language];
    for (const auto& [source, columns] : schema().texts) {
        const fs::path file = content.root / "text" / language / (source + ".txt");
        std::ifstream in(file);
        if (!in) continue;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (trim(line).empty() || trim(line).starts_with('#')) continue;
            // Splits at the first " = " with its spaces, so the text itself may contain further
            // equals signs.
            const size_t equals = line.find(" = ");
            if (equals == std::string::npos) {
                problems.add(file, number, "expected \"key = text\"");
                continue;
            }
            const std::string key = trim(line.substr(0, equals));
            // The part after the last dot names the column: "iron_sword.name" is row key
            // "iron_sword", field "name". Without a dot the whole key is the row, which is
            // accepted only if the source has a single text column.
            const size_t dot = key.rfind('.');
            const std::string rowKey = dot == std::string::npos ? key : key.substr(0, dot);
            const std::string field = dot == std::string::npos ? "" : key.substr(dot + 1);
            const TextColumnBase* column = nullptr;
            // A column whose own field is empty is addressed by its table name instead, so it can
            // share a file with other columns.
            for (const TextColumnBase* candidate : columns)
                if (field.empty() ? columns.size() == 1
                                  : candidate->field == field ||
                                        (candidate->field.empty() && candidate->table.name == field))
                    column = candidate;
            if (!column) {
                problems.add(file, number, "no text column \"" + field + "\" in " + source);
                continue;
            }
            int row = -1;
            // A row may be given as a number, as a name from the code, or as a key of the table,
            // tried in that order; a name from the code therefore wins over an equal table key.
            if (!parseInt(rowKey, row)) {
                const auto named = namedRows(column->table);
                if (const auto it = named.find(rowKey); it != named.end())
                    row = it->second;
                else if (const auto table = content.tables.find(std::string(column->table.name));
                         table != content.tables.end())
                    row = table->second.rowOf(rowKey);
            }
            if (!column->table.contains(row)) {
                problems.add(file, number,
                             "unknown key \"" + rowKey + "\" in " + std::string(column->table.name));
                continue;
            }
            std::string& text = set[column->name()][row];
            if (!text.empty()) problems.add(file, number, "\"" + key + "\" is worded twice");
            text = unquote(trim(line.substr(equals + 3)));
            content.textLines[language][column->name()][row] = number;
        }
    }
}

// Finds the source, and so the file name, for a text column's full name, and returns the name
// itself when no column matches. It searches every column, which is fine as it is needed only when
// a problem is reported.
std::string sourceOf(const std::string& column) {
    for (const auto& [source, columns] : schema().texts)
        for (const TextColumnBase* candidate : columns)
            if (candidate->name() == column) return source;
    return column;
}

/// Translations must keep the English placeholders, which the callers fill in that order.
void checkTranslations(const Content& content, Problems& problems) {
    // at() throws if "en" is absent, so the English folder must be among kLanguageFolders and all
    // languages must be read before this check.
    const TextSet& english = content.texts.at("en");
    for (const auto& [language, set] : content.texts) {
        if (language == "en") continue;
        for (const auto& [column, rows] : set)
            for (const auto& [row, text] : rows) {
                const auto base = english.find(column);
                // A translated row without an English text is compared with an empty one, so any
                // placeholder in it is reported.
                const std::string original =
                    base != english.end() && base->second.contains(row) ? base->second.at(row) : "";
                if (placeholders(text) != placeholders(original))
                    problems.add(content.root / "text" / language / (sourceOf(column) + ".txt"),
                                 content.textLine(language, column, row),
                                 column + "[" + std::to_string(row) +
                                     "]: its placeholders differ from the English text's");
            }
    }
}

// Collects two-digit hex bytes separated by white space, over any number of lines. A byte that is
// reported as bad is still added, as 0, so the later ones keep their positions and the final count
// is not thrown off as well.
std::vector<uint8_t> readSaveKeys(const fs::path& file, Problems& problems) {
    std::ifstream in(file);
    std::vector<uint8_t> keys;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.starts_with('#')) continue;
        std::stringstream stream(line);
        std::string byte;
        while (stream >> byte) {
            int value = 0;
            if (byte.size() != 2 ||
                std::from_chars(byte.data(), byte.data() + 2, value, 16).ec != std::errc{})
                problems.add(file, number, "\"" + byte + "\" is not a hex byte");
            keys.push_back(static_cast<uint8_t>(value));
        }
    }
    if (keys.size() != 256) problems.add(file, 0, "the scrambler needs exactly 256 key bytes");
    return keys;
}

// Returns 256 colours as 0xRRGGBB and marks in authored the entries that the file sets. The caller
// must pass authored with 256 elements, since it is indexed without being resized.
std::vector<uint32_t> readPalette(const fs::path& file, std::vector<bool>& authored, Problems& problems) {
    // Until the palette is drawn: white at 0, black at 3, a grey ramp elsewhere.
    std::vector<uint32_t> palette(256);
    // Multiplying by 0x010101 copies one grey level into red, green and blue: entry 16 gives 255 -
    // 16 = 239, or 0xEF, and so 0xEFEFEF.
    for (uint32_t i = 0; i < 256; ++i) palette[i] = (255 - i) * 0x010101u;
    palette[0] = 0xFFFFFF;
    palette[3] = 0x000000;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (trim(line).empty() || line.starts_with('#')) continue;
        const std::vector<std::string> cells = splitTabs(line);
        int index = 0, colour = 0;
        // All six digits must be hex: from_chars alone would take "#12zz00" for 0x12.
        const auto parsed = cells.size() < 3 || cells[2].size() != 7
                                ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                                : std::from_chars(cells[2].data() + 1, cells[2].data() + 7, colour, 16);
        // The error test must stay first: with fewer than three cells it ends the condition before
        // cells[2] is touched.
        if (parsed.ec != std::errc{} || parsed.ptr != cells[2].data() + 7 || cells[2][0] != '#' ||
            !parseInt(cells[0], index) || index < 0 || index > 255) {
            // The header is recognised only after it has failed to parse as an entry, so it may
            // stand on any line.
            if (cells.size() >= 1 && cells[0] == "index") continue;  // the header
            problems.add(file, number, "expected index, name and #rrggbb");
            continue;
        }
        if (authored[static_cast<size_t>(index)])
            problems.add(file, number, "palette entry " + std::to_string(index) + " is given twice");
        palette[static_cast<size_t>(index)] = static_cast<uint32_t>(colour);
        authored[static_cast<size_t>(index)] = true;
    }
    return palette;
}
// Maps each file name in the folder to its contents, without entering subfolders. Files are opened
// in binary mode so that their bytes arrive unchanged.
std::map<std::string, std::string> readMapFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty map instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}
}  // namespace

int TableRows::rowOf(const std::string& key) const {
    const auto it = std::ranges::find(keys, key);
    // Rows that are not authored have empty keys, so an empty key would match the first of them;
    // it is answered with -1 instead.
    return key.empty() || it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

// Line numbers start at 1, so 0 means that the row is out of range or has no line recorded.
int TableRows::lineOf(int row) const {
    return row >= 0 && static_cast<size_t>(row) < lines.size() ? lines[static_cast<size_t>(row)] : 0;
}

// A row may have a file of its own, which takes precedence; readTable sets none, so its rows fall
// back to the table's file. The result refers into this object and must not outlive it.
const fs::path& TableRows::fileOf(int row) const {
    if (row >= 0 && static_cast<size_t>(row) < files.size() && !files[static_cast<size_t>(row)].empty())
        return files[static_cast<size_t>(row)];
    return file;
}

// Uses find at each level because the object is const and a lookup must not add entries. The
// result is 0 when no line was recorded for the text.
int Content::textLine(const std::string& language, const std::string& column, int row) const {
    const auto set = textLines.find(language);
    if (set == textLines.end()) return 0;
    const auto rows = set->second.find(column);
    if (rows == set->second.end()) return 0;
    const auto line = rows->second.find(row);
    return line == rows->second.end() ? 0 : line->second;
}

// Tells whether a value can be stored in a column of this width. Eight bits give a range of 256:
// -128 to 127 if signed, 0 to 255 if not. Every int passes at 32 bits or more, and the 64-bit
// shift keeps a width of 31 from overflowing.
bool fits(Width width, int value) {
    if (width.bits >= 32) return true;
    const int64_t range = int64_t{1} << width.bits;
    return width.isSigned ? value >= -range / 2 && value < range / 2 : value >= 0 && value < range;
}

// Lists the placeholders in order of appearance, each with its digits and the one character that
// ends it: "%d of %02x, 100%%" gives "%d" and "%02x". A doubled percent sign is skipped and an
// unfinished one at the end of the text is dropped, but "100% of" does yield "% ". Order and
// digits both count when checkTranslations compares two lists.
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end < text.size()) out.emplace_back(text.substr(i, end - i + 1));
        i = end;
    }
    return out;
}

// Loads everything below root and then checks it. Problems do not stop the run, so the caller must
// look at problems before using the result, and each check has to cope with content that is
// incomplete or partly wrong.
Content readContent(const fs::path& root, Problems& problems) {
    Content content{.root = root};
    for (const auto& [name, table] : schema().tables)
        content.tables[name] = readTable(root, *table, problems);
    expandItemLadders(content, problems);
    // Scripts name the rows of the other tables and give the event lines their keys, which the
    // translations use.
    compileEventScripts(content, readEventFiles(root / "events"), problems);
    for (const char* language : kLanguageFolders) readTexts(content, language, problems);
    checkTranslations(content, problems);
    content.saveKeys = readSaveKeys(root / "tables" / "save_keys.txt", problems);
    // Must come before readPalette, which writes into this vector by index.
    content.paletteAuthored.assign(256, false);
    content.palette = readPalette(root / "art" / "palette.tsv", content.paletteAuthored, problems);
    content.mapFiles = readMapFiles(root / "maps");
    checkFormulas(content, problems);
    checkNamedRows(content, problems);
    checkNames(content, problems);
    checkTextFormats(content, problems);
    checkPalette(content, problems);
    checkTextColours(content, problems);
    checkValueSets(content, problems);
    checkEventScripts(content, problems);
    checkActionUnits(content, problems);
    checkRuleTables(content, problems);
    checkItemTables(content, problems);
    checkItemLadders(content, problems);
    checkSpawnsAndDrops(content, problems);
    checkOverlayData(content, problems);
    checkStory(content, problems);
    checkNpcTalk(content, problems);
    checkTextBoxes(content, problems);
    return content;
}

// Returns a copy of the column's values by row id. If the table or the column was not loaded, the
// result is a full-length list of the column's blank value, so callers need no special case.
std::vector<int> columnValues(const Content& content, const NumberColumn& column) {
    const auto table = content.tables.find(std::string(column.table.name));
    if (table != content.tables.end())
        if (const auto cells = table->second.cells.find(std::string(column.field));
            cells != table->second.cells.end())
            return cells->second;
    return std::vector<int>(static_cast<size_t>(column.table.rows), column.options.blank);
}

}  // namespace pack
