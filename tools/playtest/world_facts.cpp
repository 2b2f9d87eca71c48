/*
 * Answers two questions about a map from its id. The object lookup reads the map's record, decodes
 * it as one tile record or as a grid of pieces with records of their own, and shifts objects to
 * map cells. The chapter lookup only searches a fixed table of id ranges.
 */
#include "playtest/world_facts.h"

#include "game/world/map_files.h"
#include "platform/kernel.h"

namespace playtest {
namespace {

struct MapSpan {
    int first, last;
};
// Row index plus one is the chapter, and both ends of a span count. Rows may overlap: 163 lies in
// rows 2 and 7.
const std::vector<std::vector<MapSpan>> kChapterMaps = {
    {{1, 2}, {4, 4}, {7, 16}, {152, 156}, {173, 178}, {221, 221}},
    {{17, 25}, {101, 106}, {157, 169}, {179, 184}},
    {{3, 3}, {5, 6}, {41, 47}, {55, 57}, {160, 160}, {166, 166}, {170, 170}, {185, 189}},
    {{32, 39}, {64, 65}, {77, 77}, {82, 83}, {94, 100}, {190, 196}},
    {{26, 31}, {40, 40}, {48, 54}, {58, 63}, {66, 76}, {78, 80}, {84, 93}, {197, 199}},
    {{124, 135}, {171, 172}, {200, 204}, {233, 234}},
    {{107, 123}, {136, 151}, {163, 163}, {205, 208}, {227, 227}},
    {{244, 254}},
};

// Copies the buffer so that it can be freed here; a null one gives empty Bytes.
Bytes readRecord(int id, int pattern) {
    int length = 0;
    uint8_t* bytes = getMapBinData(id, pattern, &length);
    Bytes copy(bytes, bytes + (bytes ? length : 0));
    MC_knlFree(bytes);
    return copy;
}

}  // namespace

std::vector<MapObjectEntry> mapObjects(int map) {
    std::vector<MapObjectEntry> placed;
    auto add = [&placed](const std::vector<MapObjectEntry>& objects, int x0, int y0) {
        for (const MapObjectEntry& o : objects) {
            MapObjectEntry at = o;
            at.x = placedCoordinate(o.x, x0);
            at.y = placedCoordinate(o.y, y0);
            placed.push_back(at);
        }
    };
    // Must come before MapPatternInfo is indexed by the id.
    if (map < 0 || map >= kMapIds) return placed;
    const Bytes record = readRecord(map, 0);
    if (MapPatternInfo[static_cast<size_t>(map)] == 1) {
        if (auto pattern = decodePatternMapRecord(ByteView(record.data(), record.size()))) {
            const int across = pattern->width / kPieceSide;
            // Pieces run row by row: with across 3, piece 4 sits at column 1, row 1. A zero across
            // skips the loop, avoiding division by zero.
            for (size_t i = 0; across > 0 && i < pattern->pieces.size(); ++i) {
                const Bytes piece = readRecord(pattern->pieces[i], 1);
                if (auto tiles = decodeTileRecord(ByteView(piece.data(), piece.size())))
                    add(tiles->objects, static_cast<int>(i) % across * kPieceSide,
                        static_cast<int>(i) / across * kPieceSide);
            }
            add(pattern->objects, 0, 0);
        }
    } else if (auto tiles = decodeTileRecord(ByteView(record.data(), record.size()))) {
        add(tiles->objects, 0, 0);
    }
    return placed;
}

int chapterOfMap(int map) {
    int chapter = 0;
    // No early exit, so the last matching row wins: 166 gives 3, not 2.
    for (size_t c = 0; c < kChapterMaps.size(); ++c)
        for (const MapSpan& span : kChapterMaps[c])
            if (map >= span.first && map <= span.last) chapter = static_cast<int>(c) + 1;
    return chapter;
}

}  // namespace playtest
