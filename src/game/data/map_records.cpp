/*
 * Holds two lookup tables by map id and converts map records, record files and tile sets to and
 * from their big-endian bytes. recordOf cuts one record out of a data file by its index entry, and
 * the two decoders turn such bytes into structures. Each encoder writes fields in the order its
 * decoder reads them, so a change to one needs the same change in the other. Input that is too
 * short gives an empty optional, or a count of 0, rather than a partial result.
 */
#include "game/data/map_records.h"

#include <initializer_list>

namespace {

// Both ends belong to the range, so a single map is written as {77, 77}.
struct MapRange {
    int first;
    int last;
};

// Later calls overwrite earlier ones. No bounds are checked, so each range must lie inside the
// table.
constexpr void fill(std::array<uint8_t, kMapIds>& table, uint8_t value,
                    std::initializer_list<MapRange> ranges) {
    for (const MapRange& range : ranges)
        for (int map = range.first; map <= range.last; ++map) table[static_cast<size_t>(map)] = value;
}

constexpr std::array<uint8_t, kMapIds> patternInfo() {
    std::array<uint8_t, kMapIds> table{};
    // The order matters: everything up to 255 is set to 1, then the exceptions are cleared. Map
    // 160 ends as 0, while map 100 stays 1.
    fill(table, 1, {{0, 255}});
    fill(table, 0, {{0, 0}, {152, 172}, {208, 208}, {221, 243}, {255, 255}});
    return table;
}

constexpr std::array<uint8_t, kMapIds> tileKind() {
    // Maps that no range names keep kind 0, such as map 4; map 3 gets kind 2 and so uses
    // tile2.dat.
    std::array<uint8_t, kMapIds> table{};
    fill(table, 1,
         {{32, 39},
          {64, 65},
          {77, 77},
          {82, 83},
          {94, 100},
          {136, 137},
          {157, 158},
          {168, 169},
          {224, 224},
          {230, 230},
          {253, 254}});
    fill(table, 2,
         {{3, 3},
          {5, 6},
          {42, 47},
          {55, 57},
          {124, 129},
          {140, 142},
          {160, 160},
          {166, 166},
          {170, 170},
          {228, 228},
          {231, 232},
          {250, 252}});
    fill(table, 3,
         {{1, 2},
          {17, 20},
          {22, 25},
          {81, 81},
          {101, 106},
          {138, 139},
          {159, 159},
          {161, 161},
          {164, 165},
          {167, 167},
          {222, 222},
          {229, 229},
          {243, 243},
          {247, 248}});
    fill(table, 4, {{133, 135}, {171, 172}, {233, 234}, {242, 242}});
    fill(table, 5, {{163, 163}, {208, 208}, {227, 227}});
    return table;
}

// An index entry is a four-byte offset and a four-byte length; a tile set entry is the same pair
// in three bytes each.
constexpr size_t kIndexEntrySize = 8;
constexpr size_t kTileSetEntrySize = 6;

uint32_t placementWord(int value, int x, int y) {
    uint32_t word = 0;
    Placement::Value::set(word, value);
    Placement::X::set(word, x);
    Placement::Y::set(word, y);
    return word;
}

void appendObjects(Bytes& out, const std::vector<MapObjectEntry>& objects) {
    // Takes two bytes for the count and three for each object, so 200 objects need 602 bytes.
    appendBigEndian(out, static_cast<uint32_t>(objects.size()), 2);
    for (const MapObjectEntry& object : objects) {
        appendBigEndian(out, static_cast<uint32_t>(object.id), 1);
        appendBigEndian(out, placementWord(object.kind, object.x, object.y), 2);
    }
}

/// The record's size and cell count, read from its first three bytes.
bool readHead(ByteReader& reader, int& reserved, int& width, int& height) {
    reserved = reader.byte();
    width = reader.byte();
    height = reader.byte();
    return reader.ok();
}
}  // namespace

const std::array<uint8_t, kMapIds> MapPatternInfo = patternInfo();
const std::array<uint8_t, kMapIds> MapTileKind = tileKind();

