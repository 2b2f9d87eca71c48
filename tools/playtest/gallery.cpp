/*
 * Builds a folder of pictures for judging the game's look: screenshots from played scripts, sheets
 * of art, and maps. runGallery lays out the folders and runs each step in turn, counting failures
 * instead of stopping, so one bad script or sheet still leaves the others to view. Script runs and
 * the pack program are child processes started through runIn, while the boss and portrait sheets
 * are composed in this process as plain RGB buffers. Scratch data stays under one work folder,
 * which is removed after the last step.
 */
#include "playtest/gallery.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/character/character_creation.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/data/character_packs.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/world/camera.h"
#include "game/world/map_draw.h"
#include "game/world/map_load.h"
#include "host/png.h"
#include "platform/graphics.h"
#include "playtest/session.h"

namespace playtest {
namespace {
namespace fs = std::filesystem;

// Linux keeps this link to the running binary whatever the working directory is, so the same build
// can be started again. If the link cannot be read the path comes back empty.
fs::path ownExecutable() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

/// Runs a program in `folder` with the given data home (none when empty) and waits for it; true
/// when it exited with 0.
bool runIn(const fs::path& folder, const fs::path& dataHome, const std::vector<std::string>& arguments) {
    // The pointers borrow from `arguments`, which outlives their use here; execv needs the closing
    // null to find the end of the list.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Puts what this process has printed so far ahead of the child's output.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        // The folder changes before the program is started, so a relative program path or argument
        // would be resolved against `folder`. _exit ends a failed child without running the
        // parent's exit handlers or flushing its copied buffers.
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (!dataHome.empty()) setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return false;
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (waitpid(child, &status, 0) < 0) {
    }
    // A child killed by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    // Directory order is unspecified; sorting makes runs and listings repeatable. A folder that
    // cannot be opened yields an empty list.
    std::ranges::sort(found);
    return found;
}

/// Plays every script of the played tests and keeps their screenshots as SCRIPT-SHOT.png.
int gatherScreens(const fs::path& self, const fs::path& screens, const fs::path& work, int* failed) {
    int kept = 0;
    for (const fs::path& script : filesIn(fs::path(VELMOR_SOURCE_DIR) / "tests" / "scripts", ".play")) {
        // Each script gets an emptied folder of its own as working directory, so the pictures
        // found there afterwards belong to it alone.
        const fs::path folder = work / script.stem();
        std::error_code error;
        fs::remove_all(folder, error);
        fs::create_directories(folder / "data");
        if (!runIn(folder, folder / "data", {self.string(), "run", script.string()})) {
            std::fprintf(stderr, "gallery: %s did not play to its end\n", script.filename().c_str());
            ++*failed;
        }
        // Also done for a script that failed, which keeps the shots it took before stopping. A
        // shot "menu.png" from "intro.play" becomes "intro-menu.png", so equal shot names from
        // different scripts do not collide.
        for (const fs::path& shot : filesIn(folder, ".png")) {
            fs::rename(shot, screens / (script.stem().string() + "-" + shot.filename().string()), error);
            if (!error) ++kept;
        }
        fs::remove_all(folder, error);
    }
    return kept;
}

struct StoryBoss {
    int monster, map, x, y;
};

/// The bosses that the quests bring onto their maps, each once, where they stand.
std::vector<StoryBoss> storyBosses() {
    constexpr int kMonsterSpawn = 1, kLastPlainKind = 3;
    std::vector<StoryBoss> out;
    for (int row = 0; row < QuestGen.rows; ++row) {
        const int monster = QuestGen_nID[row];
        // The contains test has to stand before the type lookup, which indexes the monster table
        // with that number.
        if (QuestGen_nType[row] != kMonsterSpawn || !Monster.contains(monster) ||
            Monster_nType[monster] <= kLastPlainKind)
            continue;
        // When several quest rows bring the same monster, the first row decides its map and place.
        if (std::ranges::any_of(out, [&](const StoryBoss& b) { return b.monster == monster; })) continue;
        out.push_back({monster, QuestGen_nMap[row], QuestGen_nX[row], QuestGen_nY[row]});
    }
    return out;
}

/// The image frames a boss is shown in: standing, in mid-stride and at the height of its attack.
/// Each frame holds three facings; the small looks run their walk and blow in one shorter loop.
constexpr int kPoses = 3;
int poseFrame(int monster, int pose) {
    const bool shortLoop = monsterVariantImages(Monster_nImageIndex[monster]) == kShortLoopVariantImages;
    // For example, pose 2 is frame 8 in the ordinary loop and frame 5 in the short one.
    const int frames[kPoses] = {0, shortLoop ? 2 : 3, shortLoop ? 5 : 8};
    return frames[pose];
}

/// Every story boss on a piece of its own map, drawn by the game as the field draws it and shown
/// at twice the screen's size: standing, walking and at the height of its attack, facing down.
/// The game runs with `dataHome` as its data home, so that no player's settings are touched.
bool writeBossSheet(const fs::path& file, const fs::path& dataHome) {
    fs::create_directories(dataHome);
    // Set before the launch so that the game starts with it. It stays in this process's
    // environment, and children started later inherit it.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    std::string error;
    const std::unique_ptr<Application> app = launchHeadless(true, &error);
    if (!app) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return false;
    }
    reachMainMenu(*app);
    const std::vector<StoryBoss> bosses = storyBosses();
    // The menu's last picture stays on screen until the field has been drawn once.
    Map_Draw();
    // Ends the picture under way and begins another, so the loop below starts with one open, as
    // each of its passes also leaves it.
    TKX_grpEnd();
    TKX_grpBegin();
    constexpr int kCell = 120, kZoom = 2, kPerRow = 3, kFacingDown = 0;
    // Rounds up: 7 bosses need (7 + 2) / 3 = 3 rows. With no bosses the height still allows one
    // row, so the picture is never empty.
    const int rows = (static_cast<int>(bosses.size()) + kPerRow - 1) / kPerRow;
    const int width = kPerRow * kPoses * kCell * kZoom, height = std::max(rows, 1) * kCell * kZoom;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 3, 0x20);
    for (size_t i = 0; i < bosses.size(); ++i) {
        const StoryBoss& boss = bosses[i];
        Map_Load(boss.map, 0, 0);
        // The boss is created after its map is loaded, because it takes its place there. A
        // negative result means it got no row, and the whole sheet is given up.
        const int row = CharMan_CreateMonster(boss.monster, Monster_nLevel[boss.monster], boss.x, boss.y,
                                              kFacingDown, false, true);
        if (row < 0) {
            std::fprintf(stderr, "gallery: boss %d cannot stand on map %d\n", boss.monster, boss.map);
            return false;
        }
        CharRecord& c = charPool[row];
        // Aims the view at the middle of the boss's 32-pixel cell, cell 10 giving 336. This and
        // the location step come before the screen position is read below.
        Focus_SetLocation(c.tileX * 32 + 16, c.tileY * 32 + 16);
        Char_ProcessLoc(row);
        // Body size counts cells and is taken as at least 1: size 2 puts the middle 32 pixels
        // right of screenX and the feet 90 below screenY.
        const int middle = c.screenX + std::max(c.bodySize, 1) * 16;
        const int feet = c.screenY + 26 + std::max(c.bodySize, 1) * 32;
        for (int pose = 0; pose < kPoses; ++pose) {
            c.direction = kFacingDown;
            // Three facings per frame make the step 3, so frame 8 facing down is firstImage + 24.
            c.shownImage = c.firstImage + 3 * poseFrame(boss.monster, pose) + kFacingDown;
            Map_Draw();
            Char_Draw(row);
            // The screen is read between the end of one picture and the beginning of the next,
            // when the drawing is complete.
            TKX_grpEnd();
            const std::vector<uint8_t> rgb = app->screenRgb();
            TKX_grpBegin();
            // The cut-out is centred on the boss with its feet 12 pixels above the lower edge.
            // Near a screen edge it is pushed inward, which shifts the figure but keeps every read
            // inside the screen.
            const int left = std::clamp(middle - kCell / 2, 0, host::kLogicalWidth - kCell);
            const int top = std::clamp(feet + 12 - kCell, 0, host::kLogicalHeight - kCell);
            // Boss 4 in pose 2 lands in column 1 * 3 + 2 = 5 and row 1, at pixel (1200, 240).
            const int cellX = (static_cast<int>(i) % kPerRow * kPoses + pose) * kCell * kZoom;
            const int cellY = static_cast<int>(i) / kPerRow * kCell * kZoom;
            for (int y = 0; y < kCell * kZoom; ++y)
                for (int x = 0; x < kCell * kZoom; ++x) {
                    // Dividing by the zoom repeats each screen pixel as a 2 by 2 block.
                    const size_t from =
                        (static_cast<size_t>(top + y / kZoom) * host::kLogicalWidth + left + x / kZoom) * 3;
                    const size_t to = (static_cast<size_t>(cellY + y) * width + cellX + x) * 3;
                    std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(from), 3,
                                sheet.begin() + static_cast<std::ptrdiff_t>(to));
                }
        }
        // Gives the pool row back before the next boss is created; `c` must not be used after
        // this.
        CharMan_Dellocate(row);
    }
    if (!host::writePng(file.string(), width, height, 3, sheet.data(), &error)) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return false;
    }
    return true;
}

