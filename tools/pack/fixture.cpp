/*
 * Turns a handful of cell and text edits into tables that the game code can read. The row helpers
 * only produce lists of CellEdit; loadTables lays such a list over blank content, builds a bundle
 * from it and hands both to loadIntoArena, which replaces the arena's data and rebinds the
 * compiled-in columns. Those columns are shared by the whole process, so a later load replaces an
 * earlier one. Serving a bundle is a separate route, in which serveBundle points the resource
 * reader at the bundle's files.
 */
#include "fixture.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <vector>

#include "game/data/compiled_columns.h"
#include "game/data/image_packs.h"
#include "game/data/registrations.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/items.h"
#include "runtime/media_arena.h"

namespace pack {

Content blankContent() {
    // Whatever the read reports is dropped here; buildAndLoad judges a fixture by a Problems of
    // its own.
    Problems ignored;
    // A folder that does not exist: every table is padding and no text is worded.
    Content content = readContent("/nonexistent/velmor-content", ignored);
    content.saveKeys.assign(256, 0);
    // Rule tests state only the item rows they change and take every other kind for a plain
    // class-0 sword, as the tables did before unauthored kinds became inert materials.
    content.tables.at(std::string(ItemData.name))
        .cells.at(std::string(ItemData_nClass.field))
        .assign(static_cast<size_t>(ItemData.rows), 0);
    return content;
}

namespace {

void editCells(Content& content, std::span<const CellEdit> cells, std::initializer_list<TextEdit> texts) {
    for (const CellEdit& cell : cells) {
        TableRows& rows = content.tables[std::string(cell.table.name)];
        const auto column = rows.cells.find(cell.field);
        // An unknown table also ends here, because operator[] above has just made an empty entry
        // without the field.
        if (column == rows.cells.end() || !cell.table.contains(cell.row)) {
            std::fprintf(stderr, "no cell %s_%s[%d]\n", std::string(cell.table.name).c_str(),
                         cell.field.c_str(), cell.row);
            std::abort();
        }
        column->second[static_cast<size_t>(cell.row)] = cell.value;
    }
    for (const TextEdit& text : texts) content.texts["en"][text.column][text.row] = text.text;
}

bool buildAndLoad(std::span<const CellEdit> cells, std::initializer_list<TextEdit> texts) {
    Content content = blankContent();
    editCells(content, cells, texts);
    Problems problems;
    const Bundle bundle = buildBundle(content, problems);
    // A build that reports any problem returns false before loadIntoArena runs, so the data loaded
    // earlier stays in place.
    return problems.empty() && loadIntoArena(content, bundle);
}

}  // namespace

void edit(Content& content, std::initializer_list<CellEdit> cells, std::initializer_list<TextEdit> texts) {
    editCells(content, std::span(cells.begin(), cells.size()), texts);
}

void edit(Content& content, const std::vector<CellEdit>& cells, std::initializer_list<TextEdit> texts) {
    editCells(content, cells, texts);
}

std::vector<CellEdit> operator+(std::vector<CellEdit> first, const std::vector<CellEdit>& second) {
    // CellEdit has a reference member and so cannot be assigned; push_back only constructs
    // elements, while a range insert would require assignment.
    for (const CellEdit& cell : second) first.push_back(cell);
    return first;
}

std::vector<CellEdit> monsterDrop(int row, int monster, int item, int prob) {
    return {{DropMon, row, "nMonster", monster},
            {DropMon, row, "nItemData", item},
            {DropMon, row, "nProb", prob}};
}

std::vector<CellEdit> dropEvent(int row, int object, int outcome, int option, int prob, int objectType) {
    return {{DropEvt, row, "nObjectType", objectType},
            {DropEvt, row, "nObject", object},
            {DropEvt, row, "nType", outcome},
            {DropEvt, row, "nOption", option},
            {DropEvt, row, "nProb", prob}};
}

std::vector<CellEdit> recipe(int row, int result, const std::vector<std::pair<int, int>>& materials,
                             int made) {
    static const char* const kSlots[][2] = {{"nMaterial1", "nCount1"},
                                            {"nMaterial2", "nCount2"},
                                            {"nMaterial3", "nCount3"},
                                            {"nMaterial4", "nCount4"}};
    std::vector<CellEdit> cells{{MixInfo, row, "nResult", result}, {MixInfo, row, "nResultCnt", made}};
    // Unused slots get no cells and keep what the content holds; materials past the fourth are
    // left out. Two materials give 2 + 2 * 2 = 6 cells.
    for (size_t slot = 0; slot < materials.size() && slot < std::size(kSlots); ++slot) {
        cells.push_back({MixInfo, row, kSlots[slot][0], materials[slot].first});
        cells.push_back({MixInfo, row, kSlots[slot][1], materials[slot].second});
    }
    return cells;
}

bool loadIntoArena(const Content& content, const Bundle& bundle) {
    // The old data goes first, so after a false return the previous tables are gone too.
    WV_releaseMediaData();
    if (!WV_initializeMediaDataFrom(bundle.files.at("didedeve.bar"))) return false;
    WV_setMediaDataOffsetList(WV_initializeMediaDataOffsetList);
    WV_initializeMediaDataOffsetFrom(bundle.files.at("didedeve.bdx"));
    // The compiled-in columns of the fixture live as long as the process.
    static std::vector<Bytes> kept;
    // This frees the buffers that compiledBytes still points to from the last load; the loop must
    // then rebind the columns before anything reads them.
    kept.clear();
    for (NumberColumn* column : compiledColumns()) {
        kept.push_back(packColumn(columnValues(content, *column), column->width));
        // The pointer is taken while kept is still growing, so it relies on Bytes keeping its
        // buffer when moved, as a std::vector does.
        column->compiledBytes = kept.back().data();
    }
    return true;
}

bool loadTables(std::initializer_list<CellEdit> cells, std::initializer_list<TextEdit> texts) {
    return buildAndLoad(std::span(cells.begin(), cells.size()), texts);
}

bool loadTables(const std::vector<CellEdit>& cells, std::initializer_list<TextEdit> texts) {
    return buildAndLoad(cells, texts);
}

namespace {
// Not owned: the served bundle must outlive its use by readServed, which has no other way to reach
// it.
const Bundle* g_served = nullptr;

bool readServed(std::string_view name, Bytes& out) {
    const auto file = g_served->files.find(std::string(name));
    if (file == g_served->files.end()) return false;
    out = file->second;
    return true;
}
}  // namespace

void serveBundle(const Bundle* bundle) {
    g_served = bundle;
    setResourceReader(bundle ? readServed : nullptr);
}

// Leaves the cells as they are. The row must lie within the table, as nothing here checks it.
void authorRow(Content& content, const Table& table, int row) {
    TableRows& rows = content.tables[std::string(table.name)];
    rows.lines[static_cast<size_t>(row)] = row + 2;
    rows.keys[static_cast<size_t>(row)] = "row_" + std::to_string(row);
}

std::string grassRoom(const std::string& objects) {
    std::string grid;
    for (int row = 0; row < 16; ++row) grid += std::string(16, '.') + "\n";
    return "legend\n. grass\ngrid\n" + grid + "objects\n" + objects;
}

}  // namespace pack
