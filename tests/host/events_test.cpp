/*
 * Checks how SDL input turns into what the game hears, in two layers: HeldKeys reduces several
 * held keys to one current key, and EventPump takes SDL events and calls the handlers. The
 * fixture's handlers write a line to a log for each call, and the tests pass hand-made events
 * straight to handle. Comparing the whole log proves the order of the calls and the absence of
 * extra ones. SDL's event subsystem is started before each of the fixture's tests and shut down
 * after it.
 */
#include "host/events.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace host {
namespace {

TEST(HeldKeysTest, LettingGoOfOneKeyKeepsTheDirectionStillHeld) {
    HeldKeys held;
    using Kind = HeldKeys::Change::Kind;
    EXPECT_EQ(held.press(PadKey::Right).kind, Kind::Press);
    EXPECT_EQ(held.press(PadKey::Up).key, PadKey::Up);

    // The older key goes up while the newer one walks on: the game hears nothing.
    EXPECT_EQ(held.release(PadKey::Right).kind, Kind::Nothing);
    // Pressed again after Up, Right is now the newest key and Up the one to fall back on.
    held.press(PadKey::Right);
    // The newer key goes up: the older direction comes back instead of a release.
    const HeldKeys::Change back = held.release(PadKey::Right);
    EXPECT_EQ(back.kind, Kind::Press);
    EXPECT_EQ(back.key, PadKey::Up);
    EXPECT_EQ(held.release(PadKey::Up).kind, Kind::Release);
    EXPECT_TRUE(held.empty());
    // A key that is not down changes nothing.
    EXPECT_EQ(held.release(PadKey::Up).kind, Kind::Nothing);
}

TEST(HeldKeysTest, OnlyDirectionsComeBack) {
    HeldKeys held;
    // The digit stays down through the rest of this test, beneath the keys pressed after it.
    held.press(digitKey(1));
    held.press(PadKey::Ok);
    // Pressing the digit again would repeat its action.
    EXPECT_EQ(held.release(PadKey::Ok).kind, HeldKeys::Change::Release);

    // With a direction beneath it, letting go of Ok brings that direction back, though the digit
    // got no such treatment above.
    held.press(PadKey::Left);
    held.press(PadKey::Ok);
    EXPECT_EQ(held.release(PadKey::Ok).key, PadKey::Left);
    // Digit 1 and Left are both still down, yet one Release covers them. A second call finds
    // nothing held and reports Nothing.
    const HeldKeys::Change all = held.releaseAll();
    EXPECT_EQ(all.kind, HeldKeys::Change::Release);
    EXPECT_EQ(held.releaseAll().kind, HeldKeys::Change::Nothing);
}

TEST(PadKeyTest, KeyboardStandsInForTheKeypad) {
    // Arrows and letters give the same directions, and the number row and the numeric keypad give
    // the same kind of digit. A key without a meaning, such as q, maps to None.
    const std::pair<SDL_Keycode, PadKey> cases[] = {
        {SDLK_UP, PadKey::Up},     {SDLK_w, PadKey::Up},        {SDLK_a, PadKey::Left},
        {SDLK_d, PadKey::Right},   {SDLK_s, PadKey::Down},      {SDLK_SPACE, PadKey::Ok},
        {SDLK_RETURN, PadKey::Ok}, {SDLK_ESCAPE, PadKey::Back}, {SDLK_0, digitKey(0)},
        {SDLK_7, digitKey(7)},     {SDLK_KP_3, digitKey(3)},    {SDLK_q, PadKey::None},
    };
    for (const auto& [keycode, key] : cases) EXPECT_EQ(padKeyOfKeycode(keycode), key) << keycode;
}

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // The lambdas capture the fixture, so a pump made from them must not outlive it; the tests
    // keep theirs as locals. Enum values are logged as plain numbers, so the expected strings
    // depend on the order of the enumerators.
    EventHandlers handlers() {
        return EventHandlers{
            .pointer =
                [this](PointerPhase phase, int x, int y) {
                    log.push_back("pointer " + std::to_string(int(phase)) + " " + std::to_string(x) + "," +
                                  std::to_string(y));
                },
            .key = [this](PadKey key,
                          bool down) { log.push_back((down ? "down " : "up ") + std::to_string(int(key))); },
            .text = [this](const std::string& text) { log.push_back("text " + text); },
            .textEdit = [this](TextEdit edit) { log.push_back("edit " + std::to_string(int(edit))); },
            .quit = [this] { log.push_back("quit"); },
            .suspend = [this] { log.push_back("suspend"); },
            .resume = [this] { log.push_back("resume"); },
        };
    }