/// The heroes' portrait sheets (classes, then the named heroes, six to a row) and below them the
/// six class pictures beside event dialogue, each laid over a dark ground, so that they can be set
/// beside the figures of the hero packs' sheets.
bool writePortraitSheet(const fs::path& file, const fs::path& bundle) {
    constexpr int kPerRow = 6, kGap = 4, kHeroes = 24, kClasses = 6;
    constexpr uint8_t kGround = 0x30;
    std::vector<host::RgbaPicture> faces, pictures;
    std::string error;
    auto load = [&](const std::string& name, std::vector<host::RgbaPicture>& into) {
        std::ifstream in(bundle / name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        host::RgbaPicture picture;
        // A missing file reads as no bytes, so it is reported here without reaching the decoder.
        if (bytes.empty() || !host::decodePng(bytes.data(), bytes.size(), &picture, &error)) {
            std::fprintf(stderr, "gallery: cannot read %s %s\n", name.c_str(), error.c_str());
            return false;
        }
        into.push_back(std::move(picture));
        return true;
    };
    for (int hero = 0; hero < kHeroes; ++hero)
        if (!load("face_" + std::to_string(hero) + ".png", faces)) return false;
    for (int hero = 0; hero < kClasses; ++hero)
        if (!load("c_0" + std::to_string(hero) + ".png", pictures)) return false;
    // The first picture of each kind sets the spacing for all of its kind, so a larger one later
    // would run into its neighbour.
    const int faceWidth = faces[0].width + kGap, faceHeight = faces[0].height + kGap;
    const int pictureWidth = pictures[0].width + kGap, pictureHeight = pictures[0].height + kGap;
    const int faceRows = (kHeroes + kPerRow - 1) / kPerRow;
    const int width = kGap + kPerRow * std::max(faceWidth, pictureWidth);
    const int height = kGap + faceRows * faceHeight + pictureHeight;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 3, kGround);
    auto lay = [&](const host::RgbaPicture& picture, int left, int top) {
        // Clips at the right and lower edges only; the callers pass no negative position.
        for (int y = 0; y < picture.height && top + y < height; ++y)
            for (int x = 0; x < picture.width && left + x < width; ++x) {
                const uint8_t* from = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
                uint8_t* to = &sheet[(static_cast<size_t>(top + y) * width + left + x) * 3];
                // Colour 100 at alpha 128 over ground 48 gives 100 + 48 * 127 / 255 = 123. Clear
                // pixels leave the ground as it is.
                for (int channel = 0; channel < 3; ++channel)  // the pixels come premultiplied
                    to[channel] = static_cast<uint8_t>(from[channel] + to[channel] * (255 - from[3]) / 255);
            }
    };
    for (int hero = 0; hero < kHeroes; ++hero)
        lay(faces[static_cast<size_t>(hero)], kGap + hero % kPerRow * faceWidth,
            kGap + hero / kPerRow * faceHeight);
    for (int hero = 0; hero < kClasses; ++hero)
        lay(pictures[static_cast<size_t>(hero)], kGap + hero * pictureWidth, kGap + faceRows * faceHeight);
    if (!host::writePng(file.string(), width, height, 3, sheet.data(), &error)) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int runGallery(const std::string& folderName) {
    const fs::path self = ownExecutable(), buildDir = self.parent_path();
    // Made absolute because the children change their working directory before using these paths.
    const fs::path folder = fs::absolute(folderName);
    const fs::path screens = folder / "screens", sheets = folder / "sheets", maps = folder / "maps",
                   work = folder / ".work";
    for (const fs::path& part : {screens, sheets, maps, work}) fs::create_directories(part);
    int failed = 0;

    const int shots = gatherScreens(self, screens, work, &failed);
    const std::string pack = (buildDir / "pack").string();
    // The empty data home leaves the inherited environment unchanged for the pack program.
    if (!runIn(folder, {}, {pack, "--sheets", sheets.string()})) ++failed;
    for (const char* icons : {"item.png", "skill_icon.png"}) {
        std::error_code error;
        fs::copy_file(buildDir / "bundle" / icons, sheets / icons, fs::copy_options::overwrite_existing,
                      error);
        if (error) ++failed;
    }
    if (!writeBossSheet(sheets / "bosses.png", work / "bosses")) ++failed;
    if (!writePortraitSheet(sheets / "portraits.png", buildDir / "bundle")) ++failed;
    if (!runIn(folder, {}, {pack, "--maps", maps.string()})) ++failed;
    std::error_code error;
    fs::remove_all(work, error);

    // The first number counts shots moved in this run; the other two count the PNG files now in
    // their folders, including any left from an earlier run.
    std::printf("screens %d\nsheets %zu\nmaps %zu\n", shots, filesIn(sheets, ".png").size(),
                filesIn(maps, ".png").size());
    return failed == 0 ? 0 : 1;
}

}  // namespace playtest
