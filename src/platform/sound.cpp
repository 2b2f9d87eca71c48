/*
 * Turns effect and tune numbers into calls on the sound kit, in two layers that share the globals
 * below. The front end maps an effect number through `g_sndFx` to an event number, selects it in
 * the clip, then plays or stops the selection; a tune number leads straight to an event name. The
 * driver has to be initialised first and its clip put in `g_mdaClip` before the effects are
 * loaded, because the front end does nothing while that pointer is null.
 */
#include "platform/sound.h"

#include <algorithm>

#include "host/files.h"

soundkit::EventSystem* snd_eventSystem = nullptr;
soundkit::EventProject* snd_eventProject = nullptr;
soundkit::EventGroup* snd_groupSE = nullptr;
soundkit::EventGroup* snd_groupBGM = nullptr;
std::array<soundkit::Event*, kEffectEventCount> snd_eventSE{};
soundkit::Event* snd_eventStream = nullptr;

SoundClip* g_mdaClip = nullptr;
std::array<int, kEffectEventCount> g_sndFx{};
int g_curBGMIndex = -1;

namespace {

constexpr int kVoiceCount = 32;
constexpr int kPlayed = 2;
constexpr int kStopped = 3;
constexpr int kFailure = -1;
/// The kit's callback type that would release an event; the kit never raises it.
constexpr int kReleaseCallbackType = 2;
constexpr int kFirstAmbienceRow = kFirstAmbienceEffect - 1;  // ambience n is effect 117 + n

int fullVolume() {
    return 100;
}
int (*g_effectVolumeSource)() = fullVolume;
int (*g_musicVolumeSource)() = fullVolume;

int clampVolume(int v) {
    return std::clamp(v, 0, 100);
}

float kitVolume(int v) {
    return static_cast<float>(v) / 100.0f;
}

bool validEffect(int row) {
    return row >= 0 && row < kEffectEventCount;
}

bool validEventNumber(int n) {
    return n >= 1 && n <= kMaxEffectEventNumber;
}

// Event number n lives in slot n - 1, so number 1 reads slot 0. The result is null for selection 0
// and also for a slot that was never filled, so callers have to test it.
soundkit::Event* selectedEvent(const SoundClip& clip) {
    return validEventNumber(clip.selectedEffect) ? snd_eventSE[clip.selectedEffect - 1] : nullptr;
}

// Null counts as not playing, and so does a failed query, which lets callers pass
// `snd_eventStream` unchecked.
bool eventPlaying(soundkit::Event* event) {
    unsigned state = 0;
    return event && event->getState(&state) == soundkit::kOk && (state & soundkit::kEventStatePlaying);
}

/// Releases whatever set-up made, in the reverse order.
void releaseKit() {
    // The project goes first: releasing the system destroys its projects as well, and this handle
    // would then dangle. Both are tested because set-up may have stopped before making either.
    if (snd_eventProject) snd_eventProject->release();
    if (snd_eventSystem) snd_eventSystem->release();
    snd_eventSystem = nullptr;
    snd_eventProject = nullptr;
    snd_groupSE = snd_groupBGM = nullptr;
    snd_eventSE.fill(nullptr);
    snd_eventStream = nullptr;
}

// Each step needs the one before it. A failure returns at once with the earlier handles still set,
// so the caller has to run `releaseKit`.
bool startKit() {
    if (soundkit::EventSystem::create(&snd_eventSystem) != soundkit::kOk) return false;
    if (snd_eventSystem->init(kVoiceCount) != soundkit::kOk) return false;
    const std::string path = (host::bundleDir() / kSoundProjectFileName).string();
    if (snd_eventSystem->load(path.c_str(), &snd_eventProject) != soundkit::kOk) return false;
    return snd_eventProject->getGroup(kEffectGroupName, &snd_groupSE) == soundkit::kOk &&
           snd_eventProject->getGroup(kTuneGroupName, &snd_groupBGM) == soundkit::kOk;
}

}  // namespace

int TKX_fmodInitialize(SoundClip** clip, int) {
    // A non-null system means the kit is already up; a second set-up would overwrite the handles
    // and lose the first one.
    if (!clip || snd_eventSystem) return kFailure;
    if (!startKit()) {
        releaseKit();
        return kFailure;
    }
    snd_eventSE.fill(nullptr);
    *clip = new SoundClip{};
    return 0;
}

int TKX_fmodFinalize(SoundClip* clip) {
    if (!clip || !snd_eventSystem) return kFailure;
    releaseKit();
    if (g_mdaClip == clip) g_mdaClip = nullptr;  // it must not point at freed memory
    delete clip;
    return 0;
}

