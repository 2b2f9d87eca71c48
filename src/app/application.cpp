#include "app/application.h"

#include <malloc.h>

#include <cstdlib>
#include <filesystem>

#include "app/clet.h"
#include "game/shell/frame.h"
#include "game/shell/loading.h"
#include "host/files.h"
#include "host/run_loop.h"

namespace {

/// How often the native views are shown while the game's frame tick is held.
constexpr int64_t kOverlayFrameMs = 50;
constexpr const char* kArchiveName = "didedeve.bar";

struct PadBinding {
    host::PadKey key;
    int phoneKey;
};

constexpr PadBinding kPadBindings[] = {
    {host::PadKey::Up, PhoneKeyCode::Up},
    {host::PadKey::Down, PhoneKeyCode::Down},
    {host::PadKey::Left, PhoneKeyCode::Left},
    {host::PadKey::Right, PhoneKeyCode::Right},
    {host::PadKey::Ok, PhoneKeyCode::Ok},
    {host::PadKey::Back, PhoneKeyCode::Back},
    {host::PadKey::Star, PhoneKeyCode::Star},
    {host::PadKey::Hash, PhoneKeyCode::Hash},
    {host::PadKey::SoftLeft, PhoneKeyCode::SoftLeft},
    {host::PadKey::SoftRight, PhoneKeyCode::SoftRight},
    {host::PadKey::Clear, PhoneKeyCode::Clear},
};

}  // namespace

int PhoneKeyOfPadKey(host::PadKey key) {
    const int value = static_cast<int>(key);
    const int digit0 = static_cast<int>(host::PadKey::Digit0);
    if (value >= digit0 && value <= digit0 + 9) return PhoneKeyCode::Digit0 + (value - digit0);
    for (const PadBinding& binding : kPadBindings) {
        if (binding.key == key) return binding.phoneKey;
    }
    return 0;
}

std::unique_ptr<Application> Application::launch(const ApplicationOptions& options, std::string* error) {
    // Drawing many small quads otherwise hands heap back to the kernel between draws.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    std::error_code missing;
    if (!std::filesystem::is_regular_file(host::bundleDir() / kArchiveName, missing)) {
        *error = "no game data in " + host::bundleDir().string() + " (build it with ./play)";
        return nullptr;
    }
    if (!options.audio) setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::unique_ptr<Application> app(new Application());
    host::DisplayOptions displayOptions;
    displayOptions.mode = options.video;
    app->display_ = host::Display::open(displayOptions, error);
    if (!app->display_) return nullptr;

    Application* self = app.get();
    app->pump_ = std::make_unique<host::EventPump>(host::EventHandlers{
        .pointer = [self](host::PointerPhase phase, int windowX,
                          int windowY) { self->windowPointer(phase, windowX, windowY); },
        .key = [self](host::PadKey key, bool down) { self->key(key, down); },
        .text = [self](const std::string& utf8) { self->text(utf8); },
        .textEdit = [self](host::TextEdit edit) { self->textEdit(edit); },
        .quit = [] { host::RunLoop::main().quit(); },
        .suspend = [self] { self->delegate_->applicationWillResignActive(); },
        .resume = [self] { self->delegate_->applicationDidBecomeActive(); },
    });
    host::EventPump::catchTerminationSignals();
    host::RunLoop::main().setPump([self] {
        self->pump_->pump();
        self->afterTurn();
    });

    app->delegate_ = std::make_unique<DidedeVEAppDelegate>(AppWindow{
        .display = app->display_.get(),
        .views = &app->views_,
        .pump = app->pump_.get(),
        .makeMovieScreen = MakeDecodedMovieScreen,
    });
    app->delegate_->applicationDidFinishLaunching();
    return app;
}

Application::~Application() {
    terminate();
    host::RunLoop::main().setPump(nullptr);
}

void Application::run() {
    host::RunLoop::main().run();
    terminate();
}

void Application::terminate() {
    if (!delegate_) return;
    const bool stillLoading = g_StatusLoad == 1;
    delegate_->applicationWillTerminate();
    // The game leaves everything alone when it is closed during loading; the pictures of the
    // loading pages are still given back, so that nothing is left allocated at exit.
    if (stillLoading) UnLoadImageLogo();
}

void Application::afterTurn() {
    if (pMusicBase) pMusicBase->musicPlayer().update();
    // While the frame tick is held nobody presents; the native views are shown from here then.
    if (!g_SleepFlush || !views_.showing()) return;
    const int64_t now = host::RunLoop::main().nowMs();
    if (now - lastOverlayPresentMs_ < kOverlayFrameMs) return;
    lastOverlayPresentMs_ = now;
    view().flushLCD();
}

void Application::windowPointer(host::PointerPhase phase, int windowX, int windowY) {
    // A finger never lands beside the screen: a point on a bar, or a drag that leaves the window,
    // is held to the picture's edge.
    int x = 0, y = 0;
    display_->windowToLogical(windowX, windowY, &x, &y);
    // Any move turns a tap into a drag, so a mouse that stays on the same game pixel sends none.
    if (phase == host::PointerPhase::Move && x == pointerX_ && y == pointerY_) return;
    pointerX_ = x;
    pointerY_ = y;
    pointer(phase, x, y);
}

void Application::pointer(host::PointerPhase phase, double x, double y) {
    if (delegate_->movieTakesPointer(phase)) return;
    // A view that takes the press keeps the rest of the gesture; the game sees none of it.
    if (views_.pointer(phase, x, y)) return;
    const std::vector<EAGLView::TouchPoint> touches{EAGLView::viewPointOfLogical(x, y)};
    switch (phase) {
    case host::PointerPhase::Press: view().touchesBegan(touches); break;
    case host::PointerPhase::Move: view().touchesMoved(touches); break;
    case host::PointerPhase::Release: view().touchesEnded(touches); break;
    }
}

void Application::key(host::PadKey key, bool down) {
    if (delegate_->movieTakesKey(key, down)) return;
    const int code = PhoneKeyOfPadKey(key);
    if (code == 0) return;
    handleCletEvent(down ? CletEvent::KeyPressed : CletEvent::KeyReleased, code, -1);
}

void Application::phoneKey(int code, bool down) {
    // Keys go the way the keyboard's would: no press reaches the game while the field has the
    // keyboard, and a movie sees keys first. Codes the keyboard has no key for go straight on.
    // Releases always pass, as the window lets go of every key when the field opens.
    if (down && pump_->textInput()) return;
    for (int digit = 0; digit <= 9; ++digit) {
        if (code == PhoneKeyCode::Digit0 + digit) return key(host::digitKey(digit), down);
    }
    for (const PadBinding& binding : kPadBindings) {
        if (binding.phoneKey == code) return key(binding.key, down);
    }
    handleCletEvent(down ? CletEvent::KeyPressed : CletEvent::KeyReleased, code, -1);
}

void Application::text(const std::string& utf8) {
    views_.text(utf8);
}

void Application::textEdit(host::TextEdit edit) {
    views_.edit(edit);
}

std::vector<uint8_t> Application::screenRgb() const {
    std::vector<uint8_t> rgb = display_->readLogicalRgb();
    views_.composeOnto(rgb);
    return rgb;
}
