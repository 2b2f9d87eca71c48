#pragma once

// The whole program around the game: the window, the event pump, the native views and the
// delegate, on the main run loop. The game executable and scripted play both run it.

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "host/display.h"
#include "host/events.h"
#include "host/view_tree.h"

struct ApplicationOptions {
    /// The game wants a window it can show; a game nobody can see must not run on unnoticed.
    host::VideoMode video = host::VideoMode::Window;
    /// False runs silent, on SDL's dummy audio driver.
    bool audio = true;
};

class Application {
public:
    /// Opens the window and starts the game. Null when there is no display, no GL or no bundle;
    /// `error` then holds one line that says which.
    static std::unique_ptr<Application> launch(const ApplicationOptions& options, std::string* error);
    ~Application();

    host::Display& display() { return *display_; }
    host::ViewTree& views() { return views_; }
    DidedeVEAppDelegate& delegate() { return *delegate_; }
    EAGLView& view() { return delegate_->glView(); }

    /// Runs until the window is closed or a termination signal arrives, then tears the game down.
    void run();
    /// Tears the game down once; later calls do nothing.
    void terminate();

    // Input, also used by scripted play.
    /// A pointer event in window coordinates, as the window reports it.
    void windowPointer(host::PointerPhase phase, int windowX, int windowY);
    /// A pointer event in logical 480 x 320 coordinates.
    void pointer(host::PointerPhase phase, double x, double y);
    void key(host::PadKey key, bool down);
    /// A handset key code, as scripted play holds one: it takes the keyboard's way where the
    /// keyboard has that key.
    void phoneKey(int code, bool down);
    void text(const std::string& utf8);
    void textEdit(host::TextEdit edit);

    /// The screen as it is shown: the game's picture with the native views over it.
    std::vector<uint8_t> screenRgb() const;

private:
    Application() = default;
    void afterTurn();

    std::unique_ptr<host::Display> display_;
    host::ViewTree views_;
    std::unique_ptr<host::EventPump> pump_;
    std::unique_ptr<DidedeVEAppDelegate> delegate_;
    int64_t lastOverlayPresentMs_ = 0;
    /// The logical point of the last pointer event that went on to the game.
    int pointerX_ = -1, pointerY_ = -1;
};

/// The handset code of a pad key.
int PhoneKeyOfPadKey(host::PadKey key);
