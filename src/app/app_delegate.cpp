/*
 * Drives the game from the window's life cycle and lays the two story movies over its view.
 * applicationDidFinishLaunching publishes the delegate in g_DeleGate, and the free functions
 * playMoviePlayer and endMoviePlayer, which the game reaches through hooks, go through that
 * pointer. mmp_ owns the running movie's player and, through it, the screen; movieScreen_ only
 * borrows that screen for redraws and skips, so the two are set and cleared together. Input is
 * offered to the movie first, and what it took stays remembered after it ends.
 */
#include "app/app_delegate.h"

#include <algorithm>
#include <cstdio>

#include "app/clet.h"
#include "game/shell/system_events.h"
#include "game/story/event_script.h"
#include "host/files.h"
#include "host/movie.h"
#include "host/run_loop.h"
#include "services/notices.h"
#include "services/store.h"

// Null until a delegate has launched and after that delegate is destroyed; the free movie
// functions do nothing then.
DidedeVEAppDelegate* g_DeleGate = nullptr;

namespace {

void resumeSceneSound() {
    Event_SetSoundVolumeResume();
}

/// A story scene's movie: the game hears that it starts, then the player shows it.
void startStoryMovie(int kind) {
    EX_handleEvent(kind == 0 ? SystemEvent::OpeningMovieStarted : SystemEvent::EndingMovieStarted, 0);
    playMoviePlayer(kind);
}

class DecodedMovieScreen final : public AppMovieScreen {
public:
    explicit DecodedMovieScreen(host::Display* display) : display_(display) {}

    bool start(const std::string& path, Notify notify) override {
        // Stored before playback starts, because the finish callback reads notify_.
        notify_ = std::move(notify);
        if (path.empty()) return false;
        std::string error;
        playback_ = host::MoviePlayback::start(
            path, {.display = display_},
            [this] {
                // The player's answer may free this screen: keep the callback alive meanwhile.
                const Notify notify = notify_;
                notify(MovieNotification::PlaybackDidFinish);
            },
            &error);
        if (!playback_) std::fprintf(stderr, "movie not shown: %s\n", error.c_str());
        return playback_ != nullptr;
    }
    // Called by the player, also from inside a notification: the playback is only stopped here and
    // freed with the screen, never inside its own report.
    void stop() override {
        if (playback_) playback_->stop();
    }
    bool playing() const override { return playback_ && playback_->playing(); }
    bool redraw() override { return playback_ && playback_->redraw(); }
    void skip() override {
        // A movie that has ended or never started reports nothing, so a late tap cannot send a
        // second ending.
        if (!playing()) return;
        const Notify notify = notify_;
        notify(MovieNotification::DidExitFullScreen);
    }

private:
    host::Display* display_;
    std::unique_ptr<host::MoviePlayback> playback_;
    Notify notify_;
};

bool skipsMovie(host::PadKey key) {
    return key == host::PadKey::Ok || key == host::PadKey::Back;
}

}  // namespace

std::unique_ptr<AppMovieScreen> MakeDecodedMovieScreen(host::Display* display) {
    return std::make_unique<DecodedMovieScreen>(display);
}

std::string MovieFileOfType(int type) {
    const char* name = type == MovieKind::Opening  ? "prologue.mp4"
                       : type == MovieKind::Ending ? "epilogue.mp4"
                                                   : "";
    // Joining an empty name to the bundle folder would still give a non-empty path, and start()
    // would no longer see that there is no file.
    if (!*name) return {};
    return (host::bundleDir() / name).string();
}

DidedeVEAppDelegate::DidedeVEAppDelegate(AppWindow window) : window_(window) {
    // The view tree is dereferenced here and must exist; the display is passed on as a pointer and
    // may be null.
    glView_ = std::make_unique<EAGLView>(window_.display, *window_.views, window_.pump);
    // The movie lies over the game's view, as a full-screen player would: a frame the game
    // presents meanwhile stays beneath it.
    glView_->setCover([this] { return movieScreen_ && movieScreen_->redraw(); });
}

// g_DeleGate is cleared only after the tear-down, which checks it and ends the movie while it
// still points here. A newer delegate's pointer is left alone.
DidedeVEAppDelegate::~DidedeVEAppDelegate() {
    applicationWillTerminate();
    if (g_DeleGate == this) g_DeleGate = nullptr;
}

