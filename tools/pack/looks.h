#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bundle.h"
#include "content.h"

// Worn gear on the heroes. An item names a look (items.tsv nLook, a row of item_looks.tsv); the look
// is one drawing, content/art/figures/looks/KEY.svg, laid over the hero figures the way their own
// parts are (see figures.h). pack draws it for every hero class that may wear the item, from that
// class's rig, so that each image of the look lies exactly over the body image of the same number.
//
// The game finds a look's pack by name: "ID_CLASS" (look row and hero class), with "ID_CLASS_1" and
// "ID_CLASS_2" for the two-pose looks: the knight's mail and crowns (one- and two-handed stance)
// and the thief's blades (off hand, then main hand).

namespace pack {

/// The part slot a wear slot shows in (0 head, 1 body, 2 off hand, 3 main hand), or -1.
int partOfWearSlot(int wearSlot);

/// The pack name of each look by item and hero column (item x 24 + column), "" for none.
std::vector<std::string> partsInfoNames(const Content& content);

/// The image packs of every look that an item wears, and the checks on looks and items.
void buildLookPacks(const Content& content, Bundle& bundle, Problems& problems);

/// The generated source of the look names the game compiles in.
std::string partsInfoSource(const Content& content);

/// Contact sheets of every look over the body it was drawn for; 1 when the art has faults.
int writeLookSheets(const Content& content, const std::filesystem::path& folder);

}  // namespace pack
