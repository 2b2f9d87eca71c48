#include "checks.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>

#include "game/data/ids/actions.h"
#include "game/data/ids/events.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/monsters.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/quests.h"
#include "game/data/ids/texts.h"
#include "game/data/image_packs.h"
#include "game/data/map_records.h"
#include "game/data/strings.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/events.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "host/font.h"
#include "runtime/media_arena.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

/// The evaluator's stack; a deeper formula overruns it.
constexpr size_t kFormulaStack = 64;

int64_t blockCost(size_t bytes) {
    return static_cast<int64_t>((bytes + 3) / 4 * 4) + kMediaHeaderSize;
}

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
    {enumNames<ActionId::Id, 97>, ActData, "ids/actions.h"},
    {enumNames<EventId::Id, 76>, Evt, "ids/events.h"},
    {enumNames<QuestId::Id, 195>, QuestData, "ids/quests.h"},
};

/// The sizes of the images of every set in an image pack.
int64_t imagePackCost(ByteView pack) {
    ByteReader reader(pack);
    const uint32_t sets = reader.littleEndian(4);
    int64_t cost = 0;
    for (uint32_t set = 0; set < sets && reader.ok(); ++set) {
        reader.seek(4 + set * tve::kEntrySize + tve::kNameSize + 4 * tve::kMaxImages);
        for (int i = 0; i < tve::kMaxImages; ++i)
            if (const uint32_t size = reader.littleEndian(4)) cost += blockCost(size);
    }
    return cost;
}

/// Every entry of one language's string files becomes a block of its own.
int64_t stringCost(ByteView index) {
    int64_t cost = 0;
    ByteReader reader(index, strfile::kHeaderSize);
    while (reader.remaining() >= strfile::kNameSize + 8) {
        reader.skip(strfile::kNameSize);
        const uint32_t begin = reader.littleEndian(4), end = reader.littleEndian(4);
        if (end >= begin) cost += blockCost(end - begin);
    }
    return cost;
}

/// The distinct tiles of one map as the loader lists them, pieces put together.
std::vector<int> tilesOfMap(const Bundle& bundle, int map) {
    const Bytes& index = bundle.files.at(kMapIndexFile);
    const Bytes& data = bundle.files.at(kMapDataFile);
    const auto record = recordOf(index, data, map);
    if (!record) return {};
    std::vector<int> tiles;
    auto add = [&](const TileRecord& piece) {
        for (int tile : piece.tileIds)
            if (std::ranges::find(tiles, tile) == tiles.end()) tiles.push_back(tile);
    };
    if (MapPatternInfo[static_cast<size_t>(map)] == 0) {
        if (const auto plain = decodeTileRecord(*record)) add(*plain);
        return tiles;
    }
    if (const auto patterned = decodePatternMapRecord(*record))
        for (int piece : patterned->pieces)
            if (const auto bytes =
                    recordOf(bundle.files.at(kPatternIndexFile), bundle.files.at(kPatternDataFile), piece))
                if (const auto tilesOfPiece = decodeTileRecord(*bytes)) add(*tilesOfPiece);
    return tiles;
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
                    problems.add(file, 0,
                                 name + "[" + std::to_string(row) + "] \"" + formula + "\": " + fault);
        // The game evaluates the text of the player's language, so all must agree.
        for (const auto& [language, set] : content.texts) {
            if (language == "en" || !set.contains(name)) continue;
            for (const auto& [row, formula] : set.at(name)) {
                const bool same =
                    rows != english.end() && rows->second.contains(row) && rows->second.at(row) == formula;
                if (!same)
                    problems.add(
                        content.root / "text" / language / (std::string(column->table.source) + ".txt"), 0,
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
                problems.add(rows->second.file, 0,
                             "\"" + key + "\" is row " + std::to_string(at) + ", but " + named.header +
                                 " names it " + std::to_string(id));
            else if (!authored.empty() && authored != key)
                problems.add(rows->second.file, 0,
                             "row " + std::to_string(id) + " is \"" + authored + "\", but " + named.header +
                                 " names it \"" + key + "\"");
        }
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
        const fs::path folder = content.root / "text" / language;
        const std::string defaultName =
            textIn(content, language, TextStr_strText.name(), static_cast<int>(Text::DefaultName));
        if (!defaultName.empty()) {
            if (defaultName.find(' ') != std::string::npos)
                problems.add(folder / "messages.txt", 0,
                             "the default name \"" + defaultName + "\" holds a blank");
            // Without the system font the game cannot run either; there is nothing to measure with.
            if (font && font->measure(kNameFontSize, defaultName).width > kNameFieldWidth)
                problems.add(folder / "messages.txt", 0,
                             "the default name \"" + defaultName + "\" is wider than the " +
                                 std::to_string(kNameFieldWidth) + "-pixel name field");
        }
        std::set<std::string> taken{defaultName};
        for (int row = 0; row < Class.rows; ++row)
            taken.insert(textIn(content, language, Class_strName.name(), row));
        taken.erase("");
        for (int row = 0; row < HeroN.rows; ++row) {
            const std::string name = textIn(content, language, HeroN_strName.name(), row);
            if (!name.empty() && !taken.insert(name).second)
                problems.add(folder / "named_heroes.txt", 0,
                             "the named hero " + std::to_string(row) + " \"" + name +
                                 "\" shares its name with another hero, a class or the default name");
        }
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

ArenaEstimate estimateArena(const Bundle& bundle) {
    ArenaEstimate estimate;
    for (int language = 0; language < strfile::kLanguages; ++language)
        if (const auto index = bundle.files.find(std::string(strResourceIndex(language)));
            index != bundle.files.end())
            estimate.strings = std::max(estimate.strings, stringCost(index->second));
    for (const auto& [name, bytes] : bundle.files)
        if (name.ends_with(".tve")) estimate.imagePacks += imagePackCost(bytes);
    if (!bundle.files.contains(kMapIndexFile)) return estimate;
    for (int map = 0; map < kMapIds; ++map) {
        const auto tileSet = bundle.files.find(tileSetFileName(map));
        if (tileSet == bundle.files.end()) continue;
        int64_t cost = 0;
        for (int tile : tilesOfMap(bundle, map))
            if (const auto image = tileSetImage(tileSet->second, tile)) cost += blockCost(image->size());
        if (cost > estimate.mapTiles) {
            estimate.mapTiles = cost;
            estimate.busiestMap = map;
        }
    }
    return estimate;
}

void checkBundle(const Content& content, const Bundle& bundle, Problems& problems) {
    for (const Sheet& sheet : sheets()) {
        const auto png = bundle.files.find(std::string(sheet.picture));
        if (png == bundle.files.end() || bundle.standIns.contains(std::string(sheet.picture))) continue;
        fs::path source = content.root / "art" / "pictures" / sheet.picture;
        checkSheetCells(source.replace_extension(".svg"), sheet.picture, png->second, sheet.cells, problems);
    }
    const ArenaEstimate arena = estimateArena(bundle);
    if (arena.total() > kMediaFreeSpace)
        problems.add(content.root, 0,
                     "the media arena would need " + std::to_string(arena.total()) + " bytes (strings " +
                         std::to_string(arena.strings) + ", image packs " + std::to_string(arena.imagePacks) +
                         ", tiles of map " + std::to_string(arena.busiestMap) + " " +
                         std::to_string(arena.mapTiles) + "), more than its " +
                         std::to_string(kMediaFreeSpace));
}

}  // namespace pack
