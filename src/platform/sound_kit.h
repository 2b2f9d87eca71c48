#pragma once

// A small event-based sound kit over the audio device. A project file (sound_project.h) names
// groups of events; the game asks for an event by name and starts, stops and turns it up or down.
// Effect events play on one of the device's voices, with the loop flag of the project; events of
// a music group share the one music stream, and loading a tune frees the tune loaded before it.
// Handles stay valid until their project is released. Main thread only.
//
// A short effect's sample is read and converted to the device's format the first time it plays,
// not when the game asks for its event: the converted samples are several times the size of their
// files and take most of start-up to make, and many effects never sound in a session. A looping
// effect is read at once: it is long, and it starts with a map, whose first frame would wait.

#include <memory>
#include <string>
#include <vector>

#include "platform/sound_project.h"

namespace soundkit {

enum Result : int {
    kOk = 0,
    kFailed = 1,       // the device refused
    kBadState = 2,     // not initialised, initialised twice, already released
    kNotFound = 3,     // no such group or event, or its sample cannot be read
    kBadProject = 4,   // the project file is missing or malformed
    kNoDevice = 5,     // there is no audio device
    kNoFreeVoice = 6,  // every voice is busy
    kBadArgument = 7,  // a null out-parameter or name
};

/// Bits of an event's state.
inline constexpr unsigned kEventStatePlaying = 8;

/// Why the kit calls an event's callback: only when it has ended, by itself or stopped, and only
/// from `EventSystem::update`. The kit raises no other type.
enum EventCallbackType : int {
    kEventCallbackFinished = 1,
};

class Event;
using EventCallback = int (*)(Event* event, int type, void* userData);

class EventGroup;
class EventProject;
class EventSystem;

class Event {
public:
    const std::string& name() const { return entry_.name; }
    bool loops() const { return entry_.loop; }

    /// The event's index in its group.
    Result getInfo(int* index) const;
    Result setCallback(EventCallback callback, void* userData);
    /// `kEventStatePlaying` while it sounds.
    Result getState(unsigned* state) const;
    /// 0 to 1 (values outside are clamped), applied at once when it is playing.
    Result setVolume(float volume);
    /// Plays from the beginning; a playing event starts again.
    Result start();
    Result stop(bool immediate);
    /// Stops it and frees its sound; asking the group for it again loads it again.
    Result release();

    Event(EventGroup& group, int index, SoundEventEntry entry);
    ~Event();

private:
    friend class EventGroup;
    friend class EventSystem;

    bool isMusic() const;
    std::string samplePath() const;
    /// For a short effect, whether its sample file is there; for the others, `load`.
    Result find();
    Result load();
    void unload();
    bool sounding() const;
    void raise(EventCallbackType type);

    EventGroup& group_;
    int index_;
    SoundEventEntry entry_;
    float volume_ = 1.0f;
    bool loaded_ = false;
    int sample_ = -1;  // the device's sample or tune, by kind
    int voiceChannel_ = -1;
    unsigned voiceSerial_ = 0;
    bool started_ = false;  // started and not yet seen to end
    EventCallback callback_ = nullptr;
    void* callbackData_ = nullptr;
};

class EventGroup {
public:
    const std::string& name() const { return name_; }
    GroupKind kind() const { return kind_; }
    /// Hands out the named event. A tune is loaded at once and replaces the tune loaded before;
    /// a looping effect is read at once; a short one needs only its sample file to be there, and
    /// is read when it first plays.
    Result getEvent(const char* name, Event** event);

    EventGroup(EventProject& project, const SoundGroupEntry& entry);

private:
    friend class Event;
    friend class EventProject;
    friend class EventSystem;

    EventProject& project_;
    std::string name_;
    GroupKind kind_;
    std::vector<std::unique_ptr<Event>> events_;
};

class EventProject {
public:
    Result getGroup(const char* name, EventGroup** group);
    /// Stops and frees every event of the project; its handles are no longer valid.
    Result release();

    EventProject(EventSystem& system, const SoundProject& project, std::string folder);

private:
    friend class Event;
    friend class EventGroup;
    friend class EventSystem;

    EventSystem& system_;
    std::string folder_;  // where the samples are
    std::vector<std::unique_ptr<EventGroup>> groups_;
};

class EventSystem {
public:
    static Result create(EventSystem** system);
    /// Opens the audio device with `voices` voices; kNoDevice when there is none.
    Result init(int voices);
    /// Reads a project file; its samples are found beside it.
    Result load(const char* path, EventProject** project);
    /// Once a frame: notices events that have ended and calls their callbacks.
    Result update();
    /// Releases every project, closes the device and frees the system.
    Result release();
    /// Whether another program's audio is playing; never, on this platform.
    static Result otherAudioIsPlaying(bool* playing);

private:
    friend class Event;
    friend class EventProject;
    EventSystem() = default;

    bool initialised_ = false;
    std::vector<std::unique_ptr<EventProject>> projects_;
    Event* tune_ = nullptr;  // the music event whose tune is loaded
};

}  // namespace soundkit
