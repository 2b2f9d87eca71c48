/*
 * Turns lines of a tab-separated family file into rows of the item and fixed-option tables, and
 * separately judges the equipment as a whole. Parsing checks a line by itself; expansion then
 * resolves its class, looks and options against the content and writes an item row for each rung,
 * plus a fixed-option row for each rung and option. A non-zero source line marks a row as taken,
 * and the search for free rows and the final check both rely on that mark. The check changes no
 * table and must run after the expansion to see the rungs. Findings collect in the problem list,
 * so one run can report many.
 */
#include "item_ladders.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "checks.h"
#include "game/data/tables/items.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

constexpr const char* kLadderFile = "item_ladders.tsv";

// The carriage return goes too, so a file with Windows line endings reads the same. Text made only
// of blanks gives an empty string.
std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// Blank parts are dropped, so "a,,b," gives two parts. Later parts move up to fill a gap, which
// matters where two lists are paired by position.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in{std::string(text)};
    while (std::getline(in, part, separator))
        if (!trimmed(part).empty()) out.push_back(trimmed(part));
    return out;
}

// The whole trimmed text must be one number: "12x" is refused, and so is "+5", since from_chars
// takes no plus sign. The value may have been written even when the result is false, as with
// "12x", so look at the result first.
bool number(std::string_view text, int& value) {
    const std::string t = trimmed(text);
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return error == std::errc() && end == t.data() + t.size() && !t.empty();
}

/// "a-b" or "a": both ends included.
bool span(std::string_view text, int& low, int& high) {
    const std::string t = trimmed(text);
    // The search starts at the second character so that a leading minus stays a sign: "-5" is a
    // single number and "-5--2" runs from -5 to -2.
    const size_t dash = t.find('-', 1);
    if (dash == std::string::npos) return number(t, low) && number(t, high = low);
    // A reversed range such as "9-3" is refused, so after a true result low is at most high.
    // rungLevel relies on this, as it subtracts the two in unsigned arithmetic.
    return number(t.substr(0, dash), low) && number(t.substr(dash + 1), high) && low <= high;
}

/// One family line as written.
struct Family {
    // Counted from 1. It becomes the source line of every row made from the family, where 0 would
    // read as an unused row.
    int line = 0;
    int itemClass = 0, type = 0, priceIndex = 0, firstLevel = 0, lastLevel = 0;
    // Ranges are opened up in the order written, and ids[i] goes to rungs[i].
    std::vector<int> ids;
    std::vector<int> icons;  // one for every rung, or one that they all show
    std::vector<std::string> rungs, looks;
    struct Option {
        std::string key;
        int low, high;  // the values at the top level; lower rungs scale down
    };
    std::vector<Option> options;
};

const char* const kColumns[] = {"family",      "nClass",      "ids",   "levels",  "nType",
                                "nImageIndex", "nPriceIndex", "looks", "options", "rungs"};

