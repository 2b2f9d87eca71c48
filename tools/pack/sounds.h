#pragma once

#include "bundle.h"
#include "platform/sound_project.h"

// The sound project and its samples. Until effects and tunes are authored, every event gets a
// stand-in of its own: a short falling tone for an effect, a few bars of arpeggio for a tune and a
// soft hum for an ambience, so that a missing sound is heard as such and not as silence.

namespace pack {

/// Sample file of an effect or tune row, relative to the project's folder.
std::string soundSampleName(GroupKind kind, int row);

/// A mono 16-bit WAV file of the given samples at `rate` per second.
Bytes waveFile(const std::vector<int16_t>& samples, int rate);

/// "Velmor.fev" and its samples; each stand-in sample counts as a placeholder.
void buildSounds(const Content& content, Bundle& bundle, Problems& problems);

}  // namespace pack