void DidedeVEAppDelegate::applicationDidFinishLaunching() {
    g_DeleGate = this;
    // Must come before the check below: the flag starts at 0, and without it no MusicBase would be
    // made.
    InitMusicLibrarySupport();
    if (GetMusicLibrarySupport()) {
        auto output = window_.makeSongOutput ? window_.makeSongOutput() : host::makeMixerSongOutput();
        auto player = std::make_unique<host::SongPlayer>(std::move(output), host::RunLoop::main().clock());
        musicBase_ = std::make_unique<MusicBase>(*window_.views, std::move(player), host::musicFolder());
    }
    // The :: picks the free function; inside this class the bare name would mean the member, which
    // does not fit a plain function pointer.
    SystemEvents_SetHooks(
        SystemEventHooks{.endMoviePlayer = ::endMoviePlayer, .resumeSceneSound = resumeSceneSound});
    EventScene_SetHooks(
        EventSceneHooks{.startMovie = startStoryMovie, .silenceSound = Event_SetSoundVolumePause});
    // Set before Store_AppInitialize, so that the sink is in place while the store starts.
    Store_SetEventSink(EX_handleEvent);
    Store_AppInitialize();
    startClet(0, 0);
    isGlViewSuspended_ = false;
    NoticeModule::initNotice();
    PushNotification::startPushNotification();
}

void DidedeVEAppDelegate::applicationWillResignActive() {
    suspendGLView();
    NoticeModule::suspend();
    PushNotification::suspend();
}

void DidedeVEAppDelegate::applicationDidBecomeActive() {
    resumeGLView();
    NoticeModule::resume();
    PushNotification::resume();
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
    // Also covers a delegate that never launched or was replaced by another: it must not tear down
    // a game that is not its own.
    if (terminated_ || g_DeleGate != this) return;
    terminated_ = true;
    Store_AppFinalize();
    destroyClet();
    endMoviePlayer();
    // Freed only after destroyClet, which still calls playOrPauseMusic.
    musicBase_.reset();
    NoticeModule::destroy();
    Store_Reset();
}

void DidedeVEAppDelegate::playMoviePlayer(int type) {
    // Frees the former player and its screen first, so that two movies never overlap.
    endMoviePlayer();
    std::unique_ptr<AppMovieScreen> screen =
        window_.makeMovieScreen ? window_.makeMovieScreen(window_.display) : nullptr;
    // Taken before the move below, which leaves screen null.
    movieScreen_ = screen.get();
    mmp_ = std::make_unique<MyMoviePlayer>(std::move(screen), type);
    // A type without a file still gets a player, which ends at once.
    mmp_->initMoviePlayer(MovieFileOfType(type));
}

void DidedeVEAppDelegate::endMoviePlayer() {
    // Cleared first, since freeing the player frees the screen this points to.
    movieScreen_ = nullptr;
    mmp_.reset();
}

// A press during a movie sets moviePointerHeld_ and may end the movie at once. The moves that
// follow are still taken, the release clears the flag and is taken too, and the next press reaches
// the game.
bool DidedeVEAppDelegate::movieTakesPointer(host::PointerPhase phase) {
    if (phase == host::PointerPhase::Release && moviePointerHeld_) {
        moviePointerHeld_ = false;
        return true;
    }
    if (!mmp_) return moviePointerHeld_ && phase == host::PointerPhase::Move;
    if (phase == host::PointerPhase::Press) {
        moviePointerHeld_ = true;
        // The skip may free the player and the screen, so nothing after it touches either.
        if (movieScreen_) movieScreen_->skip();
    }
    return true;
}

bool DidedeVEAppDelegate::movieTakesKey(host::PadKey key, bool down) {
    const auto held = std::find(movieKeysHeld_.begin(), movieKeysHeld_.end(), key);
    if (!down && held != movieKeysHeld_.end()) {
        movieKeysHeld_.erase(held);
        return true;
    }
    if (!mmp_) return false;
    if (down) {
        // A repeated press is stored once, so a single release clears it. The push may invalidate
        // held, which is not used again.
        if (held == movieKeysHeld_.end()) movieKeysHeld_.push_back(key);
        if (skipsMovie(key) && movieScreen_) movieScreen_->skip();
    }
    return true;
}

void playMoviePlayer(int type) {
    if (g_DeleGate) g_DeleGate->playMoviePlayer(type);
}

void endMoviePlayer() {
    if (g_DeleGate) g_DeleGate->endMoviePlayer();
}
