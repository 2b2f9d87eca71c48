/*
 * Drives the application without a window through the one main run loop: input goes in through
 * Application, and turns of the loop let the game react. launchHeadless comes first, since
 * passTime measures by the clock it may set. The key and menu helpers build on passTime.
 */
#include "playtest/session.h"

#include "game/shell/frame.h"
#include "game/touch/touch_router.h"
#include "game/world/game_state.h"
#include "host/png.h"
#include "host/run_loop.h"

namespace playtest {

std::unique_ptr<Application> launchHeadless(bool virtualClock, std::string* error) {
    // The clock is swapped before the launch, so start-up already runs on virtual time.
    if (virtualClock) host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
    return Application::launch(ApplicationOptions{.video = host::VideoMode::Offscreen, .audio = false},
                               error);
}

void passTime(int64_t ms, const std::function<void()>& afterTurn) {
    host::RunLoop& loop = host::RunLoop::main();
    const int64_t until = loop.nowMs() + ms;
    // Time is tested before each turn, so 0 ms runs none; a quit ends the wait early.
    while (!loop.quitting() && loop.nowMs() < until) {
        loop.runOnce();
        if (afterTurn) afterTurn();
    }
}

void tapAt(Application& app, int x, int y) {
    app.pointer(host::PointerPhase::Press, x, y);
    host::RunLoop::main().runOnce(false);
    app.pointer(host::PointerPhase::Release, x, y);
    host::RunLoop::main().runOnce(false);
}

void holdKey(Application& app, int code, int ms) {
    app.phoneKey(code, true);
    passTime(ms);
    app.phoneKey(code, false);
    host::RunLoop::main().runOnce(false);
}

bool writeScreenshot(Application& app, const std::string& path, std::string* error) {
    const std::vector<uint8_t> rgb = app.screenRgb();
    return host::writePng(path, host::kLogicalWidth, host::kLogicalHeight, 3, rgb.data(), error);
}

void reachMainMenu(Application& app) {
    // The same way as a first launch takes: the logo, a tap through the terms, a tap on the title.
    passTime(7000);
    tapAt(app, 240, 297);
    passTime(3000);
    tapAt(app, 240, 160);
    passTime(500);
}

int slotRowY(int slot) {
    // Aims at the row's middle: y 100 with height 31 gives 115.
    const TouchRect& rect = MMrect2[slot];
    return rect.y + rect.height / 2;
}

bool inField() {
    return nState == ShellState::Game && nGameState == GAMESTATE_FIELD;
}

}  // namespace playtest
