// The settings pop-up in the game's real window, on a virtual X server, with the pointer driven by
// xdotool. A click whose pointer wobbles inside one logical pixel still chooses its button; a drag that
// starts and ends on buttons scrolls the list and chooses nothing. The screen is read back with FFmpeg and
// compared with the shots of the played script that makes the same moves; the settings file shows
// what was chosen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/save/device_settings.h"
#include "host/png.h"
#include "support/programs.h"
#include "support/virtual_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using real_window::ended;
using real_window::finish;
using real_window::tail;
using real_window::VirtualDisplay;

constexpr int kWidth = 480, kHeight = 320;

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Starts a program with the environment given, its output going to `log`; its process id.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const fs::path& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

/// A program this test started, ended with the test whatever happens.
struct Started {
    pid_t pid = -1;
    ~Started() {
        if (pid > 0) finish(pid);
    }
};

/// Polls `done` every 50 ms for at most `limit`, doing `nudge` at once and then every `every`.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
             const std::function<void()>& nudge = nullptr, std::chrono::milliseconds every = 1000ms) {
    const auto start = std::chrono::steady_clock::now();
    auto nudged = start - every;
    while (std::chrono::steady_clock::now() - start < limit) {
        if (done()) return true;
        if (nudge && std::chrono::steady_clock::now() - nudged >= every) {
            nudge();
            nudged = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

/// A logical screen of RGB pixels.
using Screen = std::vector<uint8_t>;

Screen readShot(const fs::path& path) {
    const std::vector<uint8_t> png = readBytes(path);
    host::RgbaPicture picture;
    std::string error;
    if (!host::decodePng(png.data(), png.size(), &picture, &error) || picture.width != kWidth ||
        picture.height != kHeight)
        return {};
    Screen rgb;
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
        rgb.insert(rgb.end(), picture.pixels.begin() + i, picture.pixels.begin() + i + 3);
    return rgb;
}

struct Area {
    int left, top, right, bottom;
};

bool sameIn(const Screen& a, const Screen& b, Area area) {
    if (a.size() != b.size() || a.empty()) return false;
    for (int y = area.top; y < area.bottom; ++y) {
        const size_t from = (size_t(y) * kWidth + area.left) * 3, to = (size_t(y) * kWidth + area.right) * 3;
        if (!std::equal(a.begin() + from, a.begin() + to, b.begin() + from)) return false;
    }
    return true;
}

/// The game's window: where it lies on the display and how many screen pixels a logical one takes.
class Window {
public:
    explicit Window(std::string display) : display_(std::move(display)) {}
    bool find() {
        std::string out;
        if (run("DISPLAY=" + display_ + " xdotool search --name Velmor", &out) != 0 || out.empty())
            return false;
        id_ = out.substr(0, out.find('\n'));
        if (run("DISPLAY=" + display_ + " xdotool getwindowgeometry --shell " + id_, &out) != 0) return false;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const auto value = [&](const char* key) { return std::atoi(line.c_str() + std::strlen(key)); };
            if (line.rfind("X=", 0) == 0) x_ = value("X=");
            if (line.rfind("Y=", 0) == 0) y_ = value("Y=");
            if (line.rfind("WIDTH=", 0) == 0) scale_ = value("WIDTH=") / kWidth;
        }
        return scale_ >= 1;
    }
    int scale() const { return scale_; }

    /// xdotool steps, with logical points turned into the window's pixels.
    void pointer(const std::string& steps) const { run("DISPLAY=" + display_ + " xdotool " + steps); }
    std::string at(int x, int y, int dx = 0) const {
        return "mousemove --window " + id_ + " " + std::to_string(x * scale_ + dx) + " " +
               std::to_string(y * scale_) + " ";
    }
    void click(int x, int y) const { pointer(at(x, y) + "click 1"); }

    /// What the window shows, one pixel for each logical pixel.
    Screen grab() const {
        const int w = kWidth * scale_, h = kHeight * scale_;
        const std::string command = "ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size " +
                                    std::to_string(w) + "x" + std::to_string(h) + " -i " + display_ + "+" +
                                    std::to_string(x_) + "," + std::to_string(y_) +
                                    " -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {};
        std::vector<uint8_t> frame(size_t(w) * h * 3);
        const size_t got = fread(frame.data(), 1, frame.size(), pipe);
        pclose(pipe);
        if (got != frame.size()) return {};
        Screen logical;
        logical.reserve(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = (size_t(y) * scale_ * w + size_t(x) * scale_) * 3;
                logical.insert(logical.end(), frame.begin() + at, frame.begin() + at + 3);
            }
        return logical;
    }

private:
    std::string display_;
    std::string id_;
    int x_ = 0, y_ = 0, scale_ = 0;
};

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(work / "data"); }
    void TearDown() override { fs::remove_all(work); }

    ConfigRecord settings() const {
        const std::vector<uint8_t> bytes = readBytes(work / "data" / "velmor" / kConfigFileName);
        ConfigRecord record{.soundFx = -1, .soundBgm = -1, .control = -1, .vpadAlpha = -1};
        if (bytes.size() != kConfigFileBytes) return record;
        const auto word = [&](int at) {
            return int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                           uint32_t(bytes[at + 3]) << 24);
        };
        record.control = word(8);
        record.agreed = bytes[16];
        record.autoSave = bytes[17];
        return record;
    }

    fs::path work = fs::temp_directory_path() / ("real_window_test_" + std::to_string(getpid()));
};