// A file that cannot be opened reads like an empty one: no families and no problem.
std::vector<Family> readFamilies(const fs::path& file, Problems& problems) {
    std::vector<Family> out;
    std::ifstream in(file);
    bool header = true;
    std::string text;
    auto fault = [&](int line, const std::string& reason) { problems.add(file, line, reason); };
    // The count moves on in the loop head, so skipped blank and comment lines still count and a
    // reported line matches the one in the file.
    for (int line = 1; std::getline(in, text); ++line) {
        if (trimmed(text).empty() || text.starts_with('#')) continue;
        std::vector<std::string> cells;
        // The line is cut by hand because split would drop empty cells and shift the columns after
        // them. A tab at the very end still yields a last, empty cell.
        for (size_t start = 0;;) {
            const size_t tab = text.find('\t', start);
            cells.push_back(trimmed(text.substr(start, tab == std::string::npos ? tab : tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // The first line that is neither blank nor a comment is taken as the header. A wrong
        // header is reported but the reading goes on, with the later cells still taken by
        // position.
        if (std::exchange(header, false)) {
            if (!std::equal(std::begin(kColumns), std::end(kColumns), cells.begin(), cells.end()))
                fault(line,
                      "the header must be: family nClass ids levels nType nImageIndex nPriceIndex looks "
                      "options rungs");
            continue;
        }
        if (cells.size() != std::size(kColumns)) {
            fault(line, "a family has " + std::to_string(std::size(kColumns)) + " columns");
            continue;
        }
        Family f{.line = line};
        // The chain stops at the first cell that fails and leaves the later fields at 0. Those
        // values go no further, because an unsound family is dropped below.
        bool sound = number(cells[1], f.itemClass) && span(cells[3], f.firstLevel, f.lastLevel) &&
                     number(cells[4], f.type) && number(cells[6], f.priceIndex);
        for (const std::string& icon : split(cells[5], ',')) {
            int cell = 0;
            sound = sound && number(icon, cell);
            f.icons.push_back(cell);
        }
        for (const std::string& range : split(cells[2], ',')) {
            // These values form an empty range, so when the parse is skipped after an earlier
            // failure the loop below adds no ids.
            int low = 0, high = -1;
            sound = sound && span(range, low, high);
            for (int id = low; id <= high; ++id) f.ids.push_back(id);
        }
        if (cells[7] != "-") f.looks = split(cells[7], ',');
        if (cells[8] != "-")
            for (const std::string& option : split(cells[8], ',')) {
                // An option reads "key low-high": "armor 10-20" gives the key "armor" and the ends
                // 10 and 20. The text is already trimmed, so the first space ends the key; without
                // a space the line is unsound.
                const size_t blank = option.find(' ');
                Family::Option o{};
                sound = sound && blank != std::string::npos && span(option.substr(blank + 1), o.low, o.high);
                o.key = option.substr(0, blank);
                f.options.push_back(o);
            }
        f.rungs = split(cells[9], ',');
        // Tested once after all cells, so a line with several bad numbers gets a single report.
        if (!sound) {
            fault(line, "a family's class, ids, levels, flags, icon and price must be numbers or ranges");
            continue;
        }
        // Unequal counts are reported, yet the family is still returned; the expansion then pairs
        // ids and rungs up to the end of the shorter list.
        if (f.ids.size() != f.rungs.size())
            fault(line, "the family gives " + std::to_string(f.ids.size()) + " ids to " +
                            std::to_string(f.rungs.size()) + " rungs");
        if (f.icons.size() != 1 && f.icons.size() != f.rungs.size())
            fault(line, "the family gives " + std::to_string(f.icons.size()) + " icons to " +
                            std::to_string(f.rungs.size()) + " rungs: give one for them all or one a rung");
        out.push_back(std::move(f));
    }
    return out;
}

/// Rung i of n spreads evenly from the first level to the last.
int rungLevel(const Family& f, size_t i) {
    // Adding half the divisor rounds to the nearest level, halves upward. Levels 1-100 over five
    // rungs give 1, 26, 51, 75 and 100: the second is 1 + (99 * 2 + 4) / 8 = 1 + 25. With a single
    // rung the divisor would be 0, hence the early return.
    const size_t n = f.rungs.size();
    if (n < 2) return f.firstLevel;
    return f.firstLevel + static_cast<int>(((f.lastLevel - f.firstLevel) * i * 2 + (n - 1)) / ((n - 1) * 2));
}

/// A fixed option's value on a rung: the top value scaled to the rung's level, at least 1.
int scaled(int top, int level) {
    // The division drops the fraction: a top value of 20 gives 9 at level 50 (1000 / 110) and the
    // full 20 at level 110. A top value of 2 at level 10 comes to 0 and is lifted to 1.
    constexpr int kTopLevel = 110;
    return std::max(1, top * level / kTopLevel);
}

struct ItemCells {
    // Borrowed, so the table must outlive this reader.
    const TableRows& rows;
    int operator()(const NumberColumn& column, int row) const {
        // A column without cells, a negative row and a row past the end all read as the column's
        // blank value, so callers need no bounds check of their own.
        const auto cells = rows.cells.find(std::string(column.field));
        if (cells == rows.cells.end() || row < 0 || static_cast<size_t>(row) >= cells->second.size())
            return column.options.blank;
        return cells->second[static_cast<size_t>(row)];
    }
};

bool isEquipmentId(int id) {
    // Both ends of each range count. Ids in the gaps, 291 to 343 and 412 to 540, are refused.
    return (id >= 0 && id <= 290) || (id >= 344 && id <= 411) || (id >= 541 && id <= 544);
}

}  // namespace

void expandItemLadders(Content& content, Problems& problems) {
    const fs::path file = content.root / "tables" / kLadderFile;
    TableRows& items = content.tables[std::string(ItemData.name)];
    TableRows& fixed = content.tables[std::string(OptItem.name)];
    const TableRows& looks = content.tables[std::string(ItemLook.name)];
    const TableRows& options = content.tables[std::string(ItemOpt.name)];
    // Ladder rows come from another file than the table's own rows, so the source file is kept row
    // by row. The list must reach every row before it is indexed by id below.
    items.files.resize(static_cast<size_t>(ItemData.rows));
    fixed.files.resize(static_cast<size_t>(OptItem.rows));
    // Shared by all families and only moved forward, so the search for a free row resumes where
    // the last one ended.
    int nextFixed = 0;
    auto set = [](TableRows& rows, const NumberColumn& column, int row, int value) {
        rows.cells[std::string(column.field)][static_cast<size_t>(row)] = value;
    };
    for (const Family& f : readFamilies(file, problems)) {
        // Without a valid class the whole family is left out. Unknown looks and options are
        // reported too, but the rungs are still made.
        if (!ItemClass.contains(f.itemClass)) {
            problems.add(file, f.line, "class " + std::to_string(f.itemClass) + " is no item class");
            continue;
        }
        std::vector<int> lookRows;
        // An unknown look keeps its place as a negative row, so the other looks stay on their
        // rungs. With two looks and five rungs, i * 2 / 5 gives 0, 0, 0, 1, 1.
        for (const std::string& look : f.looks) {
            lookRows.push_back(looks.rowOf(look));
            if (lookRows.back() < 0) problems.add(file, f.line, "unknown look \"" + look + "\"");
        }
        std::vector<std::pair<int, const Family::Option*>> optionRows;
        for (const Family::Option& o : f.options) {
            // The pointer leads into the family's own option list, which lives as long as this
            // loop over the families.
            optionRows.emplace_back(options.rowOf(o.key), &o);
            if (optionRows.back().first < 0) problems.add(file, f.line, "unknown option \"" + o.key + "\"");
        }
        // Repair lowers any level limit above 110 to 110.
        constexpr int kHighestLimit = 110;
        if (f.firstLevel < 1 || f.lastLevel > kHighestLimit)
            problems.add(file, f.line, "a family's levels lie within 1-110");
        // These values do not depend on the rung, so they are tested here once for the family
        // instead of again for every rung.
        std::vector<std::pair<const NumberColumn*, int>> shared = {{&ItemData_nType, f.type},
                                                                   {&ItemData_nPriceIndex, f.priceIndex}};
        for (const int icon : f.icons) shared.emplace_back(&ItemData_nImageIndex, icon);
        for (const auto& [column, value] : shared)
            if (!fits(column->width, value))
                problems.add(
                    file, f.line,
                    std::string(column->field) + ": " + std::to_string(value) + " does not fit its column");
        for (size_t i = 0; i < f.ids.size() && i < f.rungs.size(); ++i) {
            const int id = f.ids[i];
            const std::string& key = f.rungs[i];
            if (!isEquipmentId(id)) {
                problems.add(file, f.line, key + ": id " + std::to_string(id) + " is no equipment id");
                continue;
            }
            // The id may belong to a row of the item table, to an earlier family or to an earlier
            // rung of this one. The first owner keeps it and this rung is skipped.
            if (items.lineOf(id) != 0) {
                problems.add(file, f.line,
                             key + ": item " + std::to_string(id) + " is already " + items.keys[id]);
                continue;
            }
            // Unlike a taken id, a taken key does not skip the rung: it is reported and the row is
            // still filled.
            if (items.rowOf(key) >= 0) problems.add(file, f.line, "the key \"" + key + "\" is taken");
            const int level = rungLevel(f, i);
            // Key, line and file make the row count as authored. The line must be set before the
            // next rung, or a repeated id would overwrite this row unnoticed.
            items.keys[static_cast<size_t>(id)] = key;
            items.lines[static_cast<size_t>(id)] = f.line;
            items.files[static_cast<size_t>(id)] = file;
            ++items.authored;
            set(items, ItemData_nClass, id, f.itemClass);
            set(items, ItemData_nLevelLimit, id, level);
            set(items, ItemData_nType, id, f.type);
            set(items, ItemData_nVarVal, id, 1);
            set(items, ItemData_nImageIndex, id,
                f.icons.size() == f.rungs.size() ? f.icons[i] : f.icons.front());
            set(items, ItemData_nPriceExp, id, 1);
            set(items, ItemData_nPriceIndex, id, f.priceIndex);
            // The looks share the rungs out evenly, the first look on the lowest.
            const int look = lookRows.empty() ? -1 : lookRows[i * lookRows.size() / f.rungs.size()];
            set(items, ItemData_nLook, id, look);
            // Every rung takes a row of its own for each option, since the values scale with its
            // level: five rungs with two options use ten rows.
            for (const auto& [option, o] : optionRows) {
                if (option < 0) continue;
                while (nextFixed < OptItem.rows && fixed.lineOf(nextFixed) != 0) ++nextFixed;
                // The break leaves only the options of this rung. Later rungs still get their item
                // rows, and those with options report the full table again.
                if (nextFixed == OptItem.rows) {
                    problems.add(file, f.line, "the fixed-option table is full");
                    break;
                }
                fixed.lines[static_cast<size_t>(nextFixed)] = f.line;
                fixed.files[static_cast<size_t>(nextFixed)] = file;
                fixed.keys[static_cast<size_t>(nextFixed)] = key + "_" + o->key;
                ++fixed.authored;
                set(fixed, OptItem_nItemData, nextFixed, id);
                set(fixed, OptItem_nOptionID, nextFixed, option);
                set(fixed, OptItem_nMinValue, nextFixed, scaled(o->low, level));
                set(fixed, OptItem_nMaxValue, nextFixed, scaled(o->high, level));
            }
        }
    }
}

void checkItemLadders(const Content& content, Problems& problems) {
    const auto itemsIt = content.tables.find(std::string(ItemData.name));
    const auto classesIt = content.tables.find(std::string(ItemClass.name));
    const auto fixedIt = content.tables.find(std::string(OptItem.name));
    if (itemsIt == content.tables.end() || classesIt == content.tables.end() ||
        fixedIt == content.tables.end())
        return;
    const TableRows& itemRows = itemsIt->second;
    const ItemCells items{itemRows}, classes{classesIt->second}, fixed{fixedIt->second};
    // The first two are bits, tested against the type of the item and of its class. The third is a
    // class number compared as a whole, although 16 looks like the next bit.
    constexpr int kFixedOptions = 4, kWornFlag = 8, kNeverMadeClass = 16;
    constexpr int kHeroClasses = 6, kWearSlots = 8;
    // A hero should never wait longer than this many levels for the next piece of a slot, and the
    // ladder reaches this level; random drops look for kinds in a window around the level.
    constexpr int kLongestGap = 12, kTopLevel = 100, kHighestDropLevel = 99;

    // Gathered before the walk over the items, so that each item needs one lookup instead of a
    // pass over the whole option table.
    std::set<int> withFixedRows;
    for (int r = 0; r < OptItem.rows; ++r)
        if (fixedIt->second.lineOf(r) != 0) withFixedRows.insert(fixed(OptItem_nItemData, r));

    std::map<std::pair<int, int>, std::vector<int>> levelsOf;  // by hero class and slot
    std::vector<int> dropLevels;
    // Holds the first item seen with each name; a later one with the same name is reported against
    // it.
    std::map<std::string, int> named;
    for (int id = 0; id < ItemData.rows; ++id) {
        if (itemRows.lineOf(id) == 0) continue;
        const int c = items(ItemData_nClass, id);
        if (!ItemClass.contains(c) || !(classes(ItemClass_nType, c) & kWornFlag)) continue;
        const int type = items(ItemData_nType, id), level = items(ItemData_nLevelLimit, id);
        auto fault = [&](const std::string& reason) {
            problems.add(itemRows.fileOf(id), itemRows.lineOf(id), "item " + std::to_string(id) + reason);
        };
        // The flag and the rows must come together, so this test and the next one cover the two
        // ways they can part.
        if ((type & kFixedOptions) && !withFixedRows.contains(id))
            fault(" has fixed options (flag 4) but no row of them, so it is made bare");
        if (!(type & kFixedOptions) && withFixedRows.contains(id))
            fault(" has rows of fixed options that nothing reads without flag 4");
        const auto en = content.texts.find("en");
        std::string name;
        if (en != content.texts.end())
            if (const auto column = en->second.find(ItemData_strName.name()); column != en->second.end())
                if (const auto text = column->second.find(id); text != column->second.end())
                    name = text->second;
        if (name.empty())
            fault(" is equipment without a name");
        else if (const auto [other, fresh] = named.emplace(name, id); !fresh)
            fault(" is called \"" + name + "\" as item " + std::to_string(other->second) + " is");
        // Items with fixed options and those of the class never made still had their flags and
        // names checked above, but they do not count as gear that fills a gap or a drop window.
        if (c == kNeverMadeClass || (type & kFixedOptions)) continue;
        dropLevels.push_back(level);
        // The heroes are a bit mask: 5 means hero classes 0 and 2, and the level is then noted
        // once for each of them.
        const int heroes = classes(ItemClass_nCharacterClass, c), slot = classes(ItemClass_nWearSlot, c);
        for (int hero = 0; hero < kHeroClasses; ++hero)
            if ((heroes >> hero) & 1 && slot < kWearSlots) levelsOf[{hero, slot}].push_back(level);
    }
    // Heroes who find the same pieces in a slot share one report.
    std::map<std::pair<int, std::vector<int>>, std::string> heroesOf;
    // Sorting comes before the levels serve as a key, so equal sets match whatever their item
    // order. The walk for gaps and the front and back tests below need the rising order too.
    for (auto& [where, levels] : levelsOf) {
        std::ranges::sort(levels);
        std::string& heroes = heroesOf[{where.second, levels}];
        heroes += (heroes.empty() ? "" : ", ") + std::to_string(where.first);
    }
    for (const auto& [where, heroes] : heroesOf) {
        const auto& [slot, levels] = where;
        const std::string who = "hero class " + heroes + ", slot " + std::to_string(slot);
        // Levels count from 1, so a late first piece can also make a gap.
        int previous = 1;
        for (const int level : levels) {
            // A step of exactly 12 passes: 13 after 1 is fine, 14 is not. Only the first gap is
            // reported.
            if (level - previous > kLongestGap) {
                problems.add(itemRows.file, 0,
                             who + ": nothing to find between levels " + std::to_string(previous) + " and " +
                                 std::to_string(level));
                break;
            }
            previous = std::max(previous, level);
        }
        if (levels.front() > 1)
            problems.add(itemRows.file, 0,
                         who + ": its first piece asks for level " + std::to_string(levels.front()));
        if (levels.back() < kTopLevel)
            problems.add(itemRows.file, 0,
                         who + ": its gear stops at level " + std::to_string(levels.back()) + ", below " +
                             std::to_string(kTopLevel));
    }
    // A random drop at level L looks between (d / 2 - 5) and (d / 2 + 2) for d / 2 in [L - 10, L].
    if (dropLevels.empty()) return;
    // Centre 50 looks at 45-52, while the clamped ends give 1-3 for centre 1 and 94-99 for centre
    // 99. The walk stops at the first empty window, as its neighbours would often repeat the
    // report.
    for (int centre = 1; centre <= kHighestDropLevel; ++centre) {
        const int low = std::max(centre - 5, 1), high = std::min(centre + 2, kHighestDropLevel);
        if (std::ranges::none_of(dropLevels, [&](int l) { return l >= low && l <= high; })) {
            problems.add(itemRows.file, 0,
                         "a random equipment drop looking at levels " + std::to_string(low) + "-" +
                             std::to_string(high) + " finds nothing");
            break;
        }
    }
}

}  // namespace pack
