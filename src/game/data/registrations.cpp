/*
 * Builds the ordered list that ties each value of the archive index to the handle it fills. The
 * macros below turn registration_list.def into Registration rows, and the header expands the same
 * list into the global handles. Binding and resetting both walk these rows and pick the target by
 * kind: a column's own handle, a whole set, or a single handle.
 */
#include "game/data/registrations.h"

#include <algorithm>
#include <vector>

#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/help.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "runtime/media_arena.h"

namespace {
using Kind = RegistrationKind;

// Built on the first call and not changed afterwards, so spans from registrations() stay valid.
const std::vector<Registration>& list() {
    static const std::vector<Registration> all = [] {
        std::vector<Registration> out;
#define IMAGE(global) out.push_back({.name = #global, .kind = Kind::Image, .single = &global});
// The capacity only matters where the header declares the pool; the span here takes its records
// directly.
#define IMAGES(global, capacity) \
    out.push_back({.name = #global, .kind = Kind::ImageSet, .set = global.records});
#define COLUMN(packed) out.push_back({.name = #packed, .kind = Kind::Column, .column = &packed});
#define TEXTS(list) out.push_back({.name = #list, .kind = Kind::Texts, .set = list.handles, .texts = &list});
#define TEXT(global) out.push_back({.name = #global, .kind = Kind::Text, .single = &global});
// Points at one handle inside WV_CONST_STRING, so binding a phrase fills that row of the text
// column.
#define PHRASE(global, number)                                 \
    out.push_back({.name = #global,                            \
                   .kind = Kind::Phrase,                       \
                   .single = &WV_CONST_STRING.handles[number], \
                   .texts = &WV_CONST_STRING,                  \
                   .row = number});
#define KEY_TABLE(global) out.push_back({.name = #global, .kind = Kind::KeyTable, .single = &global});
// Carries a column besides its slot, but as the kind is not Column, the index value goes to the
// slot.
#define COMPILED(slot, compiled) \
    out.push_back({.name = #slot, .kind = Kind::Compiled, .single = &slot, .column = &compiled});
#define UNREAD(slot) out.push_back({.name = #slot, .kind = Kind::Unread, .single = &slot});
#define UNREAD_SET(slot) out.push_back({.name = #slot, .kind = Kind::UnreadSet, .set = slot.records});
#include "game/data/registration_list.def"
        return out;
    }();
    return all;
}

}  // namespace

std::span<const Registration> registrations() {
    return list();
}

void WV_initializeMediaDataOffsetList(ByteReader& index) {
    // The index is read in sequence with no names to check, so a row added, dropped or moved in
    // the list shifts what the later rows receive.
    for (const Registration& entry : list()) {
        if (entry.kind == Kind::Column)
            WV_initializeMediaDataOffsetSingle(entry.column->handle, index);
        else if (entry.isSet())
            WV_initializeMediaDataOffsetArray(entry.set, index);
        else
            WV_initializeMediaDataOffsetSingle(*entry.single, index);
    }
}

void resetRegistrations() {
    for (const Registration& entry : list()) {
        if (entry.kind == Kind::Column)
            entry.column->handle = {};
        else if (entry.isSet())
            std::ranges::fill(entry.set, MediaHandle{});
        else
            *entry.single = {};
    }
}
