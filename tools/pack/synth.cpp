/*
 * Turns text recipes into 16-bit sound effects and measures or sets the loudness of samples.
 * Parsing goes line by line: a reader carries the line number and a failed flag, layers gather in
 * the current recipe, and a recipe is kept once the next one starts or the text ends, provided
 * nothing in it failed. Rendering adds the copies of each layer into one buffer of doubles, folds
 * the tail over the head for a loop, and scales and rounds to integers last. All randomness comes
 * from seeds in the layers, so rendering depends on the recipe alone.
 */
#include "synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace pack {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Levelling keeps the highest sample at or below this, about 0.891 of full scale, even when the
// sound then ends up quieter than the level asked for.
constexpr double kPeakCeilingDb = -1;
constexpr double kWindowSeconds = 0.05;

/// A small generator of our own, so that noise is the same on every machine and library.
struct Random {
    uint32_t state;
    // The multiplier is odd, so different seeds give different starting states before the zero
    // check. Zero must be replaced: the shifts and xors in next() would turn it into zero for
    // ever.
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {
        if (state == 0) state = 1;
    }
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return next() / 4294967296.0; }     // 0 to 1
    double signedUnit() { return unit() * 2.0 - 1.0; }  // -1 to 1
};

/// A two-pole filter, low or high pass, at a Q of one over root two.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. They start at silence and carry over between calls, so each
    // separate sound needs a filter of its own.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    Biquad(double cutoff, bool high) {
        // The cutoff is held to 0.45 of the rate, 9922.5 Hz at 22050, which stays below the 11025
        // Hz limit of the sampled signal.
        const double w = kTwoPi * std::min(cutoff, kEffectRate * 0.45) / kEffectRate;
        const double alpha = std::sin(w) / (2 * 0.7071067811865476);
        const double cosw = std::cos(w);
        const double a0 = 1 + alpha;
        b1 = (high ? -(1 + cosw) : (1 - cosw)) / a0;
        // All coefficients are divided by a0, so the filter step needs no division. A constant
        // input passes the low pass at a gain of one and is cancelled by the high pass, where b0 +
        // b1 + b2 is zero.
        b0 = b2 = (high ? (1 + cosw) : (1 - cosw)) / 2 / a0;
        a1 = -2 * cosw / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Phase counts cycles, not radians. Taking the floor away also wraps negative phases, which
// frequency modulation can produce: -0.25 becomes 0.75. Noise ignores the phase and draws one
// random number per call, so a layer's pitch settings do not change it.
double oscillator(Wave wave, double phase, Random& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square: return p < 0.5 ? 1 : -1;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Noise: return noise.signedUnit();
    }
    return 0;
}

// Multiplies independent factors: a linear rise, an exponential fall that begins when the attack
// ends, a linear release measured back from the layer's end, and the tremolo. With a duration of
// 0.1 and a release of 0.02, the release factor at t = 0.09 is 0.01 / 0.02 = 0.5.
double envelope(const SynthLayer& layer, double t) {
    double level = layer.attack > 0 && t < layer.attack ? t / layer.attack : 1.0;
    if (layer.decay > 0 && t > layer.attack) level *= std::exp(-(t - layer.attack) / layer.decay);
    const double left = layer.duration - t;
    if (layer.release > 0 && left < layer.release) level *= std::max(0.0, left / layer.release);
    // The swell starts at full level and dips to 1 - depth halfway through each period, so tremolo
    // can lower the level but not raise it.
    if (layer.tremolo > 0) level *= 1 - layer.depth * (0.5 - 0.5 * std::cos(kTwoPi * layer.tremolo * t));
    return level;
}

