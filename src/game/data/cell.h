#pragma once

/// A named rectangle of a picture sheet. The tables in cells/ list them, one table for each sheet, for
/// the code that cuts them and for pack, which paints them.
struct Cell {
    int x, y, width, height;

    /// Cell `index` of a run that starts with this one and has `columns` cells a row.
    constexpr Cell inGrid(int index, int columns, int pitchX, int pitchY) const {
        return {x + index % columns * pitchX, y + index / columns * pitchY, width, height};
    }
};
