#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bundle.h"
#include "content.h"

// Lets a rule test state the few rows it needs, on otherwise inert tables:
//
//     pack::loadTables({{ActData, 7, "nMana1", 12}, {ActData, 7, "nMana2", 3}},
//                      {{"ActData_strName", 7, "Fire bolt"}});
//
// builds a bundle from just that, loads its archive into the media arena and binds every handle,
// the compiled-in columns included. The texts are English.

namespace pack {

struct CellEdit {
    const Table& table;
    int row;
    std::string field;
    int value;
};

struct TextEdit {
    std::string column;  // "ActData_strName", or "ConstString_strText" for a phrase
    int row;
    std::string text;
};

/// Content with every row padding and no texts.
Content blankContent();
/// Applies the edits to content; a field that the table lacks is an error that stops the test.
void edit(Content& content, std::initializer_list<CellEdit> cells,
          std::initializer_list<TextEdit> texts = {});
void edit(Content& content, const std::vector<CellEdit>& cells, std::initializer_list<TextEdit> texts = {});

/// Both lists of cells, the second after the first.
std::vector<CellEdit> operator+(std::vector<CellEdit> first, const std::vector<CellEdit>& second);

// Whole rows that many rule tests state alike.
/// Monster drop row `row`: `monster` drops `item` with probability `prob`.
std::vector<CellEdit> monsterDrop(int row, int monster, int item, int prob);
/// Drop event row `row`: when `object` is opened or broken, `outcome` with `option`, with
/// probability `prob`. The object is a monster, or a chest with `objectType` 1.
std::vector<CellEdit> dropEvent(int row, int object, int outcome, int option, int prob, int objectType = 0);
/// Recipe row `row`: `made` of item `result` from up to four (material, count) slots.
std::vector<CellEdit> recipe(int row, int result, const std::vector<std::pair<int, int>>& materials,
                             int made = 1);
/// Loads the archive and index of `bundle` into a fresh arena and binds the compiled-in columns
/// of `content`. False when the arena cannot be made.
bool loadIntoArena(const Content& content, const Bundle& bundle);
/// blankContent, edit, build and load in one.
bool loadTables(std::initializer_list<CellEdit> cells, std::initializer_list<TextEdit> texts = {});
/// The same for cells put together from several lists; later cells win.
bool loadTables(const std::vector<CellEdit>& cells, std::initializer_list<TextEdit> texts = {});

/// Lets the game's resource reader take its files from `bundle` for as long as it lives; null goes
/// back to the real bundle.
void serveBundle(const Bundle* bundle);

/// Marks a row as written in its table's file (line row + 2, key "row_<row>"), as reading a real
/// file would.
void authorRow(Content& content, const Table& table, int row);
/// A 16 x 16 map of grass with the given "objects" lines.
std::string grassRoom(const std::string& objects);

}  // namespace pack