/// Adds one copy of a layer, starting at sample `start`, its pitch scaled by `pitch`.
void addCopy(const SynthLayer& layer, size_t start, double pitch, uint32_t seed, std::vector<double>& out) {
    Random noise(seed);
    const auto count = static_cast<size_t>(layer.duration * kEffectRate);
    // The copy is built in a buffer of its own because the filters must run over this copy alone,
    // before it is mixed with the others.
    std::vector<double> copy(count);
    double phase = 0, modPhase = 0;
    // The pitch factor scales both ends, so a sweep keeps its musical interval in every copy.
    // Without a target, both ends are equal and the frequency stays constant.
    const double from = layer.freq * pitch, to = (layer.to > 0 ? layer.to : layer.freq) * pitch;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kEffectRate;
        // The sweep is even in pitch rather than in hertz: from 440 to 880, the halfway point is
        // about 622, not 660.
        double freq = from * std::pow(to / from, t / layer.duration);
        if (layer.vibrato > 0)
            freq *= std::pow(2.0, layer.vibratoDepth * std::sin(kTwoPi * layer.vibrato * t) / 12);
        const double env = envelope(layer, t);
        double offset = 0;
        if (layer.fmRatio > 0) {
            // The index is in radians and is divided by two pi to match a phase in cycles. Scaling
            // by the envelope makes the modulation fade together with the loudness.
            offset = layer.fmIndex * env * std::sin(kTwoPi * modPhase) / kTwoPi;
            modPhase += freq * layer.fmRatio / kEffectRate;
        }
        copy[i] = oscillator(layer.wave, phase + offset, noise) * env * layer.gain;
        // Phase is summed step by step because the frequency may change with each sample;
        // computing it as frequency times time would bend the pitch of sweeps and vibrato.
        phase += freq / kEffectRate;
    }
    if (layer.lowpass > 0) {
        Biquad filter(layer.lowpass, false);
        for (double& x : copy) x = filter(x);
    }
    if (layer.highpass > 0) {
        Biquad filter(layer.highpass, true);
        for (double& x : copy) x = filter(x);
    }
    // Whatever runs past the end of the buffer is cut off, as happens when a recipe's length is
    // shorter than its layers.
    for (size_t i = 0; i < count && start + i < out.size(); ++i) out[start + i] += copy[i];
}

// Scattered copies are fitted into the effect's length, so they do not extend it. For repeats the
// last copy decides: at 0.1, lasting 0.05, three copies 0.1 apart end at 0.35.
double layerEnd(const SynthLayer& layer) {
    return layer.at + layer.duration + (layer.scatter > 0 ? 0 : (layer.repeat - 1) * layer.every);
}

// Scatter takes precedence: a layer that has it ignores repeat, every and step. Each copy gets its
// own seed, so copies of a noise layer are not identical.
void addLayer(const SynthLayer& layer, double total, std::vector<double>& out) {
    if (layer.scatter > 0) {
        Random where(layer.seed + 7919);
        // The latest start that still lets a copy finish within the total. With no room left, all
        // copies start at the layer's own time.
        const double room = std::max(0.0, total - layer.at - layer.duration);
        for (int i = 0; i < layer.scatter; ++i) {
            // Time, pitch and gain are drawn in this order from one generator; reordering or
            // adding a draw changes how existing recipes sound.
            const double at = layer.at + where.unit() * room;
            const double pitch = std::pow(2.0, where.signedUnit() * layer.jitter / 12);
            const double gain = 0.6 + 0.4 * where.unit();
            SynthLayer quieter = layer;
            quieter.gain *= gain;
            addCopy(quieter, static_cast<size_t>(at * kEffectRate), pitch, layer.seed + 31u * (i + 1), out);
        }
        return;
    }
    for (int i = 0; i < layer.repeat; ++i)
        addCopy(layer, static_cast<size_t>((layer.at + i * layer.every) * kEffectRate),
                std::pow(2.0, layer.step * i / 12), layer.seed + 31u * i, out);
}

/// The tail past the loop length is faded over the head at equal power: the last sample then runs
/// straight on into the first.
std::vector<double> wrapped(const std::vector<double>& rendered, size_t length, size_t fade) {
    std::vector<double> out(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < fade; ++i) {
        // Runs from just above 0 to just below 1. The sine and cosine weights have squares that
        // add up to one, which keeps the power steady where head and tail are unrelated sounds.
        const double x = (static_cast<double>(i) + 0.5) / fade;
        out[i] = rendered[i] * std::sin(x * kTwoPi / 4) + rendered[length + i] * std::cos(x * kTwoPi / 4);
    }
    return out;
}

// ---- reading recipes

