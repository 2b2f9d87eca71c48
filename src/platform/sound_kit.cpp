/*
 * Plays named events through the audio device and tracks which of them are sounding. The system
 * owns its projects, a project its groups and a group its events, while each refers back to its
 * owner, so an event reaches the system's `tune_` through its group and project. An event loads
 * its sound, starts it and marks itself started; `EventSystem::update` later finds that it has
 * fallen silent and raises its callback. The system has to be initialised before a project is
 * loaded.
 */
#include "platform/sound_kit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "host/audio.h"

namespace soundkit {

namespace audio = host::audio;

// Event

Event::Event(EventGroup& group, int index, SoundEventEntry entry)
    : group_(group), index_(index), entry_(std::move(entry)) {}

Event::~Event() {
    // Does nothing after a `release`. Otherwise it reaches up to the system, so events must go
    // before their owners; `events_` and `groups_` are the last members of their classes and are
    // therefore destroyed first.
    unload();
}

bool Event::isMusic() const {
    return group_.kind_ == GroupKind::Music;
}

std::string Event::samplePath() const {
    return (std::filesystem::path(group_.project_.folder_) / entry_.sample).string();
}

// A missing file is thus reported when the event is asked for, but a short effect's file that
// exists and cannot be read shows only at `start`, as kNotFound from `load`. The error code
// overload makes a file system error count as absent instead of throwing.
Result Event::find() {
    if (isMusic() || loaded_ || entry_.loop) return load();
    std::error_code error;
    return std::filesystem::is_regular_file(samplePath(), error) ? kOk : kNotFound;
}

Result Event::load() {
    if (loaded_) return kOk;
    EventSystem& system = group_.project_.system_;
    const std::filesystem::path file = samplePath();
    if (isMusic()) {
        // One tune at a time: the one loaded before goes.
        if (system.tune_ && system.tune_ != this) system.tune_->unload();
        // If this fails, the previous tune is already gone and `tune_` is null. `loaded_` stays
        // false, so a later `start` tries the file again.
        sample_ = audio::loadMusic(file);
        if (sample_ == audio::kNoMusic) return kNotFound;
        system.tune_ = this;
    } else {
        sample_ = audio::loadSample(file);
        if (sample_ == audio::kNoSample) return kNotFound;
    }
    loaded_ = true;
    return kOk;
}

void Event::unload() {
    if (!loaded_) return;
    EventSystem& system = group_.project_.system_;
    if (isMusic()) {
        audio::freeMusic(sample_);
        if (system.tune_ == this) system.tune_ = nullptr;
    } else {
        audio::freeSample(sample_);
    }
    loaded_ = false;
    sample_ = -1;
    voiceChannel_ = -1;
    // With the mark cleared, `update` raises no callback for an event that was unloaded.
    started_ = false;
}

// The first test covers an event whose tune was pushed out or whose sample is not read yet, so
// state, volume and stop calls on it are harmless.
bool Event::sounding() const {
    if (!loaded_) return false;
    if (isMusic()) return audio::musicPlaying(sample_);
    return audio::isPlaying(audio::Voice{voiceChannel_, voiceSerial_});
}

void Event::raise(EventCallbackType type) {
    if (callback_) callback_(this, type, callbackData_);
}

Result Event::getInfo(int* index) const {
    if (!index) return kBadArgument;
    *index = index_;
    return kOk;
}

Result Event::setCallback(EventCallback callback, void* userData) {
    callback_ = callback;
    callbackData_ = userData;
    return kOk;
}

Result Event::getState(unsigned* state) const {
    if (!state) return kBadArgument;
    *state = sounding() ? kEventStatePlaying : 0;
    return kOk;
}

Result Event::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!sounding()) return kOk;
    // The event's own volume scales the project's: 0.5 on an entry with volume 0.8 gives 0.4. A
    // silent event returned above with just `volume_` stored, and `start` does the same sum.
    const float level = volume_ * entry_.volume;
    if (isMusic()) {
        audio::setMusicVolume(level);
    } else {
        audio::setVolume(audio::Voice{voiceChannel_, voiceSerial_}, level);
    }
    return kOk;
}

Result Event::start() {
    // A tune that another tune pushed out comes back.
    if (const Result loaded = load(); loaded != kOk) return loaded;
    const float level = volume_ * entry_.volume;
    if (isMusic()) {
        if (!audio::playMusic(sample_, entry_.loop, level)) return kFailed;
    } else {
        // The old voice is stopped first because its channel and serial are about to be
        // overwritten, after which the event could no longer stop it. It stays stopped even when
        // no voice is free for the new start.
        if (sounding()) audio::stop(audio::Voice{voiceChannel_, voiceSerial_});
        const audio::Voice voice = audio::play(sample_, entry_.loop, level);
        if (voice.channel < 0) return kNoFreeVoice;
        voiceChannel_ = voice.channel;
        voiceSerial_ = voice.serial;
    }
    started_ = true;
    return kOk;
}