// The slot comes from the event's index in its group, not from the order of the calls: an event at
// index 4 is kept in slot 4 and reported as number 5. Loading the same name again gives the same
// number.
int TKX_fmodClipCreate(const char* eventName, SoundClip* clip) {
    if (!clip || !snd_groupSE) return kFailure;
    soundkit::Event* event = nullptr;
    if (snd_groupSE->getEvent(eventName, &event) != soundkit::kOk) return kFailure;
    int index = -1;
    if (event->getInfo(&index) != soundkit::kOk || !validEffect(index)) return kFailure;
    snd_eventSE[index] = event;
    if (event->setCallback(eventCallback, nullptr) != soundkit::kOk) return kFailure;
    return index + 1;
}

int TKX_fmodClipPutData(SoundClip* clip, int n) {
    if (!clip) return kFailure;
    if (n != 0 && !validEventNumber(n)) {
        // The old selection is dropped too, so a later play or stop cannot act on the effect
        // chosen before.
        clip->selectedEffect = 0;
        return kFailure;
    }
    clip->selectedEffect = n;
    return n;
}

int TKX_fmodClipFree() {
    return kFailure;
}

int TKX_fmodPlay(SoundClip* clip, int) {
    if (!clip) return kFailure;
    soundkit::Event* event = selectedEvent(*clip);
    if (!event) return kFailure;
    if (eventPlaying(event)) event->stop(true);
    // The volume is set before the start: on a silent event the kit only stores it, and `start`
    // then plays at that level from the outset.
    event->setVolume(kitVolume(clip->effectVolume));
    return event->start() == soundkit::kOk ? kPlayed : kFailure;
}

int TKX_fmodStop(SoundClip* clip) {
    if (!clip) return kFailure;
    if (soundkit::Event* event = selectedEvent(*clip)) event->stop(true);
    return kFailure;
}

int TKX_fmodClipSetVolume(SoundClip* clip, int v) {
    if (!clip) return kFailure;
    v = clampVolume(v);
    // Kept before the event is looked up, so it counts for the next play even when this call
    // returns -1. A v of 150, for example, is kept as 100 and reaches the kit as 1.0.
    clip->effectVolume = v;
    soundkit::Event* event = selectedEvent(*clip);
    if (!event || event->setVolume(kitVolume(v)) != soundkit::kOk) return kFailure;
    return v;
}

int TKX_fmodClipCreateBGM(const char* eventName, SoundClip* clip) {
    if (!clip || !snd_groupBGM) return kFailure;
    if (clip->musicLoaded && snd_eventStream) {
        if (eventPlaying(snd_eventStream)) snd_eventStream->stop(true);
        clip->musicPlaying = 0;
    }
    // Cleared before the lookup, so that if it fails no tune is current and the play and stop
    // calls refuse.
    clip->musicLoaded = false;
    snd_eventStream = nullptr;
    // The kit frees the tune loaded before when it loads this one.
    soundkit::Event* event = nullptr;
    if (snd_groupBGM->getEvent(eventName, &event) != soundkit::kOk) return kFailure;
    snd_eventStream = event;
    clip->musicLoaded = true;
    return 0;
}

int TKX_fmodClipFreeBGM(SoundClip* clip) {
    if (!clip || !clip->musicLoaded) return kFailure;
    // Only the flag changes. The event pointer stays, and the kit keeps the tune loaded until
    // another replaces it or the project is released.
    clip->musicLoaded = false;
    return 0;
}

int TKX_fmodPlayBGM(SoundClip* clip) {
    if (!clip || !clip->musicLoaded || !snd_eventStream || eventPlaying(snd_eventStream)) return kFailure;
    snd_eventStream->setVolume(kitVolume(clip->musicVolume));
    if (snd_eventStream->start() != soundkit::kOk) return kFailure;
    clip->musicPlaying = 1;
    return kPlayed;
}

int TKX_fmodStopBGM(SoundClip* clip) {
    if (!clip || !clip->musicLoaded || !eventPlaying(snd_eventStream)) return kFailure;
    if (snd_eventStream->stop(true) != soundkit::kOk) return kFailure;
    clip->musicPlaying = 0;
    return kStopped;
}

int TKX_fmodClipSetVolumeBGM(SoundClip* clip, int v) {
    if (!clip) return kFailure;
    v = clampVolume(v);
    clip->musicVolume = v;
    if (!clip->musicLoaded || !snd_eventStream) return kFailure;
    return snd_eventStream->setVolume(kitVolume(v)) == soundkit::kOk ? v : kFailure;
}