struct Reader {
    // Both references must outlive the reader.
    const std::filesystem::path& file;
    Problems& problems;
    int line = 0;
    // Set by any fault and read when the recipe is closed, which drops the recipe. It is cleared
    // there and at each new effect line.
    bool failed = false;

    void fault(const std::string& reason) {
        problems.add(file, line, reason);
        failed = true;
    }
    bool number(std::string_view text, double& value) {
        const char* end = text.data() + text.size();
        const auto [rest, error] = std::from_chars(text.data(), end, value);
        // The whole word must be used up, so "12Hz" is refused, and the finite check turns away
        // "inf" and "nan", which from_chars accepts.
        if (error != std::errc() || rest != end || !std::isfinite(value)) {
            fault("'" + std::string(text) + "' is not a number");
            return false;
        }
        return true;
    }
};

// The words are views into the line, so they are valid only as long as its text. Runs of blanks
// yield no empty words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Noise is absent on purpose of the lookup: it has its own keyword, and "wave=noise" is reported
// as a fault.
const std::map<std::string_view, Wave> kWaves = {
    {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}};

/// Every key a layer takes, with where its number goes.
using Setter = std::function<bool(SynthLayer&, double)>;
// A setter returns false and leaves the layer untouched when the number is out of range; the
// caller reports it. The table is built on the first call and shared afterwards.
const std::map<std::string_view, Setter>& layerKeys() {
    auto positive = [](double SynthLayer::*field) {
        return [field](SynthLayer& layer, double v) { return v > 0 ? (layer.*field = v, true) : false; };
    };
    auto nonNegative = [](double SynthLayer::*field) {
        return [field](SynthLayer& layer, double v) { return v >= 0 ? (layer.*field = v, true) : false; };
    };
    static const std::map<std::string_view, Setter> keys = {
        {"at", nonNegative(&SynthLayer::at)},
        {"for", positive(&SynthLayer::duration)},
        {"freq", positive(&SynthLayer::freq)},
        {"to", positive(&SynthLayer::to)},
        {"attack", nonNegative(&SynthLayer::attack)},
        {"release", nonNegative(&SynthLayer::release)},
        {"decay", nonNegative(&SynthLayer::decay)},
        {"gain", [](SynthLayer& l, double v) { return v >= 0 && v <= 4 ? (l.gain = v, true) : false; }},
        {"lowpass", positive(&SynthLayer::lowpass)},
        {"highpass", positive(&SynthLayer::highpass)},
        {"fm", positive(&SynthLayer::fmRatio)},
        {"index", nonNegative(&SynthLayer::fmIndex)},
        {"tremolo", positive(&SynthLayer::tremolo)},
        {"depth", [](SynthLayer& l, double v) { return v >= 0 && v <= 1 ? (l.depth = v, true) : false; }},
        {"vibrato", positive(&SynthLayer::vibrato)},
        {"vibdepth", nonNegative(&SynthLayer::vibratoDepth)},
        {"every", positive(&SynthLayer::every)},
        {"step", [](SynthLayer& l, double v) { return l.step = v, true; }},
        {"jitter", nonNegative(&SynthLayer::jitter)},
        {"repeat",
         [](SynthLayer& l, double v) {
             // Range and wholeness are tested before the cast, so 2.5 is refused rather than cut
             // to 2.
             return v >= 1 && v <= 64 && v == std::floor(v) ? (l.repeat = static_cast<int>(v), true) : false;
         }},
        {"scatter",
         [](SynthLayer& l, double v) {
             return v >= 1 && v <= 256 && v == std::floor(v) ? (l.scatter = static_cast<int>(v), true)
                                                             : false;
         }},
        {"seed",
         [](SynthLayer& l, double v) {
             // The upper bound is needed because converting a double that does not fit a uint32_t
             // is undefined.
             return v >= 0 && v < 4294967296.0 && v == std::floor(v)
                        ? (l.seed = static_cast<uint32_t>(v), true)
                        : false;
         }},
    };
    return keys;
}

