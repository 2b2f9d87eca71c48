#include "bundle.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "archive_images.h"
#include "checks.h"
#include "effects.h"
#include "figures.h"
#include "game/data/character_packs.h"
#include "game/data/compiled_columns.h"
#include "game/data/image_packs.h"
#include "game/data/registrations.h"
#include "game/data/strings.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "looks.h"
#include "map_graph.h"
#include "maps.h"
#include "obtainable.h"
#include "runtime/lzss.h"
#include "runtime/screen.h"
#include "sounds.h"

namespace pack {
namespace {
namespace fs = std::filesystem;
using Kind = RegistrationKind;

constexpr size_t kBlockHeader = 20;
// The palette file's sizes and the palette's place, as the game's screen set-up reads them.
constexpr size_t kFontUnpacked = kFontDataSize;
constexpr size_t kFontPaletteAt = kFontPaletteOffset;
constexpr size_t kFontLimit = kFontFileSize;

/// Archive blocks back to back; each handle is the block's offset plus its header.
class ArchiveWriter {
public:
    MediaHandle add(ByteView data) {
        const size_t at = bytes_.size();
        const size_t padded = (data.size() + 3) / 4 * 4;
        Bytes header(kBlockHeader, 0);
        const uint32_t length = static_cast<uint32_t>(kBlockHeader + padded);
        for (int i = 0; i < 4; ++i)
            header[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
        appendBytes(bytes_, header);
        appendBytes(bytes_, data);
        bytes_.resize(at + length, 0);
        return MediaHandle{static_cast<int32_t>(at + kBlockHeader)};
    }
    MediaHandle addText(std::string_view text) {
        Bytes data(text.begin(), text.end());
        data.push_back(0);
        return add(data);
    }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

std::string englishText(const Content& content, const std::string& column, int row) {
    const TextSet& english = content.texts.at("en");
    const auto it = english.find(column);
    if (it == english.end()) return "";
    const auto text = it->second.find(row);
    return text == it->second.end() ? "" : text->second;
}

std::string textOf(const Content& content, const std::string& language, const std::string& column, int row) {
    const auto set = content.texts.find(language);
    if (set != content.texts.end())
        if (const auto it = set->second.find(column); it != set->second.end())
            if (const auto text = it->second.find(row); text != it->second.end()) return text->second;
    return englishText(content, column, row);
}

uint32_t checkCode(ByteView bytes) {
    uint32_t hash = 2166136261u;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

void appendEntry(Bytes& index, Bytes& data, const std::string& name, ByteView text) {
    appendText(index, name, strfile::kNameSize);
    appendLittleEndian(index, static_cast<uint32_t>(data.size()), 4);
    appendBytes(data, text);
    appendLittleEndian(index, static_cast<uint32_t>(data.size()), 4);
}

Bytes withZero(std::string_view text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}
}  // namespace

Bytes packColumn(const std::vector<int>& values, Width width) {
    Bytes out(std::max<size_t>(columnByteSize(width, static_cast<int>(values.size())), 1), 0);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto value = static_cast<uint32_t>(values[i]);
        if (width.bits < 8) {
            const size_t perByte = 8 / static_cast<size_t>(width.bits);
            const int shift = 8 - width.bits * static_cast<int>(i % perByte + 1);
            out[i / perByte] |= static_cast<uint8_t>((value & ((1u << width.bits) - 1)) << shift);
        } else {
            const size_t size = static_cast<size_t>(width.bits) / 8;
            for (size_t b = 0; b < size; ++b)
                out[i * size + b] = static_cast<uint8_t>(value >> (8 * (size - 1 - b)));
        }
    }
    return out;
}

Bytes placeholderImage() {
    constexpr int kSide = 12;
    // kind, width, height, hot spot at the bottom centre, index 0 transparent, two colours.
    Bytes out{9, kSide, kSide, kSide / 2, kSide - 1, 1, 2, 0, 0, 0, 255, 0, 255};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            out.push_back(edge || x == y || x == kSide - 1 - y ? 1 : 0);
        }
    return out;
}

Bytes tvePack(std::span<const PackSet> sets) {
    Bytes out;
    appendLittleEndian(out, static_cast<uint32_t>(sets.size()), 4);
    size_t at = 4 + sets.size() * tve::kEntrySize;
    for (const PackSet& set : sets) {
        const std::vector<Bytes>& images = *set.images;
        appendText(out, set.entry, tve::kNameSize);
        size_t offset = at;
        for (int i = 0; i < tve::kMaxImages; ++i) {
            const bool held = i < static_cast<int>(images.size());
            appendLittleEndian(out, held ? static_cast<uint32_t>(offset) : 0, 4);
            if (held) offset += images[static_cast<size_t>(i)].size();
        }
        for (int i = 0; i < tve::kMaxImages; ++i) {
            const bool held = i < static_cast<int>(images.size());
            appendLittleEndian(out, held ? static_cast<uint32_t>(images[static_cast<size_t>(i)].size()) : 0,
                               4);
        }
        appendLittleEndian(out, 1, 4);  // a group of images, not one
        appendLittleEndian(out, static_cast<uint32_t>(images.size()), 4);
        at = offset;
    }
    for (const PackSet& set : sets)
        for (const Bytes& image : *set.images) appendBytes(out, image);
    return out;
}

void buildArchive(const Content& content, Bundle& bundle, Problems& problems) {
    const std::map<std::string, std::vector<Bytes>> art = renderArchiveImages(content.root, problems);
    ArchiveWriter archive;
    Bytes index;
    auto single = [&](MediaHandle handle) {
        appendLittleEndian(index, static_cast<uint32_t>(handle.offset), 4);
    };
    auto set = [&](const std::vector<MediaHandle>& handles) {
        appendLittleEndian(index, static_cast<uint32_t>(handles.size()), 4);
        for (MediaHandle handle : handles) single(handle);
    };
    const Bytes image = placeholderImage();
    // Each image as drawn; past what the game draws of it, one clear pixel. Without archive art,
    // what the game draws is a stand-in, and a set counts once, as the sets of the image packs do.
    auto archiveImages = [&](const Registration& entry) {
        const std::string name(entry.name);
        const auto drawn = art.find(name);
        const int reached = archiveImagesDrawn(name);
        if (drawn == art.end() && reached > 0) ++bundle.placeholders;
        std::vector<MediaHandle> handles;
        for (int i = 0; i < std::max<int>(1, static_cast<int>(entry.set.size())); ++i) {
            const size_t at = static_cast<size_t>(i);
            if (drawn != art.end() && at < drawn->second.size())
                handles.push_back(archive.add(drawn->second[at]));
            else
                handles.push_back(archive.add(i < reached ? image : emptyArchiveImage()));
        }
        return handles;
    };
    for (const Registration& entry : registrations()) {
        switch (entry.kind) {
        case Kind::Image: single(archiveImages(entry).front()); break;
        case Kind::ImageSet: set(archiveImages(entry)); break;
        case Kind::Column:
            single(archive.add(packColumn(columnValues(content, *entry.column), entry.column->width)));
            break;
        case Kind::Texts: {
            std::vector<MediaHandle> handles;
            for (size_t row = 0; row < entry.set.size(); ++row)
                handles.push_back(
                    archive.addText(englishText(content, entry.texts->name(), static_cast<int>(row))));
            set(handles);
            break;
        }
        case Kind::Text: single(archive.addText("save%d.dat")); break;
        case Kind::Phrase:
            single(archive.addText(englishText(content, entry.texts->name(), entry.row)));
            break;
        case Kind::KeyTable: single(archive.add(content.saveKeys)); break;
        case Kind::Compiled:
        case Kind::Unread: single({}); break;
        case Kind::UnreadSet: set({}); break;
        }
    }
    Bytes bar = archive.take();
    appendLittleEndian(index, checkCode(bar), 4);
    bundle.files["didedeve.bar"] = std::move(bar);
    bundle.files["didedeve.bdx"] = std::move(index);
}

void buildFont(const Content& content, Bundle& bundle, Problems& problems) {
    Bytes unpacked(kFontUnpacked, 0);
    for (size_t i = 0; i < kPaletteEntries; ++i) {
        const uint32_t colour = content.palette[i];
        unpacked[kFontPaletteAt + 4 * i + 0] = static_cast<uint8_t>(colour);
        unpacked[kFontPaletteAt + 4 * i + 1] = static_cast<uint8_t>(colour >> 8);
        unpacked[kFontPaletteAt + 4 * i + 2] = static_cast<uint8_t>(colour >> 16);
    }
    Bytes packed = lzssEncode(unpacked);
    if (packed.empty() || packed.size() > kFontLimit)
        problems.add(content.root / "art" / "palette.tsv", 0,
                     "the packed palette file takes " + std::to_string(packed.size()) +
                         " bytes, more than the " + std::to_string(kFontLimit) + " the game reads");
    bundle.files["font.bar"] = std::move(packed);
}

void buildStrings(const Content& content, Bundle& bundle, Problems& problems) {
    for (int language = 0; language < strfile::kLanguages; ++language) {
        const std::string folder = kLanguageFolders[language];
        Bytes index(strfile::kHeaderSize, 0), data;
        for (const Registration& entry : registrations()) {
            if (entry.kind == Kind::Texts) {
                const std::string name = entry.texts->name();
                for (size_t row = 0; row < entry.set.size(); ++row)
                    appendEntry(index, data, name + "[" + std::to_string(row) + "]",
                                withZero(textOf(content, folder, name, static_cast<int>(row))));
            } else if (entry.kind == Kind::Phrase) {
                appendEntry(index, data, std::string(entry.name),
                            withZero(textOf(content, folder, entry.texts->name(), entry.row)));
            } else if (entry.column && entry.column->table.name == "StrClr") {
                const Bytes column = packColumn(columnValues(content, *entry.column), entry.column->width);
                // The loader trims a final line break in some languages; a binary column must not look like
                // one.
                if (column.size() >= 2 &&
                    (column[column.size() - 2] == 10 || column[column.size() - 2] == 13))
                    problems.add(content.root / "tables", 0,
                                 entry.column->name() + ": its last byte but one may not be 10 or 13");
                appendEntry(index, data, entry.column->name(), column);
            }
        }
        bundle.files[std::string(strResourceIndex(language))] = std::move(index);
        bundle.files[std::string(strResourceData(language))] = std::move(data);
    }
}

/// A monster rig must draw as many colour variants as its image row's pack holds, each with the
/// frames the row's animation type plays (8 for a short loop, 11 otherwise): the loader finds a
/// variant and the shadows by those counts. False when the pack is faulty (and said why).
bool checkMonsterLook(const std::string& file, const RenderedPack& pack, Problems& problems) {
    if (pack.variants == 0) return true;
    for (int row = 0; row < kMonsterPackRows; ++row) {
        if (!monsterRowHasCoats(row) || file != g_StrMonsterFileName[row]) continue;
        bool good = true;
        if (pack.variants != monImgSetCnt[row]) {
            problems.add(pack.source, 0,
                         file + ": image row " + std::to_string(row) + " holds " +
                             std::to_string(monImgSetCnt[row]) + " colour variants, not " +
                             std::to_string(pack.variants));
            good = false;
        }
        const int frames = monsterVariantImages(row) / 3;
        if (pack.frames != frames) {
            problems.add(pack.source, 0,
                         file + ": image row " + std::to_string(row) + " plays " + std::to_string(frames) +
                             " frames a variant, not " + std::to_string(pack.frames));
            good = false;
        }
        return good;
    }
    return true;
}

void buildImagePacks(const Content& content, Bundle& bundle, Problems& problems) {
    std::map<std::string, std::vector<const PackedSet*>> byFile;
    for (const PackedSet& set : packedSets()) byFile[std::string(set.file)].push_back(&set);
    const std::map<std::string, RenderedPack> drawn = renderFigures(content.root, problems);
    for (const auto& [file, pack] : drawn)
        if (!byFile.contains(file)) problems.add(pack.source, 0, file + " is no pack that the game loads");
    const Bytes placeholder = placeholderImage();
    for (const auto& [file, sets] : byFile) {
        if (isEffectPack(file)) continue;  // written by buildEffectPacks
        // A drawn pack holds exactly the images the code indexes: one too many shifts every layer
        // laid over it.
        const auto art = drawn.find(file);
        const bool authored = art != drawn.end() && sets.size() == 1 && art->second.entry == sets[0]->entry &&
                              static_cast<int>(art->second.images.size()) == sets[0]->capacity;
        if (art != drawn.end() && !authored && checkMonsterLook(file, art->second, problems))
            problems.add(art->second.source, 0,
                         file + " must hold one set \"" + std::string(sets[0]->entry) + "\" of " +
                             std::to_string(sets[0]->capacity) + " images, not \"" + art->second.entry +
                             "\" of " + std::to_string(art->second.images.size()));
        std::vector<std::vector<Bytes>> images;
        std::vector<PackSet> entries;
        images.reserve(sets.size());
        for (const PackedSet* set : sets) {
            const bool drawnSet = authored && set == sets[0];
            images.push_back(drawnSet ? art->second.images
                                      : std::vector<Bytes>(static_cast<size_t>(set->capacity), placeholder));
            entries.push_back({set->entry, &images.back()});
        }
        if (authored && file == "npc.tve") checkNpcFigures(content, art->second.images, problems);
        if (!authored) bundle.placeholders += static_cast<int>(sets.size());
        // A still pack drawn in part still counts once as a stand-in.
        else if (art->second.standIns > 0)
            ++bundle.placeholders;
        bundle.files[file] = tvePack(entries);
    }
}

std::string compiledColumnsSource(const Content& content) {
    std::ostringstream out;
    out << "// Generated by pack from content/tables. Do not edit.\n"
           "#include <cstdint>\n\n"
           "#include \"game/data/compiled_columns.h\"\n\n"
           "namespace {\n";
    int number = 0;
    for (const NumberColumn* column : compiledColumns()) {
        const Bytes bytes = packColumn(columnValues(content, *column), column->width);
        out << "// " << column->name() << "\nconst uint8_t kColumn" << number++ << "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i) out << (i % 24 ? " " : "\n    ") << int{bytes[i]} << ",";
        out << "\n};\n";
    }
    out << "}  // namespace\n\nvoid bindCompiledColumns() {\n"
           "    const std::span<NumberColumn* const> columns = compiledColumns();\n";
    for (int i = 0; i < number; ++i) out << "    columns[" << i << "]->compiledBytes = kColumn" << i << ";\n";
    out << "}\n";
    out << partsInfoSource(content);
    return out.str();
}

Bundle buildBundle(const Content& content, Problems& problems) {
    // The parts share nothing but the content they read, so each is built on a thread of its own
    // and merged in a fixed order: neither the bytes nor the order of the problems depend on timing.
    using Part = std::function<void(Bundle&, Problems&)>;
    const Part parts[] = {
        [&](Bundle& out, Problems& found) { buildArchive(content, out, found); },
        [&](Bundle& out, Problems& found) { buildFont(content, out, found); },
        [&](Bundle& out, Problems& found) { buildStrings(content, out, found); },
        [&](Bundle& out, Problems& found) { buildImagePacks(content, out, found); },
        [&](Bundle& out, Problems& found) { buildEffectPacks(content, out, found); },
        [&](Bundle& out, Problems& found) { buildLookPacks(content, out, found); },
        [&](Bundle& out, Problems& found) { buildMaps(content, out, found); },
        [&](Bundle& out, Problems& found) { buildSounds(content, out, found); },
    };
    constexpr size_t kParts = std::size(parts);
    std::vector<Bundle> built(kParts);
    std::vector<Problems> found(kParts);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kParts; ++i) threads.emplace_back([&, i] { parts[i](built[i], found[i]); });
    for (std::thread& thread : threads) thread.join();
    Bundle bundle;
    for (size_t i = 0; i < kParts; ++i) {
        merge(bundle, std::move(built[i]));
        problems.list.insert(problems.list.end(), found[i].list.begin(), found[i].list.end());
    }
    return bundle;
}

void merge(Bundle& into, Bundle&& part) {
    into.files.merge(part.files);
    into.placeholders += part.placeholders;
    into.standIns.merge(part.standIns);
    into.lookSlots.merge(part.lookSlots);
}

bool writeIfChanged(const fs::path& file, std::string_view text) {
    // Most runs change few files, so a file is read back only when its size is the same.
    std::error_code error;
    if (fs::file_size(file, error) == text.size() && !error) {
        std::ifstream in(file, std::ios::binary);
        std::string old(text.size(), '\0');
        if (in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == text) return false;
    }
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // A short write (a full disk, a folder in the way) must stop the build, not leave a cut file.
    if (!out) {
        std::error_code ignored;
        if (!fs::is_directory(temporary, ignored)) fs::remove(temporary, ignored);
        throw std::runtime_error("cannot write " + file.string());
    }
    fs::rename(temporary, file);
    return true;
}

int writeChanged(const Bundle& bundle, const fs::path& folder) {
    // The manifest lists what the last run wrote, so that a file no longer made (a picture that
    // moved into a language folder, say) does not linger and shadow its successor.
    const fs::path manifest = folder / ".manifest";
    std::string listed;
    for (const auto& [name, bytes] : bundle.files) listed += name + "\n";
    if (std::ifstream old{manifest}) {
        for (std::string name; std::getline(old, name);)
            if (!name.empty() && !bundle.files.contains(name)) fs::remove(folder / name);
    }
    int written = 0;
    for (const auto& [name, bytes] : bundle.files)
        written += writeIfChanged(folder / name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    writeIfChanged(manifest, listed);
    return written;
}

std::string report(const Content& content, const Bundle& bundle) {
    auto authored = [&](const Table& table) { return content.tables.at(std::string(table.name)).authored; };
    Problems ignored;  // pack has stopped before reporting when the maps are faulty
    const World world = readWorld(content, ignored);
    const std::set<int> reachable = walkableMaps(content, world);
    int mapsReachable = 0;
    for (const auto& [id, map] : world.maps) mapsReachable += reachable.contains(id);
    const ArenaEstimate arena = estimateArena(content, bundle);
    std::ostringstream out;
    out << "maps " << world.maps.size() << "\n"
        << "maps_reachable " << mapsReachable << "\n"
        << "items " << authored(ItemData) << "\n"
        << "items_obtainable " << obtainableItems(content, world).size() << "\n"
        << "monsters " << authored(Monster) << "\n"
        << "monsters_met " << monstersMet(content, world).size() << "\n"
        << "npcs " << authored(NPCData) << "\n"
        << "quests " << authored(QuestData) << "\n"
        << "events " << authored(Evt) << "\n"
        << "placeholders " << bundle.placeholders << "\n"
        << "arena_bytes " << arena.total() << "\n";
    return out.str();
}

std::string unobtainableReport(const Content& content) {
    Problems ignored;
    const World world = readWorld(content, ignored);
    const auto found = obtainableItems(content, world);
    const TableRows& items = content.tables.at(std::string(ItemData.name));
    const std::vector<int>& itemClass = items.cells.at(std::string(ItemData_nClass.field));
    const std::vector<int>& level = items.cells.at(std::string(ItemData_nLevelLimit.field));
    std::vector<int> missing;
    for (int id = 0; id < ItemData.rows; ++id)
        if (!items.keys[static_cast<size_t>(id)].empty() && !found.contains(id)) missing.push_back(id);
    std::ranges::stable_sort(missing, {}, [&](int id) { return level[static_cast<size_t>(id)]; });
    std::ostringstream out;
    for (const int id : missing)
        out << "unobtainable " << id << " " << items.keys[static_cast<size_t>(id)] << " class "
            << itemClass[static_cast<size_t>(id)] << " level " << level[static_cast<size_t>(id)] << "\n";
    return out.str();
}

}  // namespace pack
