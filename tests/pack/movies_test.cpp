#include "pack/movies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/movie.h"

namespace {
namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PackMovies : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder = fs::temp_directory_path() / ("velmor-movies-" + std::to_string(getpid()));
};

TEST_F(PackMovies, MadeOnlyWhenMissingOrStaleAndTheSameEveryTime) {
    pack::Problems problems;
    ASSERT_EQ(pack::buildMovies(folder, problems), 2);
    ASSERT_TRUE(problems.empty()) << problems.list.front().reason;
    const std::string prologue = bytesOf(folder / "prologue.mp4");
    const auto madeAt = fs::last_write_time(folder / "prologue.mp4");
    EXPECT_FALSE(fs::exists(folder / "prologue.mp4.part"));

    EXPECT_EQ(pack::buildMovies(folder, problems), 0);
    EXPECT_EQ(fs::last_write_time(folder / "prologue.mp4"), madeAt);

    // Another recipe, or a lost movie, is made again, to the same bytes.
    for (const pack::PlaceholderMovie& movie : pack::kPlaceholderMovies)
        std::ofstream(folder / ("." + std::string(movie.file) + ".recipe")) << "an older recipe";
    fs::remove(folder / "epilogue.mp4");
    EXPECT_EQ(pack::buildMovies(folder, problems), 2);
    EXPECT_EQ(bytesOf(folder / "prologue.mp4"), prologue);
    EXPECT_TRUE(problems.empty());
}

TEST_F(PackMovies, TheGameDecodesThemFullScreenWithSound) {
    pack::Problems problems;
    pack::buildMovies(folder, problems);
    ASSERT_TRUE(problems.empty()) << problems.list.front().reason;
    for (const pack::PlaceholderMovie& movie : pack::kPlaceholderMovies) {
        std::string error;
        auto decoder = host::MovieDecoder::open(folder / movie.file, {}, &error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_TRUE(decoder->hasSound());
        const host::PictureRect rect = decoder->pictureRect();
        EXPECT_EQ(std::tie(rect.x, rect.y, rect.width, rect.height), std::make_tuple(0, 0, 480, 320));
        int pictures = 0;
        while (decoder->readMore() || decoder->picturesWaiting() > 0) {
            pictures += static_cast<int>(decoder->picturesWaiting());
            while (decoder->picturesWaiting() > 0) decoder->dropPicture();
        }
        EXPECT_EQ(pictures, 60) << movie.file;
        EXPECT_NEAR(decoder->endMs(), 3000, 100) << movie.file;
    }
}

}  // namespace
