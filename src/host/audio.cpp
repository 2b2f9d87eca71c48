/*
 * Keeps the one sound device of the process in a function-local static and hands out integer ids
 * and voice handles for what it holds. Loading puts a decoded sample or a tune into the first free
 * slot, and the slot's index is the id. Playing a sample claims an idle mixer channel and raises
 * that channel's serial, so later calls through an old handle do nothing. Closing resets the whole
 * state, which leaves the id lookups with empty tables and makes them answer null.
 */
#include "host/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::audio {
namespace {

struct Tune {
    Mix_Music* music = nullptr;
    std::vector<uint8_t> bytes;  // a tune from memory is decoded while it plays, so its bytes stay
};

struct Device {
    bool open = false;
    std::vector<Mix_Chunk*> samples;  // by SampleId; null when free
    std::vector<Tune> tunes;          // by MusicId
    // Raised by each playing started on the channel, so a handle matches only while its playing is
    // the latest there.
    std::vector<uint32_t> serials;    // by channel: which playing holds the voice
    // Stays set when the tune ends by itself, so it has to be read together with Mix_PlayingMusic.
    MusicId current = kNoMusic;       // the tune last started on the stream
};

Device& device() {
    static Device state;
    return state;
}

// Maps 0 to 1 onto the mixer's 0 to 128, rounding to nearest: 0.3 gives 38.4 and so 38. The
// negated comparison also turns NaN into silence.
int mixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// Reuses the first empty slot before growing, so the id of a freed entry can come back for a new
// one.
template <class T>
int storeIn(std::vector<T>& slots, T value) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) {
            slots[i] = value;
            return static_cast<int>(i);
        }
    }
    slots.push_back(value);
    return static_cast<int>(slots.size() - 1);
}

Mix_Chunk* sampleAt(SampleId sample) {
    auto& samples = device().samples;
    return sample >= 0 && sample < static_cast<int>(samples.size()) ? samples[sample] : nullptr;
}

Tune* tuneAt(MusicId music) {
    auto& tunes = device().tunes;
    return music >= 0 && music < static_cast<int>(tunes.size()) && tunes[music].music ? &tunes[music]
                                                                                      : nullptr;
}

// A handle whose playing has ended still passes until another playing takes the channel.
bool ownsChannel(Voice voice) {
    const auto& serials = device().serials;
    return device().open && voice.channel >= 0 && voice.channel < static_cast<int>(serials.size()) &&
           serials[voice.channel] == voice.serial;
}

// The mixer converts a sample to the device's format in a buffer sized for the longest step of
// the conversion, several times the result, and keeps that buffer as the sample's. A copy of the
// result alone spares the rest for as long as the sample lives.
Mix_Chunk* keepOnlySound(Mix_Chunk* chunk) {
    if (!chunk || !chunk->allocated || chunk->alen == 0) return chunk;
    // Has to come from SDL's allocator, because Mix_FreeChunk later releases the buffer with
    // SDL_free.
    auto* exact = static_cast<Uint8*>(SDL_malloc(chunk->alen));
    // Without memory for the copy the larger buffer simply stays in use.
    if (!exact) return chunk;
    SDL_memcpy(exact, chunk->abuf, chunk->alen);
    SDL_free(chunk->abuf);
    chunk->abuf = exact;
    return chunk;
}

// Moving a Tune hands over the vector's heap block, so the address the decoder reads from stays
// valid here and when the table grows.
MusicId storeTune(Tune tune) {
    auto& tunes = device().tunes;
    for (size_t i = 0; i < tunes.size(); ++i) {
        if (!tunes[i].music) {
            tunes[i] = std::move(tune);
            return static_cast<MusicId>(i);
        }
    }
    tunes.push_back(std::move(tune));
    return static_cast<MusicId>(tunes.size() - 1);
}

}  // namespace

