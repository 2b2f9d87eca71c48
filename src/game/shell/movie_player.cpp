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
    if (!screen_ || !screen_->start(path)) reportEnd();
}

void MyMoviePlayer::playbackDidFinish() {
    if (!movieDidExit_) reportEnd();
}

void MyMoviePlayer::didExitFullScreen() {
    movieDidExit_ = true;
    if (screen_) screen_->stop();
    reportEnd();
}

void MyMoviePlayer::reportEnd() {
    if (endReported_) return;
    endReported_ = true;
    g_endSink(endEvent());
}
