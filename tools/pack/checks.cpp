#include "checks.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "content.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/character_packs.h"
#include "game/data/compiled_columns.h"
#include "game/data/ids/actions.h"
#include "game/data/ids/event_commands.h"
#include "game/data/ids/events.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/monsters.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/quests.h"
#include "game/data/ids/services.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/text_formats.h"
#include "game/data/ids/texts.h"
#include "game/data/image_packs.h"
#include "game/data/map_records.h"
#include "game/data/registrations.h"
#include "game/data/strings.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/help.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/overlay/products.h"
#include "game/story/shop_bands.h"
#include "host/font.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"
#include "text_fit.h"

namespace pack {

Rows::Rows(const Content& content, const Table& table) : rows(content.tables.at(std::string(table.name))) {}

int Rows::operator()(const NumberColumn& column, int row) const {
    const auto cells = rows.cells.find(std::string(column.field));
    if (cells == rows.cells.end() || row < 0 || static_cast<size_t>(row) >= cells->second.size())
        return column.options.blank;
    return cells->second[static_cast<size_t>(row)];
}

std::string english(const Content& content, const TextColumnBase& column, int row) {
    const auto set = content.texts.find("en");
    if (set == content.texts.end()) return "";
    const auto rows = set->second.find(column.name());
    if (rows == set->second.end()) return "";
    const auto text = rows->second.find(row);
    return text == rows->second.end() ? "" : text->second;
}
namespace {
namespace fs = std::filesystem;

/// What each recipe number makes: the game fixes it, whatever the recipe asks for.
constexpr std::array<int, 55> kRecipeResults = {
    319, 320, 321, 322, 11000,                           // the ether stones, the chaos recipe
    325, 333, 326, 334, 329,   330, 331, 328, 332, 335,  // 5-14
    293, 294, 295, 296, 297,   298,                      // the potions
    299, 300, 301, 302, 303,   304, 305,                 // 21-27
    311, 306, 307, 307, 306,   310, 312, 312,            // 28-35
    314, 315, 316, 316, 504,                             // the bags, 40
    204, 206, 208, 210, 214,   215, 216, 217, 218, 219,  // the unique items
    242, 240, 236, 255,                                  // the epic items
};

/// The evaluator's stack; a deeper formula overruns it.
constexpr size_t kFormulaStack = 64;

int64_t blockCost(size_t bytes) {
    return static_cast<int64_t>((bytes + 3) / 4 * 4) + kMediaHeaderSize;
}

const TextColumnBase* const kFormulaColumns[] = {&ActUnit_strValueExp1, &ActUnit_strValueExp2,
                                                 &ItemClass_strExpress, &StatusD_strExpress};

struct NamedTable {
    EnumNames (*names)();
    const Table& table;
    const char* header;
};

const NamedTable kNamedTables[] = {
    {enumNames<MapId::Id, 256>, MapInfo, "ids/maps.h"},
    {enumNames<ItemId::Id, 545>, ItemData, "ids/items.h"},
    {enumNames<MonsterId::Id, 216>, Monster, "ids/monsters.h"},
    {enumNames<NpcId::Id, 187>, NPCData, "ids/npcs.h"},
    {enumNames<NpcFunc::Id, kNpcFuncCount>, NPCType, "ids/services.h"},
    {enumNames<ActionId::Id, 97>, ActData, "ids/actions.h"},
    {enumNames<EventId::Id, 76>, Evt, "ids/events.h"},
    {enumNames<QuestId::Id, 195>, QuestData, "ids/quests.h"},
};

/// The sizes of the images of every set in an image pack.
int64_t imagePackCost(ByteView pack) {
    const uint32_t sets = ByteReader(pack).littleEndian(4);
    int64_t cost = 0;
    TvePackEntry entry;
    for (uint32_t set = 0; set < sets && readTvePackEntry(pack, set, entry); ++set)
        for (const uint32_t size : entry.size)
            if (size) cost += blockCost(size);
    return cost;
}

/// Every entry of one language's string files becomes a block of its own; an empty text frees
/// its block instead.
int64_t stringCost(ByteView index) {
    int64_t cost = 0;
    ByteReader reader(index, strfile::kHeaderSize);
    while (reader.remaining() >= strfile::kNameSize + 8) {
        reader.skip(strfile::kNameSize);
        const uint32_t begin = reader.littleEndian(4), end = reader.littleEndian(4);
        if (end > begin) cost += blockCost(end - begin);
    }
    return cost;
}

/// A map as the loader lays it, pieces put together: its distinct tiles in the order it lists
/// them, and the objects of its record and of every piece.
struct LaidMap {
    std::vector<int> tiles;
    std::vector<MapObjectEntry> objects;
};

LaidMap laidMap(const Bundle& bundle, int map) {
    LaidMap laid;
    const auto index = bundle.files.find(kMapIndexFile), data = bundle.files.find(kMapDataFile);
    if (index == bundle.files.end() || data == bundle.files.end()) return laid;
    const auto record = recordOf(index->second, data->second, map);
    if (!record) return laid;
    auto add = [&](const TileRecord& piece) {
        for (int tile : piece.tileIds)
            if (std::ranges::find(laid.tiles, tile) == laid.tiles.end()) laid.tiles.push_back(tile);
        laid.objects.insert(laid.objects.end(), piece.objects.begin(), piece.objects.end());
    };
    if (MapPatternInfo[static_cast<size_t>(map)] == 0) {
        if (const auto plain = decodeTileRecord(*record)) add(*plain);
        return laid;
    }
    const auto patterned = decodePatternMapRecord(*record);
    if (!patterned) return laid;
    const auto pieceIndex = bundle.files.find(kPatternIndexFile),
               pieceData = bundle.files.find(kPatternDataFile);
    if (pieceIndex != bundle.files.end() && pieceData != bundle.files.end())
        for (int piece : patterned->pieces)
            if (const auto bytes = recordOf(pieceIndex->second, pieceData->second, piece))
                if (const auto tilesOfPiece = decodeTileRecord(*bytes)) add(*tilesOfPiece);
    laid.objects.insert(laid.objects.end(), patterned->objects.begin(), patterned->objects.end());
    return laid;
}

/// A text in `language`, falling back to English as the string files do.
std::string textIn(const Content& content, const std::string& language, const std::string& column, int row) {
    for (const std::string& from : {language, std::string("en")}) {
        const auto set = content.texts.find(from);
        if (set == content.texts.end()) continue;
        if (const auto rows = set->second.find(column); rows != set->second.end())
            if (const auto text = rows->second.find(row); text != rows->second.end()) return text->second;
    }
    return "";
}

/// The language folder whose file words that text as `textIn` finds it, and the line.
std::pair<std::string, int> wordedAt(const Content& content, const std::string& language,
                                     const std::string& column, int row) {
    if (const int line = content.textLine(language, column, row)) return {language, line};
    return {"en", content.textLine("en", column, row)};
}

/// The widest number field the game's formatter takes.
constexpr int kMaxNumberWidth = 15;

const TextColumnBase& columnOf(TextList list) {
    switch (list) {
    case TextList::Messages: return TextStr_strText;
    case TextList::Symbols: return Symbol_strText;
    case TextList::Phrases: break;
    }
    return WV_CONST_STRING;
}

/// Calls `each(language, row, text)` for every worded text of the run in every language.
template <typename Each>
void eachWorded(const Content& content, const TextColumnBase& column, int first, int last, Each&& each) {
    const std::string name = column.name();
    for (const auto& [language, set] : content.texts) {
        const auto rows = set.find(name);
        if (rows == set.end()) continue;
        for (auto text = rows->second.lower_bound(first); text != rows->second.end() && text->first <= last;
             ++text)
            each(language, text->first, text->second);
    }
}

/// What a number placeholder is: "%d", "%3d" or "%03d", with a width the formatter takes.
bool isNumberPlaceholder(std::string_view placeholder) {
    if (placeholder.size() < 2 || placeholder.front() != '%' || placeholder.back() != 'd') return false;
    const std::string_view digits = placeholder.substr(1, placeholder.size() - 2);
    if (digits.empty()) return true;
    int width = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), width);
    return error == std::errc{} && end == digits.data() + digits.size() && width <= kMaxNumberWidth;
}

/// A cell that a walker can stand on and that no object of the map takes.
bool isFreeCell(const TileRecord& laid, int x, int y) {
    if (x < 0 || y < 0 || x >= laid.width || y >= laid.height) return false;
    if (laid.info[static_cast<size_t>(y * laid.width + x)].blocking) return false;
    for (const UpperCell& upper : laid.upper)
        if (upper.x == x && upper.y == y && upper.info.blocking) return false;
    return std::ranges::none_of(laid.objects,
                                [&](const MapObjectEntry& object) { return object.x == x && object.y == y; });
}

struct Spot {
    int x, y;
};

/// A map that the code enters by its id.
struct RequiredMap {
    int id;
    /// Whether the campaign cannot start without it; the others are checked once authored.
    bool mustExist;
    int width = 0;  // 0: any size
    int height = 0;
    std::vector<Spot> freeCells;  // where the code places heroes or arrivals
    bool noMonsters = false;
    bool noObjects = false;
};

const RequiredMap kRequiredMaps[] = {
    // The heroes' room: waiting heroes stand on fixed cells, and the waiting hero takes NPC slot 0.
    {0, false, 0, 0, {{2, 3}, {4, 3}, {6, 3}, {8, 3}, {8, 5}, {5, 9}}, true, true},
    // The backdrop of character creation.
    {238, true, 15, 10, {{3, 6}}, true},
    // The online town: where arrivals stand.
    {240, true, 0, 0, {{11, 14}, {12, 14}, {13, 14}}},
    {243, false, 0, 0, {{3, 10}, {12, 11}, {7, 14}}},
    // The bonus hub: where a fallen hero revives.
    {244, false, 0, 0, {{7, 8}}},
};

/// Maps where saving would record a place the game cannot be resumed in.
constexpr int kNoSaveMaps[] = {0, 238, 241, 242, 243, 244};
/// The online town is where a saved game returns to after online play.
constexpr int kSaveableMaps[] = {240};

/// Image sets that the code indexes up to a fixed image; the set must reach it.
struct SetMinimum {
    std::string_view name;
    size_t images;
};
const SetMinimum kSetMinimums[] = {
    {"imgUI_Num", 17},    // the key labels
    {"imgUI_Text", 8},    // the captions, 7 the OK
    {"imgUI_TabOff", 7},  // the tabs
    {"imgButton", 4},     // cap, two slices, cap
    {"imgMenuStr", 5},    // the menu's options, 4 help
    // Sets of the image packs.
    {"imgTouchEffect", 9},  // the frames of a touch
    {"imgTarget", 10},      // 0-4 ground or NPC, 5-9 enemy
    {"imgEffect_Mine", 4},  // the mine's frames
    {"imgEffect_Fire", 5},  // the burning frames
    {"imgEffect_Cold", 5},  // the freezing frames
};

/// The least number of images a set must hold, or 0 when the code names none.
size_t minimumImages(std::string_view set) {
    for (const SetMinimum& minimum : kSetMinimums)
        if (minimum.name == set) return minimum.images;
    return 0;
}

/// One block of the archive: what a handle points at.
std::optional<ByteView> blockOf(ByteView archive, uint32_t handle) {
    constexpr uint32_t kHeader = 20;
    if (handle < kHeader || handle > archive.size()) return std::nullopt;
    ByteReader header(archive, handle - kHeader + 8);
    const uint32_t length = header.bigEndian(4);
    if (length < kHeader || handle - kHeader + length > archive.size()) return std::nullopt;
    return archive.subspan(handle, length - kHeader);
}

/// The first fault of one image, given where it is; false when it has none.
bool reportImage(ByteView image, const std::string& where, const std::string& file, Problems& problems) {
    if (const char* fault = arenaImageProblem(image)) {
        problems.add(file, 0, where + ": " + fault);
        return true;
    }
    return false;
}

/// The least size of a picture: the code cuts fixed cells from it, so it may be larger.
struct PictureSize {
    std::string_view name;
    int width, height;
};
const PictureSize kPictureSizes[] = {
    {"logo.png", 253, 52},        {"agree.png", 480, 320},    {"i_04.png", 494, 425},
    {"i_05.png", 512, 512},       {"022.png", 512, 512},      {"011.png", 512, 512},
    {"033.png", 512, 512},        {"i_01.png", 512, 512},     {"i_03.png", 512, 512},
    {"skill_icon.png", 512, 512}, {"worldmap.png", 512, 512}, {"npc_01.png", 512, 512},
    {"npc_02.png", 512, 512},     {"npc_03.png", 512, 512},   {"item.png", 512, 448},
    {"i_06.png", 228, 250},       {"i_07.png", 256, 190},     {"done01.png", 160, 42},
    {"done02.png", 160, 42},      {"i_00.png", 469, 399},     {"pad_touch.png", 480, 320},
    {"pad_key.png", 480, 320},
};

/// Opaque magenta, which the game's picture loader turns see-through but keeps.
constexpr uint32_t kOpaqueMagenta = 0xFFFF00FF;  // alpha, red, green, blue

/// Palette entries the code draws with by number: white and black, the text colours, and the
/// colours of target names from far weaker to far stronger.
constexpr int kHardWiredColours[] = {0, 1, 2, 3, 19, 55, 61, 66, 80, 92, 109, 121, 129, 137};

/// A column whose values outside `allowed` the code ignores without a word.
struct ValueSet {
    const NumberColumn& column;
    std::vector<std::pair<int, int>> allowed;  // ranges, both ends included
    const char* meaning;
};
const ValueSet kValueSets[] = {
    {MapInfo_nSound, {{0, 12}, {36, 38}}, "a map's tune or ambience"},
    {Evt_nSound, {{0, 1}, {8, 8}, {10, 10}, {36, 36}}, "an event's sound"},
};

