#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/bit_field.h"
#include "runtime/byte_stream.h"

// The world's files in the bundle, as both the game and pack see them. "MapData" and
// "MapPatternData" are an index (".inf": offset and length of each id's record, 8 bytes an id) and
// the records back to back (".dat"); "tile0.dat" to "tile5.dat" hold the 32 x 32 ground and upper
// tile images. Every number is big-endian.

inline constexpr const char* kMapIndexFile = "MapData.inf";
inline constexpr const char* kMapDataFile = "MapData.dat";
inline constexpr const char* kPatternIndexFile = "MapPatternData.inf";
inline constexpr const char* kPatternDataFile = "MapPatternData.dat";
inline constexpr int kTileSetFiles = 6;

inline constexpr int kMapIds = 256;
inline constexpr int kPatternIds = 256;
/// The widest and tallest map, in tiles.
inline constexpr int kMaxMapSide = 48;
/// A pattern piece is this many tiles a side; pattern-built maps are whole pieces.
inline constexpr int kPieceSide = 16;
/// Distinct tiles of one map: the tile list and its image slots.
inline constexpr int kMaxMapTiles = 185;
/// Tile ids of one piece: the size of the loader's remap table.
inline constexpr int kMaxPieceTiles = 100;
/// Upper cells and objects keep 6 bits of each coordinate.
inline constexpr int kPlacedRange = 64;

/// Which maps are built from pattern pieces (1) and which are stored whole (0).
extern const std::array<uint8_t, kMapIds> MapPatternInfo;
/// Each map's tile set, "tile0.dat" to "tile5.dat".
extern const std::array<uint8_t, kMapIds> MapTileKind;
/// The name of the tile set file of `map`: "tile0.dat" for any kind but 1-5.
const char* tileSetFileName(int map);

/// Height and blocking of a cell: the info nibble of the ground and of upper cells.
struct CellInfo {
    using Height = BitField<2, 0>;  // 0-7: 6 joins levels, 7 is never drawn on
    using Blocking = BitFlag<3>;    // walkers stop here

    int height = 0;
    bool blocking = false;

    static CellInfo fromNibble(int nibble);
    int nibble() const;
    bool operator==(const CellInfo&) const = default;
};

/// The word after the first byte of an upper cell or an object: a 4-bit value, then x and y.
struct Placement {
    using Value = BitField<15, 12>;  // an upper cell's info nibble, an object's kind
    using X = BitField<11, 6>;
    using Y = BitField<5, 0>;
};

enum class MapObjectKind : int {
    Npc = 0,
    MonsterSpawn = 1,
    MapObject = 2,
};

/// An object of a map or piece. x and y are within the record; the loader adds the piece's place.
struct MapObjectEntry {
    int id = 0;
    int kind = 0;  // a MapObjectKind; other kinds are ignored by the loader
    int x = 0;
    int y = 0;
    bool operator==(const MapObjectEntry&) const = default;
};

struct UpperCell {
    int tile = 0;  // an index into the record's tile ids
    CellInfo info;
    int x = 0;
    int y = 0;
    bool operator==(const UpperCell&) const = default;
};

/// A plain map or a pattern piece: both are stored alike.
struct TileRecord {
    int reserved = 0;
    int width = 0;
    int height = 0;
    std::vector<int> tileIds;     // numbers into the tile set file
    std::vector<uint8_t> ground;  // width x height indices into tileIds, row by row
    std::vector<CellInfo> info;   // in the same order
    std::vector<UpperCell> upper;
    std::vector<MapObjectEntry> objects;
    bool operator==(const TileRecord&) const = default;
};

/// A map built from pieces: the piece ids by block, block rows first, then its own objects.
struct PatternMapRecord {
    int reserved = 0;
    int width = 0;
    int height = 0;
    std::vector<int> pieces;
    std::vector<MapObjectEntry> objects;
    bool operator==(const PatternMapRecord&) const = default;
};

/// An object or upper-cell coordinate as the loader places it: offset, then kept to 6 bits.
constexpr int placedCoordinate(int coordinate, int offset) {
    return static_cast<int>(static_cast<unsigned>(coordinate + offset) % kPlacedRange);
}

Bytes encodeTileRecord(const TileRecord& record);
/// Nothing when the bytes end before the record does.
std::optional<TileRecord> decodeTileRecord(ByteView bytes);
Bytes encodePatternMapRecord(const PatternMapRecord& record);
std::optional<PatternMapRecord> decodePatternMapRecord(ByteView bytes);
/// Reads an object list (its count, then 3 bytes an object) from `reader`; false when it is cut.
bool readObjectList(ByteReader& reader, std::vector<MapObjectEntry>& objects);

/// An index file and its data file for records by id; a missing record has length 0.
struct RecordFiles {
    Bytes index;
    Bytes data;
};
RecordFiles encodeRecordFiles(const std::vector<Bytes>& records);
/// The record of `id`; nothing when the index has no such entry or points past the data.
std::optional<ByteView> recordOf(ByteView index, ByteView data, int id);

/// A tile set file: the image count, 6 bytes an image (24-bit offset and size), then the images in
/// the arena's image format.
Bytes encodeTileSet(const std::vector<Bytes>& images);
int tileSetImageCount(ByteView file);
/// Image `i` of a tile set file; nothing when there is no such image or it lies past the end.
std::optional<ByteView> tileSetImage(ByteView file, int i);
