#include "playtest/bench.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/clet.h"
#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/monsters.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/shell/loading.h"
#include "game/story/events.h"
#include "game/touch/virtual_pad.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_files.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "host/events.h"
#include "host/gl_state.h"
#include "host/run_loop.h"
#include "platform/kernel.h"
#include "playtest/session.h"
#include "support/virtual_display.h"

namespace playtest {
namespace {

constexpr int kFightMonsters = 12;
constexpr int kScreenTilesAcross = 15, kScreenTilesDown = 10;
constexpr int kMeasuredFrames = 400;
constexpr int kFurtherMapChanges = 1000;
constexpr int kHeroLevel = 20;
constexpr int kStandInMapBytes = 16;
// The fight is held on Lampfield Meadows, the first wild ground, away from its NPCs: in the village
// the held OK key talks to whoever stands beside the hero and the measured frames show a dialogue.
constexpr int kFightMap = 7;
constexpr int kFightX = 26, kFightY = 28;
constexpr int kTilePixels = 32;

using Clock = std::chrono::steady_clock;

/// Thrown out of the measuring loops once a stop signal has made the game quit: its loop turns
/// nothing any more, so a loop that waits for a frame would wait for ever.
struct Stopped {};

void stopIfQuitting() {
    if (host::RunLoop::main().quitting() || host::EventPump::terminationRequested()) throw Stopped{};
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// CPU time of every thread of the process so far.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double residentMib() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakResidentMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// Turns the loop until the game has run one frame; answers the wall time of the turn that ran it,
/// with the wait for GL to finish drawing and presenting that frame.
/// Between turns it sleeps as the game's own loop does, until the next timer is due: waking
/// every fraction of a millisecond cost more CPU than a frame's game code.
double runOneFrame(Application& app) {
    host::RunLoop& loop = host::RunLoop::main();
    for (;;) {
        stopIfQuitting();
        const int64_t before = g_nowTick;
        const Clock::time_point start = Clock::now();
        loop.runOnce(false);
        if (g_nowTick != before) {
            app.display().finish();
            return msSince(start);
        }
        const int64_t sleep = loop.sleepMs();
        if (sleep > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void say(const char* name, double value) {
    std::printf("%s %.2f\n", name, value);
    std::fflush(stdout);
}

/// Waits until `done` holds, for at most `ms` of the clock.
bool waitUntil(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 50) {
        stopIfQuitting();
        passTime(50);
    }
    return done();
}

/// Taps a point every `gapMs` until `done` holds; false after `tries` taps.
bool tapUntil(Application& app, int x, int y, const std::function<bool()>& done, int tries = 20,
              int gapMs = 500) {
    for (int tap = 0; tap < tries && !done(); ++tap) {
        tapAt(app, x, y);
        waitUntil(done, gapMs);
    }
    return done();
}

/// From the first launch through the terms to the main menu; answers the time of the loading
/// steps under the title together. Each step runs in a turn of its own, with the title drawn
/// beside it; nothing else runs in those turns.
double timeLoadingSteps(Application& app) {
    waitUntil([] { return g_nLoadStatus != LoadPage::Logo; }, 15000);
    tapUntil(app, 240, 297, [] { return g_nLoadStatus == LoadPage::Title; });
    double total = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    host::RunLoop& loop = host::RunLoop::main();
    while (g_nLoadingCount < kLoadingStepCount && Clock::now() < deadline) {
        stopIfQuitting();
        const int step = g_nLoadingCount;
        const Clock::time_point start = Clock::now();
        loop.runOnce(false);
        if (g_nLoadingCount != step) total += msSince(start);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    tapUntil(app, 240, 160, [] { return nState == ShellState::MainMenu; });
    return g_nLoadingCount == kLoadingStepCount ? total : -1;
}

/// A new game as a player starts one: the first slot, the creation pages, the opening scene.
bool startNewGame(Application& app) {
    tapUntil(app, 239, 83, [] { return nGameSubState == MainMenuPage::Start; });
    tapUntil(app, 239, 160, [] { return nGameSubState == MainMenuPage::SlotList; });
    tapUntil(app, 242, 96, [] { return nState == ShellState::Game; });
    tapUntil(
        app, 297, 293, [] { return nGameState != GAMESTATE_CREATE; }, 20, 1000);
    tapUntil(app, 240, 160, inField, 40, 1000);
    return inField();
}

/// The game that the drawing run saved, loaded from the main menu as a player loads it.
bool loadSavedGame(Application& app) {
    tapUntil(app, 239, 83, [] { return nGameSubState == MainMenuPage::Start; });
    tapUntil(app, 240, 120, [] { return nGameSubState == MainMenuPage::SlotList; });
    tapUntil(app, 242, 96, [] { return nState == ShellState::Game; });
    tapUntil(app, 240, 160, inField, 20, 1000);
    return inField();
}

/// Gives a hero what its class knows from the start; its first skill goes on a shortcut button.
void learnClassSkills(int row) {
    for (int k = 0; k < ClassAct.rows; ++k)
        if (ClassAct_nClass[k] == charPool[row].heroClass) Char_AddAction(row, ClassAct_nActData[k], 1, 1);
}

/// The leader has learned, as a player of the party's level would have, every open skill of its
/// class up to that level; the first four that are pressed rather than passive go on its buttons.
void learnLeaderSkills(int row) {
    learnClassSkills(row);
    const int heroClass = charPool[row].heroClass;
    for (int i = 0; i < Class_nSkillCount[heroClass]; ++i) {
        const int act = Class_nSkillIndex[heroClass] + i;
        if (ActData.contains(act) && !ActData_nHidden[act] && ActData_nBeginLevel[act] <= kHeroLevel)
            Char_AddAction(row, act, 1, 1);
    }
}

/// The leader's skills, and two more heroes of other classes in the party, with their first ones.
void fillParty() {
    const int leader = pSelectedCharacter;
    const int leaderClass = charPool[leader].heroClass;
    learnLeaderSkills(leader);
    Pool<int, kStatCount> stats = Pool<int, kStatCount>::filled(8);
    if (Party_GetCount() >= kPartySize) return;
    for (int heroClass = 0; heroClass < kHeroClasses && Party_GetCount() < kPartySize; ++heroClass) {
        if (heroClass == leaderClass) continue;
        const int row = CharMan_CreatePlayer(heroClass, stats, kHeroLevel, true, kNone, kNone);
        if (row == kNone) continue;
        learnClassSkills(row);
        Party_Add(row);
    }
    CharMan_MoveToMap(Map_nID, charPool[leader].tileX, charPool[leader].tileY);
}

/// The party on the fight ground, in field play; a scene that the arrival would start is left out.
bool goToFightGround() {
    CharMan_MoveToMap(kFightMap, kFightX, kFightY);
    if (Map_nID != kFightMap) return false;
    Evt_nEvent = kNone;
    if (nGameState != GAMESTATE_FIELD) ChangeGameState(GAMESTATE_FIELD);
    return true;
}

/// Living monsters on the screen around the controlled hero; the map's own spawns elsewhere do
/// not count.
int monstersOnScreen() {
    const CharRecord& lead = charPool[pSelectedCharacter];
    int n = 0;
    for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row) {
        const CharRecord& monster = charPool[row];
        if (!Char_CheckValid(row) || monster.kind != CharKind::Monster) continue;
        n += std::abs(monster.tileX - lead.tileX) <= kScreenTilesAcross / 2 &&
             std::abs(monster.tileY - lead.tileY) <= kScreenTilesDown / 2;
    }
    return n;
}

/// Every hero standing with full health and mana, so that the party never falls.
void keepHeroesStanding() {
    for (int member : nPlayerList) {
        if (member == kNone || charPool[member].isFree()) continue;
        Char_SetAttribute(member, Attr::Hp, Char_GetAttribute(member, Attr::MaxHp));
        Char_SetAttribute(member, Attr::Mp, Char_GetAttribute(member, Attr::MaxMp));
    }
}

/// Twelve monsters of the heroes' level on the screen, so that the fight stays busy.
void keepFightBusy() {
    const CharRecord& lead = charPool[pSelectedCharacter];
    for (int id = 1; monstersOnScreen() < kFightMonsters && id < 64; ++id) {
        const int monster = 1 + (id - 1) % 6;
        CharMan_CreateMonster(monster, kHeroLevel, lead.tileX + 2, lead.tileY + 1, 0, true, false);
    }
    keepHeroesStanding();
}

struct FrameTimes {
    double meanMs = 0, p99Ms = 0, cpuMs = 0;
    double monsters = 0;  // on the screen, on average
    double draws = 0;     // that reached GL, a frame
    double asked = 0;     // that the drawing layers made, a frame
    int skillTaps = 0;    // on the pad's shortcut buttons
    int skillsCast = 0;   // cool-downs that the leader's skills started
    int foeTaps = 0;      // on a monster, to close in
    double effects = 0;   // effect entries in use, a frame
};

/// The leader's hand on the pad's shortcut buttons. Between the bursts of the held OK key, a
/// button whose skill is ready is pressed and held until the skill goes off or a few frames have
/// passed, the buttons tried in turn so that every skill has its go. While the finger is on a
/// button the OK key is left alone, as a player's thumb does one or the other.
class SkillFinger {
public:
    explicit SkillFinger(Application& app) : app_(app) {
        for (int slot = 0; slot < kAutoShortcutSlots; ++slot) readyAt_[slot] = VP_GetShortcut(slot).readyTime;
    }

    bool pressing() const { return pressedSlot_ != kNone; }

    /// Called before each frame of the fight, `frame` counting them.
    void beforeFrame(int frame, FrameTimes& counts) {
        // A skill that goes off starts its cool-down anew.
        bool cast = false;
        for (int slot = 0; slot < kAutoShortcutSlots; ++slot) {
            const int readyAt = VP_GetShortcut(slot).readyTime;
            if (readyAt > readyAt_[slot]) ++counts.skillsCast, cast = true;
            readyAt_[slot] = readyAt;
        }
        if (pressing() && (cast || ++heldFrames_ >= kLongestHold)) {
            app_.pointer(host::PointerPhase::Release, pressX_, pressY_);
            pressedSlot_ = kNone;
        }
        if (pressing() || frame % kBurstFrames != kPressAt) return;
        // With no foe beside it the leader's blows reach nobody: a tap on the nearest monster
        // sends it there, as a player closes in before a skill.
        if (tapNearestFoeIfAlone(counts)) return;
        for (int step = 0; step < kAutoShortcutSlots; ++step) {
            const int slot = (nextSlot_ + step) % kAutoShortcutSlots;
            const PadRect* button = buttonOf(slot);
            if (!button || !Player_CheckSkill(pSelectedCharacter, slot)) continue;
            pressX_ = button->x + button->w / 2;
            pressY_ = button->y + button->h / 2;
            app_.pointer(host::PointerPhase::Press, pressX_, pressY_);
            pressedSlot_ = slot;
            heldFrames_ = 0;
            nextSlot_ = slot + 1;
            ++counts.skillTaps;
            return;
        }
    }

    /// The OK key is held for the first half of every burst.
    static constexpr int kBurstFrames = 10, kOkHeldFrames = 5;

private:
    static constexpr int kPressAt = 6, kLongestHold = 12;

    bool tapNearestFoeIfAlone(FrameTimes& counts) {
        const CharRecord& lead = charPool[pSelectedCharacter];
        int nearest = kNone, nearestSteps = INT_MAX;
        for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row) {
            const CharRecord& monster = charPool[row];
            if (!Char_CheckValid(row) || monster.kind != CharKind::Monster || monster.has(CharState::Dead))
                continue;
            const int steps =
                std::max(std::abs(monster.tileX - lead.tileX), std::abs(monster.tileY - lead.tileY));
            if (steps < nearestSteps) nearest = row, nearestSteps = steps;
        }
        if (nearest == kNone || nearestSteps <= 1) return false;
        const CharRecord& foe = charPool[nearest];
        const int x = Screen_nBeginX + (foe.tileX - Screen_nBeginTileX) * kTilePixels + kTilePixels / 2;
        const int y = Screen_nBeginY + (foe.tileY - Screen_nBeginTileY) * kTilePixels + kTilePixels / 2;
        tapAt(app_, x, y);
        ++counts.foeTaps;
        return true;
    }

    static const PadRect* buttonOf(int slot) {
        for (const VPObject& object : VP_objList)
            if (object.inUse() && object.id == PadObject::Shortcut1 + slot && object.hitCount > 0)
                return &object.hit[0];
        return nullptr;
    }

    Application& app_;
    int pressedSlot_ = kNone;
    int pressX_ = 0, pressY_ = 0;
    int heldFrames_ = 0;
    int nextSlot_ = 0;
    std::array<int, kAutoShortcutSlots> readyAt_{};
};

int effectEntriesInUse() {
    int n = 0;
    for (const EffectRow& row : effectPool) n += static_cast<int>(row.count);
    return n;
}

/// Measures frames of the fight: the controlled hero attacks with OK held in bursts and taps its
/// skill buttons whenever one is ready.
FrameTimes timeFight(Application& app) {
    FrameTimes result;
    for (int warm = 0; warm < 40; ++warm) {
        keepFightBusy();
        runOneFrame(app);
    }
    SkillFinger finger(app);
    std::vector<double> times;
    double monsters = 0, effects = 0;
    const double cpuStart = cpuMs();
    host::gl::clearDrawCounts();
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        if (frame % 20 == 0) keepFightBusy();
        keepHeroesStanding();
        if (frame % SkillFinger::kBurstFrames == 0 && !finger.pressing())
            app.phoneKey(PhoneKeyCode::Ok, true);
        if (frame % SkillFinger::kBurstFrames == SkillFinger::kOkHeldFrames)
            app.phoneKey(PhoneKeyCode::Ok, false);
        finger.beforeFrame(frame, result);
        times.push_back(runOneFrame(app));
        monsters += monstersOnScreen();
        effects += effectEntriesInUse();
    }
    const double cpu = cpuMs() - cpuStart;
    const host::gl::DrawCounts draws = host::gl::drawCounts();
    result.effects = effects / static_cast<double>(kMeasuredFrames);
    result.draws = draws.issued / static_cast<double>(kMeasuredFrames);
    result.asked = draws.asked / static_cast<double>(kMeasuredFrames);
    for (double t : times) result.meanMs += t;
    result.meanMs /= static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    result.p99Ms = times[times.size() * 99 / 100];
    result.cpuMs = cpu / static_cast<double>(kMeasuredFrames);
    result.monsters = monsters / static_cast<double>(kMeasuredFrames);
    return result;
}

std::vector<int> mapsInBundle() {
    std::vector<int> maps;
    for (int id = 0; id < kMapIds; ++id) {
        int length = 0;
        if (uint8_t* record = getMapBinData(id, 0, &length)) {
            MC_knlFree(record);
            // Maps nobody has authored yet are stand-in records of a few bytes.
            if (length > kStandInMapBytes) maps.push_back(id);
        }
    }
    return maps;
}

/// Moves the party to a map and answers the time until its first frame was drawn, not counting
/// the wait for the frame timer. A scene that the arrival starts is left out.
double timeMapChange(Application& app, int map) {
    const Clock::time_point start = Clock::now();
    CharMan_MoveToMap(map, 3, 3);
    const double change = msSince(start);
    Evt_nEvent = kNone;
    if (nGameState != GAMESTATE_FIELD) ChangeGameState(GAMESTATE_FIELD);
    return change + runOneFrame(app);
}

/// The fight and the map changes; prints every figure but logic_ms.
int benchWithDrawing() {
    std::string error;
    auto app = launchHeadless(false, &error);
    if (!app) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return 1;
    }
    say("load_ms", timeLoadingSteps(*app));
    if (!startNewGame(*app)) {
        std::fprintf(stderr, "playtest: the new game never reached the field (state %d/%d)\n", nState,
                     nGameState);
        return 1;
    }
    fillParty();
    if (!goToFightGround()) {
        std::fprintf(stderr, "playtest: the party never reached the fight ground (map %d)\n", kFightMap);
        return 1;
    }
    const FrameTimes fight = timeFight(*app);
    say("frame_ms", fight.meanMs);
    say("frame_p99_ms", fight.p99Ms);
    say("frame_cpu_ms", fight.cpuMs);
    std::fprintf(stderr, "bench: %.1f monsters on the screen on average\n", fight.monsters);
    std::fprintf(stderr, "bench: %.1f draws a frame reach GL, of %.1f made\n", fight.draws, fight.asked);
    std::fprintf(stderr, "bench: %d skill taps, %d cast, %d taps on a foe; %.1f effect entries a frame\n",
                 fight.skillTaps, fight.skillsCast, fight.foeTaps, fight.effects);
    // The run without drawing starts from this party: its driver cannot show the opening movie.
    Save_Do(SaveKind::kSave, 0);

    const std::vector<int> maps = mapsInBundle();
    double slowest = 0;
    int slowestMap = kNone;
    for (int map : maps) {
        const double ms = timeMapChange(*app, map);
        if (ms > slowest) slowest = ms, slowestMap = map;
    }
    say("map_change_ms", slowest);
    std::fprintf(stderr, "bench: %zu maps; the slowest is map %d\n", maps.size(), slowestMap);
    const double before = residentMib();
    for (int change = 0; change < kFurtherMapChanges; ++change)
        timeMapChange(*app, maps[change % maps.size()]);
    say("rss_growth_mib", residentMib() - before);
    say("rss_mib", peakResidentMib());
    app->terminate();
    return 0;
}

constexpr int kStoppedStatus = 128 + SIGTERM;

/// Runs `bench FLAG` in a child with `environment` added to its own, and hands every line of its
/// output to `line`; false when the child fails or `line` accepted none. A stop signal that reaches
/// this process is passed on to the child.
bool relayChild(const char* flag, const std::vector<std::string>& added,
                const std::function<bool(const std::string&)>& line) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> environment = added;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string bench = "bench", flagWord = flag;
    char* argv[] = {self, bench.data(), flagWord.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }

    FILE* output = fdopen(pipeEnds[0], "r");
    char text[128];
    bool found = false;
    for (;;) {
        if (host::EventPump::terminationRequested()) {
            kill(child, SIGTERM);
            break;
        }
        if (!std::fgets(text, sizeof text, output)) {
            // A signal interrupts the read; anything else is the end of the child's output.
            if (std::ferror(output) && errno == EINTR) {
                std::clearerr(output);
                continue;
            }
            break;
        }
        found = line(text) || found;
    }
    std::fclose(output);
    int childStatus = 0;
    while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && found;
}

/// The frame of the fight in a child whose GL driver discards every draw, printed as logic_ms.
bool relayLogicBench() {
    return relayChild("--logic", {"GALLIUM_NOOP=1"}, [](const std::string& line) {
        if (!line.starts_with("frame_ms ")) return false;
        std::printf("logic_ms %s", line.c_str() + 9);
        return true;
    });
}

/// The real window's figures, from a child on a virtual X server of its own.
bool relayWindowBench(const std::string& folder) {
    real_window::VirtualDisplay display(std::filesystem::path(folder) / "xvfb.log");
    if (display.name().empty()) {
        std::fprintf(stderr, "playtest: no virtual X server for the real window\n");
        return false;
    }
    // The child's window must open on the virtual server, whatever SDL was told for this run.
    return relayChild("--window", {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11"},
                      [](const std::string& line) {
                          if (!line.starts_with("window_")) return false;
                          std::fputs(line.c_str(), stdout);
                          return true;
                      });
}

}  // namespace

int runBench() {
    // Both runs play from a first launch, in an empty data folder of their own: a player's saves
    // and settings would change the way in.
    std::string folder = (std::filesystem::temp_directory_path() / "velmor-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "playtest: no folder for the benchmark's data\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    struct RemoveFolder {
        std::string path;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeFolder{folder};

    // The frame without drawing comes from a second run whose GL driver discards every draw, and
    // the real window's figures from a third on a virtual X server.
    int status = 0;
    try {
        status = benchWithDrawing();
    } catch (const Stopped&) {
        std::fprintf(stderr, "playtest: the benchmark was stopped\n");
        return kStoppedStatus;
    }
    if (status != 0) return status;
    std::fflush(stdout);
    const bool logic = relayLogicBench();
    if (!logic && !host::EventPump::terminationRequested())
        std::fprintf(stderr, "playtest: the run without drawing gave no figure\n");
    std::fflush(stdout);
    const bool window = !host::EventPump::terminationRequested() && relayWindowBench(folder);
    if (!window && !host::EventPump::terminationRequested())
        std::fprintf(stderr, "playtest: the run in the real window gave no figure\n");
    if (host::EventPump::terminationRequested()) {
        std::fprintf(stderr, "playtest: the benchmark was stopped\n");
        return kStoppedStatus;
    }
    return logic && window ? 0 : 1;
}

int runLogicBench() {
    std::string error;
    auto app = launchHeadless(false, &error);
    if (!app) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return 1;
    }
    timeLoadingSteps(*app);
    if (!loadSavedGame(*app)) {
        std::fprintf(stderr, "playtest: the saved fight never reached the field (state %d/%d)\n", nState,
                     nGameState);
        return 1;
    }
    fillParty();
    if (!goToFightGround()) {
        std::fprintf(stderr, "playtest: the party never reached the fight ground (map %d)\n", kFightMap);
        return 1;
    }
    try {
        say("frame_ms", timeFight(*app).meanMs);
    } catch (const Stopped&) {
        return kStoppedStatus;
    }
    app->terminate();
    return 0;
}

namespace {

constexpr int kWindowStretchMs = 10000;

/// Frames shown and time rested over a stretch of the game's own loop, and the longest gap
/// between two frames.
struct WindowStretch {
    uint64_t frames = 0;
    int64_t restedUs = 0;
    double wallMs = 0;
    int64_t longestGapMs = 0;