/// A text copied into a byte field of fixed size, its terminating zero aside.
struct TextBytes {
    const TextColumnBase& column;
    size_t bytes;
};
const TextBytes kTextBytes[] = {
    {Class_strName, 8},     // offered as a hero's name, which holds 8 bytes
    {MapInfo_strName, 63},  // the map's name field
};

/// Script commands that move the party between maps.
constexpr int kLoadMapCommand = 45;
constexpr int kPlaceHeroCommand = 49;

cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length) {
    auto* view = static_cast<ByteView*>(closure);
    if (view->size() < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(view->begin(), length, data);
    *view = view->subspan(length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string formulaFault(std::string_view formula) {
    // A value is known when it depends on no argument; only a known zero divisor is a sure fault,
    // since the game answers 0 for a division by zero at run time.
    std::vector<std::optional<int64_t>> stack;
    std::istringstream tokens{std::string(formula)};
    std::string token;
    while (tokens >> token) {
        if (token == "V" || token == "L") {
            stack.emplace_back();
        } else if (token.size() == 1 && std::string_view("+-*/").find(token[0]) != std::string_view::npos) {
            if (stack.size() < 2) return "\"" + token + "\" needs two values before it";
            const std::optional<int64_t> right = stack.back();
            stack.pop_back();
            std::optional<int64_t>& left = stack.back();
            if (token == "/" && right == 0) return "it divides by zero";
            if (!left || !right)
                left.reset();
            else
                left = token == "+"   ? *left + *right
                       : token == "-" ? *left - *right
                       : token == "*" ? *left * *right
                                      : *left / *right;
        } else {
            int64_t value = 0;
            const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
            if (error != std::errc{} || end != token.data() + token.size() || value < 0)
                return "\"" + token + "\" is not a number, V, L or an operator";
            stack.emplace_back(value);
        }
        if (stack.size() > kFormulaStack) return "it needs more than 64 values at once";
    }
    // What a formula leaves on the stack, the next one finds there.
    if (stack.size() != 1)
        return stack.empty() ? "it is empty" : "it leaves " + std::to_string(stack.size()) + " values";
    return "";
}

void checkFormulas(const Content& content, Problems& problems) {
    const TextSet& english = content.texts.at("en");
    for (const TextColumnBase* column : kFormulaColumns) {
        const fs::path file = content.root / "text" / "en" / (std::string(column->table.source) + ".txt");
        const std::string name = column->name();
        const auto rows = english.find(name);
        if (rows != english.end())
            for (const auto& [row, formula] : rows->second)
                if (const std::string fault = formulaFault(formula); !fault.empty())
                    problems.add(file, content.textLine("en", name, row),
                                 name + "[" + std::to_string(row) + "] \"" + formula + "\": " + fault);
        // The game evaluates the text of the player's language, so all must agree.
        for (const auto& [language, set] : content.texts) {
            if (language == "en" || !set.contains(name)) continue;
            for (const auto& [row, formula] : set.at(name)) {
                const bool same =
                    rows != english.end() && rows->second.contains(row) && rows->second.at(row) == formula;
                if (!same)
                    problems.add(
                        content.root / "text" / language / (std::string(column->table.source) + ".txt"),
                        content.textLine(language, name, row),
                        name + "[" + std::to_string(row) + "] differs from the English formula");
            }
        }
    }
}

void checkNamedRows(const Content& content, Problems& problems) {
    for (const NamedTable& named : kNamedTables) {
        const auto rows = content.tables.find(std::string(named.table.name));
        if (rows == content.tables.end()) continue;
        const EnumNames names = named.names();
        for (size_t id = 0; id < names.size() && named.table.contains(static_cast<int>(id)); ++id) {
            if (names[id].empty()) continue;
            const std::string key = snakeCase(names[id]);
            const int at = rows->second.rowOf(key);
            const std::string& authored = rows->second.keys[id];
            if (at >= 0 && at != static_cast<int>(id))
                problems.add(rows->second.file, rows->second.lineOf(at),
                             "\"" + key + "\" is row " + std::to_string(at) + ", but " + named.header +
                                 " names it " + std::to_string(id));
            else if (!authored.empty() && authored != key)
                problems.add(rows->second.file, rows->second.lineOf(static_cast<int>(id)),
                             "row " + std::to_string(id) + " is \"" + authored + "\", but " + named.header +
                                 " names it \"" + key + "\"");
        }
    }
}

void checkCodeTexts(const Content& content, Problems& problems) {
    struct CodeTexts {
        EnumNames (*names)();
        const TextColumnBase& column;
        const char* header;
    };
    const CodeTexts lists[] = {
        {enumNames<Text, TextStr.rows>, TextStr_strText, "ids/texts.h"},
        {enumNames<Sym, Symbol.rows>, Symbol_strText, "ids/symbols.h"},
        {enumNames<Phrase, ConstString.rows>, WV_CONST_STRING, "ids/phrases.h"},
    };
    for (const CodeTexts& list : lists) {
        const EnumNames names = list.names();
        const fs::path file = content.root / "text" / "en" / (std::string(list.column.table.source) + ".txt");
        for (size_t row = 0; row < names.size(); ++row)
            if (!names[row].empty() && !content.textLine("en", list.column.name(), static_cast<int>(row)))
                problems.add(file, 0,
                             "\"" + snakeCase(names[row]) + "\" (row " + std::to_string(row) + "), which " +
                                 list.header + " names for the game to show, is not worded");
    }
}

void checkNames(const Content& content, Problems& problems) {
    constexpr int kNameFieldWidth = 90, kNameFontSize = 13;
    host::SystemFont* font = host::SystemFont::shared();
    auto namesIn = [&](const std::string& language) {
        std::vector<std::string> names{
            textIn(content, language, TextStr_strText.name(), static_cast<int>(Text::DefaultName))};
        for (int row = 0; row < Class.rows; ++row)
            names.push_back(textIn(content, language, Class_strName.name(), row));
        for (int row = 0; row < HeroN.rows; ++row)
            names.push_back(textIn(content, language, HeroN_strName.name(), row));
        return names;
    };
    const std::vector<std::string> english = namesIn("en");
    for (const char* language : kLanguageFolders) {
        // A language that words none of these names shows the English ones, checked once.
        if (language != std::string_view("en") && namesIn(language) == english) continue;
        const std::string defaultName =
            textIn(content, language, TextStr_strText.name(), static_cast<int>(Text::DefaultName));
        const auto [nameFolder, nameLine] =
            wordedAt(content, language, TextStr_strText.name(), static_cast<int>(Text::DefaultName));
        const fs::path messages = content.root / "text" / nameFolder / "messages.txt";
        if (!defaultName.empty()) {
            if (defaultName.find(' ') != std::string::npos)
                problems.add(messages, nameLine, "the default name \"" + defaultName + "\" holds a blank");
            // Without the system font the game cannot run either; there is nothing to measure with.
            if (font && font->measure(kNameFontSize, defaultName).width > kNameFieldWidth)
                problems.add(messages, nameLine,
                             "the default name \"" + defaultName + "\" is wider than the " +
                                 std::to_string(kNameFieldWidth) + "-pixel name field");
        }
        std::set<std::string> taken{defaultName};
        for (int row = 0; row < Class.rows; ++row) {
            const std::string className = textIn(content, language, Class_strName.name(), row);
            taken.insert(className);
        }
        taken.erase("");
        for (int row = 0; row < HeroN.rows; ++row) {
            const std::string name = textIn(content, language, HeroN_strName.name(), row);
            const auto [heroFolder, heroLine] = wordedAt(content, language, HeroN_strName.name(), row);
            if (!name.empty() && !taken.insert(name).second)
                problems.add(content.root / "text" / heroFolder / "named_heroes.txt", heroLine,
                             "the named hero " + std::to_string(row) + " \"" + name +
                                 "\" shares its name with another hero, a class or the default name");
        }
    }
}

std::string templateFault(std::string_view text, std::string_view fills, bool mayOmit) {
    const std::vector<std::string> found = placeholders(text);
    if (found.empty() && mayOmit) return "";
    if (found.size() != fills.size()) {
        const std::string wanted =
            fills.empty() ? "none" : std::to_string(fills.size()) + " (" + std::string(fills) + ")";
        return "it holds " + std::to_string(found.size()) + " placeholders where the code fills in " + wanted;
    }
    for (size_t i = 0; i < found.size(); ++i) {
        const bool fits = fills[i] == 's' ? found[i] == "%s" : isNumberPlaceholder(found[i]);
        if (!fits)
            return "\"" + found[i] + "\" stands where the code fills in " +
                   (fills[i] == 's' ? "a name (%s)" : "a number (%d, at most 15 wide)");
    }
    if (fills.find('s') != std::string_view::npos && text.find("%%") != std::string_view::npos)
        return "a name template shows \"%%\" as it stands";
    return "";
}

void checkTextFormats(const Content& content, Problems& problems) {
    auto fileOf = [&](const std::string& language, const TextColumnBase& column) {
        return content.root / "text" / language / (std::string(column.table.source) + ".txt");
    };
    for (const TextFormat& format : kTextFormats) {
        const TextColumnBase& column = columnOf(format.list);
        eachWorded(content, column, format.first, format.last,
                   [&](const std::string& language, int row, const std::string& text) {
                       if (const std::string fault = templateFault(text, format.fills, format.mayOmit);
                           !fault.empty())
                           problems.add(
                               fileOf(language, column), content.textLine(language, column.name(), row),
                               column.name() + "[" + std::to_string(row) + "] \"" + text + "\": " + fault);
                   });
    }
    // A skill's unit lines are formatted with the unit's value, which is a number.
    eachWorded(content, ActUnit_strDesc, 0, ActUnit.rows - 1,
               [&](const std::string& language, int row, const std::string& text) {
                   if (const std::string fault = templateFault(text, "d", true); !fault.empty())
                       problems.add(fileOf(language, ActUnit_strDesc),
                                    content.textLine(language, ActUnit_strDesc.name(), row),
                                    ActUnit_strDesc.name() + "[" + std::to_string(row) + "] \"" + text +
                                        "\": " + fault);
               });
    for (const LeadingBreak& lines : kLeadingBreaks) {
        const TextColumnBase& column = columnOf(lines.list);
        eachWorded(content, column, lines.first, lines.last,
                   [&](const std::string& language, int row, const std::string& text) {
                       if (!text.starts_with('&'))
                           problems.add(fileOf(language, column),
                                        content.textLine(language, column.name(), row),
                                        column.name() + "[" + std::to_string(row) +
                                            "] must begin with \"&\", or it runs into the line before");
                   });
    }
    for (const FixedText& fixed : kFixedTexts) {
        const TextColumnBase& column = columnOf(fixed.list);
        eachWorded(content, column, fixed.row, fixed.row,
                   [&](const std::string& language, int row, const std::string& text) {
                       if (text != fixed.text)
                           problems.add(fileOf(language, column),
                                        content.textLine(language, column.name(), row),
                                        column.name() + "[" + std::to_string(row) + "] must read \"" +
                                            std::string(fixed.text) + "\", which the text layout reads");
                   });
    }
}

void checkValueSets(const Content& content, Problems& problems) {
    for (const ValueSet& set : kValueSets) {
        const TableRows& rows = content.tables.at(std::string(set.column.table.name));
        const std::vector<int>& values = rows.cells.at(std::string(set.column.field));
        for (size_t row = 0; row < rows.keys.size(); ++row) {
            if (!rows.lineOf(static_cast<int>(row))) continue;
            const int value = values[row];
            if (std::ranges::none_of(
                    set.allowed, [&](auto range) { return range.first <= value && value <= range.second; }))
                problems.add(rows.file, rows.lineOf(static_cast<int>(row)),
                             set.column.name() + ": " + std::to_string(value) + " is not " + set.meaning +
                                 " that the game plays");
        }
    }
    for (const TextBytes& limit : kTextBytes)
        for (const auto& [language, set] : content.texts) {
            const auto rows = set.find(limit.column.name());
            if (rows == set.end()) continue;
            for (const auto& [row, text] : rows->second)
                if (text.size() > limit.bytes)
                    problems.add(
                        content.root / "text" / language / (std::string(limit.column.table.source) + ".txt"),
                        content.textLine(language, limit.column.name(), row),
                        limit.column.name() + "[" + std::to_string(row) + "] takes " +
                            std::to_string(text.size()) + " bytes, more than its " +
                            std::to_string(limit.bytes));
        }
    checkInertPadding(content, problems);
    checkShops(content, problems);
}

namespace {
/// One cell of the content, padding included.
int cellOf(const Content& content, const NumberColumn& column, int row) {
    const auto table = content.tables.find(std::string(column.table.name));
    if (table == content.tables.end()) return column.options.blank;
    const auto cells = table->second.cells.find(std::string(column.field));
    return cells == table->second.cells.end() ? column.options.blank
                                              : cells->second[static_cast<size_t>(row)];
}

/// Why `row` of a table would be acted on, or empty when it is inert.
using LiveReason = std::string (*)(const Content& content, int row);

/// The reason when the cell names a row of `target`, else empty.
std::string naming(const Content& content, const NumberColumn& column, int row, const Table& target,
                   const char* what) {
    const int value = cellOf(content, column, row);
    return target.contains(value) ? column.name() + " names " + what + " " + std::to_string(value) : "";
}

std::string firstOf(std::initializer_list<std::string> reasons) {
    for (const std::string& reason : reasons)
        if (!reason.empty()) return reason;
    return "";
}

std::string liveQuestLink(const Content& content, int row) {
    return firstOf({naming(content, QuestLink_nQuest, row, QuestData, "quest"),
                    naming(content, QuestLink_nPreQuest, row, QuestData, "quest")});
}

// A spawn row is loaded only on its map while its quest runs, so either not being real is enough.
std::string liveQuestGen(const Content& content, int row) {
    const std::string map = naming(content, QuestGen_nMap, row, MapInfo, "map");
    const std::string quest = naming(content, QuestGen_nQuest, row, QuestData, "quest");
    return map.empty() || quest.empty() ? "" : map + " and " + quest;
}

std::string liveQuest(const Content& content, int row) {
    const int type = cellOf(content, QuestData_nType, row);
    return type == kScriptedQuestType ? "" : "QuestData_nType is " + std::to_string(type) + ", not scripted";
}

std::string liveNpcPage(const Content& content, int row) {
    return naming(content, NPCDlg_nNPC, row, NPCData, "NPC");
}

std::string liveNpcService(const Content& content, int row) {
    return naming(content, NPCSpec_nNPCData, row, NPCData, "NPC");
}

std::string livePortal(const Content& content, int row) {
    return naming(content, Portal_nNPCData, row, NPCData, "NPC");
}

std::string liveDialogue(const Content& content, int row) {
    const int condition = cellOf(content, DlgProc_nCondType, row);
    if (condition >= kNeverOpensDialogue) return "";
    const std::string npc = naming(content, DlgProc_nNPC, row, NPCData, "NPC");
    return npc.empty() ? "" : npc + " and opens under condition " + std::to_string(condition);
}

std::string liveMapLink(const Content& content, int row) {
    return firstOf({naming(content, MapLink_nMap1, row, MapInfo, "map"),
                    naming(content, MapLink_nMap2, row, MapInfo, "map")});
}

std::string liveScrollEntry(const Content& content, int row) {
    return naming(content, NScroll_nMonster, row, Monster, "monster");
}

// An event fires when all its conditions hold, so it stays still only while one of them never does.
std::string liveEvent(const Content& content, int row) {
    const int begin = cellOf(content, Evt_nCondBegin, row), end = cellOf(content, Evt_nCondEnd, row);
    if (begin >= end) return "it has no conditions and fires at once";
    for (int condition = begin; condition < end && EvtCond.contains(condition); ++condition)
        if (cellOf(content, EvtCond_nType, condition) == kNeverCondition) return "";
    return "none of its condition rows " + std::to_string(begin) + "-" + std::to_string(end - 1) +
           " is of kind " + std::to_string(kNeverCondition) + ", which never holds";
}

static_assert(!QuestData.contains(kNoQuest) && !MapInfo.contains(kNoMap) && !NPCData.contains(kNoNpc) &&
              !Monster.contains(kNoMonster) && EvtCond.contains(kNeverConditionRow));

struct PaddingRule {
    const Table& table;
    LiveReason live;
};

const PaddingRule kPaddingRules[] = {
    {QuestLink, liveQuestLink}, {QuestGen, liveQuestGen}, {QuestData, liveQuest},  {NPCDlg, liveNpcPage},
    {NPCSpec, liveNpcService},  {Portal, livePortal},     {DlgProc, liveDialogue}, {MapLink, liveMapLink},
    {NScroll, liveScrollEntry}, {Evt, liveEvent},
};
}  // namespace

// The shops and the crafting service read these tables by fixed numbers.
namespace {
constexpr int kConsumableCategory = 12;
constexpr int kStallExcludedClass = 23;
constexpr int kSoldInShops = 0x40;
/// The stall lists 12 goods; its consumables come first and equipment fills the rest.
constexpr int kMostStallConsumables = 9;
constexpr int kRecipeImprovesItem = 11000;
constexpr int kRecipeAnyWearable = 10000;
constexpr int kMostPiecesInAStack = 50;
/// Where each class shop opens when its kept tab is not one of its classes.
struct ShopOpening {
    int groupBit;
    int firstClass;
};
constexpr ShopOpening kShopOpenings[] = {{0x20, 9}, {0x10, 1}};
/// The classes of either class shop, and the two of them that never get a tab.
constexpr int kClassShopGroups = 0x30;
constexpr int kUntabbedClasses[] = {6, 18};
/// Kinds of these flags are not the smiths' plain stock: fixed options (4), epic (16), unique (32).
constexpr int kFixedOptionsKind = 0x04, kOneOfAKind = 0x10 | 0x20;

/// What the smiths of each level band sell: every plain piece of their tabs' classes inside the
/// band, so that no tab stops short of its band's top while the ladder goes on; and never an epic
/// or unique piece, which they would forge again on every visit.
void checkSmithsStock(const Content& content, Problems& problems) {
    const TableRows& items = content.tables.at(std::string(ItemData.name));
    for (int id = 0; id < ItemData.rows; ++id) {
        if (!items.lineOf(id)) continue;
        const int c = cellOf(content, ItemData_nClass, id);
        if (!ItemClass.contains(c) || !(cellOf(content, ItemClass_nType, c) & kClassShopGroups) ||
            std::ranges::find(kUntabbedClasses, c) != std::end(kUntabbedClasses))
            continue;
        const int type = cellOf(content, ItemData_nType, id),
                  level = cellOf(content, ItemData_nLevelLimit, id);
        const std::string item =
            "item " + std::to_string(id) + " (" + items.keys[static_cast<size_t>(id)] + ")";
        if (type & kOneOfAKind) {
            if (type & kSoldInShops)
                problems.add(items.fileOf(id), items.lineOf(id),
                             item +
                                 " is epic or unique but sold in shops (nType flag 64): the smiths would "
                                 "forge it anew on every visit");
            continue;
        }
        if ((type & (kFixedOptionsKind | kSoldInShops)) != 0) continue;
        std::string maps;
        for (const ShopBand& band : kShopBands)
            if (level >= band.low && level <= band.high)
                maps += (maps.empty() ? "" : ", ") + std::to_string(band.map);
        if (!maps.empty())
            problems.add(items.fileOf(id), items.lineOf(id),
                         item + " is plain gear of level " + std::to_string(level) +
                             " but not sold in shops (nType flag 64), though the class shops of maps " +
                             maps + " sell its level: their tab of class " + std::to_string(c) +
                             " would stop short of it");
    }
}
/// A class tab lists the goods of its band in id order, three to a row; two side by side in a row
/// that show one icon cannot be told apart at a glance.
void checkTabNeighbours(const Content& content, Problems& problems) {
    constexpr int kGoodsColumns = 3;
    const TableRows& items = content.tables.at(std::string(ItemData.name));
    for (int c = 0; c < ItemClass.rows; ++c) {
        if (!(cellOf(content, ItemClass_nType, c) & kClassShopGroups) ||
            std::ranges::find(kUntabbedClasses, c) != std::end(kUntabbedClasses))
            continue;
        for (const ShopBand& band : kShopBands) {
            std::vector<int> goods;
            for (int id = 0; id < ItemData.rows; ++id) {
                const int level = cellOf(content, ItemData_nLevelLimit, id);
                if (items.lineOf(id) && cellOf(content, ItemData_nClass, id) == c &&
                    (cellOf(content, ItemData_nType, id) & kSoldInShops) && level >= band.low &&
                    level <= band.high)
                    goods.push_back(id);
            }
            for (size_t i = 0; i + 1 < goods.size(); ++i) {
                const int left = goods[i], right = goods[i + 1];
                const int icon = cellOf(content, ItemData_nImageIndex, left);
                if (i % kGoodsColumns == kGoodsColumns - 1 ||
                    icon != cellOf(content, ItemData_nImageIndex, right))
                    continue;
                problems.add(items.fileOf(right), items.lineOf(right),
                             "items " + std::to_string(left) + " (" + items.keys[static_cast<size_t>(left)] +
                                 ") and " + std::to_string(right) + " (" +
                                 items.keys[static_cast<size_t>(right)] + ") stand side by side on map " +
                                 std::to_string(band.map) + "'s tab of class " + std::to_string(c) +
                                 " with the same icon " + std::to_string(icon));
            }
        }
    }
}
}  // namespace

void checkShops(const Content& content, Problems& problems) {
    const TableRows& items = content.tables.at(std::string(ItemData.name));
    const TableRows& classes = content.tables.at(std::string(ItemClass.name));
    int stallGoods = 0;
    for (int id = 0; id < ItemData.rows; ++id) {
        const int c = cellOf(content, ItemData_nClass, id);
        if (!ItemClass.contains(c) || c == kStallExcludedClass) continue;
        if (cellOf(content, ItemClass_nCategory, c) == kConsumableCategory &&
            (cellOf(content, ItemData_nType, id) & kSoldInShops))
            ++stallGoods;
    }
    if (stallGoods > kMostStallConsumables)
        problems.add(items.file, 0,
                     std::to_string(stallGoods) +
                         " consumables are sold at the stall, which leaves too little of "
                         "its 12 goods for equipment; sell at most " +
                         std::to_string(kMostStallConsumables));
    for (const ShopOpening& shop : kShopOpenings) {
        bool used = false;
        for (int c = 0; c < ItemClass.rows; ++c)
            used = used || (cellOf(content, ItemClass_nType, c) & shop.groupBit);
        if (used && !(cellOf(content, ItemClass_nType, shop.firstClass) & shop.groupBit))
            problems.add(classes.file, classes.lineOf(shop.firstClass),
                         "class " + std::to_string(shop.firstClass) +
                             " opens the shop of the classes flagged " + std::to_string(shop.groupBit) +
                             " in ItemClass_nType, so it needs that flag");
    }
    checkSmithsStock(content, problems);
    checkTabNeighbours(content, problems);
    const TableRows& recipes = content.tables.at(std::string(MixInfo.name));
    const NumberColumn* materials[] = {&MixInfo_nMaterial1, &MixInfo_nMaterial2, &MixInfo_nMaterial3,
                                       &MixInfo_nMaterial4};
    const NumberColumn* counts[] = {&MixInfo_nCount1, &MixInfo_nCount2, &MixInfo_nCount3, &MixInfo_nCount4};
    for (int r = 0; r < MixInfo.rows; ++r) {
        const int line = recipes.lineOf(r);
        bool used = false;
        for (const NumberColumn* count : counts) used = used || cellOf(content, *count, r) >= 1;
        if (!used) continue;
        const int result = cellOf(content, MixInfo_nResult, r);
        if (result != kRecipeImprovesItem && !ItemData.contains(result))
            problems.add(recipes.file, line, "MixInfo_nResult: " + std::to_string(result) + " is no item");
        if (result != kRecipeResults[static_cast<size_t>(r)])
            problems.add(recipes.file, line,
                         "recipe " + std::to_string(r) + " makes " +
                             std::to_string(kRecipeResults[static_cast<size_t>(r)]) + " in the game, not " +
                             std::to_string(result) + ": choose the recipe by what it makes");
        if (cellOf(content, MixInfo_nResultCnt, r) > kMostPiecesInAStack)
            problems.add(recipes.file, line, "MixInfo_nResultCnt: more pieces than a stack holds");
        for (int k = 0; k < 4; ++k) {
            const int count = cellOf(content, *counts[k], r);
            if (count < 1) continue;
            const int material = cellOf(content, *materials[k], r);
            if (material != kRecipeAnyWearable && !ItemData.contains(material))
                problems.add(recipes.file, line,
                             materials[k]->name() + ": " + std::to_string(material) + " is no item");
            // Money is counted in thousands, not as a stack.
            if (count > kMostPiecesInAStack && material != ItemId::Money)
                problems.add(recipes.file, line, counts[k]->name() + ": more pieces than a stack holds");
        }
    }
}

namespace {
void checkBlanksFit(const Content& content, Problems& problems) {
    auto check = [&](const NumberColumn& column) {
        if (!fits(column.width, column.options.blank))
            problems.add(content.root / "tables" / (std::string(column.table.source) + ".tsv"), 0,
                         column.name() + ": its blank " + std::to_string(column.options.blank) +
                             " does not fit its column");
    };
    for (const Registration& entry : registrations())
        if (entry.column) check(*entry.column);
    for (const NumberColumn* column : compiledColumns()) check(*column);
}
}  // namespace

void checkInertPadding(const Content& content, Problems& problems) {
    checkBlanksFit(content, problems);
    const TableRows& conditions = content.tables.at(std::string(EvtCond.name));
    for (const PaddingRule& rule : kPaddingRules) {
        const TableRows& rows = content.tables.at(std::string(rule.table.name));
        for (int row = 0; row < rule.table.rows; ++row) {
            if (rows.lineOf(row)) continue;
            const std::string reason = rule.live(content, row);
            if (reason.empty()) continue;
            // Unauthored events test the reserved condition row; authoring it is what made them live.
            const bool reservedRow = &rule.table == &Evt &&
                                     cellOf(content, Evt_nCondBegin, row) <= kNeverConditionRow &&
                                     kNeverConditionRow < cellOf(content, Evt_nCondEnd, row);
            if (reservedRow && conditions.lineOf(kNeverConditionRow))
                problems.add(conditions.file, conditions.lineOf(kNeverConditionRow),
                             "unauthored event " + std::to_string(row) + " tests condition row " +
                                 std::to_string(kNeverConditionRow) + ", which must keep kind " +
                                 std::to_string(kNeverCondition) + " (never) while any event is unauthored");
            else
                problems.add(rows.file, 0,
                             "unauthored row " + std::to_string(row) + " of " + std::string(rule.table.name) +
                                 " would be acted on: " + reason);
            break;  // one report a table: its other unauthored rows hold the same values
        }
    }
}

void checkEventScripts(const Content& content, Problems& problems) {
    const TableRows& events = content.tables.at(std::string(Evt.name));
    const TableRows& script = content.tables.at(std::string(EvtData.name));
    const std::vector<int>& begin = events.cells.at(std::string(Evt_nDataIndex.field));
    const std::vector<int>& count = events.cells.at(std::string(Evt_nDataCount.field));
    const std::vector<int>& solo = events.cells.at(std::string(Evt_nSolo.field));
    const std::vector<int>& command = script.cells.at(std::string(EvtData_nCmd.field));
    for (int event = 0; event < Evt.rows; ++event) {
        const int line = events.lineOf(event);
        if (!line) continue;
        const std::string name = "event " + std::to_string(event);
        const size_t first = static_cast<size_t>(begin[static_cast<size_t>(event)]);
        const size_t end = first + static_cast<size_t>(count[static_cast<size_t>(event)]);
        if (end > command.size()) {
            problems.add(events.fileOf(event), line, name + ": its script runs past the last script row");
            continue;
        }
        bool loads = false, awaitsPlace = false;
        for (size_t row = first; row < end; ++row) {
            if (command[row] == kLoadMapCommand) {
                if (awaitsPlace)
                    problems.add(script.fileOf(static_cast<int>(row)), script.lineOf(static_cast<int>(row)),
                                 name + " loads a map again before placing the hero");
                loads = awaitsPlace = true;
            } else if (command[row] == kPlaceHeroCommand) {
                awaitsPlace = false;
            }
        }
        if (awaitsPlace)
            problems.add(events.fileOf(event), line,
                         name + " loads a map (load_map) but never places the hero (place_hero) after it");
        else if (loads && !solo[static_cast<size_t>(event)])
            problems.add(events.fileOf(event), line, name + " changes the map, so it must be solo");
        else if (event == 0 && !loads)
            problems.add(events.fileOf(event), line,
                         "event 0 starts a new game on no map: it must load one (load_map) and place the "
                         "hero (place_hero)");
    }
}

void checkPalette(const Content& content, Problems& problems) {
    if (std::ranges::none_of(content.paletteAuthored, [](bool worded) { return worded; })) return;
    const fs::path file = content.root / "art" / "palette.tsv";
    std::set<int> needed(std::begin(kHardWiredColours), std::end(kHardWiredColours));
    for (const int colour : columnValues(content, StrClr_nColor)) needed.insert(colour);
    for (const int index : needed)
        if (index >= 0 && index < static_cast<int>(content.paletteAuthored.size()) &&
            !content.paletteAuthored[static_cast<size_t>(index)])
            problems.add(file, 0, "entry " + std::to_string(index) + " is drawn with, but not worded");
}

void checkTextColours(const Content& content, Problems& problems) {
    const auto found = content.tables.find(std::string(StrClr.name));
    if (found == content.tables.end() || found->second.authored == 0) return;
    const TableRows& colours = found->second;
    const std::vector<int>& codes = colours.cells.at(std::string(StrClr_nCode.field));
    for (int row = 0; row < StrClr.rows; ++row) {
        const int code = codes[static_cast<size_t>(row)];
        if (code >= '0' && code <= '9') continue;
        problems.add(colours.fileOf(row), colours.lineOf(row),
                     "colour " + std::to_string(row) + ": nCode " + std::to_string(code) +
                         " is no digit (48-57), so its colour code would swallow the next character");
    }
}

void checkRequiredMaps(const Content& content, const World& world, Problems& problems) {
    const TableRows& info = content.tables.at(std::string(MapInfo.name));
    const std::vector<int>& notSave = info.cells.at(std::string(MapInfo_nNotSave.field));
    const fs::path mapsFolder = content.root / "maps";
    for (const RequiredMap& required : kRequiredMaps) {
        const auto authored = world.maps.find(required.id);
        if (authored == world.maps.end()) {
            if (required.mustExist)
                problems.add(mapsFolder, 0, "map " + std::to_string(required.id) + " is not authored");
            continue;
        }
        const fs::path& file = authored->second.file;
        const std::string name = "map " + std::to_string(required.id);
        const TileRecord laid = laidOutMap(world, required.id);
        if (required.width && (laid.width != required.width || laid.height != required.height)) {
            problems.add(file, 1,
                         name + " is " + std::to_string(laid.width) + " x " + std::to_string(laid.height) +
                             ", not " + std::to_string(required.width) + " x " +
                             std::to_string(required.height));
            continue;
        }
        for (const Spot& spot : required.freeCells)
            if (!isFreeCell(laid, spot.x, spot.y))
                problems.add(file, 0,
                             name + ": the code places heroes on (" + std::to_string(spot.x) + ", " +
                                 std::to_string(spot.y) + "), which is blocked, taken or outside");
        for (const MapObjectEntry& object : laid.objects) {
            const bool monster = object.kind == static_cast<int>(MapObjectKind::MonsterSpawn);
            if (required.noObjects || (required.noMonsters && monster)) {
                problems.add(file, 0,
                             name + " may hold no " +
                                 (required.noObjects ? "NPC, sign or spawn point" : "monster") +
                                 ", but has one at (" + std::to_string(object.x) + ", " +
                                 std::to_string(object.y) + ")");
                break;
            }
        }
    }
    for (const int map : kNoSaveMaps)
        if (!notSave[static_cast<size_t>(map)])
            problems.add(
                info.file, info.lineOf(map),
                "map " + std::to_string(map) + " needs nNotSave 1: a game saved there cannot be resumed");
    for (const int map : kSaveableMaps)
        if (notSave[static_cast<size_t>(map)])
            problems.add(info.file, info.lineOf(map), "map " + std::to_string(map) + " must allow saving");
    // A fallen party returns to where it last came onto a map that allows saving. On a boss's own
    // map that is the doorway, at half strength beside a boss made whole again; a boss's map
    // refuses saving, so that the party wakes on the way in instead.
    const std::vector<int>& types =
        content.tables.at(std::string(Monster.name)).cells.at(std::string(Monster_nType.field));
    constexpr int kLastPlainType = 3;
    auto boss = [&](int monster) {
        return monster >= 0 && monster < static_cast<int>(types.size()) &&
               types[static_cast<size_t>(monster)] > kLastPlainType;
    };
    // Bosses stand on a map's own spawn points or come with a running quest's spawns.
    std::map<int, int> bossOf;
    for (const auto& [map, authored] : world.maps)
        for (const MapObjectEntry& object : laidOutMap(world, map).objects)
            if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn) && boss(object.id))
                bossOf.try_emplace(map, object.id);
    const TableRows& spawns = content.tables.at(std::string(QuestGen.name));
    const std::vector<int>& spawnMap = spawns.cells.at(std::string(QuestGen_nMap.field));
    const std::vector<int>& spawnType = spawns.cells.at(std::string(QuestGen_nType.field));
    const std::vector<int>& spawnId = spawns.cells.at(std::string(QuestGen_nID.field));
    constexpr int kSpawnsMonster = 1;
    for (int row = 0; row < QuestGen.rows; ++row)
        if (spawns.lineOf(row) && spawnType[static_cast<size_t>(row)] == kSpawnsMonster &&
            boss(spawnId[static_cast<size_t>(row)]))
            bossOf.try_emplace(spawnMap[static_cast<size_t>(row)], spawnId[static_cast<size_t>(row)]);
    for (const auto& [map, monster] : bossOf) {
        if (map < 0 || map >= static_cast<int>(notSave.size()) || notSave[static_cast<size_t>(map)]) continue;
        problems.add(info.file, info.lineOf(map),
                     "map " + std::to_string(map) + " holds boss " + std::to_string(monster) +
                         " and needs nNotSave 1, or a fallen party wakes beside it");
    }
}

void checkHouseFronts(const World& world, Problems& problems) {
    const auto wall = std::ranges::find(world.terrains, kHouseWall, &Terrain::key);
    if (wall == world.terrains.end()) return;
    const int wallTerrain = static_cast<int>(wall - world.terrains.begin());
    const auto door = std::ranges::find(world.terrains, kDoorway, &Terrain::key);
    const int doorTerrain =
        door == world.terrains.end() ? -1 : static_cast<int>(door - world.terrains.begin());
    auto terrainAt = [](const TileRecord& tiles, int x, int y) {
        return tiles.tileIds[tiles.ground[static_cast<size_t>(y * tiles.width + x)]] / kTilesPerTerrain;
    };
    auto isWall = [&](const TileRecord& tiles, int x, int y) {
        return terrainAt(tiles, x, y) == wallTerrain;
    };
    std::set<std::pair<int, int>> reported;  // piece and column, once however many maps show it
    for (const auto& [id, authored] : world.maps) {
        const PatternMapRecord& layout = authored.patterned;
        if (layout.pieces.empty()) continue;
        const int across = layout.width / kPieceSide, down = layout.height / kPieceSide;
        for (int row = 0; row < down; ++row)
            for (int column = 0; column < across; ++column) {
                const auto piece =
                    world.pieces.find(layout.pieces[static_cast<size_t>(row * across + column)]);
                if (piece == world.pieces.end()) continue;
                const TileRecord& tiles = piece->second.tiles;
                const auto below =
                    row + 1 < down
                        ? world.pieces.find(layout.pieces[static_cast<size_t>((row + 1) * across + column)])
                        : world.pieces.end();
                // A house goes on into the piece below when its wall or its door does, or when the
                // cell below is a gap in that piece's first row, walled on both sides.
                auto goesOn = [&](int x) {
                    if (below == world.pieces.end()) return false;
                    const TileRecord& next = below->second.tiles;
                    return isWall(next, x, 0) || terrainAt(next, x, 0) == doorTerrain ||
                           (x > 0 && x + 1 < next.width && isWall(next, x - 1, 0) && isWall(next, x + 1, 0));
                };
                for (int x = 0; x < tiles.width; ++x) {
                    if (!isWall(tiles, x, tiles.height - 1) || goesOn(x)) continue;
                    if (reported.insert({piece->first, x}).second)
                        problems.add(piece->second.file, 0,
                                     "piece " + std::to_string(piece->first) + " on map " +
                                         std::to_string(id) + ": a house wall stands in the bottom row at (" +
                                         std::to_string(x) + ", " + std::to_string(tiles.height - 1) +
                                         "), where it shows no front wall: leave a row of ground under "
                                         "the house");
                    break;
                }
            }
    }
}

void checkHeightFences(const World& world, Problems& problems) {
    constexpr int kJoinsEveryHeight = 6;
    for (const auto& [id, authored] : world.maps) {
        const TileRecord laid = laidOutMap(world, id);
        auto cell = [&](int x, int y) -> const CellInfo& {
            return laid.info[static_cast<size_t>(y * laid.width + x)];
        };
        auto stalls = [&](int x1, int y1, int x2, int y2) {
            const CellInfo &a = cell(x1, y1), &b = cell(x2, y2);
            return !a.blocking && !b.blocking && a.height != b.height && a.height != kJoinsEveryHeight &&
                   b.height != kJoinsEveryHeight;
        };
        bool found = false;
        for (int y = 0; y < laid.height && !found; ++y)
            for (int x = 0; x < laid.width && !found; ++x)
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    if (x + dx >= laid.width || y + dy >= laid.height || !stalls(x, y, x + dx, y + dy))
                        continue;
                    problems.add(authored.file, 0,
                                 "map " + std::to_string(id) + ": heights " +
                                     std::to_string(cell(x, y).height) + " and " +
                                     std::to_string(cell(x + dx, y + dy).height) + " meet at (" +
                                     std::to_string(x) + ", " + std::to_string(y) + ") and (" +
                                     std::to_string(x + dx) + ", " + std::to_string(y + dy) +
                                     ") with neither a blocking cell nor height 6 between: a tapped walk "
                                     "would stall there");
                    found = true;
                    break;
                }
    }
}

