#pragma once

#include <set>
#include <span>
#include <string>
#include <vector>

#include "bundle.h"
#include "game/data/sheets.h"
#include "maps.h"

// Checks of the content as a whole, beyond what reading one file can see.

namespace pack {

/// A table of the content as the checks read it: a row's cell (the column's blank where nothing is
/// stored), whether the row is written in its file, and problems at the row's line.
struct Rows {
    const TableRows& rows;
    Rows(const Content& content, const Table& table);
    int operator()(const NumberColumn& column, int row) const;
    bool authored(int row) const { return rows.lineOf(row) != 0; }
    void add(Problems& problems, int row, const std::string& reason) const {
        problems.add(rows.file, rows.lineOf(row), reason);
    }
};

/// A row's English text, or "" when none is worded.
std::string english(const Content& content, const TextColumnBase& column, int row);

/// Why a postfix formula of the tables (blank-separated numbers, V, L and + - * /) does not
/// evaluate; empty when it does.
std::string formulaFault(std::string_view formula);
/// Every formula text evaluates, and reads the same in every language.
void checkFormulas(const Content& content, Problems& problems);

/// The rows that the code names in game/data/ids/ carry the key of that name, and no other row does.
void checkNamedRows(const Content& content, Problems& problems);

/// Every message, symbol and phrase that the code names in game/data/ids/ is worded in English: the
/// game would show an empty box or notice for one that is not.
void checkCodeTexts(const Content& content, Problems& problems);

/// The default hero name has no blank and fits the name field (90 pixels of the 13-pixel font); the
/// named heroes' names are distinct and unlike any class name or the default name, since the game
/// recognises a named hero by its name alone; a class name, which the naming box offers as a name,
/// has at most 8 bytes. Checked in every language.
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
/// The goods of the stall, the opening tabs of the class shops, what each smith stocks, that no
/// two goods side by side on a tab show one icon, and the recipes' items.
void checkShops(const Content& content, Problems& problems);

/// Event scripts keep the map and the hero's place together: a script that loads a map (which
/// the save records apart from the hero's tile) places the hero after it and runs alone, and the
/// first event, which starts a new game on no map, does both.
void checkEventScripts(const Content& content, Problems& problems);

/// Quests and events hold what their engines trust: goal rows inside the goal table with counts of
/// 1-127, no more than three counted goals, collected and carried items of the quest classes (a
/// collected one with a source), real NPCs to offer and report them, no pay for a scripted quest,
/// stacked rewards that fit a stack; condition rows inside their table that name real quests,
/// states, events, map rectangles and a monster of each kill event's own; script lines that exist
/// in English; no script takes gold; row 1 is the opening movie.
void checkStory(const Content& content, Problems& problems);
/// The story's people and places agree with the maps: every sign has its notice, every quest's
/// giver and taker stands on a map the party can walk to or is brought by an event, every hunted
/// monster comes somewhere, whoever an event makes speak or walk stands where the event starts or
/// comes with the script, class shops stand only where equipment is made, and the recruiting quest
/// has a seal to be had offline and a way into the heroes' room.
void checkWorldStory(const Content& content, const World& world, Problems& problems);

/// The talk tables hang together: services name real NPCs and function types, the services that
/// ask by message keep their list on screen, the waiting hero and the chests offer what they must,
/// no NPC speaks the unauthored gossip lines, and dialogues open on conditions that name something,
/// with answer rows that belong to them, follow one another and hold the numbers they act on.
void checkNpcTalk(const Content& content, Problems& problems);
/// Once any NPC figure is drawn, every authored NPC shows a drawn one: its image of `figures` (the
/// NPC pack) is both what stands in the field and the face of its dialogue window.
void checkNpcFigures(const Content& content, std::span<const Bytes> figures, Problems& problems);

/// No two people that stand on the same map, placed by its file or recorded there by a scene, wear
/// the same figure; chests and coffers may.
void checkNpcFiguresApart(const Content& content, const World& world, Problems& problems);

/// Spawns, drops and the world map hold what their code trusts: the chances of each object's main
/// drop-event rows and of the miscellaneous drops stay inside their rolls, breakable monsters drop
/// through drop events, each collection scroll lists distinct real monsters under its own flag
/// (the last two rows belong to neither), the world map's places are distinct real maps, and each
/// monster wears a colour variant that its image row's pack holds.
void checkSpawnsAndDrops(const Content& content, Problems& problems);

/// The special actions have the units that the combat code reads by position (the volley's shots,
/// the ice arrow's, charge's and bomb's parts), the charge aims at one enemy, and only the bomb lays
/// bombs.
void checkActionUnits(const Content& content, Problems& problems);

/// The rule tables keep what the character code trusts: standing, walking and the default attacks
/// are followed and aimed as that code expects; each class's skills are authored skills with two
/// essence skills, its stat cycle names stats, its first class action is its default attack and its
/// starting gear is wearable at level 1; every class gets the attributes that would otherwise stay 0,
/// and no status rule that reads the level follows another stat; buff and tick values fit their
/// slots at every skill level; monsters' looks have image packs and strong kinds their values;
/// a monster's own drops stand together, stay within 100 per cent and never include the items
/// whose value a drop would set to the level; the class bonuses are all authored or none.
void checkRuleTables(const Content& content, Problems& problems);
/// A postfix formula of the rule tables at V and L, as the game evaluates it (a division by zero
/// gives 0).
int evaluateFormula(const std::string& formula, int v, int l);

/// The item tables keep what the item code trusts: each id range holds its family of classes and no
/// class more kinds than it has; the kinds the code names stack, are used up and carry fixed values
/// as it expects; only the bomb shows the bomb's icons and no kind the sparkles; only equipment
/// varies; class values never fall up to level 130; fixed options fit a record; no table drops the
/// kinds whose value a drop sets, nor gives the sixteen-slot bag, and scripts grant stacks of at
/// most 127 pieces; a quest drop never splits a monster's own drops; every class has a skill a
/// skill book can teach; no material takes an equipment id; a recipe's result and materials are
/// authored kinds, materials that something hands out, in slots empty or used as a whole that the
/// grid can fill, no two recipes alike, and the improving recipe takes any equipment first; every
/// kind that cannot be worn has one description, which fits the description box.
void checkItemTables(const Content& content, Problems& problems);

/// Once a palette is authored, it words every entry that the code draws with by number, and every
/// entry that StrClr_nColor names.
void checkPalette(const Content& content, Problems& problems);

/// Once the text colours are authored, each colour number's code character is a digit: only a '$'
/// and a digit make a colour code, and any other byte would swallow the character after the code.
void checkTextColours(const Content& content, Problems& problems);

/// The maps that the code enters by id: their size, the cells it places heroes on, and whether
/// saving is allowed there. Run on the campaign, not on the small content of a test.
void checkRequiredMaps(const Content& content, const World& world, Problems& problems);
/// A tapped walk plans over open ground whatever its height, but a walker changes height only
/// through height 6: two open cells side by side must share a height or one of them must be 6.
void checkHeightFences(const World& world, Problems& problems);
/// A piece's cells are edged only against their own piece, so a house wall in a piece's bottom row
/// never meets the ground below and is drawn as roof all the way down, with no front or door:
/// every house in a piece keeps a row of ground under it, unless the piece below it on the map
/// goes on with the house.
void checkHouseFronts(const World& world, Problems& problems);

/// The index holds every registration in order, with text sets of their tables' row counts and
/// image sets as large as the code indexes them.
void checkIndex(const Bundle& bundle, Problems& problems);
/// Every image of the archive, the image packs and the tile sets is one the game can show: see
/// arenaImageProblem; ground tiles are also 32 x 32 and opaque. Each pack holds the sets that the
/// loaders name, none with more images than its set can take.
void checkArenaImages(const Bundle& bundle, Problems& problems);
/// Every drawn frame of a hero's body pack stands on its tile: the image's lowest row lies in the
/// tile's rows and it overlaps the tile's columns.
void checkFigurePlacement(const Bundle& bundle, Problems& problems);

/// The drawn pictures have the sizes the code cuts them at, show no opaque magenta (the game
/// makes it see-through yet keeps its colour, so it fringes and shows when blended), and a
/// picture drawn for a language does not also lie at the top level, which would win over it.
void checkPictures(const Bundle& bundle, Problems& problems);

/// Every authored item shows an icon that item.png draws: the cell lies inside the sheet and is
/// not blank.
void checkItemIcons(const Content& content, const Bundle& bundle, Problems& problems);

/// Each cell lies inside the drawn picture and is not blank (fully transparent).
void checkSheetCells(const std::filesystem::path& source, std::string_view picture, ByteView png,
                     std::span<const NamedCell> cells, Problems& problems);

/// What the run-time blocks of the media arena hold at most on one map with a full party. Each
/// block costs its bytes rounded up to 4 and a 20-byte header.
///
/// Loaded at start and kept for good: every string of the language with the most bytes, each as a
/// block of its own though one that fits the archive's block of that text takes none (and the
/// named heroes' names of three languages and the English map names, which the game keeps for
/// look-ups), the NPC figures and the effect sets. Kept while worn: the looks of the six hero rows,
/// the waiting heroes' too. Per map, and freed by the next map change: the map's tiles and the
/// character image sets. A set is loaded per monster id (one colour variant and the shadows), per
/// hero-like monster (its head on a hero body) and per hero; the cache holds `kCharImageSets` of
/// them, and a map change keeps as many hero sets as the party has members and reloads the
/// members', so up to six hero sets stay through a map change (the heroes' room shows the three
/// waiting heroes beside them too).
struct ArenaEstimate {
    int64_t strings = 0;
    /// The packs that no character set loads: the NPC figures and the effects.
    int64_t startPacks = 0;
    /// Six hero rows, each in the heaviest look of every part slot.
    int64_t worn = 0;
    /// The map, and what it adds.
    int map = -1;
    int64_t mapTiles = 0;
    /// Hero sets, each counted as the heaviest one.
    int heroSets = 0;
    int64_t party = 0;
    /// The heaviest monster sets that can come on the map, as many as the cache leaves room for; a
    /// hero-like monster counts with its outfit, an opponent as a hero in the heaviest looks.
    int monsterSets = 0;
    int64_t monsters = 0;

