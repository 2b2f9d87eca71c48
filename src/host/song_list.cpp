#include "host/song_list.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/clock.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAudioExtensions[] = {".ogg", ".oga", ".mp3", ".flac", ".wav", ".opus"};

bool isAudioFile(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kAudioExtensions), std::end(kAudioExtensions), extension) !=
           std::end(kAudioExtensions);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

/// The value of XDG_MUSIC_DIR in the user-dirs file, with $HOME expanded; empty when there is none.
std::string userDirsMusicFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base = config && *config ? config : homeFolder() + "/.config";
    std::ifstream file(base + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        const std::string key = "XDG_MUSIC_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = homeFolder() + value.substr(5);
        return value;
    }
    return {};
}

/// Plays a decoded song on a mixer channel of its own, next to the game's effects and tune.
class MixerSongOutput final : public SongOutput {
public:
    ~MixerSongOutput() override { stop(); }

    bool start(const Song& song, int64_t positionMs) override {
        stop();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&frequency, &format, &channels)) {
            // No audio device: the song "plays" in silence and never ends by itself.
            silent_ = true;
            return true;
        }
        silent_ = false;
        song_ = Mix_LoadWAV(song.path.c_str());
        if (!song_) return false;
        const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        size_t offset = static_cast<size_t>(std::max<int64_t>(positionMs, 0) * frequency / 1000) * frameBytes;
        offset = std::min<size_t>(offset, song_->alen);
        part_ = Mix_QuickLoad_RAW(song_->abuf + offset, static_cast<Uint32>(song_->alen - offset));
        if (!part_) return false;
        channel_ = reserveChannel();
        if (Mix_PlayChannel(channel_, part_, 0) < 0) {
            stop();
            return false;
        }
        return true;
    }
    void pause() override {
        if (channel_ >= 0) Mix_Pause(channel_);
    }
    void resume() override {
        if (channel_ >= 0) Mix_Resume(channel_);
    }
    void stop() override {
        if (channel_ >= 0) Mix_HaltChannel(channel_);
        channel_ = -1;
        if (part_) Mix_FreeChunk(part_);
        if (song_) Mix_FreeChunk(song_);
        part_ = song_ = nullptr;
    }
    bool finished() override { return !silent_ && channel_ >= 0 && !Mix_Playing(channel_); }

private:
    /// One channel past the game's voices, kept from song to song, so that the mixer does not
    /// grow by a channel with every song; it is added again only when the mixer was set up anew.
    int reserveChannel() {
        const int channels = Mix_AllocateChannels(-1);
        if (reserved_ < 0 || channels != reserved_ + 1) {
            reserved_ = channels;
            Mix_AllocateChannels(channels + 1);
        }
        return reserved_;
    }

    Mix_Chunk* song_ = nullptr;
    Mix_Chunk* part_ = nullptr;
    int channel_ = -1;
    int reserved_ = -1;
    bool silent_ = false;
};

}  // namespace

std::string musicFolder() {
    std::string folder = userDirsMusicFolder();
    return folder.empty() ? homeFolder() + "/Music" : folder;
}

std::vector<Song> findSongs(const std::string& folder) {
    std::vector<Song> songs;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || !isAudioFile(it->path())) continue;
        songs.push_back({it->path().string(), it->path().stem().string()});
    }
    std::sort(songs.begin(), songs.end(), [](const Song& a, const Song& b) { return a.path < b.path; });
    return songs;
}

std::unique_ptr<SongOutput> makeMixerSongOutput() {
    return std::make_unique<MixerSongOutput>();
}

SongPlayer::SongPlayer(std::unique_ptr<SongOutput> output, const Clock& clock)
    : output_(std::move(output)), clock_(clock) {}

void SongPlayer::setState(State state) {
    if (state == state_) return;
    state_ = state;
    if (onStateChange) onStateChange(state);
}

void SongPlayer::setQueue(std::vector<Song> queue) {
    queue_ = std::move(queue);
    if (current_ >= static_cast<int>(queue_.size())) current_ = 0;
}

void SongPlayer::setCurrentIndex(int index) {
    if (index < 0 || index >= static_cast<int>(queue_.size())) return;
    current_ = index;
    setPositionMs(0);
}

