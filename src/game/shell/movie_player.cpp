#include "game/shell/movie_player.h"

#include <utility>

#include "game/shell/system_events.h"
#include "host/run_loop.h"

namespace {

void postToGame(int systemEvent) {
    host::RunLoop::main().post([systemEvent] { handleEventSystem(systemEvent, 0); });
}

MovieEndSink g_endSink = postToGame;

}  // namespace

void Movie_SetEndSink(MovieEndSink sink) {
    g_endSink = sink ? sink : postToGame;
}
void Movie_ResetEndSink() {
    g_endSink = postToGame;
}

MyMoviePlayer::MyMoviePlayer(std::unique_ptr<MovieScreen> screen, int kind)
    : screen_(std::move(screen)), type_(kind) {}

MyMoviePlayer::~MyMoviePlayer() {
    if (screen_) screen_->stop();
}

int MyMoviePlayer::endEvent() const {
    return type_ == MovieKind::Ending ? SystemEvent::EndingMovieEnded : SystemEvent::OpeningMovieEnded;
}

void MyMoviePlayer::initMoviePlayer(const std::string& path) {
    // Without a picture the game must still hear of the end, or the frame stays asleep for good.
    if (!screen_ ||
        !screen_->start(path, [this](int notification) { myMovieFinishedCallback(notification); }))
        reportEnd();
}

void MyMoviePlayer::myMovieFinishedCallback(int notification) {
    switch (notification) {
    case MovieNotification::DidExitFullScreen:
        movieDidExit_ = true;
        if (screen_) screen_->stop();
        reportEnd();
        break;
    case MovieNotification::PlaybackDidFinish:
        // After an early exit the finish that follows must not report a second end.
        if (!movieDidExit_) reportEnd();
        break;
    default: break;
    }
}

void MyMoviePlayer::reportEnd() {
    if (endReported_) return;
    endReported_ = true;
    g_endSink(endEvent());
}
