#pragma once

// The game's sound: the driver calls over the sound kit (one clip record with the volumes and the
// selected effect, the effect events, one tune), and the front end that turns the game's effect and
// tune numbers into events. Main thread only. Until the driver is set up, and for good when there
// is no audio device, `g_mdaClip` is null and the front end plays nothing.

#include <array>

#include "platform/sound_kit.h"
#include "platform/sound_project.h"

/// The driver's one clip. Volumes are 0 to 100.
struct SoundClip {
    int effectVolume = 100;
    int selectedEffect = 0;  // event number (index in group "SE" + 1) that play and stop act on; 0 none
    int musicVolume = 100;
    int musicPlaying = 0;      // 1 after a start, 0 after a stop
    bool musicLoaded = false;  // `snd_eventStream` holds a tune
};

/// Event numbers are 1 to this; 0 is none.
inline constexpr int kMaxEffectEventNumber = kEffectEventCount;

// Kit handles
extern soundkit::EventSystem* snd_eventSystem;
extern soundkit::EventProject* snd_eventProject;
extern soundkit::EventGroup* snd_groupSE;
extern soundkit::EventGroup* snd_groupBGM;
/// The effect events by their index in group "SE".
extern std::array<soundkit::Event*, kEffectEventCount> snd_eventSE;
/// The event of the current tune.
extern soundkit::Event* snd_eventStream;

/// The clip, null until the sound is set up.
extern SoundClip* g_mdaClip;
/// The event number of each of the game's effects (0 or -1: none).
extern std::array<int, kEffectEventCount> g_sndFx;
/// The tune number last started, -1 at first.
extern int g_curBGMIndex;

/// Event names by the game's effect and tune numbers.
inline constexpr const auto& SoundFileName = kEffectEventNames;
inline constexpr const auto& SoundBgmFileName = kTuneEventNames;

// Driver. Every call with a null clip returns -1 and does nothing.

/// Sets the kit up with 32 voices, loads "Velmor.fev" from the bundle and makes the clip, stored
/// through `clip`. 0, or -1 with nothing made (no audio device, no project, a group missing). The
/// sample rate is the device's own.
int TKX_fmodInitialize(SoundClip** clip, int sampleRate);
/// Releases the project and the kit and frees the clip (clearing `g_mdaClip` when it is that clip).
int TKX_fmodFinalize(SoundClip* clip);
/// Loads the effect event of that name; its event number, or -1 when there is no such event.
int TKX_fmodClipCreate(const char* eventName, SoundClip* clip);
/// Selects event number n for play and stop; n, 0 for 0 (none), -1 with none selected for a number
/// outside 0 to 129.
int TKX_fmodClipPutData(SoundClip* clip, int n);
/// Nothing to free: -1.
int TKX_fmodClipFree();
/// Plays the selected effect from its start at the effect volume: 2, or -1.
int TKX_fmodPlay(SoundClip* clip, int ignored);
/// Stops the selected effect at once; -1 in every case.
int TKX_fmodStop(SoundClip* clip);
/// Clamps v to 0-100, keeps it as the effect volume and applies it to the selected effect: v, or -1
/// when none is selected.
int TKX_fmodClipSetVolume(SoundClip* clip, int v);
/// Makes the tune of that name current, stopping the one before: 0, or -1 when there is none.
int TKX_fmodClipCreateBGM(const char* eventName, SoundClip* clip);
/// Forgets the current tune: 0, or -1 when there was none.
int TKX_fmodClipFreeBGM(SoundClip* clip);
/// Starts the current tune at the music volume: 2; -1 when there is none, it plays already or fails.
int TKX_fmodPlayBGM(SoundClip* clip);
/// Stops the current tune: 3; -1 when there is none or it is not playing.
int TKX_fmodStopBGM(SoundClip* clip);
/// Clamps v to 0-100, keeps it as the music volume and applies it to the tune: v, or -1 without one.
int TKX_fmodClipSetVolumeBGM(SoundClip* clip, int v);
/// 1 when another program's audio plays; always 0 here.
int TKX_fmodIPhoneOtherAudioIsPlaying();
/// The callback of every effect event. It releases the event for type 2, which the kit never raises.
int eventCallback(soundkit::Event* event, int type, void* userData);
/// Lets the kit notice ended events; once a frame, before the frame is shown.
void UpdateSoundSystem();

// Front end. With no clip every call returns 0 and does nothing.

/// Loads the 129 effects into `table` (event numbers by effect number): 0, -1 without clip or table.
int LoadSoundEffectEx(SoundClip* clip, std::array<int, kEffectEventCount>* table);
/// Clears `table`: 0, -1 without clip or table.
int UnloadSoundEffectEx(SoundClip* clip, std::array<int, kEffectEventCount>* table);
/// Plays effect n (0-128) at the configured effect volume: 2, or -1 (also for any other n).
int PlaySoundEx(int ignored, int n);
/// Stops the selected effect; with mode 1 the ambience loop n (effect 117 + n) first. -1.
int StopSoundEx(int mode, int n);
/// Makes tune n (0-15) current and starts it at the configured music volume, unless it is current
/// already: then n and nothing else. The start result, or -1 for any other n.
int PlaySoundBGM(int ignored, int n);
/// Nothing changes; the first argument comes back.
int SetVolume(int value);
int WV_SetVolume(int value);

/// Where the front end reads the configured volumes (0-100); the game fills it in. Both are 100
/// until then.
void SetSoundVolumeSource(int (*effectVolume)(), int (*musicVolume)());

/// Shuts the sound down and puts every global back as at program start.
void ResetSound();