// Stops at the first fault without adding the layer. Keys may come in any order, and a repeated
// key overwrites the earlier value.
void readLayer(Reader& reader, const std::vector<std::string_view>& line, EffectRecipe& recipe) {
    SynthLayer layer;
    layer.wave = line[0] == "noise" ? Wave::Noise : Wave::Sine;
    bool shaped = false;  // attack or release given
    for (size_t i = 1; i < line.size(); ++i) {
        const size_t equals = line[i].find('=');
        if (equals == std::string_view::npos)
            return reader.fault("'" + std::string(line[i]) + "' is not key=value");
        const std::string_view key = line[i].substr(0, equals), value = line[i].substr(equals + 1);
        shaped = shaped || key == "attack" || key == "release";
        if (key == "wave") {
            const auto wave = kWaves.find(value);
            if (wave == kWaves.end() || layer.wave == Wave::Noise)
                return reader.fault("no wave '" + std::string(value) + "' for a " + std::string(line[0]));
            layer.wave = wave->second;
            continue;
        }
        const auto setter = layerKeys().find(key);
        if (setter == layerKeys().end()) return reader.fault("a layer has no key '" + std::string(key) + "'");
        double number = 0;
        if (!reader.number(value, number)) return;
        if (!setter->second(layer, number))
            return reader.fault("'" + std::string(key) + "' cannot be " + std::string(value));
    }
    // Checked after all keys, since "for" may follow the edges. The small tolerance absorbs
    // rounding: 0.1 + 0.2 is slightly more than 0.3 in doubles. With for=0.02 the default edges
    // total 0.022, so both become 0.005.
    if (layer.attack + layer.release > layer.duration * 1.0001) {
        if (shaped) return reader.fault("attack and release are longer than the layer");
        // The default edges shrink to fit a very short layer.
        layer.attack = layer.release = layer.duration / 4;
    }
    recipe.layers.push_back(layer);
}

void finish(Reader& reader, EffectRecipe& recipe, std::vector<EffectRecipe>& out) {
    const int line = reader.line;
    // Faults about the recipe as a whole are reported at its effect line; the reading position is
    // put back afterwards.
    reader.line = recipe.line;
    // A recipe with a faulty line is dropped already; only its first fault is told.
    if (reader.failed) {
    } else if (recipe.layers.empty())
        reader.fault("effect '" + recipe.event + "' has no layers");
    else if (recipe.loop > 0 && recipe.length <= 0)
        reader.fault("a looping effect needs a length");
    else if (recipe.loop > 0 && recipe.loop > recipe.length / 2)
        reader.fault("the loop's fade is over half its length");
    reader.line = line;
    // The recipe is left moved from, so the caller must assign a fresh one before filling it
    // again.
    if (!reader.failed) out.push_back(std::move(recipe));
    reader.failed = false;
}

}  // namespace

std::vector<EffectRecipe> parseEffectRecipes(std::string_view text, const std::filesystem::path& file,
                                             Problems& problems) {
    std::vector<EffectRecipe> out;
    Reader reader{file, problems};
    EffectRecipe recipe;
    bool open = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++reader.line;
        // Comments go before the line is split, so an event name cannot contain a hash sign.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> parts = words(line);
        if (parts.empty()) continue;
        const std::string_view keyword = parts[0];
        if (keyword == "effect") {
            if (open) finish(reader, recipe, out);
            recipe = EffectRecipe{};
            recipe.line = reader.line;
            reader.failed = false;
            open = true;
            // Event names hold spaces: the name is the rest of the line.
            const size_t name = line.find(parts.size() > 1 ? parts[1] : "");
            recipe.event = parts.size() > 1 ? std::string(line.substr(name)) : std::string();
            while (!recipe.event.empty() && (recipe.event.back() == ' ' || recipe.event.back() == '\t'))
                recipe.event.pop_back();
            if (recipe.event.empty()) reader.fault("an effect needs the name of its event");
            continue;
        }
        if (!open) {
            reader.fault("'" + std::string(keyword) + "' before the first effect");
            continue;
        }
        if (keyword == "tone" || keyword == "noise") {
            readLayer(reader, parts, recipe);
        } else if (keyword == "length" || keyword == "loop" || keyword == "level") {
            double value = 0;
            if (parts.size() != 2) {
                reader.fault("'" + std::string(keyword) + "' takes one number");
            } else if (reader.number(parts[1], value)) {
                // Level must lie from -60 to -3 dB; length and loop must be above 0 and at most 60
                // seconds. A refused value is still stored below, but the fault drops the recipe.
                const bool fine = keyword == "level" ? value <= -3 && value >= -60 : value > 0 && value <= 60;
                if (!fine) reader.fault("'" + std::string(keyword) + "' cannot be " + std::string(parts[1]));
                (keyword == "length" ? recipe.length
                 : keyword == "loop" ? recipe.loop
                                     : recipe.level) = value;
            }
        } else {
            reader.fault("unknown word '" + std::string(keyword) + "'");
        }
    }
    // The last recipe has no following effect line to close it.
    if (open) finish(reader, recipe, out);
    return out;
}

