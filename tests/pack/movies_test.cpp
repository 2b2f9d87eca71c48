/*
 * Builds the two movies and reads their scripts in a throwaway content folder, then judges the
 * outcome from outside: by return counts, file bytes, write times and what the game's own decoder
 * gets out of them. The fixture writes one script for both movies, with a picture and a score.
 * Three tests hand that folder and a bundle folder to buildMovies, which reports what goes wrong
 * in a Problems list. The fault test puts a broken script beside the good ones, and the last test
 * leaves the fixture aside to read the repository's real scripts.
 */
#include "pack/movies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/movie.h"
#include "pack/render_cache.h"

namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened yields an empty string, not a
// failure.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and a build
// that follows reads all of it. An existing file is replaced whole.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Climbs from this source to tests/pack, to tests, to the repository root; moving the source to
// another depth changes how many steps are needed.
fs::path repoContent() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

// At 520 by 360 the picture is 40 larger each way than the 480 by 320 the decoder test expects,
// which leaves room for the script's view to move. The circle's colour occurs once, so the rebuild
// test can swap it.
constexpr const char* kPicture =
    "<svg xmlns='http://www.w3.org/2000/svg' width='520' height='360'>"
    "<rect width='520' height='360' fill='#403060'/><circle cx='260' cy='180' r='60' fill='#ffc060'/></svg>";
// Two bars of four quarter notes make eight beats, which at 120 a minute last 4 seconds, as long
// as the two 2-second scenes of kScript.
constexpr const char* kScore = "X:1\nT:Two bars\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nC E G c | c G E C |\n";
constexpr const char* kScript =
    "# two short scenes\n"
    "music short\n"
    "scene sky.svg 2\n"
    "view 0 0 1 -> 20 10 1.05\n"
    "caption The first scene.\n"
    "scene sky.svg 2\n"
    "caption The second scene,\n"
    "caption over two lines.\n";

/// A content folder with the two movies' scripts, a picture and a short score.
class PackMovies : public ::testing::Test {
protected:
    void SetUp() override {
        write(content / "movies" / "sky.svg", kPicture);
        write(content / "sound" / "tunes" / "short.abc", kScore);
        // Both movies share one script and so one picture, which is why an edit of sky.svg has to
        // remake both.
        for (const pack::MovieFile& movie : pack::kMovieFiles)
            write(content / "movies" / movie.script, kScript);
    }
    // The folder's name depends on the process alone, so tests run in one process reuse it and
    // must leave nothing behind for the next.
    void TearDown() override { fs::remove_all(root); }

    // Declared before content and bundle because members are initialised in order and both are
    // built from it.
    fs::path root = fs::temp_directory_path() / ("velmor-movies-" + std::to_string(getpid()));
    fs::path content = root / "content";
    fs::path bundle = root / "bundle";
};

TEST_F(PackMovies, MadeOnlyWhenMissingOrStaleAndTheSameEveryTime) {
    pack::Problems problems;
    ASSERT_EQ(pack::buildMovies(content, bundle, problems), 2);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(problems.empty()) << problems.list.front().reason;
    const std::string prologue = bytesOf(bundle / "prologue.mp4");
    const auto madeAt = fs::last_write_time(bundle / "prologue.mp4");
    EXPECT_FALSE(fs::exists(bundle / "prologue.mp4.part"));

    EXPECT_EQ(pack::buildMovies(content, bundle, problems), 0);
    // The count of 0 is only what the builder says; the unchanged write time shows that the file
    // itself was left alone.
    EXPECT_EQ(fs::last_write_time(bundle / "prologue.mp4"), madeAt);

    // A lost movie is made again, to the same bytes; an edited picture remakes both movies.
    fs::remove(bundle / "epilogue.mp4");
    EXPECT_EQ(pack::buildMovies(content, bundle, problems), 1);
    EXPECT_EQ(bytesOf(bundle / "prologue.mp4"), prologue);
    // Both colours are seven characters long, so the swap leaves the rest of the SVG as it was.
    write(content / "movies" / "sky.svg",
          std::string(kPicture).replace(std::string(kPicture).find("#ffc060"), 7, "#60c0ff"));
    EXPECT_EQ(pack::buildMovies(content, bundle, problems), 2);
    EXPECT_NE(bytesOf(bundle / "prologue.mp4"), prologue);
    EXPECT_TRUE(problems.empty());
}

