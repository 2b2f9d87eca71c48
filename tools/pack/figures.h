#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bundle.h"

// Posed figures: content/art/figures/NAME.rig names an SVG drawing whose layers are body parts, one
// set of layers a view (down, left, up; right is the left view mirrored by the game), the joints
// they turn about, and the poses of every frame. pack renders each frame's parts in the view's
// order into the image packs the characters load.
//
//     drawing knight.svg           the drawing beside the rig
//     canvas 48 64                 the size each image is drawn at before it is cut
//     origin 8 8                   the canvas point that lands on the character's origin
//     foot 32 60                   the point a lying figure turns about ("turn" channel)
//     joint left armF 22 33        where a part of a view turns (part names are the drawing's
//                                  layer ids after the view: "left-armF")
//     order left armB legB legF torso armF    the parts of a view, drawn first to last
//     head head                    the parts drawn into the head pack instead of the body pack
//     pose walk1 legF 25 legB -25 bob -1      channels of a pose (see figures.cpp); "down:armF 50"
//                                  swings a part in one view only
//     body knight.tve imgChar      a body pack: the lying figure, three views of each frame,
//                                  then the three shadows (layers "down-shadow"...)
//     heads class_0.tve imgHead    the matching head pack: the same images without shadows
//     heads class_6.tve imgHead tarrant.svg    another head in the same poses, from that drawing's
//                                  head layers
//     frames stand stand ...       the pose of each frame of the packs above
//     monster wolf.tve imgMon      a monster pack: every variant's frames, then the shadows
//     variant stone=earth fur=...  one colour variant: ramps of the palette swapped for others
//     variant from aurel.rig       a variant that is a figure of its own: every frame of that rig
//                                  (its drawing, canvas, joints, poses and as many frames, but no
//                                  packs), with any swaps that follow; the shadows stay this rig's
//     still npc.tve imgNPC 72      a pack of still images, each a layer of the drawing as drawn
//     image 0 elder                image 0 of that pack: the layer "elder", inked
//     shadow 69 shadow-round       image 69: the layer "shadow-round", without ink
//
// A lying figure is the pose "lying" of the down view. A still pack's images that the rig does
// not give stay stand-ins.

namespace pack {

struct RenderedPack {
    std::string entry;
    std::vector<Bytes> images;
    std::filesystem::path source;
    /// Images of the pack that nobody has drawn yet (a still pack's gaps).
    int standIns = 0;
    /// A monster pack's colour variants and frames a variant; 0 for other packs.
    int variants = 0, frames = 0;
};

/// Every pack the rigs describe, by file name; faults go to `problems`, with the rig's line.
std::map<std::string, RenderedPack> renderFigures(const std::filesystem::path& contentRoot,
                                                  Problems& problems);

/// A contact sheet of a pack (each image on a green ground, at three times its size), with the
/// images of `over` laid on the images of the same number; for looking at.
Bytes figureSheet(const std::vector<Bytes>& images, int columns, const std::vector<Bytes>& over = {});

}  // namespace pack

namespace pack {
/// Writes a contact sheet of every drawn pack and tile set into `folder`; 1 when the art has faults.
int writeSheets(const std::filesystem::path& contentRoot, const std::filesystem::path& folder);
}  // namespace pack

namespace pack {
/// A worn look to draw over a hero rig: the drawing's layer "VIEW-PART" lies over that part of the
/// figure and "VIEW-PART-under" beneath it, and both move with it.
struct GearPack {
    std::string file;               // the pack written, with its entry "imgPart"
    std::filesystem::path drawing;  // the look's drawing
    std::string body;               // the body pack whose rig poses it, such as "thief.tve"
    int part = 0;                   // 0 the head, 1 the body, 2 and 3 the hands
    bool otherHand = false;         // a main-hand look carried in the off hand
};

/// The looks' packs, by file name, each holding the images of its body pack without the shadows. A
/// head or body look holds the whole head or body in its gear (it is drawn instead of it); a hand
/// look holds only what shows of the gear in front of the body.
std::map<std::string, RenderedPack> renderGear(const std::filesystem::path& contentRoot,
                                               const std::vector<GearPack>& packs, Problems& problems);
}  // namespace pack