std::vector<int16_t> renderEffect(const EffectRecipe& recipe) {
    double total = recipe.length;
    if (total <= 0)
        for (const SynthLayer& layer : recipe.layers) total = std::max(total, layerEnd(layer));
    const auto length = static_cast<size_t>(std::lround(total * kEffectRate));
    const auto fade = static_cast<size_t>(std::lround(recipe.loop * kEffectRate));
    // A loop renders its fade's worth of extra sound: length 2 and loop 0.5 give 44100 + 11025
    // samples, and wrapping returns 44100.
    std::vector<double> mix(length + fade);
    // Scattered copies spread over the extra tail too, so the part folded over the head is not
    // left empty of them.
    for (const SynthLayer& layer : recipe.layers) addLayer(layer, total + recipe.loop, mix);
    if (fade > 0) mix = wrapped(mix, length, fade);
    return levelled(mix, kEffectRate, 1, recipe.level, recipe.loop > 0);
}

Loudness measureLoudness(const std::vector<int16_t>& samples, int rate, int channels) {
    Loudness out;
    if (samples.empty()) return out;
    // The floor of -120 dB meets the formula exactly at 1e-6 and keeps silence away from the
    // logarithm of zero.
    auto db = [](double x) { return x > 1e-6 ? 20 * std::log10(x) : -120.0; };
    double peak = 0, sum = 0;
    for (int16_t s : samples) {
        const double x = s / 32768.0;
        peak = std::max(peak, std::abs(x));
        sum += x * x;
    }
    const size_t window = static_cast<size_t>(kWindowSeconds * rate) * channels;
    double loudest = 0, windowSum = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i] / 32768.0;
        windowSum += x * x;
        if (i >= window) {
            const double old = samples[i - window] / 32768.0;
            windowSum -= old * old;
        }
        loudest = std::max(loudest, windowSum / static_cast<double>(std::min(window, i + 1)));
    }
    out.peakDb = db(peak);
    out.rmsDb = db(std::sqrt(sum / samples.size()));
    out.loudestDb = db(std::sqrt(std::max(loudest, 0.0)));
    return out;
}

// One gain is applied to all samples, so their balance is kept. Silent input gets a gain of zero
// and stays silent.
std::vector<int16_t> levelled(const std::vector<double>& samples, int rate, int channels, double levelDb,
                              bool whole) {
    double peak = 0, sum = 0, loudest = 0, windowSum = 0;
    const size_t window = std::max<size_t>(1, static_cast<size_t>(kWindowSeconds * rate) * channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        sum += samples[i] * samples[i];
        windowSum += samples[i] * samples[i];
        if (i >= window) windowSum -= samples[i - window] * samples[i - window];
        // Only full windows count, so a loud first sample is not taken for a loud window. A sound
        // shorter than the window is averaged over its own length.
        if (i + 1 >= window || i + 1 == samples.size())
            loudest = std::max(loudest, windowSum / static_cast<double>(std::min(window, i + 1)));
    }
    const double measured = std::sqrt(whole ? sum / std::max<size_t>(1, samples.size()) : loudest);
    double gain = measured > 0 ? std::pow(10.0, levelDb / 20) / measured : 0;
    // The smaller gain wins. At -15 dB with 0.1 measured, the gain would be 1.78, but a peak of
    // 0.6 limits it to 0.891 / 0.6, about 1.49.
    if (peak > 0) gain = std::min(gain, std::pow(10.0, kPeakCeilingDb / 20) / peak);
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] * gain * 32767), -32767L, 32767L));
    return out;
}

}  // namespace pack