void checkIndex(const Bundle& bundle, Problems& problems) {
    const std::string file = "didedeve.bdx";
    const auto found = bundle.files.find(file);
    if (found == bundle.files.end()) return;
    const auto list = registrations();
    const auto sets = std::ranges::count_if(list, [](const Registration& entry) { return entry.isSet(); });
    if (list.size() != static_cast<size_t>(kRegistrationCount) || sets != kSetRegistrationCount)
        problems.add(file, 0,
                     "the registration list has " + std::to_string(list.size()) + " entries, " +
                         std::to_string(sets) + " of them sets; the game reads " +
                         std::to_string(kRegistrationCount) + " and " +
                         std::to_string(kSetRegistrationCount));
    ByteReader index(found->second);
    for (const Registration& entry : list) {
        if (index.remaining() < 4) {
            problems.add(file, 0, "the index ends before " + std::string(entry.name));
            return;
        }
        if (!entry.isSet()) {
            index.skip(4);
            continue;
        }
        const uint32_t count = index.littleEndian(4);
        if (index.remaining() < size_t{4} * count) {
            problems.add(file, 0, "the index ends inside " + std::string(entry.name));
            return;
        }
        index.skip(size_t{4} * count);
        if (entry.kind == RegistrationKind::Texts && count != static_cast<uint32_t>(entry.texts->table.rows))
            problems.add(file, 0,
                         std::string(entry.name) + " holds " + std::to_string(count) + " texts, but " +
                             std::string(entry.texts->table.name) + " has " +
                             std::to_string(entry.texts->table.rows) + " rows");
        if (const size_t least = minimumImages(entry.name); count < least)
            problems.add(file, 0,
                         std::string(entry.name) + " holds " + std::to_string(count) +
                             " images; the code shows image " + std::to_string(least - 1));
    }
    // What follows the registrations is the archive's check code alone.
    if (index.remaining() != 4)
        problems.add(file, 0,
                     "the index has " + std::to_string(index.remaining()) +
                         " bytes after the registrations, not the 4 of the check code");
}

