#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content.h"

// The effects are synthesised from short recipes, several to a file:
//
//     effect Menuok                 # the event it is for
//     level -15                     # loudest 50 ms, in dB below full scale (optional)
//     tone wave=sine freq=880 to=1320 for=0.08 attack=0.002 release=0.05 gain=0.5
//     noise for=0.03 highpass=2000 gain=0.2
//
// Each `tone` or `noise` line adds a layer; the effect lasts until its last layer ends (or
// `length` seconds). A looping effect names `loop SECONDS`: it lasts `length` and its tail is
// crossfaded over its head, so that it wraps without a click.

namespace pack {

inline constexpr int kEffectRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// One sound of an effect; times are in seconds from the effect's start.
struct SynthLayer {
    Wave wave = Wave::Sine;
    double at = 0, duration = 0.1;
    double freq = 440, to = 0;  // `to` > 0 sweeps the pitch there over the layer
    double attack = 0.002, release = 0.02;
    double decay = 0;  // > 0: falls by e every `decay` seconds after the attack
    double gain = 0.5;
    double lowpass = 0, highpass = 0;        // cut-offs in Hz; 0 for none
    double fmRatio = 0, fmIndex = 0;         // a modulator at freq * ratio, for bells and metal
    double tremolo = 0, depth = 0.5;         // a swell of `tremolo` Hz
    double vibrato = 0, vibratoDepth = 0.3;  // semitones
    int repeat = 1;                          // copies, `every` seconds apart, each `step` semitones up
    double every = 0.1, step = 0;
    int scatter = 0;    // copies at seeded random times over the effect instead
    double jitter = 0;  // semitones of random pitch for scattered copies
    uint32_t seed = 1;
};

struct EffectRecipe {
    std::string event;
    int line = 0;  // where the recipe starts
    double length = 0;
    double loop = 0;  // crossfade in seconds; 0 for a one-shot
    double level = -15;
    std::vector<SynthLayer> layers;
};

/// Reads every recipe of a file; each fault is a problem at its line, and a faulty recipe is left
/// out.
std::vector<EffectRecipe> parseEffectRecipes(std::string_view text, const std::filesystem::path& file,
                                             Problems& problems);

/// Samples at kEffectRate, levelled as the recipe asks and never beyond -1 dB; the same recipe gives
/// the same samples on every run.
std::vector<int16_t> renderEffect(const EffectRecipe& recipe);

struct Loudness {
    double peakDb = -120;     // below full scale
    double rmsDb = -120;      // over the whole sound
    double loudestDb = -120;  // the loudest window of 50 ms
};
Loudness measureLoudness(const std::vector<int16_t>& samples, int rate, int channels = 1);

/// Scales samples so that their loudest 50 ms (or, for `whole`, their RMS) sits at `levelDb`, with
/// the peak kept at or below -1 dB.
std::vector<int16_t> levelled(const std::vector<double>& samples, int rate, int channels, double levelDb,
                              bool whole);

}  // namespace pack
