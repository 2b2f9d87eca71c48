#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bundle.h"
#include "content.h"

// Effect pictures: content/art/effects/NAME.fx lays out named image sets of an effect pack, each
// image a few layers of an SVG drawing, each placed, turned, scaled and dimmed.
//
//     pack effect_common.tve       the pack that the sets below go into
//     drawing hits.svg             the drawing beside the script
//     canvas 48 48                 the size each image is drawn at before it is cut
//     origin 24 24                 the canvas point that becomes the image's hot spot
//     ink on                       outline the images of the sets below (off by default)
//     set imgEffect_Hit            a set: the frames that follow, in order
//     frame burst scale 0.5        one image: layers separated by ";", each with its placement:
//     frame burst turn 45 ; ring dim 2   scale S, sx S, sy S, turn DEGREES (about the middle of
//                                  what the layer draws, or about X Y on the canvas), move DX DY,
//                                  flip (mirrored), dim N (N steps down its ramp;
//                                  colours below the ramp's foot vanish), ink (outlined alone)
//     frame -                      an image with nothing drawn (one clear pixel)
//
// The game draws each set by fixed image numbers, so pack refuses a set whose image count differs
// from the count the game draws, a set drawn twice, a set that is no set of that pack, and a layer
// the drawing lacks.

namespace pack {

/// Drawn image sets by pack file and then entry.
using DrawnSets = std::map<std::string, std::map<std::string, std::vector<Bytes>>>;
/// The images a set of a pack must hold, or -1 for a set the game does not load.
using ImagesNeeded = int (*)(const std::string& file, const std::string& entry);

/// Every set that the scripts (*.fx) of `folder` draw, each held to the count `imagesNeeded` gives;
/// faults go to `problems`. Other families of palette pictures share the effects' script format.
DrawnSets renderImageScripts(const std::filesystem::path& folder, const std::filesystem::path& paletteFile,
                             ImagesNeeded imagesNeeded, Problems& problems);
/// Writes a contact sheet "fx_ENTRY.png" of each set the scripts of `scripts` draw into `folder`; 1
/// when the art has faults.
int writeImageScriptSheets(const std::filesystem::path& scripts, const std::filesystem::path& paletteFile,
                           ImagesNeeded imagesNeeded, const std::filesystem::path& folder);

/// Every effect set drawn, by pack file and then entry; faults go to `problems`.
DrawnSets renderEffects(const std::filesystem::path& contentRoot, Problems& problems);

/// The images each effect set must hold: what the game's drawing indexes, or for the sets freed by
/// a fixed count, that count. -1 for a set the game does not load.
int effectImagesNeeded(const std::string& file, const std::string& entry);

/// True for the packs built here rather than from the figures.
bool isEffectPack(const std::string& file);

/// Writes the effect packs into the bundle: drawn sets as drawn, every other set of those packs as
/// counted stand-ins.
void buildEffectPacks(const Content& content, Bundle& bundle, Problems& problems);

/// Writes a contact sheet of each drawn effect set into `folder`; 1 when the art has faults.
int writeEffectSheets(const std::filesystem::path& contentRoot, const std::filesystem::path& folder);

}  // namespace pack