    double fps() const { return wallMs > 0 ? frames * 1000.0 / wallMs : 0; }
    double restMsAFrame() const { return frames ? restedUs / 1000.0 / static_cast<double>(frames) : 0; }
};

/// Lets the game's loop run as it runs for a player, for `ms`, counting what it shows and rests.
WindowStretch playInWindow(Application& app, int ms) {
    host::RunLoop& loop = host::RunLoop::main();
    WindowStretch stretch;
    const uint64_t frames = app.display().presentedFrames();
    const int64_t rested = loop.restedUs();
    const Clock::time_point start = Clock::now();
    uint64_t lastFrames = frames;
    int64_t lastFrameMs = loop.nowMs();
    passTime(ms, [&] {
        if (app.display().presentedFrames() == lastFrames) return;
        lastFrames = app.display().presentedFrames();
        stretch.longestGapMs = std::max(stretch.longestGapMs, loop.nowMs() - lastFrameMs);
        lastFrameMs = loop.nowMs();
    });
    stopIfQuitting();
    stretch.frames = app.display().presentedFrames() - frames;
    stretch.restedUs = loop.restedUs() - rested;
    stretch.wallMs = msSince(start);
    return stretch;
}

void reportStretch(const char* what, const WindowStretch& stretch) {
    std::fprintf(
        stderr, "bench: window, %s: %.1f frames a second, %.1f ms of rest a frame, %lld ms the longest gap\n",
        what, stretch.fps(), stretch.restMsAFrame(), static_cast<long long>(stretch.longestGapMs));
}

}  // namespace

int runWindowBench() {
    std::string error;
    auto app =
        Application::launch(ApplicationOptions{.video = host::VideoMode::Window, .audio = false}, &error);
    if (!app) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return 1;
    }
    try {
        // The title page draws on the loading pages' own quicker tick; it is shown apart. The
        // frame tick's figures are those of the main menu and the field.
        waitUntil([] { return g_nLoadStatus != LoadPage::Logo; }, 15000);
        tapAt(*app, 240, 297);
        const WindowStretch title = playInWindow(*app, kWindowStretchMs / 2);
        tapUntil(*app, 240, 160, [] { return nState == ShellState::MainMenu; });
        const WindowStretch menu = playInWindow(*app, kWindowStretchMs);
        if (!loadSavedGame(*app)) {
            std::fprintf(stderr, "playtest: the saved game never reached the field in the window\n");
            return 1;
        }
        const WindowStretch field = playInWindow(*app, kWindowStretchMs);
        reportStretch("title page", title);
        reportStretch("main menu", menu);
        reportStretch("field", field);
        WindowStretch both{menu.frames + field.frames, menu.restedUs + field.restedUs,
                           menu.wallMs + field.wallMs};
        say("window_fps", both.fps());
        say("window_sleep_ms", both.restMsAFrame());
    } catch (const Stopped&) {
        return kStoppedStatus;
    }
    app->terminate();
    return 0;
}

}  // namespace playtest
