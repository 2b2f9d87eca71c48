#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bundle.h"

// The heroes' portraits. content/art/portraits/portraits.svg holds the layers a portrait is built
// from (backgrounds, attire, heads, hair, beards, headgear), each drawn in the same 116 x 116 box;
// faces.txt builds every hero's portrait from them, bottom layer first, with colour ramps swapped
// for that hero (hair, skin, attire), so that the twenty-four faces come from one drawing:
//
//     ramp hair black #15121a #2a2230 #40364a #5c5068    a ramp: its kind, its name and its
//                                                        colours; the first ramp of a kind is the
//                                                        one the drawing uses
//     face 6 tarrant back body-knight head hair-crop beard-full | hair=black skin=fair
//     speaker 0 oren body-lamplighter head ... | hair=silver      one of the eight speakers
//
// pack turns each hero's portrait into the face sheet "face_N.png" that the game cuts: the face at
// 47 pixels (plain, chosen, living), at 116 and at 32, and at 47 and 32 fallen (greyed and
// darkened). The six class heroes stand, large and without their background, in "c_0N.png" beside
// the dialogue of events, and the speakers on the other side in "npc_01.png" to "npc_03.png".

namespace pack {

inline constexpr int kPortraitSize = 116;
inline constexpr int kPortraitFaces = 24;
inline constexpr int kPortraitSpeakers = 8;

struct PortraitRamp {
    std::string kind, name;
    std::vector<std::string> colours;  // "#rrggbb", dark to light
};

struct PortraitFace {
    int line = 0;
    bool speaker = false;  // one of the eight speakers, not a hero
    int number = -1;
    std::string key;
    std::vector<std::string> layers;           // drawn first to last
    std::map<std::string, std::string> swaps;  // ramp kind -> ramp name
};

struct PortraitBook {
    std::vector<PortraitRamp> ramps;
    std::vector<PortraitFace> faces;
};

/// Reads faces.txt; faults (a bad line, an unknown ramp, a face out of range or given twice, a
/// ramp whose colour count differs from the drawn ramp of its kind) are problems at their lines.
std::optional<PortraitBook> readPortraitBook(const std::filesystem::path& file, Problems& problems);

/// The face sheets, hero pictures and speaker sheets of every portrait that faces.txt gives, into
/// `bundle`; a layer that the drawing lacks is a problem. A speaker sheet some of whose speakers
/// are not drawn yet shows a stand-in in their place. Nothing when the content has no portraits.
void buildPortraits(const std::filesystem::path& contentRoot, Bundle& bundle, Problems& problems);

}  // namespace pack
