#include "sounds.h"

#include <cstdio>

namespace pack {
namespace {

constexpr int kRate = 22050;

/// A triangle wave of `period` samples, -32767 to 32767, starting at 0 so that nothing clicks; from
/// integers only, so that every build writes the same bytes.
int triangle(int sample, int period) {
    const int phase = (sample + period / 4) % period;
    const int half = period / 2;
    const int rising = phase < half ? phase : period - phase;
    return (rising * 2 * 32767) / half - 32767;
}

/// Periods in samples of a scale, so that neighbouring rows sound apart.
int periodOfStep(int step) {
    static const int kScale[] = {84, 75, 67, 63, 56, 50, 45};  // roughly C5 to B5
    const int octave = step / 7;
    return kScale[step % 7] << (octave > 2 ? 0 : 2 - octave);
}

std::vector<int16_t> effectTone(int row) {
    const int length = kRate / 8;
    const int period = periodOfStep(row % 21);
    std::vector<int16_t> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const int envelope = length - i;  // falls to silence, so the end does not click
        out[static_cast<size_t>(i)] = static_cast<int16_t>(triangle(i, period) / 4 * envelope / length);
    }
    return out;
}

/// A loop must end where it starts: whole periods only, at a constant level.
std::vector<int16_t> ambienceHum(int row) {
    const int period = 200 + 20 * row;
    const int length = period * (kRate / period);
    std::vector<int16_t> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(triangle(i, period) / 16);
    return out;
}

std::vector<int16_t> tuneLoop(int row) {
    const int note = kRate / 4;
    const int steps[] = {0, 2, 4, 7};
    std::vector<int16_t> out;
    for (int bar = 0; bar < 4; ++bar)
        for (int step : steps) {
            const int period = periodOfStep(row % 7 + step + (bar % 2) * 3);
            for (int i = 0; i < note; ++i) {
                const int envelope = note - i;  // each note dies away, so the loop wraps at silence
                out.push_back(static_cast<int16_t>(triangle(i, period) / 6 * envelope / note));
            }
        }
    return out;
}
}  // namespace

std::string soundSampleName(GroupKind kind, int row) {
    char name[32];
    std::snprintf(name, sizeof name, kind == GroupKind::Music ? "bgm/tune_%02d.wav" : "se/effect_%03d.wav",
                  row);
    return name;
}

Bytes waveFile(const std::vector<int16_t>& samples, int rate) {
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    Bytes out;
    appendBytes(out, asBytes("RIFF"));
    appendLittleEndian(out, 36 + dataSize, 4);
    appendBytes(out, asBytes("WAVEfmt "));
    appendLittleEndian(out, 16, 4);  // the size of the format chunk
    appendLittleEndian(out, 1, 2);   // PCM
    appendLittleEndian(out, 1, 2);   // mono
    appendLittleEndian(out, static_cast<uint32_t>(rate), 4);
    appendLittleEndian(out, static_cast<uint32_t>(rate) * 2, 4);
    appendLittleEndian(out, 2, 2);  // bytes a frame
    appendLittleEndian(out, 16, 2);
    appendBytes(out, asBytes("data"));
    appendLittleEndian(out, dataSize, 4);
    for (int16_t sample : samples) appendLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return out;
}

void buildSounds(const Content& content, Bundle& bundle, Problems& problems) {
    const SoundProject project = makeVelmorSoundProject([&](GroupKind kind, int row) {
        const std::string name = soundSampleName(kind, row);
        const std::vector<int16_t> samples = kind == GroupKind::Music ? tuneLoop(row)
                                             : effectLoops(row)       ? ambienceHum(row)
                                                                      : effectTone(row);
        bundle.files[name] = waveFile(samples, kRate);
        ++bundle.placeholders;
        return name;
    });
    if (const std::string wrong = checkVelmorSoundProject(project); !wrong.empty())
        problems.add(content.root / "sound", 0, "the sound project is wrong: " + wrong);
    const std::string text = formatSoundProject(project);
    bundle.files[kSoundProjectFileName] = Bytes(text.begin(), text.end());
}

}  // namespace pack