namespace {
/// The archive's images, found through the index.
void checkArchiveImages(const Bundle& bundle, Problems& problems) {
    const auto archive = bundle.files.find("didedeve.bar");
    const auto indexFile = bundle.files.find("didedeve.bdx");
    if (archive != bundle.files.end() && indexFile != bundle.files.end()) {
        ByteReader index(indexFile->second);
        for (const Registration& entry : registrations()) {
            const uint32_t count = entry.isSet() ? index.littleEndian(4) : 1;
            if (index.remaining() < size_t{4} * count) break;
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t handle = index.littleEndian(4);
                if (entry.kind != RegistrationKind::Image && entry.kind != RegistrationKind::ImageSet)
                    continue;
                const std::string where =
                    std::string(entry.name) + (entry.isSet() ? "[" + std::to_string(i) + "]" : "");
                const auto block = blockOf(archive->second, handle);
                if (!block)
                    problems.add(archive->first, 0, where + " points at no block");
                else
                    reportImage(*block, where, archive->first, problems);
            }
        }
    }
}

/// The image packs: each set the loaders name, within its capacity.
void checkImagePacks(const Bundle& bundle, Problems& problems) {
    std::map<std::string, int> setsOfFile;
    for (const PackedSet& set : packedSets()) ++setsOfFile[std::string(set.file)];
    for (const auto& [file, sets] : setsOfFile) {
        const auto pack = bundle.files.find(file);
        if (pack == bundle.files.end()) {
            problems.add(file, 0, "the image pack is missing");
            continue;
        }
        const uint32_t entries = pack->second.size() >= 4 ? ByteReader(pack->second).littleEndian(4) : 0;
        if (entries != static_cast<uint32_t>(sets))
            problems.add(file, 0,
                         "the pack has " + std::to_string(entries) + " entries, but the loaders read " +
                             std::to_string(sets));
    }
    for (const PackedSet& set : packedSets()) {
        const auto pack = bundle.files.find(std::string(set.file));
        if (pack == bundle.files.end()) continue;
        const ByteView bytes = pack->second;
        const uint32_t entries = bytes.size() >= 4 ? ByteReader(bytes).littleEndian(4) : 0;
        TvePackEntry entry;
        bool found = false;
        for (uint32_t i = 0; i < entries && !found; ++i)
            found = readTvePackEntry(bytes, i, entry) && entry.name == set.entry;
        const std::string file(set.file);
        if (!found) {
            problems.add(file, 0, "no entry \"" + std::string(set.entry) + "\"");
            continue;
        }
        if (const size_t least = minimumImages(set.entry); static_cast<size_t>(entry.images()) < least)
            problems.add(file, 0,
                         std::string(set.entry) + " holds " + std::to_string(entry.images()) +
                             " images; the code shows image " + std::to_string(least - 1));
        if (entry.images() > set.capacity) {
            problems.add(file, 0,
                         std::string(set.entry) + " holds " + std::to_string(entry.images()) +
                             " images, more than the " + std::to_string(set.capacity) + " its set takes");
            continue;
        }
        for (int i = 0; i < entry.images(); ++i) {
            const std::string where = std::string(set.entry) + "[" + std::to_string(i) + "]";
            const uint64_t end = uint64_t{entry.offset[i]} + entry.size[i];
            if (end > bytes.size()) {
                problems.add(file, 0, where + " lies past the end of the pack");
                break;
            }
            if (reportImage(bytes.subspan(entry.offset[i], entry.size[i]), where, file, problems)) break;
        }
    }
}

