#include "game/data/sheets.h"

#define CELL(name, x, y, width, height, caption) {#name, {x, y, width, height}, caption},

std::span<const Sheet> sheets() {
    static const std::vector<Sheet> all = {
        {"i_05.png",
         {
#include "game/data/cells/backdrop.def"
         }},
        {"022.png",
         {
#include "game/data/cells/boxes.def"
         }},
        {"033.png",
         {
#include "game/data/cells/frames.def"
         }},
        {"item.png",
         {
#include "game/data/cells/items.def"
         }},
        {"011.png",
         {
#include "game/data/cells/labels.def"
         }},
        {"i_03.png",
         {
#include "game/data/cells/overlay.def"
         }},
        {"i_01.png",
         {
#include "game/data/cells/pad.def"
         }},
        {"i_00.png",
         {
#include "game/data/cells/settings.def"
         }},
        {"skill_icon.png",
         {
#include "game/data/cells/skills.def"
         }},
        {"i_04.png",
         {
#include "game/data/cells/title.def"
         }},
        {"worldmap.png",
         {
#include "game/data/cells/world_map.def"
         }},
    };
    return all;
}

#undef CELL