int TKX_fmodIPhoneOtherAudioIsPlaying() {
    bool playing = false;
    return soundkit::EventSystem::otherAudioIsPlaying(&playing) == soundkit::kOk && playing ? 1 : 0;
}

int eventCallback(soundkit::Event* event, int type, void*) {
    if (type == kReleaseCallbackType && event) event->release();
    return 0;
}

void UpdateSoundSystem() {
    if (snd_eventSystem) snd_eventSystem->update();
}

int LoadSoundEffectEx(SoundClip* clip, std::array<int, kEffectEventCount>* table) {
    // Tested before the arguments, so without `g_mdaClip` the table is left as it was and the
    // result is still 0.
    if (!g_mdaClip) return 0;
    if (!clip || !table) return kFailure;
    // An event that cannot be loaded puts -1 in its row and the loop goes on, so `PlaySoundEx`
    // later refuses just that effect.
    for (int row = 0; row < kEffectEventCount; ++row)
        (*table)[row] = TKX_fmodClipCreate(SoundFileName[row], clip);
    return 0;
}

int UnloadSoundEffectEx(SoundClip* clip, std::array<int, kEffectEventCount>* table) {
    if (!g_mdaClip) return 0;
    if (!clip || !table) return kFailure;
    for (int row = 0; row < kEffectEventCount; ++row) {
        TKX_fmodClipPutData(clip, row);
        TKX_fmodClipFree();
        (*table)[row] = 0;
    }
    return 0;
}

int PlaySoundEx(int, int n) {
    if (!g_mdaClip) return 0;
    if (!validEffect(n)) return kFailure;
    // Written straight to the field, since `TKX_fmodClipSetVolume` would also change the effect
    // selected before this one.
    g_mdaClip->effectVolume = clampVolume(g_effectVolumeSource());
    // Anything below 1 means the effect has no event. The selection outlasts the call, which is
    // how `StopSoundEx` without mode 1 finds the effect played last.
    if (TKX_fmodClipPutData(g_mdaClip, g_sndFx[n]) < 1) return kFailure;
    return TKX_fmodPlay(g_mdaClip, 0);
}

int StopSoundEx(int mode, int n) {
    if (!g_mdaClip) return 0;
    if (mode == 1) {
        // With n = 3 this is row 120; the largest n accepted is 11, which reaches row 128.
        const int row = kFirstAmbienceRow + n;
        if (!validEffect(row)) return kFailure;
        TKX_fmodClipPutData(g_mdaClip, g_sndFx[row]);
    }
    return TKX_fmodStop(g_mdaClip);
}

int PlaySoundBGM(int, int n) {
    if (!g_mdaClip) return 0;
    if (n < 0 || n >= kTuneEventCount) return kFailure;
    // Only the number is compared, so a result of 2 can mean that tune 2 was current already as
    // well as that a tune was started.
    if (n == g_curBGMIndex) return n;
    // The stop has to precede the free, because `TKX_fmodStopBGM` refuses once the loaded flag is
    // clear. Both results are ignored: before the first tune there is nothing to stop or free and
    // both return -1.
    TKX_fmodStopBGM(g_mdaClip);
    TKX_fmodClipFreeBGM(g_mdaClip);
    if (TKX_fmodClipCreateBGM(SoundBgmFileName[n], g_mdaClip) != 0) return kFailure;
    // `TKX_fmodPlayBGM` passes this field to the kit, so it has to be filled in before that call.
    g_mdaClip->musicVolume = clampVolume(g_musicVolumeSource());
    const int started = TKX_fmodPlayBGM(g_mdaClip);
    g_curBGMIndex = n;
    return started;
}

int SetVolume(int value) {
    return value;
}

int WV_SetVolume(int value) {
    return value;
}

void SetSoundVolumeSource(int (*effectVolume)(), int (*musicVolume)()) {
    // Null brings back the default, so the front end can call either pointer without a test.
    g_effectVolumeSource = effectVolume ? effectVolume : fullVolume;
    g_musicVolumeSource = musicVolume ? musicVolume : fullVolume;
}

void ResetSound() {
    if (g_mdaClip) {
        TKX_fmodFinalize(g_mdaClip);
    } else {
        // Finalizing needs a clip; without one the kit is released directly, which does nothing
        // when no handle is set.
        releaseKit();
    }
    g_mdaClip = nullptr;
    g_sndFx.fill(0);
    g_curBGMIndex = -1;
    g_effectVolumeSource = g_musicVolumeSource = fullVolume;
}