TEST_F(PackMovies, AFreshBundleTakesThemFromTheRenderCache) {
    const fs::path cache = root / "cache";
    // This setting outlives the test's own objects, so it is made before the first build, which
    // fills the cache, and cleared again below.
    pack::setRenderCacheFolder(cache);
    pack::Problems problems;
    ASSERT_EQ(pack::buildMovies(content, bundle, problems), 2);
    ASSERT_TRUE(problems.empty()) << problems.list.front().reason;
    // Without the encoder on the path only the cache can give a second bundle its movies.
    const std::string path = std::getenv("PATH");
    // The old value was copied into a string first, because setenv may invalidate what getenv
    // pointed to.
    setenv("PATH", "", 1);
    const int made = pack::buildMovies(content, root / "fresh", problems);
    // The count waits in made so that PATH and the cache setting are restored before anything is
    // checked.
    setenv("PATH", path.c_str(), 1);
    pack::setRenderCacheFolder({});
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(problems.empty()) << problems.list.front().reason;
    for (const pack::MovieFile& movie : pack::kMovieFiles)
        EXPECT_EQ(bytesOf(root / "fresh" / movie.file), bytesOf(bundle / movie.file)) << movie.file;
}

TEST_F(PackMovies, TheGameDecodesThemFullScreenWithSoundForTheScriptsLength) {
    pack::Problems problems;
    pack::buildMovies(content, bundle, problems);
    ASSERT_TRUE(problems.empty()) << problems.list.front().reason;
    for (const pack::MovieFile& movie : pack::kMovieFiles) {
        std::string error;
        auto decoder = host::MovieDecoder::open(bundle / movie.file, {}, &error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_TRUE(decoder->hasSound());
        const host::PictureRect rect = decoder->pictureRect();
        EXPECT_EQ(std::tie(rect.x, rect.y, rect.width, rect.height), std::make_tuple(0, 0, 480, 320));
        int pictures = 0;
        // After readMore has nothing left, pictures may still be waiting, so the loop goes on
        // until both run out. Dropping them inside each turn keeps a picture from being counted
        // twice.
        while (decoder->readMore() || decoder->picturesWaiting() > 0) {
            pictures += static_cast<int>(decoder->picturesWaiting());
            while (decoder->picturesWaiting() > 0) decoder->dropPicture();
        }
        // Two scenes of 2 seconds make 4 seconds of frames, so the dissolve between them must not
        // shorten the movie.
        EXPECT_EQ(pictures, 4 * pack::kMovieFramesPerSecond) << movie.file;
        EXPECT_NEAR(decoder->endMs(), 4000, 100) << movie.file;
    }
}

TEST_F(PackMovies, ScriptFaultsNameTheirLine) {
    const struct {
        const char* what;
        std::string script;
        int line;
        const char* reason;
    } cases[] = {
        {"unknown command", "music short\nscene sky.svg 3\nzoom 2\n", 3, "unknown command"},
        {"scene too short for its dissolves", "music short\nscene sky.svg 1\n", 2, "at least"},
        {"missing picture", "music short\nscene sea.svg 3\n", 2, "no picture sea.svg"},
        {"view without its arrow", "music short\nscene sky.svg 3\nview 0 0 1 20 10 1\n", 3, "X Y ZOOM"},
        {"view with no zoom", "music short\nscene sky.svg 3\nview 0 0 0 -> 20 10 1\n", 3, "zooms above 0"},
        {"caption before a scene", "music short\ncaption Hello.\nscene sky.svg 3\n", 2,
         "before the first scene"},
        {"caption of three lines", "music short\nscene sky.svg 3\ncaption a\ncaption b\ncaption c\n", 5,
         "at most 2"},
        {"caption wider than the screen",
         "music short\nscene sky.svg 3\ncaption " + std::string(90, 'W') + "\n", 3, "wider than the screen"},
        {"no music", "scene sky.svg 3\n", 0, "no music"},
        {"unknown score", "music long\nscene sky.svg 3\n", 0, "no score long"},
        {"no scene", "music short\n", 0, "no scene"},
    };
    for (const auto& c : cases) {
        write(content / "movies" / "broken.txt", c.script);
        pack::Problems problems;
        EXPECT_FALSE(pack::readMovieScript(content, content / "movies" / "broken.txt", problems)) << c.what;
        // Exactly one problem is expected, so a fault must not set off further reports about the
        // same script.
        ASSERT_EQ(problems.list.size(), 1u) << c.what;
        EXPECT_EQ(problems.list[0].line, c.line) << c.what;
        EXPECT_NE(problems.list[0].reason.find(c.reason), std::string::npos)
            << c.what << ": " << problems.list[0].reason;
    }
}

TEST(PackMovieScripts, TheStoryMoviesReadCleanAndRunTwentyToFortySeconds) {
    for (const pack::MovieFile& movie : pack::kMovieFiles) {
        pack::Problems problems;
        const auto script =
            pack::readMovieScript(repoContent(), repoContent() / "movies" / movie.script, problems);
        // Has to stop the test on failure, since the script is dereferenced right after.
        ASSERT_TRUE(script) << movie.script << ":" << problems.list.front().line << " "
                            << problems.list.front().reason;
        EXPECT_GE(script->seconds(), 20) << movie.script;
        EXPECT_LE(script->seconds(), 40) << movie.script;
        for (const pack::MovieScene& scene : script->scenes)
            EXPECT_FALSE(scene.caption.empty()) << movie.script << ":" << scene.line << " tells nothing";
    }
}

}  // namespace
