#include "sounds.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "synth.h"
#include "tunes.h"

namespace pack {
namespace {

constexpr int kRate = kEffectRate;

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

/// The recipes of the effects by row; a recipe for no event, or a second one for an event, is a
/// problem.
std::map<int, EffectRecipe> effectRecipes(const Content& content, Problems& problems) {
    const std::filesystem::path file = content.root / kEffectRecipesFile;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    std::map<int, EffectRecipe> out;
    for (EffectRecipe& recipe : parseEffectRecipes(text.str(), file, problems)) {
        const auto* name = std::find(kEffectEventNames.begin(), kEffectEventNames.end(), recipe.event);
        const int row = static_cast<int>(name - kEffectEventNames.begin());
        if (name == kEffectEventNames.end()) {
            problems.add(file, recipe.line, "there is no effect '" + recipe.event + "'");
        } else if (out.count(row)) {
            problems.add(file, recipe.line, "effect '" + recipe.event + "' has a recipe already");
        } else if ((recipe.loop > 0) != effectLoops(row)) {
            problems.add(file, recipe.line,
                         "effect '" + recipe.event + (effectLoops(row) ? "' must loop" : "' must not loop"));
        } else {
            out.emplace(row, std::move(recipe));
        }
    }
    return out;
}

/// Every score in the tunes folder must be one of the game's tunes, so that a misspelt file name is
/// not silently left out.
void checkScoreNames(const Content& content, Problems& problems) {
    std::error_code error;
    const std::filesystem::path folder = content.root / kTuneScoresFolder;
    if (!std::filesystem::is_directory(folder, error)) return;
    std::vector<std::filesystem::path> scores;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".abc") scores.push_back(entry.path());
    std::sort(scores.begin(), scores.end());
    for (const std::filesystem::path& score : scores) {
        bool known = false;
        for (int row = 0; row < kTuneEventCount; ++row)
            known = known || content.root / tuneScoreName(row) == score;
        if (!known) problems.add(score, 0, "there is no tune of this name");
    }
}

/// The tunes that have scores, by row, their files put in the bundle. Each takes seconds to make
/// when it is not cached, so a few are made side by side; the problems keep the order of the rows.
std::map<int, std::string> renderTunes(const Content& content, Bundle& bundle, Problems& problems) {
    constexpr size_t kWorkers = 3;
    std::vector<int> rows;
    for (int row = 0; row < kTuneEventCount; ++row) {
        std::error_code error;
        if (std::filesystem::exists(content.root / tuneScoreName(row), error)) rows.push_back(row);
    }
    std::vector<std::optional<Bytes>> made(rows.size());
    std::vector<Problems> found(rows.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (size_t i = 0; i < std::min(kWorkers, rows.size()); ++i)
        workers.emplace_back([&] {
            for (size_t job = next++; job < rows.size(); job = next++)
                made[job] = renderTune(content.root / tuneScoreName(rows[job]), found[job]);
        });
    for (std::thread& worker : workers) worker.join();

    std::map<int, std::string> out;
    for (size_t job = 0; job < rows.size(); ++job) {
        problems.list.insert(problems.list.end(), found[job].list.begin(), found[job].list.end());
        if (!made[job]) continue;
        bundle.files[tuneSampleName(rows[job])] = std::move(*made[job]);
        out[rows[job]] = tuneSampleName(rows[job]);
    }
    return out;
}
}  // namespace

std::string tuneSampleName(int row) {
    char name[32];
    std::snprintf(name, sizeof name, "bgm/tune_%02d.ogg", row);
    return name;
}

std::string tuneScoreName(int row) {
    std::string name = kTuneEventNames[static_cast<size_t>(row)];
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(kTuneScoresFolder) + "/" + name + ".abc";
}

std::string soundSampleName(GroupKind kind, int row) {
    char name[32];
    std::snprintf(name, sizeof name, kind == GroupKind::Music ? "bgm/tune_%02d.wav" : "se/effect_%03d.wav",
                  row);
    return name;
}

Bytes waveFile(const std::vector<int16_t>& samples, int rate, int channels) {
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    Bytes out;
    appendBytes(out, asBytes("RIFF"));
    appendLittleEndian(out, 36 + dataSize, 4);
    appendBytes(out, asBytes("WAVEfmt "));
    appendLittleEndian(out, 16, 4);  // the size of the format chunk
    appendLittleEndian(out, 1, 2);   // PCM
    appendLittleEndian(out, static_cast<uint32_t>(channels), 2);
    appendLittleEndian(out, static_cast<uint32_t>(rate), 4);
    appendLittleEndian(out, static_cast<uint32_t>(rate * channels) * 2, 4);
    appendLittleEndian(out, static_cast<uint32_t>(channels) * 2, 2);  // bytes a frame
    appendLittleEndian(out, 16, 2);
    appendBytes(out, asBytes("data"));
    appendLittleEndian(out, dataSize, 4);
    for (int16_t sample : samples) appendLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return out;
}

void buildSounds(const Content& content, Bundle& bundle, Problems& problems) {
    const std::map<int, EffectRecipe> recipes = effectRecipes(content, problems);
    checkScoreNames(content, problems);
    const std::map<int, std::string> tunes = renderTunes(content, bundle, problems);

    const SoundProject project = makeVelmorSoundProject([&](GroupKind kind, int row) {
        if (kind == GroupKind::Music && tunes.count(row)) return tunes.at(row);
        const std::string name = soundSampleName(kind, row);
        if (kind == GroupKind::Effects && recipes.count(row)) {
            bundle.files[name] = waveFile(renderEffect(recipes.at(row)), kEffectRate);
            return name;
        }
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