bool open(int sampleRate, int voices) {
    Device& state = device();
    if (state.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(sampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // At least one channel is asked for, since a negative count would only query the mixer. The
    // serials are sized by the number it really allocated.
    const int channels = Mix_AllocateChannels(std::max(voices, 1));
    state.serials.assign(static_cast<size_t>(channels), 0);
    state.open = true;
    return true;
}

void close() {
    Device& state = device();
    if (!state.open) return;
    // Playback stops before the samples and tunes it reads are freed, and they are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Mix_Chunk*& chunk : state.samples) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (Tune& tune : state.tunes) {
        if (tune.music) Mix_FreeMusic(tune.music);
    }
    // Drops the bytes of tunes loaded from memory, which must outlive the Mix_FreeMusic calls
    // above.
    state = Device{};
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool isOpen() {
    return device().open;
}

SampleId loadSample(const std::filesystem::path& file) {
    if (!device().open) return kNoSample;
    Mix_Chunk* chunk = keepOnlySound(Mix_LoadWAV(file.c_str()));
    return chunk ? storeIn(device().samples, chunk) : kNoSample;
}

SampleId loadSample(const void* bytes, size_t n) {
    if (!device().open || !bytes || n == 0) return kNoSample;
    Mix_Chunk* chunk = keepOnlySound(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(n)), 1));
    return chunk ? storeIn(device().samples, chunk) : kNoSample;
}

void freeSample(SampleId sample) {
    Mix_Chunk* chunk = sampleAt(sample);
    if (!chunk) return;
    const int channels = static_cast<int>(device().serials.size());
    // The mixer thread may still be reading the chunk, so every channel that holds it is halted
    // before it is freed.
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(chunk);
    device().samples[sample] = nullptr;
}

Voice play(SampleId sample, bool loop, float volume) {
    Mix_Chunk* chunk = sampleAt(sample);
    if (!chunk) return {};
    // Pick the voice here, so that its volume is set before the mixer can hear it.
    const int channels = static_cast<int>(device().serials.size());
    // Takes the lowest idle channel. With channels 0 and 1 busy the result is 2; when all are busy
    // the sound is dropped and no playing is cut off.
    int channel = 0;
    while (channel < channels && Mix_Playing(channel)) ++channel;
    if (channel == channels) return {};
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return {};
    // If channel 2 was at serial 4, the new handle carries 5 and a handle with 4 no longer
    // controls the channel.
    return Voice{channel, ++device().serials[channel]};
}

bool isPlaying(Voice voice) {
    return ownsChannel(voice) && Mix_Playing(voice.channel);
}

void stop(Voice voice) {
    if (ownsChannel(voice)) Mix_HaltChannel(voice.channel);
}

void setVolume(Voice voice, float volume) {
    if (ownsChannel(voice)) Mix_Volume(voice.channel, mixVolume(volume));
}

MusicId loadMusic(const std::filesystem::path& file) {
    if (!device().open) return kNoMusic;
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    return music ? storeTune(Tune{music, {}}) : kNoMusic;
}

MusicId loadMusic(const void* bytes, size_t n) {
    if (!device().open || !bytes || n == 0) return kNoMusic;
    Tune tune;
    const auto* first = static_cast<const uint8_t*>(bytes);
    tune.bytes.assign(first, first + n);
    // The decoder reads from the tune's own copy, so the caller may release its bytes after this
    // call. The 1 lets the mixer close the reader.
    tune.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(tune.bytes.data(), static_cast<int>(n)), 1);
    return tune.music ? storeTune(std::move(tune)) : kNoMusic;
}

void freeMusic(MusicId music) {
    Tune* tune = tuneAt(music);
    if (!tune) return;
    if (device().current == music) {
        Mix_HaltMusic();
        device().current = kNoMusic;
    }
    Mix_FreeMusic(tune->music);
    *tune = Tune{};
}

bool playMusic(MusicId music, bool loop, float volume) {
    Tune* tune = tuneAt(music);
    if (!tune) return false;
    Mix_VolumeMusic(mixVolume(volume));
    // Counts plays, unlike Mix_PlayChannel, which counts repeats: 1 here and 0 there both mean
    // once.
    if (Mix_PlayMusic(tune->music, loop ? -1 : 1) != 0) return false;
    device().current = music;
    return true;
}

bool musicPlaying(MusicId music) {
    return tuneAt(music) && device().current == music && Mix_PlayingMusic();
}

void stopMusic() {
    if (!device().open) return;
    Mix_HaltMusic();
    device().current = kNoMusic;
}

void setMusicVolume(float volume) {
    if (device().open) Mix_VolumeMusic(mixVolume(volume));
}

}  // namespace host::audio
