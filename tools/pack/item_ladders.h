#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content.h"

// Equipment that climbs in level is authored as families in content/tables/item_ladders.tsv: one
// line names a class, the ids its rungs take, the levels they span and the keys of the rungs in
// rising order. Reading the content expands each family into ordinary rows of the item table (and,
// for kinds with fixed options, rows of the fixed-option table), which every other check then sees
// as if they had been written out one by one.

namespace pack {

/// Adds the rungs of every family to the item and fixed-option rows of `content`.
void expandItemLadders(Content& content, Problems& problems);

/// What the drops and the heroes rely on from the equipment as a whole: every hero finds gear for
/// each slot it can fill from level 1 up to the top levels without a long gap; every level window of
/// a random equipment drop holds a kind; kinds with fixed options have them and only they do; and
/// no two pieces of equipment share a name.
void checkItemLadders(const Content& content, Problems& problems);

}  // namespace pack
