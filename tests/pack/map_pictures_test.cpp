/*
 * Runs the map picture writer on a folder with one hand-made map and checks the PNG it leaves:
 * name, size and the colour of two pixels. Tables, terrains, palette and tile drawing are copied
 * from the repository's own content, so the test follows changes made there.
 */
#include "pack/map_pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "host/png.h"

namespace {
namespace fs = std::filesystem;

fs::path repoContent() {
    // Three steps up from this source file lie tests/pack, tests and the repository root, so
    // moving the file to another depth breaks the path.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

TEST(PackMapPictures, DrawEveryCellAndMarkWhatStandsOnIt) {
    const fs::path root = fs::temp_directory_path() / ("velmor-map-pictures-" + std::to_string(getpid()));
    const fs::path content = root / "content";
    fs::create_directories(content / "maps");
    fs::create_directories(content / "art" / "tiles");
    fs::create_directories(content / "tables");
    for (const char* table : {"save_keys.txt", "tile_groups.tsv"})
        fs::copy_file(repoContent() / "tables" / table, content / "tables" / table);
    fs::copy_file(repoContent() / "maps" / "terrains.tsv", content / "maps" / "terrains.tsv");
    fs::copy_file(repoContent() / "art" / "palette.tsv", content / "art" / "palette.tsv");
    fs::copy_file(repoContent() / "art" / "tiles" / "tile0.svg", content / "art" / "tiles" / "tile0.svg");
    // The temporary stream closes at the end of the statement, so the map is on disk before the
    // writer runs.
    std::ofstream(content / "maps" / "yard.map") << "map 238 yard\nlegend\n. grass\n# hedge\ngrid\n"
                                                    "######\n#....#\n#....#\n######\nobjects\nnpc 0 2 1\n";

    ASSERT_EQ(pack::writeMapPictures(content, root / "out"), 0);
    const fs::path picture = root / "out" / "map_238_yard.png";
    ASSERT_TRUE(fs::exists(picture));
    std::ifstream in(picture, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host::RgbaPicture image;
    std::string error;
    ASSERT_TRUE(host::decodePng(bytes.data(), bytes.size(), &image, &error)) << error;
    // Half-size tiles: 16 pixels a cell.
    EXPECT_EQ(image.width, 6 * 16);
    EXPECT_EQ(image.height, 4 * 16);
    // The NPC's cell carries its yellow ring; an empty grass cell does not.
    auto pixel = [&](int x, int y) {
        // Four bytes a pixel, row by row; alpha, the fourth, is not compared.
        const size_t at = static_cast<size_t>(y * image.width + x) * 4;
        return std::make_tuple(image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]);
    };
    // Cell (2, 1) has its centre at (40, 24), and the point 5 pixels to the right, (45, 24), lies
    // on the ring.
    EXPECT_EQ(pixel(2 * 16 + 8 + 5, 1 * 16 + 8), std::make_tuple(0xFF, 0xD8, 0x4A));
    EXPECT_NE(pixel(4 * 16 + 8 + 5, 2 * 16 + 8), std::make_tuple(0xFF, 0xD8, 0x4A));
    fs::remove_all(root);
}

}  // namespace