TEST_F(RealWindow, ClickChoosesAndDragOnlyScrollsTheSettings) {
    if (run("command -v Xvfb && command -v xdotool && command -v ffmpeg") != 0)
        GTEST_SKIP() << "Xvfb, xdotool or ffmpeg is missing, so the real window is not tried";

    // The pictures to expect, from the played script that makes the same moves.
    const fs::path script = fs::path(__FILE__).parent_path().parent_path() / "scripts" / "settings_drag.play";
    fs::create_directories(work / "shots" / "data");
    std::string output;
    ASSERT_EQ(
        run("cd " + (work / "shots").string() + " && XDG_DATA_HOME=" + (work / "shots" / "data").string() +
                " " + beside("playtest").string() + " run " + script.string(),
            &output),
        0)
        << output;
    const auto shot = [&](const char* name) { return readShot(work / "shots" / name); };
    const Screen opened = shot("settings_open.png"), touchMode = shot("settings_touch.png"),
                 closed = shot("settings_closed.png");
    ASSERT_FALSE(opened.empty() || touchMode.empty() || closed.empty());
    constexpr Area popup{72, 9, 407, 313}, menu{72, 22, 407, 297};

    VirtualDisplay display(work / "xvfb.log");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start: " << display.whyEnded();
    Started game;
    const fs::path gameLog = work / "game.log";
    game.pid = spawn({beside("velmor").string()},
                     {"DISPLAY=" + display.name(), "XDG_DATA_HOME=" + (work / "data").string()}, gameLog);
    ASSERT_GT(game.pid, 0) << "the game could not be started";
    Window window(display.name());
    // Under the sanitizers and a full test run beside it, the program can take minutes to show. The
    // wait ends early, and says why, when the display or the game has ended.
    int gameStatus = 0;
    bool gameEnded = false;
    ASSERT_TRUE(waitFor(
        [&] {
            gameEnded = gameEnded || ended(game.pid, &gameStatus);
            return gameEnded || !display.running() || window.find();
        },
        180s));
    ASSERT_TRUE(display.running()) << "the virtual display ended: " << display.whyEnded();
    if (gameEnded) game.pid = -1;
    ASSERT_FALSE(gameEnded) << "the game ended before its window showed, status " << gameStatus << ":\n"
                            << tail(gameLog);
    ASSERT_TRUE(window.find()) << "no window";
    ASSERT_GE(window.scale(), 2) << "a logical pixel must be wider than one screen pixel";

    // What the window showed last; a failed wait keeps it, and the picture it waited for, beside
    // the temporary folder so that the failure can be looked at.
    Screen seen;
    const auto look = [&] {
        seen = window.grab();
        return seen;
    };
    const auto kept = [&](const char* step, const Screen& wanted) {
        const std::string stem =
            (fs::temp_directory_path() / ("real_window_" + std::to_string(getpid()) + "_" + step)).string();
        std::string error, message = " (kept " + stem + "_seen.png and _wanted.png)";
        if (seen.size() != size_t(kWidth) * kHeight * 3 ||
            !host::writePng(stem + "_seen.png", kWidth, kHeight, 3, seen.data(), &error))
            message = " (nothing was grabbed)";
        if (!wanted.empty()) host::writePng(stem + "_wanted.png", kWidth, kHeight, 3, wanted.data(), &error);
        return message;
    };

    // The terms, then the title and the main menu's options, clicked until each has shown; a click on
    // either point does nothing in the states after its own.
    ASSERT_TRUE(waitFor([&] { return settings().agreed == 1; }, 120s, [&] { window.click(240, 297); }));
    ASSERT_TRUE(
        waitFor([&] { return sameIn(look(), opened, popup); }, 120s, [&] { window.click(240, 200); }, 1500ms))
        << "the settings did not open" << kept("open", opened);

    // One click on "Mouse" whose pointer wobbles by a screen pixel, inside the same logical pixel.
    window.pointer(window.at(222, 174) + "mousedown 1 " + window.at(222, 174, 1) + window.at(222, 174) +
                   window.at(222, 174, 1) + "mouseup 1");
    ASSERT_TRUE(waitFor([&] { return settings().control == ControlMode::Touch; }, 30s))
        << "the click was not taken as a click";
    ASSERT_TRUE(waitFor([&] { return sameIn(look(), touchMode, popup); }, 30s))
        << "the chosen mode does not show" << kept("touch", touchMode);

    // A drag from the auto-save "On" button to where that button lies once the list has moved.
    std::string drag = window.at(222, 250) + "mousedown 1 ";
    for (const int y : {240, 210, 180, 150, 113}) drag += window.at(222, y) + "sleep 0.05 ";
    window.pointer(drag + "mouseup 1");
    // How far the list runs on after the finger lifts depends on how the moves fell between frames,
    // so the scrolled list is not compared with the script's picture: it must have moved and come
    // to rest, and the button the drag began on must not have been pressed (checked below).
    Screen rested;
    ASSERT_TRUE(waitFor(
        [&] {
            const Screen now = look();
            const bool settled = !rested.empty() && sameIn(now, rested, popup);
            rested = now;
            return settled && !sameIn(now, touchMode, popup);
        },
        30s))
        << "the drag did not scroll the list, or it never came to rest" << kept("drag", touchMode);

    // The close box; once the menu is back, every earlier touch has been handled.
    window.click(240, 287);
    ASSERT_TRUE(waitFor([&] { return sameIn(look(), closed, menu); }, 30s))
        << "the settings did not close" << kept("closed", closed);
    EXPECT_EQ(settings().autoSave, 0) << "the drag was taken as a click";
    EXPECT_EQ(settings().control, ControlMode::Touch);

    const int status = finish(game.pid);
    game.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
