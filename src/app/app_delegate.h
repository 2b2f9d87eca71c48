#pragma once

// The application delegate: it starts and stops the game with the window's life cycle and plays
// the two story movies.

#include <memory>
#include <string>
#include <vector>

#include "app/gl_view.h"
#include "app/own_music.h"
#include "game/shell/movie_player.h"
#include "host/display.h"
#include "host/events.h"
#include "host/view_tree.h"

/// A movie screen that the viewer can leave early, by a tap or a key.
class AppMovieScreen : public MovieScreen {
public:
    /// True from a successful start until the movie ends or is stopped.
    virtual bool playing() const = 0;
    /// Leaves the movie as the Done button did: the player hears DidExitFullScreen.
    virtual void skip() = 0;
    /// Shows the current picture again over whatever the game drew since; false when no picture
    /// is showing.
    virtual bool redraw() = 0;
};

/// The screen that decodes movies and shows them full screen in the display (none when null),
/// with their sound.
std::unique_ptr<AppMovieScreen> MakeDecodedMovieScreen(host::Display* display);

/// What the delegate is given by the program that runs it.
struct AppWindow {
    host::Display* display = nullptr;  // null in tests without GL
    host::ViewTree* views = nullptr;
    host::EventPump* pump = nullptr;
    /// Makes the screen that shows a movie in `display`; null shows none (every movie ends at once).
    std::unique_ptr<AppMovieScreen> (*makeMovieScreen)(host::Display* display) = nullptr;
    /// Makes the output the player's songs are heard through.
    std::unique_ptr<host::SongOutput> (*makeSongOutput)() = nullptr;
};

class DidedeVEAppDelegate {
public:
    explicit DidedeVEAppDelegate(AppWindow window);
    ~DidedeVEAppDelegate();
    DidedeVEAppDelegate(const DidedeVEAppDelegate&) = delete;
    DidedeVEAppDelegate& operator=(const DidedeVEAppDelegate&) = delete;

    void applicationDidFinishLaunching();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    void suspendGLView();
    void resumeGLView();
    bool isGlViewSuspended() const { return isGlViewSuspended_; }

    /// 0 the opening movie, 1 the ending; any other type makes a player without a file.
    void playMoviePlayer(int type);
    void endMoviePlayer();
    MyMoviePlayer* mmp() const { return mmp_.get(); }

    /// While a movie is on, it takes every pointer event and key: a press, OK or Back leaves it.
    /// The release of a press it took is taken too, even once the movie is gone, so that the game
    /// never sees half a gesture. True when the event was taken.
    bool movieTakesPointer(host::PointerPhase phase);
    bool movieTakesKey(host::PadKey key, bool down);

    EAGLView& glView() { return *glView_; }
    MusicBase* musicBase() const { return musicBase_.get(); }
    bool terminated() const { return terminated_; }

private:
    AppWindow window_;
    std::unique_ptr<EAGLView> glView_;
    std::unique_ptr<MusicBase> musicBase_;
    std::unique_ptr<MyMoviePlayer> mmp_;
    AppMovieScreen* movieScreen_ = nullptr;  // owned by mmp_
    bool moviePointerHeld_ = false;
    std::vector<host::PadKey> movieKeysHeld_;
    bool isGlViewSuspended_ = false;
    bool terminated_ = false;
};

extern DidedeVEAppDelegate* g_DeleGate;

void playMoviePlayer(int type);
void endMoviePlayer();
/// The file of a movie type in the bundle; empty for a type that has none.
std::string MovieFileOfType(int type);