/// Ground tiles are drawn straight through as 32 x 32 opaque squares.
void checkTileSets(const Bundle& bundle, Problems& problems) {
    for (int set = 0; set < kTileSetFiles; ++set) {
        const std::string file = "tile" + std::to_string(set) + ".dat";
        const auto tiles = bundle.files.find(file);
        if (tiles == bundle.files.end()) continue;
        for (int i = 0; i < tileSetImageCount(tiles->second); ++i) {
            const auto image = tileSetImage(tiles->second, i);
            const std::string where = "tile " + std::to_string(i);
            if (!image) {
                problems.add(file, 0, where + " is missing");
                break;
            }
            if (reportImage(*image, where, file, problems)) break;
            const ByteView head = *image;
            if (head[1] != kTileSize || head[2] != kTileSize || head[5] != 0) {
                problems.add(file, 0, where + " is not a 32 x 32 opaque ground tile");
                break;
            }
        }
    }
}
}  // namespace

void checkArenaImages(const Bundle& bundle, Problems& problems) {
    checkArchiveImages(bundle, problems);
    checkImagePacks(bundle, problems);
    checkTileSets(bundle, problems);
}

void checkPictures(const Bundle& bundle, Problems& problems) {
    for (const auto& [name, png] : bundle.files) {
        if (!name.ends_with(".png") || bundle.standIns.contains(name)) continue;
        const std::string stem = fs::path(name).filename().string();
        if (name != stem && bundle.files.contains(stem))
            problems.add(name, 0,
                         "is drawn for a language, but " + stem + " at the top level would win over it");
        ByteView rest = png;
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFrom, &rest);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            problems.add(name, 0, "cannot be decoded");
            cairo_surface_destroy(surface);
            continue;
        }
        cairo_surface_flush(surface);
        const int width = cairo_image_surface_get_width(surface),
                  height = cairo_image_surface_get_height(surface);
        for (const PictureSize& size : kPictureSizes) {
            if (size.name != stem) continue;
            if (width < size.width || height < size.height)
                problems.add(name, 0,
                             "is " + std::to_string(width) + " x " + std::to_string(height) +
                                 ", but the code needs at least " + std::to_string(size.width) + " x " +
                                 std::to_string(size.height));
        }
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        for (int y = 0, found = 0; y < height && !found; ++y)
            for (int x = 0; x < width && !found; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, pixels + y * stride + x * 4, 4);
                if (pixel == kOpaqueMagenta) {
                    found = 1;
                    problems.add(name, 0,
                                 "has opaque magenta at (" + std::to_string(x) + ", " + std::to_string(y) +
                                     "); draw see-through parts with alpha");
                }
            }
        cairo_surface_destroy(surface);
    }
}

void checkSheetCells(const fs::path& source, std::string_view picture, ByteView png,
                     std::span<const NamedCell> cells, Problems& problems) {
    ByteView rest = png;
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFrom, &rest);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        problems.add(source, 0, std::string(picture) + " cannot be decoded");
        cairo_surface_destroy(surface);
        return;
    }
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    for (const NamedCell& named : cells) {
        const Cell& c = named.cell;
        if (c.x < 0 || c.y < 0 || c.width < 1 || c.height < 1 || c.x + c.width > width ||
            c.y + c.height > height) {
            problems.add(source, 0,
                         std::string(named.name) + " lies outside the " + std::to_string(width) + " x " +
                             std::to_string(height) + " picture");
            continue;
        }
        bool drawn = false;
        for (int y = c.y; y < c.y + c.height && !drawn; ++y)
            for (int x = c.x; x < c.x + c.width && !drawn; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, pixels + y * stride + x * 4, 4);
                drawn = (pixel >> 24) != 0;  // alpha
            }
        if (!drawn) problems.add(source, 0, std::string(named.name) + " is blank in " + std::string(picture));
    }
    cairo_surface_destroy(surface);
}

namespace {

/// What one hero in the heaviest look of every part slot wears, both poses of a two-pose look
/// together.
int64_t heaviestOutfit(const Bundle& bundle) {
    std::map<std::string, std::pair<int, int64_t>> looks;  // by look: its slot and its cost
    for (const auto& [file, slot] : bundle.lookSlots) {
        const auto bytes = bundle.files.find(file);
        if (bytes == bundle.files.end()) continue;
        // "ID_CLASS", or for the two poses "ID_CLASS_1" and "ID_CLASS_2".
        std::string look = file.substr(0, file.size() - 4);
        if (std::ranges::count(look, '_') == 2) look.resize(look.rfind('_'));
        looks[look].first = slot;
        looks[look].second += imagePackCost(bytes->second);
    }
    std::map<int, int64_t> heaviest;
    for (const auto& [look, worn] : looks) heaviest[worn.first] = std::max(heaviest[worn.first], worn.second);
    int64_t total = 0;
    for (const auto& [slot, cost] : heaviest) total += cost;
    return total;
}

constexpr int kKnightClass = 0, kArcherClass = 4;

std::string headPackName(int head, bool secondPose) {
    return "class_" + std::to_string(head) + (secondPose ? "_1.tve" : ".tve");
}

int64_t packCost(const Bundle& bundle, const std::string& name) {
    const auto pack = bundle.files.find(name);
    return pack == bundle.files.end() ? 0 : imagePackCost(pack->second);
}

/// The blocks of `count` images of the pack's set `entry` from image `first`, as the loader copies
/// them.
int64_t imagesCost(const Bundle& bundle, const std::string& name, std::string_view entry, int first,
                   int count) {
    const auto pack = bundle.files.find(name);
    if (pack == bundle.files.end()) return 0;
    const uint32_t sets = ByteReader(pack->second).littleEndian(4);
    TvePackEntry found;
    for (uint32_t set = 0; set < sets && readTvePackEntry(pack->second, set, found); ++set) {
        if (found.name != entry) continue;
        int64_t cost = 0;
        for (int image = std::max(first, 0); image < first + count && image < found.images(); ++image)
            if (found.size[image]) cost += blockCost(found.size[image]);
        return cost;
    }
    return 0;
}

/// What the start-up loaders copy of the NPC and effect packs: each set's images, as many as its
/// set takes, and a set that two effects share once for each. The few sets that the archive binds
/// too are counted whole, though a block of the archive that is large enough takes them in.
int64_t startPackCost(const Bundle& bundle) {
    int64_t cost = imagesCost(bundle, "npc.tve", "imgNPC", 0, imgNPC.size()) +
                   imagesCost(bundle, "effect_act.tve", "imgEffect_Act", 0, imgEffect_Act.size());
    for (const EffectSet& set : effectSets())
        cost += imagesCost(bundle, "effect_common.tve", set.entry, 0, static_cast<int>(set.handles.size()));
    return cost;
}

/// The image bytes of the packs that one hero set loads: its class's body and its head, and for
/// the knight its second body and head as well.
int64_t heroSetCost(const Bundle& bundle, int heroClass, int head) {
    int64_t cost =
        packCost(bundle, CharBodyFileName[heroClass]) + packCost(bundle, headPackName(head, false));
    if (heroClass == kKnightClass)
        cost += packCost(bundle, "knight1.tve") + packCost(bundle, headPackName(head, true));
    return cost;
}

/// The strings the game copies beside the language's own: the named heroes' names in the first
/// three languages, to recognise a named hero whatever language named it, and the English map
/// names that the analytics report.
int64_t lookUpNames(const Bundle& bundle) {
    // `rows` blocks from the entry named `first`, as the string loader copies them: an empty text
    // frees its block, a row past the index's end is a one-byte empty text.
    auto entryCost = [&](int language, std::string_view first, int rows) {
        const auto index = bundle.files.find(std::string(strResourceIndex(language)));
        if (index == bundle.files.end()) return int64_t{0};
        std::vector<int64_t> sizes;
        bool found = false;
        ByteReader reader(index->second, strfile::kHeaderSize);
        while (reader.remaining() >= strfile::kNameSize + 8 && static_cast<int>(sizes.size()) < rows) {
            const std::string_view name = reader.text(strfile::kNameSize);
            const uint32_t begin = reader.littleEndian(4), end = reader.littleEndian(4);
            found = found || name == first;
            if (found) sizes.push_back(end >= begin ? end - begin : 1);
        }
        if (!found) return int64_t{0};
        int64_t cost = (rows - static_cast<int64_t>(sizes.size())) * blockCost(1);
        for (const int64_t size : sizes)
            if (size) cost += blockCost(static_cast<size_t>(size));
        return cost;
    };
    int64_t cost = 0;
    for (int language = 0; language < 3; ++language)
        cost += entryCost(language, "HeroN_strName[0]", HeroN.rows);
    return cost + entryCost(0, "MapInfo_strName[0]", MapInfo.rows);
}

// What brings monsters onto a map, as the game has it.
constexpr int kHeroLikeImageType = 5, kObjectImageType = 1;
constexpr int kHeroLikeArcherRow = 51, kBossImageRow = 49;
constexpr int kFirstEtcMonster = 204, kLastEtcMonster = 207;
/// One ordinary spawn in 20 brings a stand-in instead: in a wood, or elsewhere.
constexpr int kWoodStandIn = 205, kFieldStandIn = 206;
/// Monster types from 4 are bosses: they never give way to a stand-in and no ambush brings them.
constexpr int kFirstBossType = 4;
/// The bonus fields, whose monsters are ten levels stronger.
constexpr int kFirstBonusMap = 245, kLastBonusMap = 254, kBonusLevels = 10;
/// An ambush brings monsters of the ten levels up to the dropper's.
constexpr int kAmbushLevels = 10;
constexpr int kAmbushDrop = 5, kTrapAmbushDrop = 12;
constexpr int kDropOfMonster = 0, kDropOfNpc = 1;
/// A chest object becomes the chest of a level below the map's last spawn level (at most 70); a
/// locked chest takes that level; the wandering stall, level 1, visits maps with spawn points.
constexpr int kChest = 140, kLockedChest = 138, kChestLevelCap = 70, kStall = 9;
constexpr int kSummonAction = 57, kCloneAction = 81;
/// The summoner's creature by skill level, and the rare one of its second skill.
constexpr int kSummonedCreatures[] = {48, 58, 42, 84, 64};
constexpr int kClassSkills = 12;
constexpr int kQuestMonster = 1;
constexpr int kQuestCondition = 0, kAreaCondition = 3, kKillCondition = 4, kFinishedQuest = 3;
constexpr int kReplacedByMonster = 3;
/// The monster an NPC walks as in a scene, by NPC.
constexpr std::pair<int, int> kNpcWalkers[] = {{32, 208},  {48, 209},  {87, 210},  {108, 210},
                                               {109, 211}, {110, 212}, {111, 212}, {113, 212},
                                               {114, 212}, {112, 214}, {117, 213}, {118, 213}};
/// The siege map sends in five opponents. Its keep sends them in without end, going round the
/// received records again; those are taken to be one other player's heroes, at most six sets.
constexpr int kSiegeOpponents = 5, kKeepOpponents = kPlayerRows;

/// The monster, drop, quest and event rows that decide which monsters can come where.
struct MonsterRules {
    Rows monsters, strong, images, actions, units, classes, classActions, drops, questSpawns, quests, events,
        conditions, commands, maps;
    explicit MonsterRules(const Content& c)
        : monsters(c, Monster),
          strong(c, Monster2),
          images(c, MonImg),
          actions(c, ActData),
          units(c, ActUnit),
          classes(c, Class),
          classActions(c, ClassAct),
          drops(c, DropEvt),
          questSpawns(c, QuestGen),
          quests(c, QuestData),
          events(c, Evt),
          conditions(c, EvtCond),
          commands(c, EvtData),
          maps(c, MapInfo) {}

