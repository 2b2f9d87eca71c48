#include "playtest/monkey.h"

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/clet.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/data/ids/texts.h"
#include "game/item/item_use.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/system_events.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/item_popup.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "host/files.h"
#include "host/run_loop.h"
#include "host/view_tree.h"
#include "playtest/invariants.h"
#include "playtest/session.h"
#include "playtest/start.h"

namespace playtest {
namespace {

constexpr int kLegs = 3;
/// The rules are checked this often, in game frames.
constexpr int kCheckEveryFrames = 10;
/// The pools' counts are sampled this often, in game frames, to see that none keeps growing.
constexpr int kSamplePoolsEveryFrames = 1000;
/// This often the monkey stops and makes its way back to field play, as a player would.
constexpr int kFieldProbeEveryFrames = 1500;
/// Steps of the way back before the game counts as stuck (each half a second or more).
constexpr int kWayBackSteps = 400;
constexpr int kLoggedActions = 40;
/// State changes kept apart from the actions: a fault may show long after the turn that led to it.
constexpr int kLoggedStates = 12;

struct Point {
    int x, y;
};

// Where the screens have their buttons: the pad's menu button, the overlay's tabs and close box,
// the message box, the creation pages, the main menu and the pop-ups.
constexpr Point kHotSpots[] = {
    {145, 300}, {28, 292},  {170, 20},  {240, 20},  {300, 20},  {380, 20},  {240, 130},
    {240, 160}, {240, 170}, {297, 293}, {249, 285}, {236, 296}, {400, 80},  {239, 83},
    {240, 120}, {239, 160}, {242, 96},  {240, 278}, {240, 190}, {240, 297}, {60, 260},
    {420, 260}, {450, 200}, {380, 290}, {300, 100}, {350, 190}, {30, 30},   {450, 30},
};

constexpr int kKeys[] = {
    PhoneKeyCode::Up,
    PhoneKeyCode::Down,
    PhoneKeyCode::Left,
    PhoneKeyCode::Right,
    PhoneKeyCode::Ok,
    PhoneKeyCode::SoftLeft,
    PhoneKeyCode::SoftRight,
    PhoneKeyCode::Clear,
    PhoneKeyCode::Back,
    PhoneKeyCode::Star,
    PhoneKeyCode::Hash,
    '0',
    '1',
    '2',
    '3',
    '4',
    '5',
    '6',
    '7',
    '8',
    '9',
};

// Names a player might type, and some that no player should: long, marked up, format codes.
const char* const kTexts[] = {
    "a",
    "Brin",
    "\xED\x95\x9C\xEA\xB8\x80",
    "\xE5\x90\x8D\xE5\x89\x8D",
    "1234567890123456789012345",
    "%d%s%%",
    "$0$O01&&",
    " ",
    "\xC3\xA9\xC3\xA8",
    "\xF0\x9F\x98\x80",
    "x\ty",
};

class Monkey {
public:
    Monkey(Application& app, const MonkeyRun& run)
        : app_(app), run_(run), slot_(run.slot), random_(run.seed * 7919u + static_cast<uint32_t>(run.leg)) {}

    /// Plays `frames` game frames from where the leg starts; false after a fault.
    bool play(int64_t frames);
    /// Back to the field, then a save through the menu's system page; false after a fault.
    bool saveThroughMenu();

    int64_t frames() const { return frames_; }
    /// The highest count of each pool over the leg.
    std::string poolPeaks() const { return growth_.peaks(); }
    int slot() const { return slot_; }
    bool quit() const { return host::RunLoop::main().quitting(); }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    void log(const std::string& action);
    void pass(int ms);
    void afterTurn();
    void check();
    void act();
    void tap();
    void drag();
    void key();
    void type();
    void suspend();
    void press(int x, int y);
    void hold(int code, int ms);
    bool backToField();
    void stepBack(int step);
    void mainMenuStep();
    void fail(const std::string& why);

