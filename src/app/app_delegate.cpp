#include "app/app_delegate.h"

#include "app/clet.h"
#include "game/shell/system_events.h"
#include "host/files.h"
#include "host/run_loop.h"

DidedeVEAppDelegate* g_DeleGate = nullptr;

namespace {

void resumeSceneSound() {
    Event_SetSoundVolumeResume();
}

}  // namespace

std::string MovieFileOfType(int type) {
    const char* name = type == MovieKind::Opening  ? "prologue.mp4"
                       : type == MovieKind::Ending ? "epilogue.mp4"
                                                   : "";
    if (!*name) return {};
    return (host::bundleDir() / name).string();
}

DidedeVEAppDelegate::DidedeVEAppDelegate(AppWindow window) : window_(window) {
    glView_ = std::make_unique<EAGLView>(window_.display, *window_.views, window_.pump);
}

DidedeVEAppDelegate::~DidedeVEAppDelegate() {
    applicationWillTerminate();
    if (g_DeleGate == this) g_DeleGate = nullptr;
}

void DidedeVEAppDelegate::applicationDidFinishLaunching() {
    g_DeleGate = this;
    InitMusicLibrarySupport();
    if (GetMusicLibrarySupport()) {
        auto output = window_.makeSongOutput ? window_.makeSongOutput() : host::makeMixerSongOutput();
        auto player = std::make_unique<host::SongPlayer>(std::move(output), host::RunLoop::main().clock());
        musicBase_ = std::make_unique<MusicBase>(*window_.views, std::move(player), host::musicFolder());
    }
    SystemEvents_SetHooks(
        SystemEventHooks{.endMoviePlayer = ::endMoviePlayer, .resumeSceneSound = resumeSceneSound});
    startClet(0, 0);
    isGlViewSuspended_ = false;
}

void DidedeVEAppDelegate::applicationWillResignActive() {
    suspendGLView();
}

void DidedeVEAppDelegate::applicationDidBecomeActive() {
    resumeGLView();
}

void DidedeVEAppDelegate::suspendGLView() {
    if (isGlViewSuspended_) return;
    glView_->suspend();
    isGlViewSuspended_ = true;
}

void DidedeVEAppDelegate::resumeGLView() {
    if (!isGlViewSuspended_) return;
    glView_->resume();
    isGlViewSuspended_ = false;
}

void DidedeVEAppDelegate::applicationWillTerminate() {
    if (terminated_ || g_DeleGate != this) return;
    terminated_ = true;
    destroyClet();
    mmp_.reset();
    musicBase_.reset();
}

void DidedeVEAppDelegate::playMoviePlayer(int type) {
    auto screen = window_.makeMovieScreen ? window_.makeMovieScreen() : nullptr;
    mmp_ = std::make_unique<MyMoviePlayer>(std::move(screen), type);
    mmp_->initMoviePlayer(MovieFileOfType(type));
}

void DidedeVEAppDelegate::endMoviePlayer() {
    mmp_.reset();
}

void playMoviePlayer(int type) {
    if (g_DeleGate) g_DeleGate->playMoviePlayer(type);
}

void endMoviePlayer() {
    if (g_DeleGate) g_DeleGate->endMoviePlayer();
}
