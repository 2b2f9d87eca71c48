/*
 * Manages a growing song queue together with the list and picker screens that feed it. MusicBase
 * owns the player, the collected songs and the list controller; the controller calls back into it
 * with picked songs and when its done button is pressed. The views belong to the view tree, so the
 * controller keeps plain pointers to them and asks for deferred removal. The free functions at the
 * end forward to the current instance through pMusicBase.
 */
#include "app/own_music.h"

#include <array>
#include <cstring>

#include "app/clet.h"
#include "game/shell/system_events.h"
#include "platform/kernel.h"

MusicBase* pMusicBase = nullptr;

namespace {

struct LocalisedText {
    const char* key;
    std::array<const char*, 6> byLanguage;  // in the order of GameLanguage
};

constexpr LocalisedText kTexts[] = {
    {"AddMusic", {"Add Music", "음악 추가", "曲を追加", "Ajouter", "添加音乐", "加入音樂"}},
    {"AddSongsPrompt",
     {"Add songs to play", "재생할 곡을 고르세요", "再生する曲を追加", "Ajoutez des morceaux",
      "添加要播放的歌曲", "加入要播放的歌曲"}},
};

}  // namespace

std::string OwnMusicText(const std::string& key) {
    const int language = GetLangConfig_iPhone();
    for (const LocalisedText& text : kTexts) {
        if (key != text.key) continue;
        // A language outside 0 to 5 falls back to the first column, English.
        return text.byLanguage[language >= 0 && language < 6 ? language : 0];
    }
    return {};
}

MusicBase::MusicBase(host::ViewTree& views, std::unique_ptr<host::SongPlayer> player, std::string folder)
    : views_(views), musicPlayer_(std::move(player)), folder_(std::move(folder)) {
    musicPlayer_->onStateChange = [this](host::SongPlayer::State state) {
        handle_PlaybackStateChanged(state);
    };
    pMusicBase = this;
}

MusicBase::~MusicBase() {
    // The callback captures this object, so it is detached first; a state change during teardown
    // then cannot call into it.
    musicPlayer_->onStateChange = nullptr;
    list_.reset();
    if (pMusicBase == this) pMusicBase = nullptr;
}

void MusicBase::AddMusicOrShowMusic() {
    if (list_) return;
    list_ = std::make_unique<MusicTableViewController>(*this, views_);
    list_->viewDidLoad();
}

void MusicBase::musicTableViewControllerDidFinish(MusicTableViewController* list) {
    // A call from a list other than the current one is ignored.
    if (list != list_.get()) return;
    // The list is closed from inside its own button: its views go after the event in progress.
    views_.removeLater(list_->listView());
    if (list_->pickerView()) views_.removeLater(list_->pickerView());
    // This destroys the controller whose done handler is still on the call stack, so
    // doneShowingMusicList must not touch its members after the call returns. The view pointers
    // are read above for the same reason.
    list_.reset();
    restorePlaybackState();
    EX_handleEvent(SystemEvent::MusicPickerClosed, 0);
}

void MusicBase::updatePlayerQueueWithMediaCollection(const std::vector<host::Song>* collection) {
    if (!collection) return;
    if (!collection_) {
        collection_ = *collection;
        musicPlayer_->setQueue(*collection_);
        playedMusicOnce_ = true;
        EX_handleEvent(SystemEvent::OwnMusicChosen, 0);
        musicPlayer_->play();
        return;
    }
    // Later picks go after the songs already there; the song that plays goes on where it was.
    const host::SongPlayer::State state = musicPlayer_->state();
    const int current = musicPlayer_->currentIndex();
    const int64_t position = musicPlayer_->positionMs();
    // Appending keeps the earlier indices valid: with 3 songs and 2 added, index 2 still names the
    // same song, so the index read above can be put back. It is read before setQueue, along with
    // the state and position, because the queue is replaced there.
    collection_->insert(collection_->end(), collection->begin(), collection->end());
    musicPlayer_->setQueue(*collection_);
    if (state != host::SongPlayer::Playing) {
        musicPlayer_->setCurrentIndex(current);
        musicPlayer_->setPositionMs(position);
    }
    if (state == host::SongPlayer::Playing) musicPlayer_->play();
}