int64_t SongPlayer::positionMs() const {
    return state_ == Playing ? clock_.nowMs() - startedAtMs_ : positionMs_;
}

void SongPlayer::setPositionMs(int64_t positionMs) {
    positionMs_ = std::max<int64_t>(positionMs, 0);
    if (state_ == Playing) {
        startCurrent();
    } else if (state_ == Paused) {
        // Paused output cannot seek; it starts afresh at the new place when play is pressed.
        output_->stop();
        pausedFresh_ = true;
    }
}

bool SongPlayer::startCurrent() {
    if (queue_.empty()) return false;
    if (!output_->start(queue_[current_], positionMs_)) return false;
    startedAtMs_ = clock_.nowMs() - positionMs_;
    return true;
}

void SongPlayer::play() {
    if (state_ == Playing || queue_.empty()) return;
    if (state_ == Paused && !pausedFresh_) {
        output_->resume();
        startedAtMs_ = clock_.nowMs() - positionMs_;
    } else if (!startCurrent()) {
        return;
    }
    pausedFresh_ = false;
    setState(Playing);
}

void SongPlayer::pause() {
    if (state_ != Playing) return;
    positionMs_ = positionMs();
    output_->pause();
    setState(Paused);
}

void SongPlayer::stop() {
    if (state_ == Stopped) return;
    output_->stop();
    positionMs_ = 0;
    current_ = 0;
    pausedFresh_ = false;
    setState(Stopped);
}

void SongPlayer::update() {
    if (state_ != Playing || !output_->finished()) return;
    // Next song, or the end of the queue.
    positionMs_ = 0;
    while (++current_ < static_cast<int>(queue_.size())) {
        if (startCurrent()) return;
    }
    current_ = 0;
    output_->stop();
    setState(Stopped);
}

SongListView::SongListView(const std::string& addTitle, std::function<void()> onAdd,
                           std::function<void()> onDone)
    : View(Rect{0, 0, 480, 320}) {
    modal = true;
    background = {0.05, 0.06, 0.1, 0.96};
    auto* bar = add(std::make_unique<View>(Rect{0, 0, 480, 40}));
    bar->background = {0.15, 0.18, 0.28, 1};
    add(std::make_unique<Button>(Rect{8, 6, 110, 28}, addTitle, std::move(onAdd)));
    add(std::make_unique<Button>(Rect{402, 6, 70, 28}, "Done", std::move(onDone)));
    list_ = add(std::make_unique<ListView>(Rect{0, 40, 480, 280}));
}

void SongListView::setSongs(const std::vector<Song>& songs) {
    std::vector<std::string> titles;
    for (const Song& song : songs) titles.push_back(song.title);
    list_->setRows(std::move(titles));
}

SongPickerView::SongPickerView(const std::string& prompt, std::vector<Song> songs,
                               std::function<void(std::vector<Song>)> onPicked,
                               std::function<void()> onCancel)
    : View(Rect{0, 0, 480, 320}), songs_(std::move(songs)) {
    modal = true;
    background = {0.05, 0.06, 0.1, 0.98};
    auto* bar = add(std::make_unique<View>(Rect{0, 0, 480, 40}));
    bar->background = {0.15, 0.18, 0.28, 1};
    add(std::make_unique<Button>(Rect{8, 6, 80, 28}, "Cancel", std::move(onCancel)));
    auto* title = add(std::make_unique<Label>(Rect{96, 0, 288, 40}, prompt, 12));
    title->centered = true;
    add(std::make_unique<Button>(Rect{402, 6, 70, 28}, "Add",
                                 [this, onPicked = std::move(onPicked)] { onPicked(ticked()); }));
    list_ = add(std::make_unique<ListView>(Rect{0, 40, 480, 280}));
    std::vector<std::string> titles;
    for (const Song& song : songs_) titles.push_back(song.title);
    list_->setRows(std::move(titles));
    list_->emptyText = "No audio files in " + musicFolder();
    list_->onSelect = [this](size_t row) { list_->setChecked(row, !list_->checked(row)); };
}

std::vector<Song> SongPickerView::ticked() const {
    std::vector<Song> picked;
    for (size_t row = 0; row < songs_.size(); ++row) {
        if (list_->checked(row)) picked.push_back(songs_[row]);
    }
    return picked;
}

}  // namespace host