    static SDL_Event keyEvent(SDL_Keycode keycode, bool down, bool repeat = false) {
        // The braces zero the event, so fields that a helper leaves alone have a known value.
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = keycode;
        event.key.repeat = repeat;
        return event;
    }
    static SDL_Event mouseEvent(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that belongs to the
        // event's type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    std::vector<std::string> log;
};

TEST_F(EventPumpTest, PointerIsAFingerAndIsLetGoWhenTheWindowLosesIt) {
    EventPump pump(handlers());
    pump.handle(mouseEvent(SDL_MOUSEMOTION, 5, 5));  // no button: not a touch
    pump.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 20));
    pump.handle(mouseEvent(SDL_MOUSEMOTION, 30, 40));
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.handle(mouseEvent(SDL_MOUSEBUTTONUP, 50, 60));  // already released
    // The numbers 0, 1 and 2 are down, move and up. The up comes at 30,40, the pointer's last
    // known place, because a focus event carries no position; the real button-up at 50,60 then
    // adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"pointer 0 10,20", "pointer 1 30,40", "pointer 2 30,40"}));
    EXPECT_FALSE(pump.pointerDown());
}

TEST_F(EventPumpTest, KeysSkipRepeatsAndGoToTheFieldWhileItIsOpen) {
    EventPump pump(handlers());
    pump.handle(keyEvent(SDLK_RIGHT, true));
    pump.handle(keyEvent(SDLK_RIGHT, true, true));
    pump.handle(keyEvent(SDLK_UP, true));
    pump.handle(keyEvent(SDLK_UP, false));
    const std::string right = std::to_string(int(PadKey::Right)), up = std::to_string(int(PadKey::Up));
    // The repeated Right leaves no entry. Letting go of Up while Right is held logs Right going
    // down again, not Up going up.
    EXPECT_EQ(log, (std::vector<std::string>{"down " + right, "down " + up, "down " + right}));

    // Opening the field lets go of the held key; typing reaches the field, never the game.
    log.clear();
    // This call itself logs the release of Right, before any further event is handled.
    pump.setTextInput(true);
    pump.handle(keyEvent(SDLK_a, true));
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "a");
    pump.handle(typed);
    pump.handle(keyEvent(SDLK_BACKSPACE, true));
    pump.handle(keyEvent(SDLK_RETURN, true));
    pump.handle(keyEvent(SDLK_RIGHT, false));
    // The key event for the letter logs nothing; its text comes once, from SDL_TEXTINPUT.
    // Backspace and Return arrive as edits 0 and 1. The late release of Right is silent, since
    // opening the field had already let go of it.
    EXPECT_EQ(log, (std::vector<std::string>{"up " + right, "text a", "edit 0", "edit 1"}));
}

TEST_F(EventPumpTest, MinimisingSuspendsOnceAndCloseOrSigtermQuits) {
    EventPump pump(handlers());
    pump.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    pump.handle(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    pump.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    pump.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));
    // Minimised and hidden report the same disappearance, restored and shown the same return, so
    // four events make one pair of calls.
    EXPECT_EQ(log, (std::vector<std::string>{"suspend", "resume"}));

    log.clear();
    // The request is static and so shared by all pumps. It is cleared first so that an old one
    // does not count, and again at the end so that later pumps do not quit.
    EventPump::clearTerminationRequest();
    EventPump::catchTerminationSignals();
    // raise returns after the handler has run, so the flag can be checked on the next line.
    // Without the handler installed above, SIGTERM would by default end the test program.
    std::raise(SIGTERM);
    EXPECT_TRUE(EventPump::terminationRequested());
    pump.pump();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.handle(quit);
    // The signal and SDL_QUIT both ask to quit, and the handler is called once.
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
    EventPump::clearTerminationRequest();
}

}  // namespace
}  // namespace host
