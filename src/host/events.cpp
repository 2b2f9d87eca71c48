/*
 * Turns SDL's queued events into the callbacks of `EventHandlers`. Each `pump` first looks at the
 * flag set by the signal handler, then drains the queue through `handle`, which passes keys and
 * window changes to their own helpers. Pad keys go through `HeldKeys`, whose answer `send`
 * forwards, while text input mode diverts the keyboard before it gets there. Losing focus or being
 * hidden ends a drag and the current key by the same paths as a real release, so a handler's press
 * is not left open.
 */
#include "host/events.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>

#include "host/run_loop.h"

namespace host {
namespace {

// Shared by all pumps and atomic, since a signal can interrupt the program at almost any point;
// the handler does nothing but set it.
std::atomic<bool> gTerminationRequested{false};

extern "C" void onTerminationSignal(int) {
    gTerminationRequested = true;
}

struct KeyBinding {
    SDL_Keycode keycode;
    PadKey key;
};

constexpr KeyBinding kKeyBindings[] = {
    {SDLK_UP, PadKey::Up},           {SDLK_w, PadKey::Up},
    {SDLK_DOWN, PadKey::Down},       {SDLK_s, PadKey::Down},
    {SDLK_LEFT, PadKey::Left},       {SDLK_a, PadKey::Left},
    {SDLK_RIGHT, PadKey::Right},     {SDLK_d, PadKey::Right},
    {SDLK_SPACE, PadKey::Ok},        {SDLK_RETURN, PadKey::Ok},
    {SDLK_KP_ENTER, PadKey::Ok},     {SDLK_ESCAPE, PadKey::Back},
    {SDLK_BACKSPACE, PadKey::Clear}, {SDLK_KP_MULTIPLY, PadKey::Star},
    {SDLK_ASTERISK, PadKey::Star},   {SDLK_HASH, PadKey::Hash},
    {SDLK_F1, PadKey::SoftLeft},     {SDLK_F2, PadKey::SoftRight},
};

}  // namespace

bool isDirection(PadKey key) {
    return key == PadKey::Up || key == PadKey::Down || key == PadKey::Left || key == PadKey::Right;
}

PadKey padKeyOfKeycode(int sdlKeycode) {
    // Digits are contiguous in SDL's key codes, but the keypad runs 1 to 9 with 0 after them, so
    // keypad 0 has its own test. Keypad 3 gives 3 - 1 + 1 = 3.
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return digitKey(sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9) return digitKey(sdlKeycode - SDLK_KP_1 + 1);
    if (sdlKeycode == SDLK_KP_0) return digitKey(0);
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.keycode == sdlKeycode) return binding.key;
    }
    return PadKey::None;
}

HeldKeys::Change HeldKeys::press(PadKey key) {
    if (key == PadKey::None) return {};
    // Erasing first keeps a key in the list once and moves a repeated press to the newest end.
    std::erase(down_, key);
    down_.push_back(key);
    return {Change::Press, key};
}

// With Left then Up held, letting go of Up answers a press of Left, with no release of Up in
// between; letting go of Left first answers nothing.
HeldKeys::Change HeldKeys::release(PadKey key) {
    const auto at = std::find(down_.begin(), down_.end(), key);
    if (at == down_.end()) return {};
    // Must be worked out before the erase, which invalidates `at`.
    const bool wasCurrent = at + 1 == down_.end();
    down_.erase(at);
    // The game knows only the newest key; an older one going up changes nothing it sees.
    if (!wasCurrent) return {};
    // Only a direction comes back: pressing a digit or OK again would repeat its action.
    if (!down_.empty() && isDirection(down_.back())) return {Change::Press, down_.back()};
    return {Change::Release, key};
}

// One release is enough, because older keys were already replaced in the game's view by the
// newest.
HeldKeys::Change HeldKeys::releaseAll() {
    if (down_.empty()) return {};
    const PadKey current = down_.back();
    down_.clear();
    return {Change::Release, current};
}

