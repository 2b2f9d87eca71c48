#pragma once

// One stream of decoded sound, mixed over the voices and the tune of the sound device (host/audio.h).
// Movies feed it as they decode. It plays only while the device is open; without one every call
// answers false or nothing and the caller runs silent.

#include <cstddef>
#include <cstdint>

namespace host::audio {

/// The device's layout for streamed sound: interleaved signed 16-bit samples.
struct StreamFormat {
    int sampleRate = 0;
    int channels = 0;
};

/// The format the stream must be fed in; false when no device is open.
bool streamFormat(StreamFormat* format);
/// Appends `frames` frames (frames x channels samples) to the stream; false without a device.
bool queueStream(const int16_t* samples, size_t frames);
/// Frames queued and not yet heard.
size_t queuedStreamFrames();
/// Drops everything queued; what is playing falls silent at once.
void clearStream();
/// 0 to 1, applied as the stream is mixed.
void setStreamVolume(float volume);

}  // namespace host::audio
