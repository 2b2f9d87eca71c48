#include "playtest/bench.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/monsters.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/shell/loading.h"
#include "game/story/events.h"
#include "game/world/game_state.h"
#include "game/world/map_files.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "host/events.h"
#include "host/gl_state.h"
#include "host/run_loop.h"
#include "platform/kernel.h"
#include "playtest/session.h"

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

/// Turns the loop until the game has run one frame; answers the wall time of the turn that ran it.
/// Between turns it sleeps as the game's own loop does, until the next timer is due: waking
/// every fraction of a millisecond cost more CPU than a frame's game code.
double runOneFrame() {
    host::RunLoop& loop = host::RunLoop::main();
    for (;;) {
        stopIfQuitting();
        const int64_t before = g_nowTick;
        const Clock::time_point start = Clock::now();
        loop.runOnce(false);
        if (g_nowTick != before) return msSince(start);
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

/// Two more heroes of other classes in the party, with their class skills.
void fillParty() {
    const int leader = pSelectedCharacter;
    const int leaderClass = charPool[leader].heroClass;
    Pool<int, kStatCount> stats = Pool<int, kStatCount>::filled(8);
    if (Party_GetCount() >= kPartySize) return;
    for (int heroClass = 0; heroClass < kHeroClasses && Party_GetCount() < kPartySize; ++heroClass) {
        if (heroClass == leaderClass) continue;
        const int row = CharMan_CreatePlayer(heroClass, stats, kHeroLevel, true, kNone, kNone);
        if (row == kNone) continue;
        for (int k = 0; k < ClassAct.rows; ++k)
            if (ClassAct_nClass[k] == heroClass) Char_AddAction(row, ClassAct_nActData[k], 1, 1);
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
};

/// Measures frames of the fight, the controlled hero attacking with OK held in bursts.
FrameTimes timeFight(Application& app) {
    for (int warm = 0; warm < 40; ++warm) {
        keepFightBusy();
        runOneFrame();
    }
    std::vector<double> times;
    double monsters = 0;
    const double cpuStart = cpuMs();
    host::gl::clearDrawCounts();
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        if (frame % 20 == 0) keepFightBusy();
        keepHeroesStanding();
        if (frame % 10 == 0) app.phoneKey(PhoneKeyCode::Ok, true);
        if (frame % 10 == 5) app.phoneKey(PhoneKeyCode::Ok, false);
        times.push_back(runOneFrame());
        monsters += monstersOnScreen();
    }
    const double cpu = cpuMs() - cpuStart;
    const host::gl::DrawCounts draws = host::gl::drawCounts();
    FrameTimes result;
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
double timeMapChange(int map) {
    const Clock::time_point start = Clock::now();
    CharMan_MoveToMap(map, 3, 3);
    const double change = msSince(start);
    Evt_nEvent = kNone;
    if (nGameState != GAMESTATE_FIELD) ChangeGameState(GAMESTATE_FIELD);
    return change + runOneFrame();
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
    // The run without drawing starts from this party: its driver cannot show the opening movie.
    Save_Do(SaveKind::kSave, 0);

    const std::vector<int> maps = mapsInBundle();
    double slowest = 0;
    int slowestMap = kNone;
    for (int map : maps) {
        const double ms = timeMapChange(map);
        if (ms > slowest) slowest = ms, slowestMap = map;
    }
    say("map_change_ms", slowest);
    std::fprintf(stderr, "bench: %zu maps; the slowest is map %d\n", maps.size(), slowestMap);
    const double before = residentMib();
    for (int change = 0; change < kFurtherMapChanges; ++change) timeMapChange(maps[change % maps.size()]);
    say("rss_growth_mib", residentMib() - before);
    say("rss_mib", peakResidentMib());
    app->terminate();
    return 0;
}

constexpr int kStoppedStatus = 128 + SIGTERM;

/// Runs `bench --logic` in a child whose GL driver discards every draw and prints its frame time
/// as logic_ms. A stop signal that reaches this process is passed on to the child.
int relayLogicBench() {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> environment{"GALLIUM_NOOP=1"};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char bench[] = "bench", logicFlag[] = "--logic";
    char* argv[] = {self, bench, logicFlag, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return 1;
    }

    FILE* logic = fdopen(pipeEnds[0], "r");
    char line[128];
    bool found = false;
    for (;;) {
        if (host::EventPump::terminationRequested()) {
            kill(child, SIGTERM);
            break;
        }
        if (!std::fgets(line, sizeof line, logic)) {
            // A signal interrupts the read; anything else is the end of the child's output.
            if (std::ferror(logic) && errno == EINTR) {
                std::clearerr(logic);
                continue;
            }
            break;
        }
        if (std::string(line).starts_with("frame_ms ")) {
            std::printf("logic_ms %s", line + 9);
            found = true;
        }
    }
    std::fclose(logic);
    int childStatus = 0;
    while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    if (host::EventPump::terminationRequested()) {
        std::fprintf(stderr, "playtest: the benchmark was stopped\n");
        return kStoppedStatus;
    }
    const bool clean = WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && found;
    if (!clean) std::fprintf(stderr, "playtest: the run without drawing gave no figure\n");
    return clean ? 0 : 1;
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

    // The frame without drawing comes from a second run whose GL driver discards every draw.
    int status = 0;
    try {
        status = benchWithDrawing();
    } catch (const Stopped&) {
        std::fprintf(stderr, "playtest: the benchmark was stopped\n");
        return kStoppedStatus;
    }
    if (status != 0) return status;
    std::fflush(stdout);
    return relayLogicBench();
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

}  // namespace playtest
