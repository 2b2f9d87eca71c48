#pragma once

// The sound device: a number of voices for short samples and one music stream, mixed by SDL_mixer
// on its own thread. Everything is called from the main thread. When there is no device (or
// SDL_AUDIODRIVER names one that cannot be opened) `open` fails quietly and the game runs silent.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace host::audio {

inline constexpr int kDefaultSampleRate = 44100;
inline constexpr int kDefaultVoiceCount = 32;

/// Opens the device with `voices` voices; false, with nothing printed, when there is none. Opening
/// an open device only answers true.
bool open(int sampleRate = kDefaultSampleRate, int voices = kDefaultVoiceCount);
/// Stops everything, frees every sample and tune, closes the device.
void close();
bool isOpen();

/// A decoded sample (WAV or OGG); kNoSample when it cannot be read or decoded.
using SampleId = int;
inline constexpr SampleId kNoSample = -1;
SampleId loadSample(const std::filesystem::path& file);
SampleId loadSample(const void* bytes, size_t n);
/// Stops the voices that play it, then frees it.
void freeSample(SampleId sample);

/// One playing of a sample. A voice that has finished may be given to another playing; this handle
/// then no longer names it.
struct Voice {
    int channel = -1;
    uint32_t serial = 0;
};
/// Plays on a free voice at volume 0 to 1; channel -1 when no voice is free.
Voice play(SampleId sample, bool loop, float volume);
bool isPlaying(Voice voice);
void stop(Voice voice);
void setVolume(Voice voice, float volume);

/// A tune for the music stream, read when it is loaded; kNoMusic when it cannot be read.
using MusicId = int;
inline constexpr MusicId kNoMusic = -1;
MusicId loadMusic(const std::filesystem::path& file);
MusicId loadMusic(const void* bytes, size_t n);
/// Stops it when it is playing, then frees it.
void freeMusic(MusicId music);
/// Starts the tune from its beginning, replacing any other; false when it cannot be started.
bool playMusic(MusicId music, bool loop, float volume);
/// True while `music` is the tune on the stream and has not ended.
bool musicPlaying(MusicId music);
void stopMusic();
void setMusicVolume(float volume);

}  // namespace host::audio
