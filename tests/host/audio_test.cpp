/*
 * Plays a generated tone through SDL's dummy driver to follow voices, samples and music from start
 * to release, then opens with a driver that does not exist and expects each call to fail without a
 * crash. SDL reads the driver's name from the environment, so it is set before each open.
 */
#include "host/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace host::audio {
namespace {

using namespace std::chrono_literals;

/// A mono 16-bit WAV of `ms` milliseconds, in memory.
std::vector<uint8_t> tone(int ms) {
    // 50 ms gives 44100 x 50 / 1000 = 2205 samples, or 4410 bytes. The product is 32 bits wide and
    // would wrap above about 97 seconds.
    const uint32_t rate = 44100, samples = rate * uint32_t(ms) / 1000, bytes = samples * 2;
    std::vector<uint8_t> wav;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) wav.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36, plus the samples.
    tag("RIFF"), put(36 + bytes, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2), tag("data"), put(bytes, 4);
    // The sign flips every 40 samples, a square wave of about 551 Hz. -3000 is stored as 62536,
    // its two's complement in 16 bits.
    for (uint32_t i = 0; i < samples; ++i) put((i / 40) % 2 ? 3000 : uint16_t(-3000), 2);
    return wav;
}

TEST(AudioTest, VoicesLoopOrEndAndStaleHandlesNameNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Only two voices, so that the third play below finds none free.
    ASSERT_TRUE(open(kDefaultSampleRate, 2));
    const auto bytes = tone(50);
    const SampleId sample = loadSample(bytes.data(), bytes.size());
    ASSERT_NE(sample, kNoSample);
    EXPECT_EQ(loadSample(bytes.data(), 10), kNoSample) << "a cut file";

    const Voice once = play(sample, false, 1.0f);
    const Voice looped = play(sample, true, 0.5f);
    ASSERT_GE(once.channel, 0);
    ASSERT_GE(looped.channel, 0);
    EXPECT_EQ(play(sample, false, 1.0f).channel, -1) << "both voices are busy";
    // Well past the 50 ms of the tone: the single playing has ended, while the loop has started
    // over several times.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(isPlaying(once));
    EXPECT_TRUE(isPlaying(looped));

    // The ended voice goes to a new playing; the old handle must not stop it.
    const Voice next = play(sample, true, 1.0f);
    ASSERT_EQ(next.channel, once.channel);
    stop(once);
    EXPECT_TRUE(isPlaying(next));
    EXPECT_FALSE(isPlaying(once));

    // Freed while both of its voices are still sounding, which is the case under test.
    freeSample(sample);
    EXPECT_FALSE(isPlaying(next)) << "freeing a sample stops its voices";
    EXPECT_FALSE(isPlaying(looped));

    const MusicId music = loadMusic(bytes.data(), bytes.size());
    ASSERT_NE(music, kNoMusic);
    ASSERT_TRUE(playMusic(music, true, 1.0f));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(musicPlaying(music));
    freeMusic(music);
    EXPECT_FALSE(musicPlaying(music));
    close();
    EXPECT_FALSE(isOpen());
}

TEST(AudioTest, NoDeviceFailsQuietly) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(open());
    EXPECT_FALSE(isOpen());
    const auto bytes = tone(10);
    EXPECT_EQ(loadSample(bytes.data(), bytes.size()), kNoSample);
    // No sample could be loaded, so a plain 0 stands for the id; with the device closed no voice
    // is given out.
    EXPECT_EQ(play(0, false, 1.0f).channel, -1);
    EXPECT_FALSE(playMusic(0, false, 1.0f));
}

}  // namespace
}  // namespace host::audio
