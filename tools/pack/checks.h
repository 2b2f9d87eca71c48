#pragma once

#include <span>
#include <string>

#include "bundle.h"
#include "game/data/sheets.h"

// Checks of the content as a whole, beyond what reading one file can see.

namespace pack {

/// Why a postfix formula of the tables (blank-separated numbers, V, L and + - * /) does not
/// evaluate; empty when it does.
std::string formulaFault(std::string_view formula);
/// Every formula text evaluates, and reads the same in every language.
void checkFormulas(const Content& content, Problems& problems);

/// The rows that the code names in game/data/ids/ carry the key of that name, and no other row does.
void checkNamedRows(const Content& content, Problems& problems);

/// The default hero name has no blank and fits the name field (90 pixels of the 13-pixel font); the
/// named heroes' names are distinct and unlike any class name or the default name, since the game
/// recognises a named hero by its name alone. Checked in every language.
void checkNames(const Content& content, Problems& problems);

/// Each cell lies inside the drawn picture and is not blank (fully transparent).
void checkSheetCells(const std::filesystem::path& source, std::string_view picture, ByteView png,
                     std::span<const NamedCell> cells, Problems& problems);

/// What the run-time blocks of the media arena would hold at most: every string of the largest
/// language, the image packs, and the map with the most tile bytes. Each block costs its bytes
/// rounded up to 4 and a 20-byte header.
struct ArenaEstimate {
    int64_t strings = 0;
    int64_t imagePacks = 0;
    int64_t mapTiles = 0;
    int busiestMap = -1;

    int64_t total() const { return strings + imagePacks + mapTiles; }
};
ArenaEstimate estimateArena(const Bundle& bundle);

/// The checks that need the whole bundle: drawn sheets and the arena budget.
void checkBundle(const Content& content, const Bundle& bundle, Problems& problems);

}  // namespace pack
