/*
 * Checks movie decoding and playback on a one-second movie that the ffmpeg program makes before
 * each suite. Decoder tests drive the work by hand: readMore decodes, then takeSound and
 * takePicture or dropPicture empty what has gathered. Playback tests hand the movie to a run loop
 * instead and watch the counters and the end callback. A virtual clock makes the number of
 * pictures at a given time exact, while a real clock with SDL's dummy audio driver takes the sound
 * through the mixer too.
 */
#include "host/movie.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "host/audio.h"
#include "host/audio_stream.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/run_loop.h"

// POSIX leaves the declaration of this variable to the program; the child below is started with
// it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

Rgb at(const std::vector<uint8_t>& rgb, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * host::kLogicalWidth + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// Lossy coding shifts colours a little; these say which of the test picture's parts a pixel shows.
bool isRed(Rgb c) {
    return c.r > 180 && c.g < 80 && c.b < 80;
}
// The movie's green is 0x00a000, a level of 160, so the bound is lower than the one for full red.
bool isGreen(Rgb c) {
    return c.g > 100 && c.r < 80 && c.b < 80;
}
bool isBlack(Rgb c) {
    return c.r < 16 && c.g < 16 && c.b < 16;
}

int runProgram(const std::vector<std::string>& args) {
    // The pointers lead into the strings of args, which must stay unchanged until the child is
    // started. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // ffmpeg reads commands from its standard input while it works, so it gets an empty one and
    // cannot take the terminal's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 covers a program that could not be started as well as one ended by a signal; otherwise
    // the result is the exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One second at 10 pictures a second, 160 x 120 (4:3, so it gets bars at the sides), green with
// a red box in the top left corner, and a 440 Hz tone.
class MovieTest : public ::testing::Test {
protected:
    // gtest runs this once for each suite, so the playback fixture derived from this one makes and
    // removes a movie of its own.
    static void SetUpTestSuite() {
        fs::create_directories(folder());
        const int made = runProgram({"ffmpeg",
                                     "-y",
                                     "-v",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "color=c=0x00a000:s=160x120:r=10:d=1,"
                                     "drawbox=x=0:y=0:w=40:h=30:color=0xff0000:t=fill",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=440:duration=1",
                                     "-c:v",
                                     "libx264",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-c:a",
                                     "aac",
                                     "-shortest",
                                     movie().string()});
        ASSERT_EQ(made, 0) << "ffmpeg could not make the test movie";
    }
    static void TearDownTestSuite() { fs::remove_all(folder()); }

    // The process id keeps test programs that run at the same time out of each other's folder.
    static fs::path folder() {
        return fs::temp_directory_path() / ("movie_test_" + std::to_string(getpid()));
    }
    static fs::path movie() { return folder() / "tiny.mp4"; }
};

TEST(FitPicture, KeepsTheShapeAndCentresIt) {
    struct Case {
        int width, height;
        double aspect;
        host::PictureRect rect;
    };
    // 160 x 120 grows by 320 / 120 to 426.7, rounded to 427, and the 53 columns left over put it
    // at x = 26. 640 x 200 becomes 480 x 150 with 85 rows above. Pixels twice as wide as high turn
    // 240 x 320 into a shape that fills the screen. A width of 0 yields an empty box.
    const Case cases[] = {
        {480, 320, 1.0, {0, 0, 480, 320}},  {960, 640, 1.0, {0, 0, 480, 320}},
        {160, 120, 1.0, {26, 0, 427, 320}}, {640, 200, 1.0, {0, 85, 480, 150}},
        {240, 320, 2.0, {0, 0, 480, 320}},  {0, 320, 1.0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const host::PictureRect r = host::fitPicture(c.width, c.height, c.aspect);
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
                  std::tie(c.rect.x, c.rect.y, c.rect.width, c.rect.height))
            << c.width << " x " << c.height << " at " << c.aspect;
    }
}

TEST_F(MovieTest, DecodesEveryPictureInOrderWithItsSound) {
    std::string error;
    auto decoder = host::MovieDecoder::open(movie(), {44100, 2}, &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->sourceWidth(), 160);
    EXPECT_EQ(decoder->sourceHeight(), 120);
    EXPECT_TRUE(decoder->hasSound());

    std::vector<int64_t> due;
    std::vector<uint8_t> first;
    size_t soundSamples = 0;
    // Both conditions are needed: the file may be read to its end while decoded pictures still
    // wait.
    while (!decoder->exhausted() || decoder->picturesWaiting() > 0) {
        decoder->readMore();
        soundSamples += decoder->takeSound().size();
        while (decoder->picturesWaiting() > 0) {
            // The due time is that of the picture at the front, so it is read before the picture
            // is taken or dropped. One of the two must happen each time, or the loop would not
            // end.
            due.push_back(decoder->pictureDueMs());
            if (first.empty())
                decoder->takePicture(&first);
            else
                decoder->dropPicture();
        }
    }
    ASSERT_EQ(due.size(), 10u);
    // At ten pictures a second the due times are 0, 100 and so on up to 900.
    for (size_t i = 0; i < due.size(); ++i) EXPECT_EQ(due[i], static_cast<int64_t>(i) * 100) << i;
    // The last picture is due at 900 and lasts 100; the tolerance leaves room for sound that runs
    // a little longer or shorter.
    EXPECT_NEAR(decoder->endMs(), 1000, 60);
    // A second of stereo sound at 44100 frames a second, give or take the coder's padding.
    EXPECT_NEAR(static_cast<double>(soundSamples) / 2, 44100, 2500);
    // The samples of both channels are counted, so half of them are frames, and 44100 frames make
    // 1000 ms.
    EXPECT_NEAR(decoder->soundDecodedMs(), static_cast<double>(soundSamples) / 2 * 1000 / 44100, 1);

    ASSERT_EQ(first.size(), 480u * 320u * 3u);
    // The picture covers columns 26 to 452, so 5 and 474 lie in the bars. The red box of 40 x 30
    // grows to about 107 x 80 from (26, 0), which puts (60, 30) well inside it.
    EXPECT_TRUE(isBlack(at(first, 5, 160)));    // left bar
    EXPECT_TRUE(isBlack(at(first, 474, 160)));  // right bar
    EXPECT_TRUE(isRed(at(first, 60, 30)));      // the box, top left of the picture
    EXPECT_TRUE(isGreen(at(first, 300, 250)));
}

TEST_F(MovieTest, WithoutSoundWantedTheSoundIsNotDecoded) {
    std::string error;
    // A rate and channel count of 0 ask for no sound, and hasSound is then false although the file
    // has a tone.
    auto decoder = host::MovieDecoder::open(movie(), {0, 0}, &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_FALSE(decoder->hasSound());
    while (decoder->readMore()) EXPECT_TRUE(decoder->takeSound().empty());
    // Nothing took a picture out, so all ten wait; reading on does not push out the earlier ones.
    EXPECT_EQ(decoder->picturesWaiting(), 10u);
}

TEST_F(MovieTest, MissingOrBrokenFilesDoNotOpen) {
    // The name ends like a movie's, but the contents are plain text. The other name in the list is
    // not created, so both ways to fail are tried.
    std::ofstream(folder() / "notes.mp4") << "not a movie at all";
    for (const char* name : {"absent.mp4", "notes.mp4"}) {
        std::string error;
        EXPECT_FALSE(host::MovieDecoder::open(folder() / name, {}, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        error.clear();
        int finished = 0;
        EXPECT_FALSE(host::MoviePlayback::start(
            folder() / name, {}, [&] { ++finished; }, &error));
        EXPECT_FALSE(error.empty());
        // A start that fails reports through its null result and the error text; the end callback
        // stays silent.
        EXPECT_EQ(finished, 0);
    }
}

class MoviePlaybackTest : public MovieTest {
protected:
    void SetUp() override {
        std::string error;
        display = host::Display::open({.mode = host::VideoMode::Offscreen}, &error);
        ASSERT_TRUE(display) << error;
    }
    // Playbacks are locals of the test bodies, so they are gone before the display and the loop
    // they point to.
    std::unique_ptr<host::Display> display;
    host::RunLoop loop{std::make_unique<host::VirtualClock>()};
};

TEST_F(MoviePlaybackTest, OnAVirtualClockEveryPictureIsShownAndTheEndComesOnce) {
    std::string error;
    int finished = 0;
    int64_t finishedAt = 0;
    // Times are taken relative to this one, so the test does not rely on the clock beginning at 0.
    const int64_t start = loop.nowMs();
    auto playback = host::MoviePlayback::start(
        movie(), {.display = display.get(), .loop = &loop},
        [&] {
            ++finished;
            finishedAt = loop.nowMs() - start;
        },
        &error);
    ASSERT_TRUE(playback) << error;
    EXPECT_EQ(playback->picturesShown(), 0);  // nothing happens inside the call

    loop.runUntil(start + 450);
    // By 450 ms the pictures due at 0, 100, 200, 300 and 400 have been shown; the next is due at
    // 500.
    EXPECT_EQ(playback->picturesShown(), 5);
    const std::vector<uint8_t> shown = display->readLogicalRgb();
    EXPECT_TRUE(isRed(at(shown, 60, 30)));
    EXPECT_TRUE(isGreen(at(shown, 300, 250)));
    EXPECT_TRUE(isBlack(at(shown, 5, 160)));

    // The loop runs about two seconds past the end, so a second report would be counted.
    loop.runUntil(start + 3000);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(finishedAt, 1000, 60);
    EXPECT_EQ(playback->picturesShown(), 10);
    EXPECT_EQ(playback->picturesDropped(), 0);
    EXPECT_FALSE(playback->playing());
    EXPECT_EQ(playback->soundFramesQueued(), 0);  // a virtual clock plays no sound
}

TEST_F(MoviePlaybackTest, StoppedOrFreedPlaybackNeverReportsItsEnd) {
    int finished = 0;
    std::string error;
    // No display is given: playback still runs and counts its pictures.
    auto stopped = host::MoviePlayback::start(
        movie(), {.loop = &loop}, [&] { ++finished; }, &error);
    auto freed = host::MoviePlayback::start(
        movie(), {.loop = &loop}, [&] { ++finished; }, &error);
    ASSERT_TRUE(stopped && freed) << error;
    loop.runUntil(loop.nowMs() + 300);
    stopped->stop();
    freed.reset();
    // The loop runs well past the movie's end after the stop and the free, so work left in it for
    // either playback would come due here.
    loop.runUntil(loop.nowMs() + 3000);
    EXPECT_EQ(finished, 0);
    // At most the pictures due at 0, 100, 200 and 300 were shown before the stop, and the count
    // must not grow afterwards.
    EXPECT_LE(stopped->picturesShown(), 4);
}

TEST_F(MoviePlaybackTest, TheListenerMayFreeThePlaybackThatReportsToIt) {
    std::string error;
    // Declared before start and captured by reference, so that the listener can reset it.
    std::unique_ptr<host::MoviePlayback> playback;
    int finished = 0;
    playback = host::MoviePlayback::start(
        movie(), {.loop = &loop},
        [&] {
            ++finished;
            // This destroys the playback while it is still calling the listener, so MoviePlayback
            // must not touch its own members once the callback returns.
            playback.reset();
        },
        &error);
    ASSERT_TRUE(playback) << error;
    loop.runUntil(loop.nowMs() + 3000);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(playback);
}

TEST_F(MovieTest, OnARealClockTheSoundGoesToTheStreamAndIsHeardOut) {
    // SDL chooses its audio driver when audio is opened, so this has to come first. The dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(host::audio::open());
    host::RunLoop realLoop;
    std::string error;
    int finished = 0;
    auto playback = host::MoviePlayback::start(
        movie(), {.loop = &realLoop}, [&] { ++finished; }, &error);
    ASSERT_TRUE(playback) << error;
    const int64_t start = realLoop.nowMs();
    while (!finished && realLoop.nowMs() - start < 8000) realLoop.runOnce();
    EXPECT_EQ(finished, 1);
    // Paced by the real clock: never sooner than the movie lasts (a loaded machine may be later).
    EXPECT_GE(realLoop.nowMs() - start, 900);
    EXPECT_LT(realLoop.nowMs() - start, 4000);
    // On a busy machine a late picture may be dropped instead of shown, so the test relies on the
    // sum of the two.
    EXPECT_GE(playback->picturesShown() + playback->picturesDropped(), 10);
    // This counts all the frames handed over during the movie, about one second's worth, not those
    // still waiting.
    EXPECT_NEAR(static_cast<double>(playback->soundFramesQueued()), 44100, 2500);
    // The mixer takes the queued sound at the device's pace.
    while (host::audio::queuedStreamFrames() > 0 && realLoop.nowMs() - start < 5000) realLoop.runOnce();
    // Also tells a drained queue from a wait that merely ran into its time limit.
    EXPECT_EQ(host::audio::queuedStreamFrames(), 0u);
    // The audio device is shared by the whole process, so it is closed again for the tests that
    // follow.
    host::audio::close();
}

}  // namespace
