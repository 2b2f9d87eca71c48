/*
 * Exercises the application shell, from key codes and touches through the text field and the music
 * picker up to the built programs run as child processes. Much of the state under test lives in
 * globals such as swData and WV_bSuspended, so CletTest resets it before and after each test, and
 * ApplicationTest adds a launched offscreen application on a virtual clock. OwnMusicTest and
 * ProgramTest work in temporary folders of their own, named after the process id and removed at
 * the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_delegate.h"
#include "app/application.h"
#include "app/clet.h"
#include "app/gl_view.h"
#include "app/own_music.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/run_loop.h"
#include "runtime/screen.h"
#include "support/programs.h"
#include "support/virtual_display.h"

namespace {

namespace fs = std::filesystem;

// KeyTableEntry gives an index into g_keyTable, or -1 for a code that is dropped. Index and key
// are checked apart because 0 is a key that gets delivered, as code 36 shows.
TEST(KeyTableTest, CodesFindTheirGameKeys) {
    const std::pair<int, int> cases[] = {
        {'#', 12}, {'*', 11}, {'0', 10}, {'1', 1},  {'9', 9},  {-1, 18},
        {-5, 20},  {-16, 13}, {-10, 14}, {-9, 280}, {-8, 279}, {58, 18},  // shares the entry of -1
        {36, 0},                                                          // delivered as key 0
    };
    for (const auto& [code, key] : cases) {
        const int entry = KeyTableEntry(code);
        // Must be an ASSERT: going on with -1 would index before the table.
        ASSERT_GE(entry, 0) << code;
        EXPECT_EQ(g_keyTable[entry], key) << code;
    }
    // Code 0 has no entry at all, unlike code 36, whose entry holds key 0.
    for (int dropped : {-20, 77, 34, 0}) EXPECT_EQ(KeyTableEntry(dropped), -1) << dropped;
    // Only the low 16 bits count.
    EXPECT_EQ(KeyTableEntry(0x10000 + '1'), KeyTableEntry('1'));
}

// Base for tests that touch the clet's globals. It points the documents folder at a temporary
// path, so files such as systemvol never land in the user's own data.
class CletTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clet_Reset();
        host::setDocumentsDir(documents);
    }
    void TearDown() override {
        Clet_Reset();
        // Tests set this flag directly, so it is cleared for whatever runs next in the same
        // process.
        WV_bSuspended = false;
        host::setDocumentsDir({});
        fs::remove_all(documents);
    }
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path documents = fs::temp_directory_path() / ("clet_test_" + std::to_string(getpid()));
};

// Six steps of 20 make 120, more than the whole range, so the upper bound is reached from any
// starting volume. One step down gives 80, and six more would give -40 but stop at 0.
TEST_F(CletTest, VolumeKeysStepByTwentyWithinBoundsEvenWhilePaused) {
    WV_bSuspended = true;
    for (int press = 0; press < 6; ++press)
        handleCletEvent(CletEvent::KeyPressed, PhoneKeyCode::VolumeUp, -1);
    EXPECT_EQ(WV_nWeaverVol, 100);
    handleCletEvent(CletEvent::KeyPressed, PhoneKeyCode::VolumeDown, -1);
    EXPECT_EQ(WV_nWeaverVol, 80);
    for (int press = 0; press < 6; ++press)
        handleCletEvent(CletEvent::KeyPressed, PhoneKeyCode::VolumeDown, -1);
    EXPECT_EQ(WV_nWeaverVol, 0);
}

// 0x2FFFF keeps 0xFFFF in its low 16 bits, which is -1 as a signed value and so the code of Up.
// Releases report the same value whatever the code, even for 12345, which is no key.
TEST_F(CletTest, KeysReachTheGameNarrowedAndReleasesAlwaysAs255) {
    struct Case {
        int type;
        int code;
        int key;  // what the game finds in swData
    };
    const Case cases[] = {
        {CletEvent::KeyPressed, PhoneKeyCode::OkAlternative, GameKey::Ok},
        {CletEvent::KeyPressed, 0x10000 + '1', 1},      // only the low 16 bits count
        {CletEvent::KeyPressed, 0x2FFFF, GameKey::Up},  // -1 once narrowed
        {CletEvent::KeyReleased, PhoneKeyCode::Left, GameKey::Released},
        {CletEvent::KeyReleased, 12345, GameKey::Released},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a key left over from the case before cannot pass for a new
        // one.
        swData = -7;
        handleCletEvent(c.type, c.code, -1);
        EXPECT_EQ(swData, c.key) << c.type << " " << c.code;
    }
    // Dropped codes and every key while paused leave the game alone.
    for (const bool paused : {false, true}) {
        // The first round, not paused, sends a press of the dropped code 77 and an event of type
        // 7. The second, paused, sends a press and a release of '5', which would both count
        // otherwise.
        WV_bSuspended = paused;
        swData = -7;
        handleCletEvent(CletEvent::KeyPressed, paused ? '5' : 77, -1);
        handleCletEvent(paused ? CletEvent::KeyReleased : 7, '5', -1);
        EXPECT_EQ(swData, -7) << paused;
    }
}

TEST_F(CletTest, SceneSoundSurvivesAnAmbienceTheSoundSetLacks) {
    // The map table may name any loop; the sanitizers see a read past the effect table.
    for (const int loop : {0, 5, 1000, -1000}) {
        // Nothing is asserted here: the test passes by getting through pause and resume with each
        // loop number, two of them far out of range.
        Sound_nBGM_Ambi = loop;
        Event_SetSoundVolumePause();
        Event_SetSoundVolumeResume();
    }
    // The loop number is a global, so it is put back for later tests.
    Sound_nBGM_Ambi = 0;
}

TEST_F(CletTest, DuringLoadingPauseAndResumeLeaveTheFrameTimerAloneAndTheEndWritesNothing) {
    g_StatusLoad = 1;
    // With loading marked as under way, pausing and resuming still switch the suspended flag; only
    // the timer must stay unarmed.
    WV_pauseClet();
    EXPECT_TRUE(WV_bSuspended);
    WV_resumeClet();
    EXPECT_FALSE(WV_bSuspended);
    EXPECT_FALSE(WV_tm.armed());

    destroyClet();
    // Ending during loading must not leave a volume file behind.
    EXPECT_FALSE(fs::exists(documents / "systemvol"));

    // After loading, pause removes the frame timer and resume arms it again.
    g_StatusLoad = 0;
    // Arms the timer first, so that the pause below has something to remove.
    WV_resumeTimer();
    EXPECT_TRUE(WV_tm.armed());
    WV_pauseClet();
    EXPECT_FALSE(WV_tm.armed());
    WV_resumeClet();
    EXPECT_TRUE(WV_tm.armed());
    EXPECT_EQ(WV_tm.delay, kResumeFrameMs);
}

TEST_F(CletTest, LoadProcessRunsNothingAfterTheLastStep) {
    // A counter equal to the step count means that no step is left; the call must neither run one
    // nor count further.
    g_nLoadingCount = kLoadingStepCount;
    EXPECT_EQ(LoadProcess(), 0);
    EXPECT_EQ(g_nLoadingCount, kLoadingStepCount);
}

// The axes swap between view and game. The view's y of 50.2 becomes x 50, and its x of 100.7 is
// measured from the opposite edge of the 320-pixel side, giving y 219. Fractions are dropped.
TEST(GlViewTest, TouchesAreTurnedIntoLandscapeGameCoordinates) {
    int x = 0, y = 0;
    EAGLView::gamePointOfTouch({100.7, 50.2}, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 219);
    // A logical point goes to the view and back unchanged.
    EAGLView::gamePointOfTouch(EAGLView::viewPointOfLogical(479, 0), &x, &y);
    // A corner is used because an error of one in either direction would show up as a value off
    // the screen.
    EXPECT_EQ(x, 479);
    EXPECT_EQ(y, 0);
}

/// Remembers where the pointer events that reach the native views land.
class PointerProbe : public host::View {
public:
    // Covers the whole 480 by 320 logical screen, so no point on the picture can miss it.
    PointerProbe() : View(host::Rect{0, 0, 480, 320}) {}
    bool pointer(host::PointerPhase, double x, double y) override {
        seen.emplace_back(x, y);
        return true;
    }
    std::vector<std::pair<double, double>> seen;
};

class ApplicationTest : public CletTest {
protected:
    void SetUp() override {
        // The base comes first: the application must start from reset globals and with the
        // temporary documents folder in place.
        CletTest::SetUp();
        // Set before the launch, so the application never runs on real time.
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        std::string error;
        app = Application::launch({.video = host::VideoMode::Offscreen, .audio = false}, &error);
        // Ends the set-up here, since the tests dereference app without checking it.
        ASSERT_TRUE(app) << error;
    }
    void TearDown() override {
        // The application goes before the folder does, so that its shutdown still runs with the
        // test's documents path.
        app.reset();
        CletTest::TearDown();
    }
    std::unique_ptr<Application> app;
};

// The press is placed through the display's transform and must come back as (100, 50). The other
// two points lie far outside the picture and are held to its edges: (-500, 100000) becomes (0,
// 319) and (100000, -3) becomes (479, 0).
TEST_F(ApplicationTest, WindowPointsLandOnThePictureAndBarsHoldToItsEdge) {
    // The view tree owns the probe; this pointer only borrows it and must not be used after the
    // remove below.
    auto* probe = app->views().root().add(std::make_unique<PointerProbe>());
    const host::LogicalTransform t = app->display().transform();
    app->windowPointer(host::PointerPhase::Press, t.originX + 100 * t.scale, t.originY + 50 * t.scale);
    app->windowPointer(host::PointerPhase::Move, -500, 100000);
    app->windowPointer(host::PointerPhase::Release, 100000, -3);
    const std::vector<std::pair<double, double>> expected{{100, 50}, {0, 319}, {479, 0}};
    EXPECT_EQ(probe->seen, expected);
    app->views().root().remove(probe);
}

TEST_F(ApplicationTest, MouseMovesOnTheSamePixelAreNotDrags) {
    auto* probe = app->views().root().add(std::make_unique<PointerProbe>());
    const host::LogicalTransform t = app->display().transform();
    // Turns a logical point into window coordinates, the inverse of what windowPointer does.
    const auto at = [&](int x, int y) { return std::pair{t.originX + x * t.scale, t.originY + y * t.scale}; };
    app->windowPointer(host::PointerPhase::Press, at(100, 50).first, at(100, 50).second);
    app->windowPointer(host::PointerPhase::Move, at(100, 50).first, at(100, 50).second);
    app->windowPointer(host::PointerPhase::Move, at(101, 50).first, at(101, 50).second);
    app->windowPointer(host::PointerPhase::Move, at(101, 50).first, at(101, 50).second);
    app->windowPointer(host::PointerPhase::Release, at(101, 50).first, at(101, 50).second);
    // Five events go in and three arrive: both moves that stay on the pixel last reported are
    // swallowed, while the release is delivered although it repeats (101, 50).
    const std::vector<std::pair<double, double>> expected{{100, 50}, {101, 50}, {101, 50}};
    EXPECT_EQ(probe->seen, expected);
    app->views().root().remove(probe);
}

TEST_F(ApplicationTest, ScriptedKeysStayOutOfTheGameWhileTheFieldIsOpen) {
    app->view().textInputOpen(TextField::Number);
    swData = -7;
    app->phoneKey('5', true);
    // The press is held back from the game while the field is open.
    EXPECT_EQ(swData, -7);
    app->phoneKey('5', false);
    // The release still gets through, so a key pressed before the field opened cannot stay down in
    // the game.
    EXPECT_EQ(swData, GameKey::Released);
    app->view().textInputClose();
    app->phoneKey('5', true);
    EXPECT_EQ(swData, 5);
    app->phoneKey('5', false);
    EXPECT_EQ(swData, GameKey::Released);
    app->phoneKey(PhoneKeyCode::Function9, true);  // no key of the keyboard: straight to the game
    // 280 is the key that the key table holds for code -9.
    EXPECT_EQ(swData, 280);
}

// Pairs on either side of a limit pin it exactly: 10 for numbers, 8 for wide names and 63 for
// messages. The limit of wide names counts bytes, as three Korean characters of three bytes each
// make 9 and are refused. The Name cases only show that a short name fits and a very wide one does
// not.
TEST(GlViewTest, EachKindHasItsLimit) {
    struct Case {
        int kind;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {TextField::Number, "1234567890", true},
        {TextField::Number, "12345678901", false},
        {TextField::WideName, "abcdefgh", true},
        {TextField::WideName, "abcdefghi", false},
        {TextField::WideName, "가나다", false},  // nine bytes
        {TextField::Name, "Ann", true},
        {TextField::Name, std::string(40, 'W'), false},
        {TextField::Message, std::string(63, 'm'), true},
        {TextField::Message, std::string(64, 'm'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFieldAccepts(c.kind, c.text), c.accepted) << c.kind << " " << c.text;
}

TEST(GlViewTest, FieldTakesTypingAndReportsItsKindOnce) {
    host::ViewTree views;
    EAGLView view(nullptr, views, nullptr);
    view.textInputOpen(TextField::Number);
    EXPECT_TRUE(view.textFieldOpen());
    // A number field keeps only the digits of what is typed, so "12ab34" becomes "1234".
    views.text("12ab34");
    EXPECT_EQ(view.textInputGetUTF8(), "1234");
    // Submitting closes the field by itself and takes it out of the view tree, without a call to
    // textInputClose.
    views.edit(host::TextEdit::Submit);
    EXPECT_FALSE(view.textFieldOpen());
    EXPECT_FALSE(views.showing());
    // The text stays readable after closing.
    EXPECT_EQ(view.textInputGetUTF8(), "1234");
    EXPECT_EQ(view.textInputGetLength(), 4);
    view.textInputClose();  // already closed: nothing
}

TEST(AppDelegateTest, RepeatedResignAndActivationPauseAndResumeOnce) {
    host::ViewTree views;
    DidedeVEAppDelegate delegate(AppWindow{.views = &views});
    delegate.applicationWillResignActive();
    delegate.applicationWillResignActive();
    // Two flags are checked because the delegate keeps its own and the clet has a global one; both
    // must follow.
    EXPECT_TRUE(delegate.isGlViewSuspended());
    EXPECT_TRUE(WV_bSuspended);
    delegate.applicationDidBecomeActive();
    delegate.applicationDidBecomeActive();
    EXPECT_FALSE(delegate.isGlViewSuspended());
    EXPECT_FALSE(WV_bSuspended);
    // A type without a movie gives an empty path. For type 0 only the file name is compared, which
    // leaves its folder open.
    EXPECT_EQ(MovieFileOfType(2), "");
    EXPECT_EQ(fs::path(MovieFileOfType(0)).filename(), "prologue.mp4");
}

// An output that accepts every song and never reports an end, so a song cannot finish on its own
// during a test.
class SilentOutput : public host::SongOutput {
public:
    bool start(const host::Song&, int64_t) override { return true; }
    void pause() override {}
    void resume() override {}
    void stop() override {}
    bool finished() override { return false; }
};

class OwnMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One song sits in a subfolder to show that the search goes down into it, and notes.txt
        // must not be taken for music. The contents do not matter, as nothing decodes them.
        fs::create_directories(folder / "album");
        for (const char* name : {"album/one.ogg", "two.mp3", "notes.txt"})
            std::ofstream(folder / name) << "x";
    }
    void TearDown() override { fs::remove_all(folder); }

    MusicBase makeBase() {
        // Returned as a temporary, the object is built directly in the caller's variable and never
        // moved. The free functions used in the tests, such as AddMusicOrShowMusic, act on that
        // same object.
        return MusicBase(views, std::make_unique<host::SongPlayer>(std::make_unique<SilentOutput>(), clock),
                         folder.string());
    }
    void tap(double x, double y) {
        views.pointer(host::PointerPhase::Press, x, y);
        views.pointer(host::PointerPhase::Release, x, y);
    }

    fs::path folder = fs::temp_directory_path() / ("own_music_" + std::to_string(getpid()));
    host::ViewTree views;
    host::VirtualClock clock;
};

TEST_F(OwnMusicTest, CancellingTheFirstPickChangesNothing) {
    MusicBase base = makeBase();
    // -1 is the answer while no songs have been picked.
    EXPECT_EQ(getPlayMusicBase(), -1);
    AddMusicOrShowMusic();
    ASSERT_NE(base.list(), nullptr);
    EXPECT_TRUE(views.modalShowing());
    base.list()->showMediaPicker();
    ASSERT_NE(base.list()->pickerView(), nullptr);
    // Titles are file names without folder or extension.
    EXPECT_EQ(base.list()->pickerView()->list()->rows(), (std::vector<std::string>{"one", "two"}));
    base.list()->mediaPickerDidCancel();
    base.list()->doneShowingMusicList();
    EXPECT_EQ(base.list(), nullptr);
    EXPECT_FALSE(views.showing());
    // Still -1: opening the picker and cancelling it must not count as a choice.
    EXPECT_EQ(getPlayMusicBase(), -1);
}

TEST_F(OwnMusicTest, PickedSongsPlayAndLaterPicksKeepTheCurrentSong) {
    MusicBase base = makeBase();
    base.AddMusicOrShowMusic();
    base.list()->showMediaPicker();
    // Tick the second row and press Add, as the player would.
    tap(100, 40 + 28 + 5);
    // The tap before this one has y 73, which is 5 pixels into the second row when rows of 28
    // start at 40. This one hits Add in the strip above the rows.
    tap(430, 20);
    EXPECT_EQ(base.list()->pickerView(), nullptr);
    EXPECT_EQ(getPlayMusicBase(), 1);
    EXPECT_EQ(base.list()->numberOfRows(), 1);
    EXPECT_EQ(base.list()->titleOfRow(0), "two");

    // Moves playback to 4 seconds, so that a restart caused by the later picks would show as a
    // position back at 0.
    clock.sleep(4000);
    base.updatePlayerQueueWithMediaCollection(nullptr);
    const std::vector<host::Song> more{{"/x/three.ogg", "three"}};
    base.updatePlayerQueueWithMediaCollection(&more);
    // One song picked by hand plus one from `more`; the null collection in between added nothing
    // and cleared nothing.
    EXPECT_EQ(base.userMediaItemCollection()->size(), 2u);
    EXPECT_EQ(base.musicPlayer().currentIndex(), 0);
    EXPECT_EQ(base.musicPlayer().positionMs(), 4000);
    EXPECT_EQ(getPlayMusicBase(), 1);

    playOrPauseMusic();
    EXPECT_EQ(base.musicPlayer().state(), host::SongPlayer::Paused);
    playOrPauseMusic();
    EXPECT_EQ(base.musicPlayer().state(), host::SongPlayer::Playing);
}

// Returns an empty string for a file that cannot be opened, so callers that need the file to exist
// must check the size or the contents.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(work); }
    void TearDown() override { fs::remove_all(work); }
    fs::path work = fs::temp_directory_path() / ("program_test_" + std::to_string(getpid()));
};

TEST_F(ProgramTest, SameScriptTwiceGivesTheSameScreens) {
    // Two levels up from this source file is the tests folder, which holds scripts.
    const fs::path script = fs::path(__FILE__).parent_path().parent_path() / "scripts" / "title.play";
    for (const char* round : {"a", "b"}) {
        // Each round has its own working and data folder, so the second run cannot pick up a save
        // left by the first. The screenshots land in the working folder.
        fs::create_directories(work / round / "data");
        const std::string command = "cd " + (work / round).string() +
                                    " && XDG_DATA_HOME=" + (work / round / "data").string() + " " +
                                    beside("playtest").string() + " run " + script.string();
        std::string output;
        ASSERT_EQ(run(command, &output), 0) << output;
    }
    for (const char* shot : {"logo_and_terms.png", "title.png"}) {
        const std::string first = readFile(work / "a" / shot);
        // Without this, two missing screenshots would both read as empty and compare equal.
        ASSERT_GT(first.size(), 1000u) << shot;
        EXPECT_EQ(first, readFile(work / "b" / shot)) << shot;
    }
}

// The expected line numbers start at 1 and count comment lines too, hence ":3:" in the second
// case. In the third, 480 is one past the last column, 479.
TEST_F(ProgramTest, BadLinesAndFailedExpectationsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 10\nfly 1 2\n", ":2:"},
        {"# comment\nwait 10\nexpect nState 99\n", ":3: expected nState 99"},
        {"tap 480 10\n", ":1:"},
    };
    for (const auto& [source, message] : cases) {
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the program starts.
        std::ofstream(work / "bad.play") << source;
        std::string output;
        EXPECT_NE(run("XDG_DATA_HOME=" + work.string() + " " + beside("playtest").string() + " run " +
                          (work / "bad.play").string(),
                      &output),
                  0);
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

TEST_F(ProgramTest, WithoutItsBundleOrADisplayTheGameSaysSoInOneLine) {
    // Copied alone into an empty folder, the program cannot find its data beside itself.
    fs::copy_file(beside("velmor"), work / "velmor");
    const std::pair<std::string, const char*> cases[] = {
        {(work / "velmor").string(), "no game data"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + work.string() + " " + beside("velmor").string(),
         "no display"},
    };
    for (const auto& [command, message] : cases) {
        std::string output;
        // The time limit keeps a game that starts after all from hanging the test; it would still
        // fail on the missing message.
        EXPECT_NE(run("timeout 20 " + command, &output), 0) << command;
        // Exactly one newline means one line of output, with no trace of further errors.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

TEST_F(ProgramTest, RealWindowUnderXvfbTakesClicksAndEndsCleanlyOnSigterm) {
    // These tools belong to the machine, not the project, so their absence skips the test instead
    // of failing it.
    if (run("command -v Xvfb && command -v xdotool") != 0) GTEST_SKIP() << "Xvfb or xdotool missing";
    fs::create_directories(work / "data");
    // The game runs in a virtual X server. xdotool accepts the terms and confirms the title at
    // the points of the logical screen, scaled by the window's size; SIGTERM then ends the game.
    // Only a game that took both clicks gets past loading and writes the volume file at the end.
    // Loading takes longer on a busy machine, so the two clicks are repeated for a while; once the
    // menus are up they only move between harmless pages.
    const std::string inner =
        "XDG_DATA_HOME=" + (work / "data").string() + " " + beside("velmor").string() +
        " & pid=$!; "
        "for i in $(seq 100); do w=$(xdotool search --name Velmor 2>/dev/null | head -1); "
        "[ -n \"$w\" ] && break; sleep 0.1; done; [ -n \"$w\" ] || exit 90; "
        "eval $(xdotool getwindowgeometry --shell $w); s=$((WIDTH / 480)); "
        "click() { xdotool mousemove --window $w $(($1 * s)) $(($2 * s)) click 1; }; "
        "sleep 5; for i in $(seq 20); do click 240 297; sleep 0.5; click 240 160; sleep 0.5; done; "
        "kill -0 $pid || exit 91; kill -TERM $pid; wait $pid";
    // The shell script's exit status tells what went wrong: 90 when no window appeared in 100
    // tries, 91 when the game was gone before SIGTERM, otherwise the game's own status from wait.
    // Clicks are scaled by whole factors: in a window 960 wide s is 2, so the point 240 297 is
    // clicked at 480 594.
    real_window::VirtualDisplay display(work / "xvfb.log");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start: " << display.whyEnded();
    std::string output;
    // The script is wrapped in single quotes, so it must not contain any itself.
    EXPECT_EQ(run("DISPLAY=" + display.name() + " sh -c '" + inner + "'", &output), 0) << output;
    // Tells a display that died apart from a failure of the game.
    EXPECT_TRUE(display.running()) << "the virtual display ended: " << display.whyEnded();
    // A missing file reads as empty and fails against four zero bytes, so this also proves that
    // the file was written.
    EXPECT_EQ(readFile(work / "data" / "velmor" / "systemvol"), std::string(4, '\0')) << output;
}

}  // namespace