void MusicBase::restorePlaybackState() {
    if (musicPlayer_->state() == host::SongPlayer::Stopped && collection_ && !playedMusicOnce_) {
        playedMusicOnce_ = true;
        musicPlayer_->play();
    }
}

void MusicBase::handle_PlaybackStateChanged(host::SongPlayer::State state) {
    if (state == host::SongPlayer::Stopped) musicPlayer_->stop();
}

void MusicBase::playOrPauseMusic() {
    switch (musicPlayer_->state()) {
    case host::SongPlayer::Stopped:
    case host::SongPlayer::Paused: musicPlayer_->play(); break;
    case host::SongPlayer::Playing: musicPlayer_->pause(); break;
    default:
        // A state other than the three above goes through stop before play.
        musicPlayer_->stop();
        musicPlayer_->play();
        break;
    }
}

int MusicBase::getPlayMusicBase() const {
    if (!collection_) return -1;
    return musicPlayer_->state() == host::SongPlayer::Playing ? 1 : 0;
}

MusicTableViewController::MusicTableViewController(MusicBase& delegate, host::ViewTree& views)
    : delegate_(delegate), views_(views) {}

MusicTableViewController::~MusicTableViewController() = default;

void MusicTableViewController::viewDidLoad() {
    // Both callbacks hold a plain pointer to this controller, which must therefore outlive any
    // press on the view's buttons.
    listView_ = views_.root().add(std::make_unique<host::SongListView>(
        OwnMusicText("AddMusic"), [this] { showMediaPicker(); }, [this] { doneShowingMusicList(); }));
    reloadData();
}

void MusicTableViewController::reloadData() {
    const auto& collection = delegate_.userMediaItemCollection();
    listView_->setSongs(collection ? *collection : std::vector<host::Song>{});
}

void MusicTableViewController::showMediaPicker() {
    // One picker at a time. The folder is searched at each opening, not once at the start.
    if (pickerView_) return;
    pickerView_ = views_.root().add(std::make_unique<host::SongPickerView>(
        OwnMusicText("AddSongsPrompt"), host::findSongs(delegate_.folder()),
        [this](std::vector<host::Song> picked) { mediaPickerDidPickMediaItems(picked); },
        [this] { mediaPickerDidCancel(); }));
}

void MusicTableViewController::closePicker() {
    if (!pickerView_) return;
    // The picker's own callbacks lead here, so its removal is deferred. Clearing the pointer lets
    // showMediaPicker open a new one and keeps musicTableViewControllerDidFinish from removing
    // this one again.
    views_.removeLater(pickerView_);
    pickerView_ = nullptr;
}

void MusicTableViewController::mediaPickerDidPickMediaItems(const std::vector<host::Song>& picked) {
    // The picker can close before the songs are used, because its callback holds them by value.
    closePicker();
    // Nothing ticked is a pick of no songs, which the player cannot queue: treat it as cancel.
    if (picked.empty()) return;
    delegate_.updatePlayerQueueWithMediaCollection(&picked);
    // Reloading comes after the update, so the list shows the merged collection and not just the
    // new pick.
    reloadData();
}

void MusicTableViewController::mediaPickerDidCancel() {
    closePicker();
}

void MusicTableViewController::doneShowingMusicList() {
    delegate_.musicTableViewControllerDidFinish(this);
}

int MusicTableViewController::numberOfRows() const {
    const auto& collection = delegate_.userMediaItemCollection();
    return collection ? static_cast<int>(collection->size()) : 0;
}

std::string MusicTableViewController::titleOfRow(int row) const {
    const auto& collection = delegate_.userMediaItemCollection();
    // With 3 songs the rows 0 to 2 have titles; other rows, or no collection yet, give an empty
    // string.
    if (!collection || row < 0 || row >= static_cast<int>(collection->size())) return {};
    return (*collection)[row].title;
}

void AddMusicOrShowMusic() {
    if (pMusicBase) pMusicBase->AddMusicOrShowMusic();
}

void playOrPauseMusic() {
    if (pMusicBase) pMusicBase->playOrPauseMusic();
}

int getPlayMusicBase() {
    // Without an instance the answer is 0, the same as for picked songs that are not playing; -1
    // needs an instance with nothing picked.
    return pMusicBase ? pMusicBase->getPlayMusicBase() : 0;
}
