/*
 * Queues 16-bit samples from the caller and adds them to the mixer's finished output in a post-mix
 * callback. One static state is shared by both threads: callers append at the back and the
 * callback removes from the front what it has mixed, under the same lock.
 */
#include "host/audio_stream.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "host/audio.h"

namespace host::audio {
namespace {

// The mixer calls back on its own thread; everything the callback reads is behind the lock.
struct Stream {
    std::mutex lock;
    std::deque<int16_t> samples;
    int channels = 0;
    int volume = MIX_MAX_VOLUME;
    // Read and written outside the lock, by the queueing side only.
    bool hooked = false;
};

Stream& stream() {
    static Stream state;
    return state;
}

void mixStream(void*, Uint8* bytes, int length) {
    Stream& state = stream();
    std::lock_guard<std::mutex> guard(state.lock);
    // Leaves the voices and the tune as mixed when nothing is queued.
    if (state.samples.empty()) return;
    auto* out = reinterpret_cast<int16_t*>(bytes);
    const size_t count = std::min(state.samples.size(), static_cast<size_t>(length) / sizeof(int16_t));
    for (size_t i = 0; i < count; ++i) {
        // Summed as int and then clamped: 30000 plus a sample of 10000 at volume 64 gives 35000,
        // stored as 32767 where a plain cast would wrap.
        const int mixed = out[i] + state.samples[i] * state.volume / MIX_MAX_VOLUME;
        out[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
    }
    state.samples.erase(state.samples.begin(), state.samples.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

bool streamFormat(StreamFormat* format) {
    if (!isOpen()) return false;
    int rate = 0, channels = 0;
    Uint16 sampleFormat = 0;
    // The callback treats the output as native 16-bit samples, so a device in another format is
    // refused.
    if (!Mix_QuerySpec(&rate, &sampleFormat, &channels) || sampleFormat != AUDIO_S16SYS) return false;
    format->sampleRate = rate;
    format->channels = channels;
    return true;
}

bool queueStream(const int16_t* samples, size_t frames) {
    StreamFormat format;
    if (!streamFormat(&format)) return false;
    Stream& state = stream();
    // The hook is installed once the device is known; the mixer keeps it across reopenings.
    if (!state.hooked) {
        Mix_SetPostMix(mixStream, nullptr);
        state.hooked = true;
    }
    std::lock_guard<std::mutex> guard(state.lock);
    // Samples interleaved for another channel count would be heard on the wrong channels.
    if (state.channels != format.channels) state.samples.clear();
    state.channels = format.channels;
    state.samples.insert(state.samples.end(), samples, samples + frames * format.channels);
    return true;
}

size_t queuedStreamFrames() {
    Stream& state = stream();
    std::lock_guard<std::mutex> guard(state.lock);
    // The count is zero until something has been queued; 2048 stereo samples make 1024 frames.
    return state.channels > 0 ? state.samples.size() / state.channels : 0;
}

void clearStream() {
    Stream& state = stream();
    std::lock_guard<std::mutex> guard(state.lock);
    state.samples.clear();
}

void setStreamVolume(float volume) {
    Stream& state = stream();
    std::lock_guard<std::mutex> guard(state.lock);
    state.volume = volume > 0.0f ? static_cast<int>(std::min(volume, 1.0f) * MIX_MAX_VOLUME) : 0;
}

}  // namespace host::audio
