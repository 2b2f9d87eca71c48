#pragma once

#include "bundle.h"
#include "platform/sound_project.h"

// The sound project and its samples. Effects come from the recipes of content/sound/effects.txt,
// tunes from the scores content/sound/tunes/<event>.abc (the event's name in lower case, e.g.
// "bgm_title.abc"). A sound nobody has authored yet gets a stand-in of its own, counted as a
// placeholder: a short falling tone for an effect, a few bars of arpeggio for a tune and a soft hum
// for an ambience, so that a missing sound is heard as such and not as silence.

namespace pack {

inline constexpr const char* kEffectRecipesFile = "sound/effects.txt";
inline constexpr const char* kTuneScoresFolder = "sound/tunes";

/// Sample file of an effect row or a stand-in tune, relative to the project's folder.
std::string soundSampleName(GroupKind kind, int row);
/// Sample file of a tune made from its score.
std::string tuneSampleName(int row);
/// The score that makes tune `row`, relative to the content folder.
std::string tuneScoreName(int row);

/// A 16-bit WAV file of the given samples at `rate` per second, channels interleaved.
Bytes waveFile(const std::vector<int16_t>& samples, int rate, int channels = 1);

/// "Velmor.fev" and its samples; each stand-in sample counts as a placeholder.
void buildSounds(const Content& content, Bundle& bundle, Problems& problems);

}  // namespace pack
