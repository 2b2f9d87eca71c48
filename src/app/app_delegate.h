#pragma once

// The application delegate: it starts and stops the game with the window's life cycle and plays
// the two story movies.

#include <memory>
#include <string>

#include "app/gl_view.h"
#include "app/own_music.h"
#include "game/shell/movie_player.h"
#include "host/display.h"
#include "host/view_tree.h"

/// What the delegate is given by the program that runs it.
struct AppWindow {
    host::Display* display = nullptr;  // null in tests without GL
    host::ViewTree* views = nullptr;
    host::EventPump* pump = nullptr;
    /// Makes the screen that shows a movie; null shows none (every movie ends at once).
    std::unique_ptr<MovieScreen> (*makeMovieScreen)() = nullptr;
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

    EAGLView& glView() { return *glView_; }
    MusicBase* musicBase() const { return musicBase_.get(); }
    bool terminated() const { return terminated_; }

private:
    AppWindow window_;
    std::unique_ptr<EAGLView> glView_;
    std::unique_ptr<MusicBase> musicBase_;
    std::unique_ptr<MyMoviePlayer> mmp_;
    bool isGlViewSuspended_ = false;
    bool terminated_ = false;
};

extern DidedeVEAppDelegate* g_DeleGate;

void playMoviePlayer(int type);
void endMoviePlayer();
/// The file of a movie type in the bundle; empty for a type that has none.
std::string MovieFileOfType(int type);