const char* tileSetFileName(int map) {
    static const char* const kNames[kTileSetFiles] = {"tile0.dat", "tile1.dat", "tile2.dat",
                                                      "tile3.dat", "tile4.dat", "tile5.dat"};
    // An id outside the table falls back to kind 0, which the next line maps to tile0.dat.
    const int kind = map >= 0 && map < kMapIds ? MapTileKind[static_cast<size_t>(map)] : 0;
    return kNames[kind >= 1 && kind < kTileSetFiles ? kind : 0];
}

// The inverse of nibble(); both go through the same two bit fields, so the layout is stated once.
CellInfo CellInfo::fromNibble(int nibble) {
    const auto word = static_cast<uint32_t>(nibble);
    return {Height::get(word), Blocking::get(word)};
}

int CellInfo::nibble() const {
    uint32_t word = 0;
    Height::set(word, height);
    Blocking::set(word, blocking);
    return static_cast<int>(word);
}

Bytes encodeTileRecord(const TileRecord& record) {
    Bytes out;
    appendBigEndian(out, static_cast<uint32_t>(record.reserved), 1);
    appendBigEndian(out, static_cast<uint32_t>(record.width), 1);
    appendBigEndian(out, static_cast<uint32_t>(record.height), 1);
    // The count has one byte, so a record can name at most 255 tile ids.
    appendBigEndian(out, static_cast<uint32_t>(record.tileIds.size()), 1);
    for (int id : record.tileIds) appendBigEndian(out, static_cast<uint32_t>(id), 2);
    // No length is written for the ground or the cell info. The decoder works it out from the
    // size, so each must hold exactly width * height cells.
    appendBytes(out, record.ground);
    // Two cells a byte, the first in the high nibble.
    for (size_t cell = 0; cell < record.info.size(); cell += 2) {
        const int high = record.info[cell].nibble();
        // An odd last cell is paired with 0. Five cells take three bytes, and a pair of nibbles 3
        // and 10 becomes 0x3A.
        const int low = cell + 1 < record.info.size() ? record.info[cell + 1].nibble() : 0;
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    appendBigEndian(out, static_cast<uint32_t>(record.upper.size()), 2);
    for (const UpperCell& cell : record.upper) {
        appendBigEndian(out, static_cast<uint32_t>(cell.tile), 1);
        // The cell's nibble travels in the same Placement field that holds an object's kind.
        appendBigEndian(out, placementWord(cell.info.nibble(), cell.x, cell.y), 2);
    }
    appendObjects(out, record.objects);
    return out;
}

bool readObjectList(ByteReader& reader, std::vector<MapObjectEntry>& objects) {
    const int count = static_cast<int>(reader.bigEndian(2));
    // The check on each round stops a truncated list early instead of running through the stated
    // count. Entries pushed by then stay in objects, so callers must heed the answer.
    for (int i = 0; i < count && reader.ok(); ++i) {
        const int id = reader.byte();
        const uint32_t word = reader.bigEndian(2);
        objects.push_back(
            {id, Placement::Value::get(word), Placement::X::get(word), Placement::Y::get(word)});
    }
    return reader.ok();
}

std::optional<TileRecord> decodeTileRecord(ByteView bytes) {
    ByteReader reader(bytes);
    TileRecord record;
    if (!readHead(reader, record.reserved, record.width, record.height)) return std::nullopt;
    const int tiles = reader.byte();
    for (int i = 0; i < tiles; ++i) record.tileIds.push_back(static_cast<int>(reader.bigEndian(2)));
    const size_t cells = static_cast<size_t>(record.width) * static_cast<size_t>(record.height);
    const ByteView ground = reader.bytes(cells);
    record.ground.assign(ground.begin(), ground.end());
    // Rounds up as the encoder does: five cells are read from three bytes.
    const ByteView info = reader.bytes((cells + 1) / 2);
    // Must come before the loop below, which indexes info on the assumption that all its bytes
    // were there.
    if (!reader.ok()) return std::nullopt;
    for (size_t cell = 0; cell < cells; ++cell) {
        const uint8_t pair = info[cell / 2];
        // Even cells sit in the high nibble: 0x3A gives 3 for cell 0 and 10 for cell 1.
        record.info.push_back(CellInfo::fromNibble(cell % 2 == 0 ? pair >> 4 : pair & 15));
    }
    const int upper = static_cast<int>(reader.bigEndian(2));
    // A list cut short here is rejected by readObjectList below, which relies on the reader
    // staying failed.
    for (int i = 0; i < upper && reader.ok(); ++i) {
        const int tile = reader.byte();
        const uint32_t word = reader.bigEndian(2);
        record.upper.push_back({tile, CellInfo::fromNibble(Placement::Value::get(word)),
                                Placement::X::get(word), Placement::Y::get(word)});
    }
    if (!readObjectList(reader, record.objects)) return std::nullopt;
    return record;
}

Bytes encodePatternMapRecord(const PatternMapRecord& record) {
    Bytes out;
    appendBigEndian(out, static_cast<uint32_t>(record.reserved), 1);
    appendBigEndian(out, static_cast<uint32_t>(record.width), 1);
    appendBigEndian(out, static_cast<uint32_t>(record.height), 1);
    for (int piece : record.pieces) appendBigEndian(out, static_cast<uint32_t>(piece), 1);
    appendObjects(out, record.objects);
    return out;
}

std::optional<PatternMapRecord> decodePatternMapRecord(ByteView bytes) {
    ByteReader reader(bytes);
    PatternMapRecord record;
    if (!readHead(reader, record.reserved, record.width, record.height)) return std::nullopt;
    // The piece count is not stored but follows from the size. Each side is divided on its own, so
    // a remainder smaller than kPieceSide adds no piece.
    const int blocks = (record.width / kPieceSide) * (record.height / kPieceSide);
    for (int i = 0; i < blocks; ++i) record.pieces.push_back(reader.byte());
    if (!readObjectList(reader, record.objects)) return std::nullopt;
    return record;
}

RecordFiles encodeRecordFiles(const std::vector<Bytes>& records) {
    RecordFiles files;
    for (const Bytes& record : records) {
        // Taken before the record is appended, so it is the record's start. Records of 10, 0 and 5
        // bytes get offsets 0, 10 and 10. A record's position is its id, so an empty one must keep
        // its place.
        appendBigEndian(files.index, static_cast<uint32_t>(files.data.size()), 4);
        appendBigEndian(files.index, static_cast<uint32_t>(record.size()), 4);
        appendBytes(files.data, record);
    }
    return files;
}

std::optional<ByteView> recordOf(ByteView index, ByteView data, int id) {
    // A negative id would become a huge offset once cast to size_t.
    if (id < 0) return std::nullopt;
    ByteReader reader(index, static_cast<size_t>(id) * kIndexEntrySize);
    const size_t offset = reader.bigEndian(4);
    const size_t length = reader.bigEndian(4);
    // A zero length passes, even at the very end of the data, so an empty record gives an empty
    // view and not nullopt.
    if (!reader.ok() || offset > data.size() || length > data.size() - offset) return std::nullopt;
    return data.subspan(offset, length);
}

Bytes encodeTileSet(const std::vector<Bytes>& images) {
    Bytes out;
    appendBigEndian(out, static_cast<uint32_t>(images.size()), 2);
    // Offsets count from the start of the file, past the directory. Two images of 100 and 50 bytes
    // start at 14 and 114. Three bytes hold offsets up to 16777215.
    size_t at = 2 + kTileSetEntrySize * images.size();
    for (const Bytes& image : images) {
        appendBigEndian(out, static_cast<uint32_t>(at), 3);
        appendBigEndian(out, static_cast<uint32_t>(image.size()), 3);
        at += image.size();
    }
    // The images must follow in the same order as in the loop above, or the offsets point at the
    // wrong ones.
    for (const Bytes& image : images) appendBytes(out, image);
    return out;
}

int tileSetImageCount(ByteView file) {
    ByteReader reader(file);
    const int count = static_cast<int>(reader.bigEndian(2));
    return reader.ok() ? count : 0;
}

std::optional<ByteView> tileSetImage(ByteView file, int i) {
    // A file too short for its count reports 0 images, so every index is refused here.
    if (i < 0 || i >= tileSetImageCount(file)) return std::nullopt;
    ByteReader reader(file, 2 + kTileSetEntrySize * static_cast<size_t>(i));
    const size_t offset = reader.bigEndian(3);
    const size_t size = reader.bigEndian(3);
    if (!reader.ok() || offset > file.size() || size > file.size() - offset) return std::nullopt;
    // The result is a view into file, valid only as long as the file's bytes are.
    return file.subspan(offset, size);
}