    bool exists(int id) const { return id >= 0 && id < Monster.rows; }
    int imageRow(int id) const { return monsters(Monster_nImageIndex, id); }
    int coat(int id) const { return monsters(Monster_nCoat, id); }
    int level(int id) const { return monsters(Monster_nLevel, id); }
    int type(int id) const { return monsters(Monster_nType, id); }
    int imageType(int id) const {
        const int row = imageRow(id);
        return MonImg_nType.contains(row) ? MonImg_nType[row] : 0;
    }

    /// The actions a monster can take: its default attack, its look's skill and a boss's two.
    std::set<int> actionsOf(int id) const {
        std::set<int> known{monsters(Monster_nDefaultAttack, id), images(MonImg_nSkill, imageRow(id))};
        if (type(id) >= kFirstBossType)
            for (int row = 0; row < Monster2.rows; ++row)
                if (strong(Monster2_nID, row) == id) {
                    known.insert({strong(Monster2_nSkill1, row), strong(Monster2_nSkill2, row)});
                    break;
                }
        return known;
    }
    /// The actions a hero can learn: every class's skill range and its class actions.
    std::set<int> heroActions() const {
        std::set<int> known;
        for (int heroClass = 0; heroClass < Class.rows; ++heroClass)
            for (int k = 0; k < kClassSkills; ++k) known.insert(classes(Class_nSkillIndex, heroClass) + k);
        for (int row = 0; row < ClassAct.rows; ++row) known.insert(classActions(ClassAct_nActData, row));
        return known;
    }
    /// The monsters an action summons when `caster` takes it (a hero is monster 0 to the clone).
    std::set<int> summons(int action, int caster) const {
        std::set<int> out;
        if (action < 0 || action >= ActData.rows) return out;
        const int first = actions(ActData_nUnitIndex, action), count = actions(ActData_nUnitCount, action);
        for (int unit = first; unit < first + count && unit < ActUnit.rows; ++unit) {
            if (units(ActUnit_nType, unit) != UnitKind::Summon) continue;
            if (action == kCloneAction)
                out.insert(caster);
            else if (action == kSummonAction)
                out.insert(std::begin(kSummonedCreatures), std::end(kSummonedCreatures));
            else
                out.insert(units(ActUnit_nOption1, unit));
        }
        return out;
    }
    /// Every monster an ambush at `level` may bring.
    std::set<int> ambushAt(int dropper) const {
        const auto known = ambushes.find(dropper);
        if (known != ambushes.end()) return known->second;
        std::set<int>& out = ambushes[dropper];
        for (int id = 0; id < Monster.rows; ++id)
            if (level(id) >= dropper - kAmbushLevels && level(id) <= dropper &&
                imageType(id) != kObjectImageType && type(id) < kFirstBossType)
                out.insert(id);
        return out;
    }
    mutable std::map<int, std::set<int>> ambushes;  // by the dropper's level
    /// Whether an object's drops hold an ambush for an object of that level.
    bool dropsAmbush(int objectType, int object, int level) const {
        for (int row = 0; row < DropEvt.rows; ++row) {
            const int kind = drops(DropEvt_nType, row);
            if ((kind == kAmbushDrop || kind == kTrapAmbushDrop) &&
                drops(DropEvt_nObjectType, row) == objectType && drops(DropEvt_nObject, row) == object &&
                drops(DropEvt_nLevelLimit, row) <= level)
                return true;
        }
        return false;
    }
};

bool onBonusMap(int map) {
    return map >= kFirstBonusMap && map <= kLastBonusMap;
}

/// The maps an event can start on: that of an area it waits for, those where the monster whose
/// death starts it can come, or those where the quest whose report starts it is reported. Empty
/// when its conditions do not say, and then it may start anywhere.
std::set<int> eventMaps(const MonsterRules& rules, int event, const std::map<int, std::set<int>>& sure,
                        const std::map<int, std::set<int>>& npcs) {
    std::set<int> killed, reported;
    const int begin = rules.events(Evt_nCondBegin, event), end = rules.events(Evt_nCondEnd, event);
    for (int row = begin; row < end && row < EvtCond.rows; ++row) {
        const int kind = rules.conditions(EvtCond_nType, row),
                  option = rules.conditions(EvtCond_nOption1, row);
        if (kind == kAreaCondition) return {option};
        if (kind == kKillCondition)
            for (const auto& [map, monsters] : sure)
                if (monsters.contains(option)) killed.insert(map);
        if (kind == kQuestCondition && rules.conditions(EvtCond_nOption2, row) == kFinishedQuest &&
            option < QuestData.rows)
            if (const auto stands = npcs.find(rules.quests(QuestData_nEndNPC, option)); stands != npcs.end())
                reported = stands->second;
    }
    return killed.empty() ? reported : killed;
}

/// The monsters each map's own spawn points and hunts bring, and the NPCs that stand on it.
struct Placements {
    std::map<int, LaidMap> laid;
    std::map<int, std::set<int>> spawned;  // by map
    std::map<int, std::set<int>> npcs;     // maps by NPC
};

Placements placements(const MonsterRules& rules, const Bundle& bundle) {
    Placements out;
    for (int map = 0; map < kMapIds; ++map) {
        LaidMap laid = laidMap(bundle, map);
        std::set<int>& spawned = out.spawned[map];
        // The match arena places nothing of its record; the siege's spawn points send opponents.
        if (map != MapId::Arena)
            for (const MapObjectEntry& object : laid.objects) {
                if (object.kind == static_cast<int>(MapObjectKind::Npc)) out.npcs[object.id].insert(map);
                if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn) && map != MapId::Siege &&
                    rules.exists(object.id))
                    spawned.insert(object.id);
            }
        for (int row = 0; row < QuestGen.rows; ++row)
            if (rules.questSpawns(QuestGen_nMap, row) == map &&
                rules.questSpawns(QuestGen_nType, row) == kQuestMonster &&
                rules.exists(rules.questSpawns(QuestGen_nID, row)))
                spawned.insert(rules.questSpawns(QuestGen_nID, row));
        out.laid[map] = std::move(laid);
    }
    return out;
}

/// The monsters that each event's scenes bring, by the map they come on (-1: any map).
std::map<int, std::set<int>> sceneMonsters(const MonsterRules& rules, const Placements& placed) {
    std::map<int, std::set<int>> out;
    for (int event = 0; event < Evt.rows; ++event) {
        if (!rules.events.authored(event)) continue;
        std::set<int> maps = eventMaps(rules, event, placed.spawned, placed.npcs);
        const int first = rules.events(Evt_nDataIndex, event), count = rules.events(Evt_nDataCount, event);
        for (int row = first; row < first + count && row < EvtData.rows; ++row) {
            const int command = rules.commands(EvtData_nCmd, row), p1 = rules.commands(EvtData_nParam1, row),
                      p2 = rules.commands(EvtData_nParam2, row), p3 = rules.commands(EvtData_nParam3, row);
            if (command == EvtCmd::LoadMap) maps = {p2};
            int brought = -1;
            if (command == EvtCmd::MonsterAppear) brought = p1;
            if ((command == EvtCmd::NpcReplace || command == EvtCmd::MonsterReplace) &&
                p2 == kReplacedByMonster)
                brought = p3;
            if (command == EvtCmd::NpcWalk || command == EvtCmd::NpcWalkWithCamera)
                for (const auto& [npc, walker] : kNpcWalkers)
                    if (npc == p1) brought = walker;
            if (!rules.exists(brought)) continue;
            if (maps.empty()) out[-1].insert(brought);
            for (int map : maps) out[map].insert(brought);
        }
    }
    return out;
}

/// The levels an object of the map drops at, with the NPC it is by then.
std::vector<std::pair<int, int>> npcDroppers(const MonsterRules& rules, const LaidMap& laid, bool spawns) {
    int lastLevel = 1;
    for (const MapObjectEntry& object : laid.objects)
        if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn) && rules.exists(object.id))
            lastLevel = std::max(lastLevel, rules.level(object.id));
    std::vector<std::pair<int, int>> out;  // NPC, level
    for (const MapObjectEntry& object : laid.objects) {
        if (object.kind == static_cast<int>(MapObjectKind::MapObject)) out.emplace_back(object.id, 1);
        if (object.kind != static_cast<int>(MapObjectKind::Npc)) continue;
        if (object.id == kChest)
            for (int level = 1; level < std::max(2, std::min(lastLevel, kChestLevelCap)); ++level)
                out.emplace_back(kChest + level / 10, level);
        else
            out.emplace_back(object.id, object.id == kLockedChest ? lastLevel : 1);
    }
    if (spawns) out.emplace_back(kStall, 1);
    return out;
}

}  // namespace

int64_t heaviestHeroSet(const Bundle& bundle) {
    int64_t heaviest = 0;
    for (int heroClass = 0; heroClass < CharBodyFileName.size(); ++heroClass)
        for (int head = 0; head < kHeroHeads; ++head)
            heaviest = std::max(heaviest, heroSetCost(bundle, heroClass, head));
    return heaviest;
}

namespace {

int64_t setCostOf(const MonsterRules& rules, const Bundle& bundle, int id) {
    if (!rules.exists(id)) return 0;
    const int row = rules.imageRow(id);
    if (row < 0 || row >= g_StrMonsterFileName.size()) return 0;
    if (rules.imageType(id) == kHeroLikeImageType) {
        // Drawn on the knight's body, or the archer's for its own look; without a head of its own
        // it loads nothing and never comes.
        for (const HeroLikeMonster& monster : kHeroLikeMonsters)
            if (monster.monsterId == id)
                return heroSetCost(bundle, row == kHeroLikeArcherRow ? kArcherClass : kKnightClass,
                                   monster.head);
        return 0;
    }
    if (id >= kFirstEtcMonster && id <= kLastEtcMonster)
        return imagesCost(bundle, "etc.tve", "imgMon", id - kFirstEtcMonster, 1);
    const std::string file = g_StrMonsterFileName[row];
    if (row == kBossImageRow) return imagesCost(bundle, file, "imgMon", 0, kBossImages);
    if (file.empty()) return 0;
    const int count = monsterVariantImages(row);
    return imagesCost(bundle, file, "imgMon", count * rules.coat(id), count) +
           imagesCost(bundle, file, "imgMon", monImgSetCnt[row] * count, kMonsterShadows);
}

/// What the estimate reads once: the rules, what stands and comes on each map, and the costs that
/// are the same on every map.
struct ArenaModel {
    const Content& content;
    const Bundle& bundle;
    MonsterRules rules;
    Placements placed;
    std::map<int, std::set<int>> scenes;
    /// What the party can summon anywhere.
    std::set<int> partySummons;
    /// The set of each monster, a hero-like one with its outfit.
    std::vector<int64_t> sets;
    int64_t strings = 0, startPacks = 0, outfit = 0, heroSet = 0;

    ArenaModel(const Content& c, const Bundle& b)
        : content(c),
          bundle(b),
          rules(c),
          placed(placements(rules, b)),
          scenes(sceneMonsters(rules, placed)) {
        // The summons of every action a hero can learn, and of those no monster knows either,
        // which only an item can teach.
        std::set<int> monsterActions;
        for (int id = 0; id < Monster.rows; ++id)
            if (rules.monsters.authored(id)) monsterActions.merge(rules.actionsOf(id));
        const std::set<int> heroActions = rules.heroActions();
        for (int action = 0; action < ActData.rows; ++action)
            if (heroActions.contains(action) || !monsterActions.contains(action))
                partySummons.merge(rules.summons(action, 0));

        for (int language = 0; language < strfile::kLanguages; ++language)
            if (const auto index = b.files.find(std::string(strResourceIndex(language)));
                index != b.files.end())
                strings = std::max(strings, stringCost(index->second));
        strings += lookUpNames(b);
        startPacks = startPackCost(b);
        outfit = heaviestOutfit(b);
        heroSet = heaviestHeroSet(b);
        for (int id = 0; id < Monster.rows; ++id) {
            const int64_t cost = setCostOf(rules, b, id);
            sets.push_back(cost && rules.imageType(id) == kHeroLikeImageType ? cost + outfit : cost);
        }
    }

