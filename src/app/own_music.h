#pragma once

// The player's own music: songs picked from the user's music folder replace the game's tunes. The
// song list lies over the game while it is open; the frame tick is held meanwhile.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/song_list.h"
#include "host/view_tree.h"

class MusicTableViewController;

class MusicBase {
public:
    /// `views` shows the list; `player` plays the picked songs; `folder` is searched for songs.
    MusicBase(host::ViewTree& views, std::unique_ptr<host::SongPlayer> player, std::string folder);
    ~MusicBase();
    MusicBase(const MusicBase&) = delete;
    MusicBase& operator=(const MusicBase&) = delete;

    host::SongPlayer& musicPlayer() { return *musicPlayer_; }
    /// Every song picked so far; empty until the first pick.
    const std::optional<std::vector<host::Song>>& userMediaItemCollection() const { return collection_; }
    bool playedMusicOnce() const { return playedMusicOnce_; }
    const std::string& folder() const { return folder_; }
    host::ViewTree& views() { return views_; }
    /// The list while it is shown, else null.
    MusicTableViewController* list() const { return list_.get(); }

    void AddMusicOrShowMusic();
    void musicTableViewControllerDidFinish(MusicTableViewController* list);
    void updatePlayerQueueWithMediaCollection(const std::vector<host::Song>* collection);
    void restorePlaybackState();
    void handle_PlaybackStateChanged(host::SongPlayer::State state);
    void playOrPauseMusic();
    /// -1 before the first pick, 1 while playing, else 0.
    int getPlayMusicBase() const;

private:
    host::ViewTree& views_;
    std::unique_ptr<host::SongPlayer> musicPlayer_;
    std::string folder_;
    std::optional<std::vector<host::Song>> collection_;
    bool playedMusicOnce_ = false;
    std::unique_ptr<MusicTableViewController> list_;
    bool listClosing_ = false;
};

/// The song list screen and its picker.
class MusicTableViewController {
public:
    MusicTableViewController(MusicBase& delegate, host::ViewTree& views);
    ~MusicTableViewController();

    void viewDidLoad();
    /// The add button: the picker over the list.
    void showMediaPicker();
    void mediaPickerDidPickMediaItems(const std::vector<host::Song>& picked);
    void mediaPickerDidCancel();
    /// The done button.
    void doneShowingMusicList();
    int numberOfRows() const;
    std::string titleOfRow(int row) const;

    host::SongListView* listView() const { return listView_; }
    host::SongPickerView* pickerView() const { return pickerView_; }

private:
    void reloadData();
    void closePicker();

    MusicBase& delegate_;
    host::ViewTree& views_;
    host::SongListView* listView_ = nullptr;
    host::SongPickerView* pickerView_ = nullptr;
};

/// The one instance, or null when the feature is not available.
extern MusicBase* pMusicBase;

void AddMusicOrShowMusic();
void playOrPauseMusic();
int getPlayMusicBase();

/// The localised texts of the list: "AddMusic" and "AddSongsPrompt".
std::string OwnMusicText(const std::string& key);