    Application& app_;
    MonkeyRun run_;
    int slot_;
    std::mt19937 random_;
    int64_t frames_ = 0;
    int64_t lastTick_ = 0;
    bool failed_ = false;
    bool loadRefused_ = false;
    int lastState_ = -1;
    int lastOverlay_ = -1;
    std::deque<std::string> actions_;
    std::deque<std::string> states_;
    PoolGrowth growth_;
};

void Monkey::log(const std::string& action) {
    actions_.push_back(std::to_string(frames_) + ": " + action);
    if (actions_.size() > kLoggedActions) actions_.pop_front();
}

void Monkey::pass(int ms) {
    passTime(ms, [this] { afterTurn(); });
}

void Monkey::afterTurn() {
    // State changes go to the log, so that a fault shows the way the game took to it.
    const int state = nState * 10000 + nGameState * 100 + nGameSubState;
    const int overlay = GetUIViewOpen() * 10 + GetOpenPopup();
    if (state != lastState_ || overlay != lastOverlay_) {
        lastState_ = state;
        lastOverlay_ = overlay;
        std::string line = "state " + std::to_string(nState) + "/" + std::to_string(nGameState) + " page " +
                           std::to_string(nGameSubState) + ", overlay " + std::to_string(GetUIViewOpen()) +
                           ", pop-up " + std::to_string(GetOpenPopup());
        if (Msg_bSet) line += ", message " + std::to_string(Msg_nTextID);
        log(line);
        states_.push_back(std::to_string(frames_) + ": " + line);
        if (states_.size() > kLoggedStates) states_.pop_front();
    }
    if (g_nowTick == lastTick_) return;
    lastTick_ = g_nowTick;
    ++frames_;
    if (frames_ % kCheckEveryFrames == 0) check();
}

void Monkey::check() {
    if (failed_) return;
    std::vector<std::string> faults = checkGame();
    if (nState == ShellState::Game) {
        const std::vector<PoolUse> pools = countPools();
        growth_.watch(pools, &faults);
        if (frames_ % kSamplePoolsEveryFrames == 0) growth_.sample(Map_nID, pools, &faults);
    }
    if (faults.empty()) return;
    std::string why;
    for (size_t i = 0; i < faults.size() && i < 8; ++i) why += "\n  " + faults[i];
    fail("a rule of the game is broken in state " + std::to_string(nState) + "/" +
         std::to_string(nGameState) + " on map " + std::to_string(Map_nID) + ":" + why);
}

void Monkey::fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    std::fprintf(stderr, "monkey: seed %u leg %d frame %lld: %s\n", run_.seed, run_.leg,
                 static_cast<long long>(frames_), why.c_str());
    std::fprintf(stderr, "monkey: the last states:\n");
    for (const std::string& state : states_) std::fprintf(stderr, "  %s\n", state.c_str());
    std::fprintf(stderr, "monkey: the last actions:\n");
    for (const std::string& action : actions_) std::fprintf(stderr, "  %s\n", action.c_str());
    std::string error;
    if (!writeScreenshot(app_, "monkey-fault.png", &error))
        std::fprintf(stderr, "monkey: no screenshot: %s\n", error.c_str());
}

void Monkey::press(int x, int y) {
    app_.pointer(host::PointerPhase::Press, x, y);
    pass(1);
    app_.pointer(host::PointerPhase::Release, x, y);
    pass(1);
}

void Monkey::hold(int code, int ms) {
    app_.phoneKey(code, true);
    pass(ms);
    app_.phoneKey(code, false);
    pass(1);
}

void Monkey::tap() {
    Point p{between(0, 479), between(0, 319)};
    if (between(0, 1) == 0) p = kHotSpots[between(0, std::size(kHotSpots) - 1)];
    log("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    press(p.x, p.y);
}

void Monkey::drag() {
    int x = between(0, 479), y = between(0, 319);
    const int moves = between(1, 10);
    log("drag from " + std::to_string(x) + " " + std::to_string(y) + ", " + std::to_string(moves) + " moves");
    app_.pointer(host::PointerPhase::Press, x, y);
    // Now and then a second press before any release, as a second finger gives.
    if (between(0, 9) == 0) app_.pointer(host::PointerPhase::Press, between(0, 479), between(0, 319));
    for (int i = 0; i < moves; ++i) {
        x = std::clamp(x + between(-60, 60), 0, 479);
        y = std::clamp(y + between(-60, 60), 0, 319);
        app_.pointer(host::PointerPhase::Move, x, y);
        pass(between(0, 120));
        if (failed_ || quit()) return;
    }
    if (between(0, 19) != 0) app_.pointer(host::PointerPhase::Release, x, y);
}

void Monkey::key() {
    const int code = kKeys[between(0, std::size(kKeys) - 1)];
    const int ms = code < 0 && code >= PhoneKeyCode::Right ? between(30, 2500) : between(20, 300);
    log("key " + std::to_string(code) + " for " + std::to_string(ms) + " ms");
    app_.phoneKey(code, true);
    pass(ms);
    app_.phoneKey(code, false);
}

void Monkey::type() {
    const int choice = between(0, 9);
    if (choice == 0) {
        log("enter");
        app_.textEdit(host::TextEdit::Submit);
    } else if (choice == 1) {
        log("backspace");
        app_.textEdit(host::TextEdit::DeleteBackward);
    } else {
        const char* text = kTexts[between(0, std::size(kTexts) - 1)];
        log(std::string("type ") + text);
        app_.text(text);
    }
}

void Monkey::suspend() {
    const int ms = between(50, 4000);
    log("suspend for " + std::to_string(ms) + " ms");
    app_.delegate().applicationWillResignActive();
    passTime(ms);
    app_.delegate().applicationDidBecomeActive();
}

void Monkey::act() {
    const int roll = between(0, 99);
    if (roll < 34)
        tap();
    else if (roll < 48)
        drag();
    else if (roll < 74)
        key();
    else if (roll < 79)
        type();
    else if (roll < 81)
        suspend();
    else {
        log("wait");
        pass(between(50, 3000));
    }
    if (!failed_ && !quit()) pass(between(20, 400));
}

void Monkey::mainMenuStep() {
    // The leg's slot is loaded; when it cannot be, a new game is started in it.
    const bool load = (run_.leg > 0 || run_.done > 0) && !loadRefused_;
    switch (nGameSubState) {
    case MainMenuPage::First: press(239, 83); break;
    case MainMenuPage::Start: press(240, load ? 120 : 160); break;
    default:
        // The list may be open for something else (online play's upload, say), where touching the
        // slot only asks to connect: its Back leads to a page that goes on.
        if (SaveSlot_nFrom != (load ? SlotPurpose::Load : SlotPurpose::NewGame)) {
            press(240, 278);
            break;
        }
        press(242, slotRowY(slot_));
        pass(1000);
        if (nState == ShellState::MainMenu && Msg_bSet &&
            Msg_nTextID == static_cast<int>(Text::SaveOrLoadFailed)) {
            // The slot holds a save this game wrote: one it cannot read again is lost play.
            fail("the game cannot load the save it wrote in slot " + std::to_string(slot_));
            return;
        }
        // A refusal (an empty slot) waits for OK; the overwrite question opens on No, so Yes first.
        if (nState == ShellState::MainMenu && Msg_bSet) {
            if (Msg_nTextID == static_cast<int>(Text::NewGameOverSlot)) hold(PhoneKeyCode::Left, 80);
            hold(PhoneKeyCode::Ok, 80);
        }
        if (nState == ShellState::MainMenu) {
            if (load) loadRefused_ = true;
            press(240, 278);
        }
        break;
    }
    // The buttons animate before their key arrives.
    pass(1000);
}

void Monkey::stepBack(int step) {
    // What a player does: close whatever lies on top, then the overlay, then try the buttons that
    // go on (the creation pages' OK, the world map's corner) and the keys.
    // The pop-ups' Close buttons and an item box's cross.
    static constexpr Point kPopupButtons[] = {{236, 296}, {249, 285}, {455, 75}};
    static constexpr Point kGoingOn[] = {{240, 160}, {297, 293}, {452, 20}, {28, 292}};
    if (app_.views().modalShowing()) {
        // The song list and its picker, drawn over the game: Done closes the list, and the
        // picker's Add with nothing ticked closes the picker; Cancel as well now and then.
        if (step % 3 == 2)
            press(48, 20);
        else
            press(437, 20);
    } else if (Msg_bSet) {
        // OK, back, the No of a question, a touch that closes a notice.
        switch (step % 4) {
        case 0: hold(PhoneKeyCode::Ok, 80); break;
        case 1: hold(PhoneKeyCode::Back, 80); break;
        case 2: press(323, 171); break;
        default: press(240, 160); break;
        }
    } else if (GetOpenPopup()) {
        constexpr int kWays = 1 + static_cast<int>(std::size(kPopupButtons));
        if (step % kWays == kWays - 1)
            hold(PhoneKeyCode::Back, 80);
        else
            press(kPopupButtons[step % kWays].x, kPopupButtons[step % kWays].y);
    } else if (GetUIViewOpen() && Divide_bOn) {
        // The count box of a drop takes every press: its Cancel first.
        press(280, 184);
    } else if (GetUIViewOpen()) {
        // The overlay's cross, or the Close of a page it opened (a quest's description).
        if (step % 2 == 0)
            press(28, 292);
        else
            press(240, 287);
    } else {
        constexpr int kWays = 2 + static_cast<int>(std::size(kGoingOn));
        switch (step % kWays) {
        case 0: hold(PhoneKeyCode::Ok, 80); break;
        case 1: hold(PhoneKeyCode::Back, 80); break;
        default: press(kGoingOn[step % kWays - 2].x, kGoingOn[step % kWays - 2].y); break;
        }
    }
    pass(500);
}

bool Monkey::backToField() {
    for (int step = 0; step < kWayBackSteps; ++step) {
        if (inField()) return true;
        if (failed_ || quit()) return false;
        switch (nState) {
        case ShellState::StartUp:
        case ShellState::Title:
            press(240, 297);
            pass(1000);
            press(240, 160);
            pass(1000);
            break;
        case ShellState::MainMenu:
            // A question over the menu (online play's "Connect to the server?") is answered first.
            if (Msg_bSet)
                stepBack(step);
            else
                mainMenuStep();
            break;
        default: stepBack(step); break;
        }
    }
    if (inField()) return true;
    if (!quit())
        fail("no way back to the field: stuck in state " + std::to_string(nState) + "/" +
             std::to_string(nGameState) + " (page " + std::to_string(nGameSubState) + ", overlay " +
             std::to_string(GetUIViewOpen()) + ", pop-up " + std::to_string(GetOpenPopup()) + ", slot " +
             std::to_string(slot_) + ", connection " + std::to_string(Net_nState) + ", view pop-up " +
             std::to_string(GetOpenUIViewPopup()) + ", message " + std::to_string(Msg_bSet) + ", button " +
             std::to_string(gButtonTouchState.active) + ", views " + std::to_string(app_.views().showing()) +
             ", touches asleep " + std::to_string(g_SleepKey) + ", item effect " +
             std::to_string(ItemEff_nInfo[0]) + ", description " + std::to_string(Desc_bOn) +
             std::to_string(Desc_bDisplay) + " " + std::to_string(BTN_Cursor) + ")");
    return false;
}

bool Monkey::play(int64_t frames) {
    lastTick_ = g_nowTick;
    const int64_t end = frames_ + frames;
    int64_t nextProbe = frames_ + kFieldProbeEveryFrames;
    if (!backToField()) return !failed_;
    log("in the field on map " + std::to_string(Map_nID));
    check();
    while (!failed_ && !quit() && frames_ < end) {
        act();
        if (frames_ >= nextProbe && !failed_ && !quit()) {
            log("back to the field");
            if (!backToField()) break;
            nextProbe = frames_ + kFieldProbeEveryFrames;
        }
    }
    return !failed_;
}

bool Monkey::saveThroughMenu() {
    if (!backToField()) return false;
    slot_ = SaveSlot_nIndex;
    log("save to slot " + std::to_string(slot_));
    // The menu button (the pad's, or the corner's when a tap walks), the system tab, its save
    // button, the message, the close box.
    if (CheckControlPad())
        press(145, 300);
    else
        press(28, 292);
    pass(1000);
    press(380, 20);
    pass(600);
    press(240, 130);
    pass(1500);
    press(240, 160);
    pass(1000);
    press(28, 292);
    pass(1000);
    return backToField();
}

}  // namespace

StartRun legStart(uint32_t seed, int leg) {
    // Twenty seeds meet every chapter: the middle leg takes one of the four middle chapters, the
    // last leg one of the last two or the far shore, each with a class of its own.
    constexpr int kMiddle[] = {2, 3, 4, 5};
    constexpr int kLate[] = {6, 7, kAfterTheEnding};
    StartRun made;
    made.slot = leg;
    if (leg == 1) {
        made.chapter = kMiddle[seed % std::size(kMiddle)];
        made.heroClass = static_cast<int>(seed % 6);
    } else {
        made.chapter = kLate[(seed / std::size(kMiddle)) % std::size(kLate)];
        made.heroClass = static_cast<int>((seed + 3) % 6);
    }
    return made;
}

namespace {

/// Starts this program again for the next leg, or the same one after the game ended itself.
int startAgain(const MonkeyRun& run) {
    const std::string seed = std::to_string(run.seed), frames = std::to_string(run.frames),
                      leg = std::to_string(run.leg), slotText = std::to_string(run.slot),
                      doneText = std::to_string(run.done);
    std::fflush(stdout);
    std::fflush(stderr);
    const char* argv[] = {"playtest", "monkey",         seed.c_str(), frames.c_str(),   "--leg", leg.c_str(),
                          "--slot",   slotText.c_str(), "--done",     doneText.c_str(), nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(argv));
    std::perror("playtest: cannot start again");
    return 1;
}

}  // namespace

int runMonkey(const MonkeyRun& given) {
    MonkeyRun run = given;
    // The later legs begin in games made at a chapter's start, in a slot of their own.
    if (run.leg > 0 && run.done == 0) {
        const StartRun made = legStart(run.seed, run.leg);
        std::string failure;
        if (!makeStartGame(made, &failure)) {
            std::fprintf(stderr, "monkey: seed %u leg %d: %s\n", run.seed, run.leg, failure.c_str());
            return 1;
        }
        run.slot = made.slot;
        std::printf("monkey: leg %d starts at chapter %d with class %d\n", run.leg, made.chapter,
                    made.heroClass);
    }
    std::string error;
    auto app = launchHeadless(true, &error);
    if (!app) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return 1;
    }
    reachMainMenu(*app);
    Monkey monkey(*app, run);
    const int64_t legFrames = std::max<int64_t>(run.frames / kLegs, 1);
    const bool clean = monkey.play(legFrames - run.done);
    const bool ended = monkey.quit();
    bool saved = false;
    if (clean && !ended) saved = monkey.saveThroughMenu();
    const int64_t played = run.done + monkey.frames();
    const int savedSlot = monkey.slot();
    if (clean && saved)
        std::printf("monkey: leg %d clean: %lld frames, map %d, party %d; pools at most: %s\n", run.leg,
                    static_cast<long long>(played), Map_nID, Party_GetCount(), monkey.poolPeaks().c_str());
    app->terminate();
    app.reset();
    if (!clean) return 1;
    // The game ended itself (its own quit): the same leg goes on in a new program.
    if (ended) {
        MonkeyRun same = run;
        same.slot = savedSlot;
        same.done = played;
        return startAgain(same);
    }
    if (!saved) return 1;
    if (run.leg + 1 >= kLegs) {
        std::printf("monkey: seed %u: %lld frames clean\n", run.seed, static_cast<long long>(run.frames));
        return 0;
    }
    MonkeyRun next = run;
    next.leg = run.leg + 1;
    next.slot = savedSlot;
    next.done = 0;
    return startAgain(next);
}

}  // namespace playtest