    MapMonsters monstersOn(int map) const {
        MapMonsters out;
        const LaidMap& laid = placed.laid.at(map);
        out.sure = placed.spawned.at(map);
        bool ordinary = false, spawnPoints = false;
        for (const MapObjectEntry& object : laid.objects)
            if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn) && rules.exists(object.id) &&
                map != MapId::Arena && map != MapId::Siege) {
                spawnPoints = true;
                ordinary = ordinary || rules.type(object.id) < kFirstBossType;
            }
        if (ordinary) out.sure.insert(rules.maps(MapInfo_nWood, map) ? kWoodStandIn : kFieldStandIn);
        for (int key : {-1, map})
            if (const auto brought = scenes.find(key); brought != scenes.end())
                out.sure.insert(brought->second.begin(), brought->second.end());

        out.possible = out.sure;
        out.possible.insert(partySummons.begin(), partySummons.end());
        // Ambushes from the map's chests and objects.
        const int bonus = onBonusMap(map) ? kBonusLevels : 0;
        for (const auto& [npc, level] : npcDroppers(rules, laid, spawnPoints))
            if (rules.dropsAmbush(kDropOfNpc, npc, level)) out.possible.merge(rules.ambushAt(level));
        // What the monsters that come bring in turn: their summons and the ambushes of their kills.
        for (std::set<int> added = out.possible; !added.empty();) {
            std::set<int> next;
            for (int id : added) {
                std::set<int> more;
                for (int action : rules.actionsOf(id)) more.merge(rules.summons(action, id));
                const int level = rules.level(id) + bonus;
                if (rules.dropsAmbush(kDropOfMonster, id, level)) more.merge(rules.ambushAt(level));
                for (int other : more)
                    if (rules.exists(other) && out.possible.insert(other).second) next.insert(other);
            }
            added = std::move(next);
        }
        if (map == MapId::Siege) out.opponents = kSiegeOpponents;
        if (map == MapId::SiegeKeep) out.opponents = kKeepOpponents;
        return out;
    }

    ArenaEstimate estimateOn(int map) const {
        ArenaEstimate estimate;
        estimate.map = map;
        estimate.strings = strings;
        estimate.startPacks = startPacks;
        estimate.worn = kPlayerRows * outfit;
        // The loader keeps the tiles that a tile group holds, as many as its list takes.
        const Rows groups(content, TileGrp);
        int listed = 0;
        if (const auto tileSet = bundle.files.find(tileSetFileName(map)); tileSet != bundle.files.end())
            for (int tile : placed.laid.at(map).tiles) {
                bool grouped = false;
                for (int group = 0; group < TileGrp.rows && !grouped; ++group)
                    grouped = groups(TileGrp_nBegin, group) <= tile && tile <= groups(TileGrp_nEnd, group);
                if (!grouped || listed++ >= kMaxMapTiles) continue;
                if (const auto image = tileSetImage(tileSet->second, tile))
                    estimate.mapTiles += blockCost(image->size());
            }

        // Each set the map can load, heaviest first; an opponent is a hero of another player's,
        // dressed.
        const MapMonsters monsters = monstersOn(map);
        std::vector<int64_t> costs;
        for (int id : monsters.possible)
            if (sets[static_cast<size_t>(id)]) costs.push_back(sets[static_cast<size_t>(id)]);
        costs.insert(costs.end(), static_cast<size_t>(monsters.opponents), heroSet + outfit);
        std::ranges::sort(costs, std::greater<>());
        // A full party keeps three to six hero sets through a map change, and the heroes' room
        // loads the three waiting heroes' beside them; the rest of the cache may fill with monster
        // sets.
        const int most = map == MapId::HeroesRoom ? kPlayerRows + kPartySize : kPlayerRows;
        for (int heroes = kPartySize; heroes <= most; ++heroes) {
            const int taken =
                std::min<int>(std::max(0, kCharImageSets - heroes), static_cast<int>(costs.size()));
            const int64_t monsterCost = std::accumulate(costs.begin(), costs.begin() + taken, int64_t{0});
            if (estimate.heroSets && heroes * heroSet + monsterCost <= estimate.party + estimate.monsters)
                continue;
            estimate.heroSets = heroes;
            estimate.party = heroes * heroSet;
            estimate.monsterSets = taken;
            estimate.monsters = monsterCost;
        }
        return estimate;
    }
};

}  // namespace

int64_t monsterSetCost(const Content& content, const Bundle& bundle, int id) {
    return setCostOf(MonsterRules(content), bundle, id);
}

MapMonsters monstersOnMap(const Content& content, const Bundle& bundle, int map) {
    return ArenaModel(content, bundle).monstersOn(map);
}

std::vector<ArenaEstimate> estimateArenaByMap(const Content& content, const Bundle& bundle) {
    const ArenaModel model(content, bundle);
    std::vector<ArenaEstimate> out;
    for (int map = 0; map < kMapIds; ++map) out.push_back(model.estimateOn(map));
    return out;
}

ArenaEstimate estimateArena(const Content& content, const Bundle& bundle) {
    return std::ranges::max(estimateArenaByMap(content, bundle), {}, &ArenaEstimate::total);
}

namespace {
/// The source that authors map `map` ("map ID KEY" its first line but comments), or the maps folder.
fs::path mapSource(const Content& content, int map) {
    const std::string head = "map " + std::to_string(map) + " ";
    for (const auto& [name, text] : content.mapFiles) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] == '#') continue;
            if (line.starts_with(head)) return content.root / "maps" / name;
            break;
        }
    }
    return content.root / "maps";
}
}  // namespace

void checkImageSets(const Content& content, const Bundle& bundle, Problems& problems) {
    const ArenaModel model(content, bundle);
    const int room = kCharImageSets - kPlayerRows;
    for (int map = 0; map < kMapIds; ++map) {
        int sets = 0;
        for (int id : model.monstersOn(map).sure) sets += model.sets[static_cast<size_t>(id)] > 0;
        if (sets <= room) continue;
        const fs::path source = mapSource(content, map);
        problems.add(source, source.has_extension() ? 1 : 0,
                     "map " + std::to_string(map) + " brings " + std::to_string(sets) +
                         " monsters with image sets of their own, but the cache has room for " +
                         std::to_string(room) + " beside six hero sets: the others would never show");
    }
}

void checkFigurePlacement(const Bundle& bundle, Problems& problems) {
    // A character is drawn at its tile's screen point less 26 rows, so the tile lies at x 0-31 and
    // y 26-57 from the origin; a figure whose feet miss it floats or sinks into the next row.
    constexpr int kTileTop = 26, kTileBottom = 57, kTileRight = 31;
    const Bytes standIn = placeholderImage();
    std::vector<std::string> packs(CharBodyFileName.begin(), CharBodyFileName.end());
    packs.push_back("knight1.tve");
    for (const std::string& file : packs) {
        const auto pack = bundle.files.find(file);
        if (pack == bundle.files.end()) continue;
        TvePackEntry entry;
        if (!readTvePackEntry(pack->second, 0, entry) || entry.name != "imgChar") continue;
        const int frames = static_cast<int>(entry.imageCount) - kMonsterShadows;
        for (int image = 1; image < frames; ++image) {
            if (entry.offset[image] + entry.size[image] > pack->second.size() || entry.size[image] < 5)
                continue;
            const ByteView bytes = ByteView(pack->second).subspan(entry.offset[image], entry.size[image]);
            if (std::ranges::equal(bytes, standIn)) continue;
            const int width = bytes[1], height = bytes[2];
            const int left = -static_cast<int8_t>(bytes[3]), top = -static_cast<int8_t>(bytes[4]);
            const int bottom = top + height - 1;
            if (bottom < kTileTop || bottom > kTileBottom || left > kTileRight || left + width - 1 < 0) {
                problems.add(file, 0,
                             "image " + std::to_string(image) + " stands with its feet at (" +
                                 std::to_string(left) + ".." + std::to_string(left + width - 1) + ", " +
                                 std::to_string(bottom) +
                                 ") from the origin, outside its tile (x 0-31, y 26-57)");
                break;
            }
        }
    }
}

void checkItemIcons(const Content& content, const Bundle& bundle, Problems& problems) {
    constexpr std::string_view kSheet = "item.png";
    const auto png = bundle.files.find(std::string(kSheet));
    if (png == bundle.files.end() || bundle.standIns.contains(std::string(kSheet))) return;
    // Icon n is the 28 x 28 area two pixels inside cell n of a sheet sixteen cells wide.
    constexpr int kCell = 32, kInset = 2, kIcon = 28, kAcross = 16;
    const Rows items(content, ItemData);
    std::vector<std::string> names;
    std::vector<Cell> areas;
    for (int id = 0; id < ItemData.rows; ++id) {
        if (!items.authored(id)) continue;
        const int icon = items(ItemData_nImageIndex, id);
        names.push_back("icon " + std::to_string(icon) + " of item " + std::to_string(id) + " (" +
                        items.rows.keys[static_cast<size_t>(id)] + ")");
        areas.push_back({icon % kAcross * kCell + kInset, icon / kAcross * kCell + kInset, kIcon, kIcon});
    }
    std::vector<NamedCell> cells;
    for (size_t i = 0; i < names.size(); ++i) cells.push_back({names[i], areas[i], {}});
    fs::path source = content.root / "art" / "pictures" / kSheet;
    checkSheetCells(source.replace_extension(".svg"), kSheet, png->second, cells, problems);
}

void checkBundle(const Content& content, const Bundle& bundle, Problems& problems) {
    checkItemIcons(content, bundle, problems);
    for (const Sheet& sheet : sheets()) {
        const auto png = bundle.files.find(std::string(sheet.picture));
        if (png == bundle.files.end() || bundle.standIns.contains(std::string(sheet.picture))) continue;
        fs::path source = content.root / "art" / "pictures" / sheet.picture;
        checkSheetCells(source.replace_extension(".svg"), sheet.picture, png->second, sheet.cells, problems);
    }
    checkPictures(bundle, problems);
    checkIndex(bundle, problems);
    checkArenaImages(bundle, problems);
    checkFigurePlacement(bundle, problems);
    checkImageSets(content, bundle, problems);
    const ArenaEstimate arena = estimateArena(content, bundle);
    if (arena.total() > kMediaFreeSpace)
        problems.add(
            content.root, 0,
            "the media arena would need " + std::to_string(arena.total()) + " bytes on map " +
                std::to_string(arena.map) + " with a full party (strings " + std::to_string(arena.strings) +
                ", NPC and effect packs " + std::to_string(arena.startPacks) + ", worn looks " +
                std::to_string(arena.worn) + ", tiles " + std::to_string(arena.mapTiles) + ", " +
                std::to_string(arena.heroSets) + " hero sets " + std::to_string(arena.party) + ", " +
                std::to_string(arena.monsterSets) + " monster sets " + std::to_string(arena.monsters) +
                "), more than its " + std::to_string(kMediaFreeSpace));
}

namespace {

/// What the special actions read of their units by position.
struct UnitLayout {
    int action;
    int units;                 // at least this many
    int stateUnit = kNone;     // the unit that must be a state change
    bool singleEnemy = false;  // aimed at one enemy
    const char* what;
};
constexpr int kSingleEnemyTarget = 2;
const UnitLayout kUnitLayouts[] = {
    {ActionId::Volley, 3, kNone, false, "its third unit counts its shots"},
    {ActionId::IceArrow, 3, 2, false, "it reads flat damage, a share of attack and a state"},
    {ActionId::Bomb, 1, kNone, false, "its first unit is the share of attack of the blast"},
    {ActionId::Charge, 3, 2, true, "it reads a share of HP, damage and a state"},
    {ActionId::Spin, 2, kNone, false, "it reads a buff value and damage"},
};

}  // namespace

void checkActionUnits(const Content& content, Problems& problems) {
    const TableRows& actions = content.tables.at(std::string(ActData.name));
    const TableRows& units = content.tables.at(std::string(ActUnit.name));
    const std::vector<int>& first = actions.cells.at(std::string(ActData_nUnitIndex.field));
    const std::vector<int>& count = actions.cells.at(std::string(ActData_nUnitCount.field));
    const std::vector<int>& target = actions.cells.at(std::string(ActData_nTargetType.field));
    const std::vector<int>& kind = units.cells.at(std::string(ActUnit_nType.field));
    auto unitKind = [&](int action, int unit) {
        const size_t row = static_cast<size_t>(first[static_cast<size_t>(action)] + unit);
        return row < kind.size() ? kind[row] : kNone;
    };
    for (int action = 0; action < ActData.rows; ++action) {
        const int line = actions.lineOf(action);
        if (!line) continue;
        const std::string name = "action " + std::to_string(action);
        const int n = count[static_cast<size_t>(action)];
        if (first[static_cast<size_t>(action)] + std::max(n, 0) > ActUnit.rows) {
            problems.add(actions.file, line, name + ": its units run past the last unit row");
            continue;
        }
        // A bomb set by any other action would never explode, nor could its item be picked up.
        for (int unit = 0; unit < n; ++unit)
            if (unitKind(action, unit) == UnitKind::Bomb && action != ActionId::Bomb)
                problems.add(actions.file, line, name + ": only the bomb may lay a bomb (unit kind 20)");
    }
    for (const UnitLayout& layout : kUnitLayouts) {
        const int line = actions.lineOf(layout.action);
        if (!line) continue;
        const std::string name = "action " + std::to_string(layout.action);
        if (count[static_cast<size_t>(layout.action)] < layout.units) {
            problems.add(actions.file, line,
                         name + " needs " + std::to_string(layout.units) + " units: " + layout.what);
            continue;
        }
        if (layout.stateUnit != kNone && unitKind(layout.action, layout.stateUnit) != UnitKind::ChangeState)
            problems.add(
                actions.file, line,
                name + ": unit " + std::to_string(layout.stateUnit) + " must be a state change (kind 5)");
        if (layout.singleEnemy && target[static_cast<size_t>(layout.action)] != kSingleEnemyTarget)
            problems.add(actions.file, line, name + " must aim at a single enemy (target type 2)");
    }
    if (actions.lineOf(ActionId::Bomb) && unitKind(ActionId::Bomb, 0) != UnitKind::Bomb)
        problems.add(actions.file, actions.lineOf(ActionId::Bomb),
                     "action 13: its first unit must lay the bomb (kind 20)");
}

