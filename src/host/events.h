#pragma once

// The window's events: pointer, keys, typed text, closing, minimising and resizing, and SIGTERM.
// They are turned into plain callbacks; what they mean to the game is decided above this layer.

#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace host {

class RunLoop;

enum class PointerPhase { Press, Move, Release };

/// The keys of the handset's keypad that the keyboard stands in for.
enum class PadKey : int {
    None = 0,
    Up,
    Down,
    Left,
    Right,
    Ok,
    Back,
    Star,
    Hash,
    SoftLeft,
    SoftRight,
    Clear,
    Digit0 = 100,  // Digit0 + n for the digit n
};
inline PadKey digitKey(int digit) {
    return static_cast<PadKey>(static_cast<int>(PadKey::Digit0) + digit);
}
bool isDirection(PadKey key);

/// The pad key of an SDL key code: arrows and WASD, Space and Enter for OK, digits, Esc for back.
PadKey padKeyOfKeycode(int sdlKeycode);

/// Editing keys while a text field has the keyboard.
enum class TextEdit { DeleteBackward, Submit };

/// Keeps the keys that are down, so that letting go of one while a direction is still held
/// brings that direction back instead of stopping the walk.
class HeldKeys {
public:
    /// What the game should be told after a change.
    struct Change {
        enum Kind { Nothing, Press, Release } kind = Nothing;
        PadKey key = PadKey::None;
    };

    Change press(PadKey key);
    Change release(PadKey key);
    /// Forgets every key; a release when any was down.
    Change releaseAll();
    bool empty() const { return down_.empty(); }

private:
    std::vector<PadKey> down_;  // oldest first; the last is the one the game knows of
};

struct EventHandlers {
    /// Window coordinates, as SDL reports them.
    std::function<void(PointerPhase, int windowX, int windowY)> pointer;
    /// After `HeldKeys`: a press or a release as the game should see it.
    std::function<void(PadKey, bool down)> key;
    std::function<void(const std::string& utf8)> text;
    std::function<void(TextEdit)> textEdit;
    std::function<void()> quit;
    std::function<void()> suspend;
    std::function<void()> resume;
    std::function<void(int width, int height)> resized;
};

/// Drains SDL's event queue once a turn of the run loop.
class EventPump {
public:
    explicit EventPump(EventHandlers handlers) : handlers_(std::move(handlers)) {}

    /// Makes this pump the loop's; it must outlive the loop's use of it.
    void install(RunLoop& loop);
    /// Handles every queued event.
    void pump();
    void handle(const SDL_Event& event);

    /// While on, typed text goes to `text` and `textEdit`, and no key reaches `key`.
    void setTextInput(bool on);
    bool textInput() const { return textInput_; }
    bool pointerDown() const { return pointerDown_; }
    bool suspended() const { return suspended_; }

    /// SIGTERM and SIGINT make the next pump report `quit`.
    static void catchTerminationSignals();
    /// True once such a signal has arrived.
    static bool terminationRequested();
    static void clearTerminationRequest();

private:
    void handleKey(int keycode, bool down, bool repeat);
    void handleWindow(int windowEvent, int data1, int data2);
    void loseActive();
    void releasePointer();
    void send(HeldKeys::Change change);

    EventHandlers handlers_;
    HeldKeys held_;
    bool textInput_ = false;
    bool pointerDown_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    bool suspended_ = false;
    bool quitSent_ = false;
};

}  // namespace host
