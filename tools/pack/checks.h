#pragma once

#include <span>
#include <string>

#include "bundle.h"
#include "game/data/sheets.h"
#include "maps.h"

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

/// Why a template does not take what its caller fills in (`fills`: 'd' a number, 's' a name, in
/// order), or empty when it does. A number may have a width of at most 15, zero-padded or not; a
/// template that takes a name shows "%%" as it stands. With `mayOmit`, the template may hold none.
std::string templateFault(std::string_view text, std::string_view fills, bool mayOmit = false);
/// The texts that the code formats take what it fills in, and the markers it reads are worded as
/// it expects, in every language that words them.
void checkTextFormats(const Content& content, Problems& problems);

/// Authored rows hold only values that the code acts on in columns where others are silently
/// ignored (sound numbers), and texts fit the byte fields they are copied into.
void checkValueSets(const Content& content, Problems& problems);

/// Rows nobody authored hold each column's blank, and must then never be acted on: no chain,
/// spawn, link, page, service, dialogue, portal or scroll entry of theirs names a real quest, map,
/// NPC or monster, an unauthored quest is a scripted one, and an unauthored event tests a condition
/// that never holds. Every blank also fits its column.
void checkInertPadding(const Content& content, Problems& problems);

/// Event scripts keep the map and the hero's place together: a script that loads a map (which
/// the save records apart from the hero's tile) places the hero after it and runs alone, and the
/// first event, which starts a new game on no map, does both.
void checkEventScripts(const Content& content, Problems& problems);

/// Once a palette is authored, it words every entry that the code draws with by number, and every
/// entry that StrClr_nColor names.
void checkPalette(const Content& content, Problems& problems);

/// The maps that the code enters by id: their size, the cells it places heroes on, and whether
/// saving is allowed there. Run on the campaign, not on the small content of a test.
void checkRequiredMaps(const Content& content, const World& world, Problems& problems);

/// The index holds every registration in order, with text sets of their tables' row counts and
/// image sets as large as the code indexes them.
void checkIndex(const Bundle& bundle, Problems& problems);
/// Every image of the archive, the image packs and the tile sets is one the game can show: see
/// arenaImageProblem; ground tiles are also 32 x 32 and opaque. Each pack holds the sets that the
/// loaders name, none with more images than its set can take.
void checkArenaImages(const Bundle& bundle, Problems& problems);

/// The drawn pictures have the sizes the code cuts them at, show no opaque magenta (the game
/// makes it see-through yet keeps its colour, so it fringes and shows when blended), and a
/// picture drawn for a language does not also lie at the top level, which would win over it.
void checkPictures(const Bundle& bundle, Problems& problems);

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

/// The checks that need the whole bundle: drawn sheets and pictures, the index, images and the
/// arena budget.
void checkBundle(const Content& content, const Bundle& bundle, Problems& problems);

}  // namespace pack