namespace {

constexpr int kDropEventRoll = 10000;
constexpr int kMiscDropRoll = 1000;
constexpr int kBreakableMonster = 1;
/// Outcome kinds that roll by themselves instead of taking part in the main roll.
constexpr int kExtraItemDrop = 1, kExtraEquipmentDrop = 3;
constexpr int kFirstScrollRows = 25, kSecondScrollRows = 23;

/// A cell by row of an authored table.
struct Cells {
    const TableRows& rows;
    const std::vector<int>& operator[](const NumberColumn& column) const {
        return rows.cells.at(std::string(column.field));
    }
    int line(int row) const { return rows.lineOf(row); }
};

Cells cellsOf(const Content& content, const Table& table) {
    return {content.tables.at(std::string(table.name))};
}

void checkDropChances(const Content& content, Problems& problems) {
    const Cells drops = cellsOf(content, DropEvt);
    std::map<std::pair<int, int>, int> sums;  // by object type and object
    for (int row = 0; row < DropEvt.rows; ++row) {
        const int kind = drops[DropEvt_nType][row];
        if (kind == kExtraItemDrop || kind == kExtraEquipmentDrop) continue;
        const std::pair<int, int> object{drops[DropEvt_nObjectType][row], drops[DropEvt_nObject][row]};
        sums[object] += drops[DropEvt_nProb][row];
        if (sums[object] > kDropEventRoll)
            problems.add(drops.rows.file, drops.line(row),
                         "the main drop-event chances of object " + std::to_string(object.second) + " pass " +
                             std::to_string(kDropEventRoll) + ", so later rows never come");
    }
    const Cells misc = cellsOf(content, Drop);
    int sum = 0;
    for (int row = 0; row < Drop.rows; ++row) sum += misc[Drop_nProbability][row];
    if (sum > kMiscDropRoll)
        problems.add(misc.rows.file, 0,
                     "the miscellaneous drop chances add up to " + std::to_string(sum) + ", more than " +
                         std::to_string(kMiscDropRoll));

    const Cells monsters = cellsOf(content, Monster);
    constexpr int kMonsterObject = 0;
    for (int monster = 0; monster < Monster.rows; ++monster) {
        if (monsters.rows.keys[static_cast<size_t>(monster)].empty()) continue;
        if (monsters[Monster_nType][monster] != kBreakableMonster) continue;
        bool dropsSomething = false;
        for (int row = 0; row < DropEvt.rows; ++row)
            dropsSomething |=
                drops[DropEvt_nObjectType][row] == kMonsterObject && drops[DropEvt_nObject][row] == monster;
        if (!dropsSomething)
            problems.add(monsters.rows.file, monsters.line(monster),
                         "breakable monster " + std::to_string(monster) +
                             " has no drop-event rows, and breakables drop nothing else");
    }
}

void checkCollectionScrolls(const Content& content, Problems& problems) {
    const Cells scroll = cellsOf(content, NScroll);
    auto entries = [&](int first, int count, int high, const char* item) {
        std::set<int> seen;
        bool authored = false;
        for (int row = first; row < first + count; ++row)
            authored |= Monster.contains(scroll[NScroll_nMonster][row]);
        if (!authored) return;
        for (int row = first; row < first + count; ++row) {
            const int monster = scroll[NScroll_nMonster][row];
            const std::string where = "collection row " + std::to_string(row) + " of " + item;
            if (!Monster.contains(monster))
                problems.add(scroll.rows.file, scroll.line(row),
                             where + " names no monster, so it is never completed");
            else if (!seen.insert(monster).second)
                problems.add(scroll.rows.file, scroll.line(row),
                             where + " repeats monster " + std::to_string(monster) +
                                 ", which only its first row collects");
            if (scroll[NScroll_nHigh][row] != high)
                problems.add(scroll.rows.file, scroll.line(row),
                             where + " must have nHigh " + std::to_string(high));
        }
    };
    entries(0, kFirstScrollRows, 0, "scroll 514");
    entries(kFirstScrollRows, kSecondScrollRows, 1, "scroll 515");
    for (int row = kFirstScrollRows + kSecondScrollRows; row < NScroll.rows; ++row)
        if (Monster.contains(scroll[NScroll_nMonster][row]))
            problems.add(
                scroll.rows.file, scroll.line(row),
                "collection row " + std::to_string(row) + " belongs to no scroll and must name no monster");
}

void checkWorldPlaces(const Content& content, Problems& problems) {
    const Cells places = cellsOf(content, MiniMap);
    std::set<int> seen;
    for (int place = 0; place < MiniMap.rows; ++place) {
        if (places.rows.keys[static_cast<size_t>(place)].empty()) continue;
        const int map = places[MiniMap_nMap][place];
        if (!MapInfo.contains(map))
            problems.add(places.rows.file, places.line(place),
                         "world-map place " + std::to_string(place) + " names no map");
        else if (!seen.insert(map).second)
            problems.add(places.rows.file, places.line(place),
                         "world-map place " + std::to_string(place) + " repeats map " + std::to_string(map));
        // The world map shows the place's name on its plate, and that name is its map's.
        else if (textIn(content, "en", MapInfo_strName.name(), map).empty())
            problems.add(places.rows.file, places.line(place),
                         "world-map place " + std::to_string(place) + " stands for map " +
                             std::to_string(map) + ", which has no name for the world map to show");
    }
}

// A monster loads one variant of its image row's pack; one past the variants the pack holds would
// take the shadows and beyond, and the monster would have no images. The first four ids wear the
// coats the game was first drawn with.
void checkMonsterVariants(const Content& content, Problems& problems) {
    constexpr int kFirstCoats[] = {0, 0, 1, 2};
    const Cells monsters = cellsOf(content, Monster);
    const std::vector<int>& coats = monsters[Monster_nCoat];
    for (int monster = 0; monster < Monster.rows; ++monster) {
        if (monsters.rows.keys[static_cast<size_t>(monster)].empty()) continue;
        const int coat = coats[static_cast<size_t>(monster)];
        if (monster < std::ssize(kFirstCoats) && coat != kFirstCoats[monster])
            problems.add(monsters.rows.file, monsters.line(monster),
                         "monster " + std::to_string(monster) + " must wear coat " +
                             std::to_string(kFirstCoats[monster]) + ", not " + std::to_string(coat));
        const int row = monsters[Monster_nImageIndex][monster];
        if (!monsterRowHasCoats(row)) continue;
        if (coat < monImgSetCnt[row]) continue;
        problems.add(monsters.rows.file, monsters.line(monster),
                     "monster " + std::to_string(monster) + " wears variant " + std::to_string(coat) +
                         ", but image row " + std::to_string(row) + " has " +
                         std::to_string(monImgSetCnt[row]));
    }
}

// A boss (a kind above 3) is a figure of its own: no other monster may wear its image row in the
// same coat, or the party meets the boss's look on the roads, and the boss in a common one. The
// monsters of the single pictures (204-207) draw those, whatever their row.
void checkBossCoats(const Content& content, Problems& problems) {
    constexpr int kLastPlainKind = 3;
    const Cells monsters = cellsOf(content, Monster);
    const std::vector<int>& coats = monsters[Monster_nCoat];
    const auto wearsItsRow = [&](int monster) {
        return !monsters.rows.keys[static_cast<size_t>(monster)].empty() &&
               (monster < kFirstEtcMonster || monster > kLastEtcMonster) &&
               monsterRowHasCoats(monsters[Monster_nImageIndex][monster]);
    };
    for (int boss = 0; boss < Monster.rows; ++boss) {
        if (!wearsItsRow(boss) || monsters[Monster_nType][boss] <= kLastPlainKind) continue;
        const int row = monsters[Monster_nImageIndex][boss];
        const int coat = coats[static_cast<size_t>(boss)];
        for (int other = 0; other < Monster.rows; ++other)
            if (other != boss && wearsItsRow(other) && monsters[Monster_nImageIndex][other] == row &&
                coats[static_cast<size_t>(other)] == coat) {
                problems.add(monsters.rows.file, monsters.line(boss),
                             "boss " + std::to_string(boss) + " wears coat " + std::to_string(coat) +
                                 " of image row " + std::to_string(row) + ", which monster " +
                                 std::to_string(other) + " wears too");
                break;
            }
    }
}

/// An NPC of the walker table that walks to a tile in a scene (or with the camera) is replaced by
/// its monster double for the walk; a double nobody authored would walk in a padding row's shape.
void checkNpcWalkers(const Content& content, Problems& problems) {
    const Rows commands(content, EvtData), monsters(content, Monster);
    for (int row = 0; row < EvtData.rows; ++row) {
        const int command = commands(EvtData_nCmd, row);
        if (!commands.rows.lineOf(row) ||
            (command != EvtCmd::NpcWalk && command != EvtCmd::NpcWalkWithCamera))
            continue;
        if (command == EvtCmd::NpcWalk && commands(EvtData_nParam2, row) != 0)
            continue;  // walks tile by tile
        for (const auto& [npc, walker] : kNpcWalkers)
            if (npc == commands(EvtData_nParam1, row) && !monsters.authored(walker))
                problems.add(commands.rows.fileOf(row), commands.rows.lineOf(row),
                             "NPC " + std::to_string(npc) + " walks as its double, monster " +
                                 std::to_string(walker) + ", which nobody authored");
    }
}

}  // namespace

void checkSpawnsAndDrops(const Content& content, Problems& problems) {
    checkDropChances(content, problems);
    checkMonsterVariants(content, problems);
    checkBossCoats(content, problems);
    checkNpcWalkers(content, problems);
    checkCollectionScrolls(content, problems);
    checkWorldPlaces(content, problems);
}

void checkOverlayData(const Content& content, Problems& problems) {
    // The help window shows rows 1-10 with their text (11 by its title), 240 pixels wide, in a view
    // that scrolls through at most 43 lines; the first page keeps room for its two picture buttons.
    constexpr int kHelpWidth = 240, kHelpFontSize = 13, kHelpMaxLines = 43, kFirstPageLines = 2;
    host::SystemFont* font = host::SystemFont::shared();
    const auto helpRows = content.tables.find(std::string(Help.name));
    for (int row = 1; row <= 11; ++row) {
        // Pages nobody has authored are left to the content that has none at all.
        if (helpRows == content.tables.end() || helpRows->second.keys[static_cast<size_t>(row)].empty())
            continue;
        const auto [folder, line] = wordedAt(content, "en", Help_strTitle.name(), row);
        const fs::path file = content.root / "text" / folder / "help.txt";
        if (textIn(content, "en", Help_strTitle.name(), row).empty())
            problems.add(file, line, "help page " + std::to_string(row - 1) + " has no title");
        if (row == 11) continue;
        const std::string text = textIn(content, "en", Help_strText.name(), row);
        if (text.empty()) {
            problems.add(file, line, "help page " + std::to_string(row - 1) + " has no text");
            continue;
        }
        if (!font) continue;
        const int most = row == 1 ? kFirstPageLines : kHelpMaxLines;
        // Each language that words the page is laid out as the game lays that language out.
        for (const char* language : kLanguageFolders) {
            const auto [wordedIn, wordedLine] = wordedAt(content, language, Help_strText.name(), row);
            if (wordedIn != language) continue;
            const bool byWords = std::string_view(language) == "en" || std::string_view(language) == "fr";
            const int lines =
                textBoxLines(*font, kHelpFontSize, textIn(content, language, Help_strText.name(), row),
                             kHelpWidth, byWords);
            if (lines > most)
                problems.add(content.root / "text" / wordedIn / "help.txt", wordedLine,
                             "help page " + std::to_string(row - 1) + " takes " + std::to_string(lines) +
                                 " lines; it has room for " + std::to_string(most));
        }
    }

    // The grant makes one stack of a stackable product and single items of the others, and the room
    // check before a purchase counts on that.
    constexpr int kStacksBit = 0;
    const fs::path items = content.root / "text" / "en" / "items.txt";
    const auto itemRows = content.tables.find(std::string(ItemData.name));
    for (int product = 0; product < kProducts; ++product) {
        const PurchaseItem& p = g_PurchaseItem[product];
        // Items nobody has authored yet are padding; the store has nothing to grant until they are.
        const bool authored =
            itemRows != content.tables.end() && !itemRows->second.keys[static_cast<size_t>(p.item)].empty();
        if (!authored) continue;
        const bool stacks = (cellOf(content, ItemData_nType, p.item) >> kStacksBit & 1) != 0;
        const bool mustStack = p.item == ItemId::GreatWeaponScroll || p.item == ItemId::GreatArmourScroll ||
                               p.item == ItemId::RevivalCharm;
        const bool mustNotStack = p.item == ItemId::HeroBadge || p.item == ItemId::Satchel12;
        const std::string what =
            "store product " + std::to_string(product) + " (item " + std::to_string(p.item) + ")";
        if ((mustStack && !stacks) || (mustNotStack && stacks))
            problems.add(items, 0, what + (mustStack ? " must stack" : " must not stack"));
        if (textIn(content, "en", ItemData_strName.name(), p.item).empty())
            problems.add(items, 0, what + " has no name");
    }
}

}  // namespace pack
