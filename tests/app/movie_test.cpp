// The end of a movie must reach the game exactly once and never from inside the call that starts
// it, or the game's frame stays asleep for good. These tests run the real application, on a virtual
// clock and a bundle that holds a tiny movie made by ffmpeg.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/app_delegate.h"
#include "app/application.h"
#include "app/clet.h"
#include "game/shell/frame.h"
#include "game/shell/loading.h"
#include "game/shell/movie_player.h"
#include "game/shell/system_events.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/run_loop.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::vector<int> g_reports;

// As the game's own sink, posting the end to the game, but counting what the game is handed.
void countAndPost(int systemEvent) {
    host::RunLoop::main().post([systemEvent] {
        g_reports.push_back(systemEvent);
        handleEventSystem(systemEvent, 0);
    });
}

bool makeMovie(const fs::path& file) {
    const std::vector<std::string> args{
        "ffmpeg",    "-y",
        "-v",        "error",
        "-f",        "lavfi",
        "-i",        "color=c=0x00a000:s=240x160:r=10:d=1,drawbox=x=0:y=0:w=60:h=40:color=0xff0000:t=fill",
        "-f",        "lavfi",
        "-i",        "sine=frequency=440:duration=1",
        "-c:v",      "libx264",
        "-pix_fmt",  "yuv420p",
        "-c:a",      "aac",
        "-shortest", file.string()};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class MovieInTheApplication : public ::testing::Test {
protected:
    void SetUp() override {
        // The real bundle, seen through links, with a movie of our own as the opening one.
        const fs::path real = fs::read_symlink("/proc/self/exe").parent_path() / "bundle";
        fs::create_directories(bundle);
        fs::create_directories(documents);
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            const fs::path name = entry.path().filename();
            if (name != "prologue.mp4" && name != "epilogue.mp4")
                fs::create_symlink(entry.path(), bundle / name);
        }
        ASSERT_TRUE(makeMovie(bundle / "prologue.mp4"));
        host::setBundleDir(bundle);
        host::setDocumentsDir(documents);
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());

        std::string error;
        app = Application::launch({.video = host::VideoMode::Offscreen, .audio = false}, &error);
        ASSERT_TRUE(app) << error;
        Movie_SetEndSink(countAndPost);
        runFor(500);
    }
    void TearDown() override {
        // These tests end while the logo page shows; a game quit during loading leaves the pages'
        // pictures to the end of the process, which the leak check would count.
        const bool stillLoading = g_StatusLoad == 1;
        app.reset();
        if (stillLoading) UnLoadImageLogo();
        Movie_ResetEndSink();
        host::setBundleDir({});
        host::setDocumentsDir({});
        fs::remove_all(work);
    }

    static void runFor(int64_t ms) { host::RunLoop::main().runUntil(host::RunLoop::main().nowMs() + ms); }

    /// What the event scripts do: hold the frame, then play.
    void playMovie(int type) {
        handleEventSystem(
            type == MovieKind::Ending ? SystemEvent::EndingMovieStarted : SystemEvent::OpeningMovieStarted,
            0);
        playMoviePlayer(type);
    }

    bool showsRedBoxTopLeft() const {
        const std::vector<uint8_t> rgb = app->screenRgb();
        // The 3:2 movie fills the screen; its red box covers the top left quarter of each side.
        const size_t i = (static_cast<size_t>(40) * 480 + 60) * 3;
        return rgb[i] > 180 && rgb[i + 1] < 80 && rgb[i + 2] < 80;
    }

    fs::path work = fs::temp_directory_path() / ("movie_app_" + std::to_string(getpid()));
    fs::path bundle = work / "bundle";
    fs::path documents = work / "documents";
    std::unique_ptr<Application> app;
};

TEST_F(MovieInTheApplication, AMovieThatRunsOutIsShownAndEndsOnce) {
    playMovie(MovieKind::Opening);
    EXPECT_TRUE(g_reports.empty());
    ASSERT_NE(app->delegate().mmp(), nullptr);
    EXPECT_EQ(g_SleepFlush, 1);

    // The logo page goes on drawing beneath the movie; whenever one looks, the movie is on top.
    runFor(100);
    for (int look = 0; look < 12; ++look) {
        runFor(37);
        EXPECT_TRUE(showsRedBoxTopLeft()) << look;
    }
    EXPECT_TRUE(g_reports.empty());

    runFor(3000);
    EXPECT_EQ(g_reports, std::vector<int>{SystemEvent::OpeningMovieEnded});
    // The game took the end: the player is freed and the frame runs again.
    EXPECT_EQ(app->delegate().mmp(), nullptr);
    EXPECT_EQ(g_SleepFlush, 0);
}

TEST_F(MovieInTheApplication, ATapOkOrBackLeavesTheMovieWithOneEndAndTheGameSeesNoHalfGesture) {
    enum Way { Tap, Ok, Back };
    for (Way way : {Tap, Ok, Back}) {
        g_reports.clear();
        playMovie(MovieKind::Opening);
        runFor(200);
        ASSERT_TRUE(app->delegate().mmp()) << way;
        // Keys that do not leave the movie are taken too: the page behind it is not drawn.
        EXPECT_TRUE(app->delegate().movieTakesKey(host::PadKey::Left, true));
        EXPECT_TRUE(app->delegate().movieTakesKey(host::PadKey::Left, false));
        EXPECT_TRUE(g_reports.empty()) << way;

        if (way == Tap)
            app->pointer(host::PointerPhase::Press, 240, 160);
        else
            app->key(way == Ok ? host::PadKey::Ok : host::PadKey::Back, true);
        EXPECT_TRUE(g_reports.empty()) << way;  // handed over between frames
        runFor(100);
        EXPECT_EQ(g_reports, std::vector<int>{SystemEvent::OpeningMovieEnded}) << way;
        EXPECT_EQ(app->delegate().mmp(), nullptr) << way;
        // The release that follows belongs to the skip, not to the game.
        if (way == Tap)
            EXPECT_TRUE(app->delegate().movieTakesPointer(host::PointerPhase::Release));
        else
            EXPECT_TRUE(
                app->delegate().movieTakesKey(way == Ok ? host::PadKey::Ok : host::PadKey::Back, false));
        EXPECT_FALSE(app->delegate().movieTakesKey(host::PadKey::Ok, true));
        EXPECT_FALSE(app->delegate().movieTakesKey(host::PadKey::Ok, false));

        runFor(3000);
        EXPECT_EQ(g_reports.size(), 1u) << way;
        EXPECT_EQ(g_SleepFlush, 0) << way;
    }
}

TEST_F(MovieInTheApplication, WithoutAFileTheEndStillComesOnceAndOnlyFromTheLoop) {
    // The ending movie is not in this bundle; type 2 names no file at all.
    for (int type : {static_cast<int>(MovieKind::Ending), 2}) {
        g_reports.clear();
        playMovie(type);
        EXPECT_TRUE(g_reports.empty()) << type;
        EXPECT_EQ(g_SleepFlush, 1) << type;
        runFor(100);
        const int expected =
            type == MovieKind::Ending ? SystemEvent::EndingMovieEnded : SystemEvent::OpeningMovieEnded;
        EXPECT_EQ(g_reports, std::vector<int>{expected}) << type;
        EXPECT_EQ(app->delegate().mmp(), nullptr) << type;
        EXPECT_EQ(g_SleepFlush, 0) << type;
        runFor(1000);
        EXPECT_EQ(g_reports.size(), 1u) << type;
    }
}

}  // namespace
