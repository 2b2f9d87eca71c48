#pragma once

// The player's own songs: the audio files of the user's music folder, a player with a queue, and
// the two modal screens over the game, the song list and the picker that adds to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/view_tree.h"

namespace host {

class Clock;

struct Song {
    std::string path;
    std::string title;
    bool operator==(const Song&) const = default;
};

/// The user's music folder: XDG_MUSIC_DIR from the user-dirs file, else ~/Music.
std::string musicFolder();
/// Audio files under `folder` (not following links), sorted by path, titled by their file names.
std::vector<Song> findSongs(const std::string& folder);

/// Where a song is heard. The real one plays through SDL_mixer; without an audio device it is silent.
class SongOutput {
public:
    virtual ~SongOutput() = default;
    /// Starts `song` at `positionMs`; false when it cannot be played.
    virtual bool start(const Song& song, int64_t positionMs) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    /// True once a started song has played to its end.
    virtual bool finished() = 0;
};
std::unique_ptr<SongOutput> makeMixerSongOutput();

/// A queue of songs played one after another, without shuffle or repeat.
class SongPlayer {
public:
    enum State : int { Stopped = 0, Playing = 1, Paused = 2 };

    SongPlayer(std::unique_ptr<SongOutput> output, const Clock& clock);

    State state() const { return state_; }
    /// Called after every change of state.
    std::function<void(State)> onStateChange;

    void setQueue(std::vector<Song> queue);
    const std::vector<Song>& queue() const { return queue_; }
    /// The song that plays or would play next; -1 with an empty queue.
    int currentIndex() const { return queue_.empty() ? -1 : current_; }
    void setCurrentIndex(int index);
    int64_t positionMs() const;
    void setPositionMs(int64_t positionMs);

    void play();
    void pause();
    /// Stops and goes back to the start of the queue.
    void stop();
    /// Moves on when a song has ended; called once a turn of the run loop.
    void update();

private:
    void setState(State state);
    bool startCurrent();

    std::unique_ptr<SongOutput> output_;
    const Clock& clock_;
    std::vector<Song> queue_;
    State state_ = Stopped;
    int current_ = 0;
    int64_t positionMs_ = 0;    // when not playing
    int64_t startedAtMs_ = 0;   // clock time of position 0 while playing
    bool pausedFresh_ = false;  // paused after a seek: the output holds no song
};

/// The song list: the chosen songs, a button that adds more and one that closes the list.
class SongListView : public View {
public:
    SongListView(const std::string& addTitle, std::function<void()> onAdd, std::function<void()> onDone);
    void setSongs(const std::vector<Song>& songs);
    ListView* list() const { return list_; }

private:
    ListView* list_ = nullptr;
};

/// The picker: every song of the music folder, several may be ticked; Add hands them over.
class SongPickerView : public View {
public:
    SongPickerView(const std::string& prompt, std::vector<Song> songs,
                   std::function<void(std::vector<Song>)> onPicked, std::function<void()> onCancel);
    ListView* list() const { return list_; }
    /// Presses Add: the ticked songs in list order.
    std::vector<Song> ticked() const;

private:
    std::vector<Song> songs_;
    ListView* list_ = nullptr;
};

}  // namespace host