void EventPump::install(RunLoop& loop) {
    loop.setPump([this] { pump(); });
}

void EventPump::pump() {
    if (gTerminationRequested && !quitSent_) {
        // The signal flag stays set across pumps, so this is what limits the report to one; a
        // later SDL_QUIT is silenced too.
        quitSent_ = true;
        if (handlers_.quit) handlers_.quit();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void EventPump::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (!quitSent_ && handlers_.quit) handlers_.quit();
        quitSent_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0); break;
    case SDL_TEXTINPUT:
        if (textInput_ && handlers_.text) handlers_.text(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || pointerDown_) break;
        pointerDown_ = true;
        lastX_ = event.button.x;
        lastY_ = event.button.y;
        if (handlers_.pointer) handlers_.pointer(PointerPhase::Press, lastX_, lastY_);
        break;
    case SDL_MOUSEMOTION:
        if (!pointerDown_) break;
        lastX_ = event.motion.x;
        lastY_ = event.motion.y;
        if (handlers_.pointer) handlers_.pointer(PointerPhase::Move, lastX_, lastY_);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release whose press was ignored, or already ended by `loseActive`, is dropped here.
        if (event.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
        lastX_ = event.button.x;
        lastY_ = event.button.y;
        releasePointer();
        break;
    case SDL_WINDOWEVENT: handleWindow(event.window.event, event.window.data1, event.window.data2); break;
    default: break;
    }
}

void EventPump::handleKey(int keycode, bool down, bool repeat) {
    if (textInput_) {
        if (!down) return;
        // Backspace acts on auto-repeat, so holding it keeps deleting; Enter submits once per
        // stroke.
        if (keycode == SDLK_BACKSPACE && handlers_.textEdit) handlers_.textEdit(TextEdit::DeleteBackward);
        if ((keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && handlers_.textEdit && !repeat)
            handlers_.textEdit(TextEdit::Submit);
        return;
    }
    if (repeat) return;
    const PadKey key = padKeyOfKeycode(keycode);
    if (key == PadKey::None) return;
    send(down ? held_.press(key) : held_.release(key));
}

void EventPump::handleWindow(int windowEvent, int data1, int data2) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // Releases go out before `suspend`, and the flag below keeps minimised followed by hidden
        // from suspending twice.
        loseActive();
        if (!suspended_) {
            suspended_ = true;
            if (handlers_.suspend) handlers_.suspend();
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (suspended_) {
            suspended_ = false;
            if (handlers_.resume) handlers_.resume();
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys and buttons let go in another window never come back here.
        loseActive();
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // A drag may leave the window with the button down; it ends here only if SDL says the
        // button is already up.
        if (pointerDown_ && !(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) releasePointer();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (handlers_.resized) handlers_.resized(data1, data2);
        break;
    default: break;
    }
}

void EventPump::loseActive() {
    if (pointerDown_) releasePointer();
    send(held_.releaseAll());
}

void EventPump::releasePointer() {
    // Cleared before the callback, which gets the last known position because focus loss carries
    // none.
    pointerDown_ = false;
    if (handlers_.pointer) handlers_.pointer(PointerPhase::Release, lastX_, lastY_);
}

void EventPump::send(HeldKeys::Change change) {
    if (change.kind == HeldKeys::Change::Nothing || !handlers_.key) return;
    handlers_.key(change.key, change.kind == HeldKeys::Change::Press);
}

void EventPump::setTextInput(bool on) {
    if (on == textInput_) return;
    textInput_ = on;
    if (on) {
        // A key held when the field opens would never see its release.
        send(held_.releaseAll());
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void EventPump::catchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool EventPump::terminationRequested() {
    return gTerminationRequested;
}
// Leaves each pump's `quitSent_` alone: one that has reported quit stays silent on a new signal.
void EventPump::clearTerminationRequest() {
    gTerminationRequested = false;
}

}  // namespace host
