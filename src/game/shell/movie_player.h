#pragma once

#include <functional>
#include <memory>
#include <string>

// The game's side of the two story movies. The application shows the pictures and the sound; the
// player here makes sure that the game hears of the end of each movie exactly once, between frames.

namespace MovieKind {
enum Id : int { Opening = 0, Ending = 1 };
}

/// What a movie screen tells its player.
namespace MovieNotification {
enum Id : int {
    /// The movie ran to its end.
    PlaybackDidFinish = 0,
    /// The player left the movie early (Escape or a click on the desktop).
    DidExitFullScreen = 1,
};
}

/// What shows a movie; the application fills it with its decoder and window.
class MovieScreen {
public:
    using Notify = std::function<void(int notification)>;
    virtual ~MovieScreen() = default;
    /// Starts the file and reports through `notify`, from the run loop; false when the file cannot
    /// be played at all.
    virtual bool start(const std::string& path, Notify notify) = 0;
    /// Stops at once; no notification follows. Called when the player leaves early and when the game
    /// frees the player.
    virtual void stop() = 0;
};

class MyMoviePlayer {
public:
    /// The end is handed to the game from the run loop, never from inside a notification, because
    /// the game's answer frees this player.
    MyMoviePlayer(std::unique_ptr<MovieScreen> screen, int kind);
    ~MyMoviePlayer();
    MyMoviePlayer(const MyMoviePlayer&) = delete;
    MyMoviePlayer& operator=(const MyMoviePlayer&) = delete;

    int type() const { return type_; }
    bool movieDidExit() const { return movieDidExit_; }
    bool endReported() const { return endReported_; }

    /// Starts the movie; a file that cannot be played ends at once.
    void initMoviePlayer(const std::string& path);
    /// A notification of the screen; others than the two of MovieNotification are ignored.
    void myMovieFinishedCallback(int notification);

    /// The system event that reports this movie's end.
    int endEvent() const;

private:
    void reportEnd();

    std::unique_ptr<MovieScreen> screen_;
    int type_;
    bool movieDidExit_ = false;
    bool endReported_ = false;
};

/// How the end reaches the game; by default it is posted to the main run loop and handed to
/// handleEventSystem. Tests replace it.
using MovieEndSink = void (*)(int systemEvent);
void Movie_SetEndSink(MovieEndSink sink);
void Movie_ResetEndSink();