// `started_` is left set, so the next `update` raises the finished callback for a stopped event as
// it does for one that ran out.
Result Event::stop(bool) {
    // Every stop is immediate: the kit has no fades.
    if (!sounding()) return kOk;
    if (isMusic()) {
        audio::stopMusic();
    } else {
        audio::stop(audio::Voice{voiceChannel_, voiceSerial_});
    }
    return kOk;
}

// The event object itself stays in its group, so a later `getEvent` can hand it out again.
Result Event::release() {
    stop(true);
    unload();
    return kOk;
}

// EventGroup

EventGroup::EventGroup(EventProject& project, const SoundGroupEntry& entry)
    : project_(project), name_(entry.name), kind_(entry.kind) {
    // The position in the project's list becomes the index that `getInfo` reports, so reordering
    // the list renumbers the events.
    for (size_t i = 0; i < entry.events.size(); ++i) {
        events_.push_back(std::make_unique<Event>(*this, static_cast<int>(i), entry.events[i]));
    }
}

Result EventGroup::getEvent(const char* name, Event** event) {
    if (!name || !event) return kBadArgument;
    *event = nullptr;
    for (const auto& candidate : events_) {
        // This compares the text, and the first match wins if a name occurs twice. When its sound
        // is not found the search ends there with a null event.
        if (candidate->name() != name) continue;
        if (const Result found = candidate->find(); found != kOk) return found;
        *event = candidate.get();
        return kOk;
    }
    return kNotFound;
}

// EventProject

EventProject::EventProject(EventSystem& system, const SoundProject& project, std::string folder)
    : system_(system), folder_(std::move(folder)) {
    for (const SoundGroupEntry& group : project.groups) {
        groups_.push_back(std::make_unique<EventGroup>(*this, group));
    }
}

Result EventProject::getGroup(const char* name, EventGroup** group) {
    if (!name || !group) return kBadArgument;
    *group = nullptr;
    for (const auto& candidate : groups_) {
        if (candidate->name() == name) {
            *group = candidate.get();
            return kOk;
        }
    }
    return kNotFound;
}

Result EventProject::release() {
    auto& projects = system_.projects_;
    // The system's list holds owning pointers, so the project looks for its own address in it.
    const auto found =
        std::find_if(projects.begin(), projects.end(), [this](const auto& p) { return p.get() == this; });
    if (found == projects.end()) return kBadState;
    for (const auto& group : groups_) {
        for (const auto& event : group->events_) event->release();
    }
    // Nothing after this may touch a member. The events were released above, while the project and
    // system they refer to were still whole.
    projects.erase(found);  // destroys this
    return kOk;
}

// EventSystem

Result EventSystem::create(EventSystem** system) {
    if (!system) return kBadArgument;
    *system = new EventSystem();
    return kOk;
}

Result EventSystem::init(int voices) {
    if (initialised_) return kBadState;
    if (!audio::open(audio::kDefaultSampleRate, voices)) return kNoDevice;
    // Set only on success, so a failed call can be repeated and `release` closes only a device
    // that was opened.
    initialised_ = true;
    return kOk;
}

Result EventSystem::load(const char* path, EventProject** project) {
    if (!path || !project) return kBadArgument;
    *project = nullptr;
    if (!initialised_) return kBadState;
    const auto read = readSoundProject(path, nullptr);
    if (!read) return kBadProject;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The project is held by pointer, so the handle given out stays valid when this list grows.
    projects_.push_back(std::make_unique<EventProject>(*this, *read, folder));
    *project = projects_.back().get();
    return kOk;
}

Result EventSystem::update() {
    for (const auto& project : projects_) {
        for (const auto& group : project->groups_) {
            for (const auto& event : group->events_) {
                if (!event->started_ || event->sounding()) continue;
                // Cleared before the callback, which may start the event again; clearing it
                // afterwards would wipe the new mark. The callback must not release a project or
                // the system, as these loops are still walking their lists.
                event->started_ = false;
                event->raise(kEventCallbackFinished);
            }
        }
    }
    return kOk;
}

Result EventSystem::release() {
    // The sounds have to be freed while the device is open, so the events are released before it
    // is closed.
    for (const auto& project : projects_) {
        for (const auto& group : project->groups_) {
            for (const auto& event : group->events_) event->release();
        }
    }
    projects_.clear();
    if (initialised_) audio::close();
    // The system was made with `new` in `create`, and the caller's pointer is dead from here on.
    delete this;
    return kOk;
}

Result EventSystem::otherAudioIsPlaying(bool* playing) {
    if (!playing) return kBadArgument;
    *playing = false;
    return kOk;
}

}  // namespace soundkit
