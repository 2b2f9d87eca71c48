#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content.h"
#include "render_cache.h"
#include "runtime/byte_stream.h"
#include "synth.h"

// The tunes are scores in ABC notation, played through the General MIDI sound font and encoded as
// Ogg Vorbis:
//
//     score.abc --abc2midi--> tune.mid --fluidsynth--> 44.1 kHz stereo --levelled, looped--> ffmpeg
//
// The music's length, read from the MIDI file, is the loop: whatever rings on past it (the last
// notes' release, the reverb) is mixed back over the opening, so that the end runs on into the
// start. Rendering takes seconds, so each result is kept in a cache folder under a key made from
// the score and the whole recipe, and made again only when either changes.

namespace pack {

inline constexpr int kTuneRate = 44100;
inline constexpr int kTuneChannels = 2;
/// RMS of every tune, in dB below full scale.
inline constexpr double kTuneLevelDb = -18;

/// The programs and sound font a tune is made with; tests may point them elsewhere.
struct TuneTools {
    std::string abc2midi = "abc2midi";
    std::string fluidsynth = "fluidsynth";
    std::string ffmpeg = "ffmpeg";
    std::filesystem::path soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
};

/// Everything a tune's bytes depend on but the score: when it changes, every tune is remade.
std::string tuneRecipe(const TuneTools& tools);

/// The Ogg file of a score, from the cache or freshly made. Nothing when it cannot be made, with the
/// reason (at the score's line, where the score is at fault) in `problems`.
std::optional<Bytes> renderTune(const std::filesystem::path& score, Problems& problems,
                                const TuneTools& tools = {});

/// Seconds from the start of a standard MIDI file to the end of its last note; nothing when the
/// file is malformed.
std::optional<double> midiLength(ByteView midi);

/// Interleaved frames cut to `loopFrames`, everything after that added back over the start.
std::vector<double> foldTail(const std::vector<double>& samples, size_t loopFrames, int channels);

}  // namespace pack
