#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/data/enum_names.h"
#include "runtime/bit_field.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The game's fixed data is stored column by column. The headers in tables/ declare every table and
// column once; the game binds them from the bundle and pack fills them from content/.

/// A table's name, its number of rows, and where its rows are authored (content/tables/<source>.tsv).
struct Table {
    std::string_view name;
    int rows;
    std::string_view source;

    constexpr bool contains(Index auto row) const {
        return static_cast<int>(row) >= 0 && static_cast<int>(row) < rows;
    }
};

/// How one element of a column is stored.
struct Width {
    int bits;
    bool isSigned = false;
};
inline constexpr Width U1{1}, U2{2}, U4{4}, U8{8}, U16{16}, U24{24};
inline constexpr Width S8{8, true}, S16{16, true}, S32{32, true};

struct ColumnOptions {
    /// Cells are written as keys of this table's rows.
    const Table* refersTo = nullptr;
    /// The value of an empty cell, and of rows that nobody authored; choose one that is inert.
    int blank = 0;
    /// Generated into the program instead of the archive.
    bool compiled = false;
};

/// Bytes that `rows` elements of this width take.
size_t columnByteSize(Width width, int rows);
/// Element `row` of a packed column; past the bytes it reads 0.
int readColumnElement(std::span<const uint8_t> bytes, Width width, int row);

/// A column of numbers, whatever they mean.
class NumberColumn {
public:
    constexpr NumberColumn(const Table& table, std::string_view field, Width width, ColumnOptions options,
                           EnumNames (*valueNames)(), bool isFlags)
        : table(table),
          field(field),
          width(width),
          options(options),
          valueNames(valueNames),
          isFlags(isFlags) {}

    int at(int row) const;
    /// The global's name, such as "ActData_nMana1".
    std::string name() const;

    const Table& table;
    const std::string_view field;
    const Width width;
    const ColumnOptions options;
    EnumNames (*const valueNames)();
    const bool isFlags;

    MediaHandle handle;
    const uint8_t* compiledBytes = nullptr;
};

/// A column read as T: int, bool, an enum (authored by its names in snake_case) or Flags of an enum.
template <class T = int>
class Column : public NumberColumn {
public:
    constexpr Column(const Table& table, std::string_view field, Width width, ColumnOptions options = {})
        : NumberColumn(table, field, width, options, valueNamesOf(), kIsFlags) {}

    T operator[](Index auto row) const { return static_cast<T>(at(static_cast<int>(row))); }

private:
    static constexpr bool kIsFlags = requires { typename T::Flag; };

    static constexpr auto valueNamesOf() -> EnumNames (*)() {
        if constexpr (kIsFlags)
            return enumNames<typename T::Flag>;
        else if constexpr (std::is_enum_v<T>)
            return enumNames<T>;
        else
            return nullptr;
    }
};

/// A column of texts in the player's language.
class TextColumnBase {
public:
    const Table& table;
    /// Empty for a list of texts that is a table of its own, such as strOption.
    const std::string_view field;
    const std::span<MediaHandle> handles;

    /// The name of the column's first entry in the string files, without its "[0]".
    std::string name() const;
};

template <const Table& Of>
class TextColumn : public TextColumnBase {
public:
    constexpr explicit TextColumn(std::string_view field) : TextColumnBase{Of, field, {texts_.records}} {}

    MediaHandle operator[](Index auto row) const { return texts_[row]; }

private:
    Pool<MediaHandle, Of.rows> texts_;
};