    int64_t total() const { return strings + startPacks + worn + mapTiles + party + monsters; }
};
/// The estimate of every map, by id.
std::vector<ArenaEstimate> estimateArenaByMap(const Content& content, const Bundle& bundle);
/// The worst map's estimate.
ArenaEstimate estimateArena(const Content& content, const Bundle& bundle);

/// The monsters whose image sets a map can load: `sure` are those its spawn points, the hunts
/// that spawn there and the scenes played there bring, with the stand-ins of ordinary spawns;
/// `possible` adds what they and the party can summon and what an ambush from a chest or a kill
/// can bring (each monster of the ten levels up to the dropper's).
struct MapMonsters {
    std::set<int> sure;
    std::set<int> possible;
    /// Online opponents that can come in (hero rows of other players).
    int opponents = 0;
};
MapMonsters monstersOnMap(const Content& content, const Bundle& bundle, int map);
/// The bytes of the image set that monster `id` loads; 0 when it loads none.
int64_t monsterSetCost(const Content& content, const Bundle& bundle, int id);
/// The heaviest hero set: a body and a head, the knight's second pair too.
int64_t heaviestHeroSet(const Bundle& bundle);

/// The character image cache has room for every monster that surely comes on a map beside six hero
/// sets; a set that finds no room is never loaded, and its monster never shows.
void checkImageSets(const Content& content, const Bundle& bundle, Problems& problems);

/// The checks that need the whole bundle: drawn sheets and pictures, the index, images and the
/// arena budget.
void checkBundle(const Content& content, const Bundle& bundle, Problems& problems);

/// The help pages are worded and fit their window, and the store's products can be granted as the
/// grant expects: the stackable ones stack and the bag and hero seal do not; each has a name.
void checkOverlayData(const Content& content, Problems& problems);

}  // namespace pack
