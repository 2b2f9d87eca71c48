/*
 * Lists the picture sheets together with the named cells cut from them. Each .def file under
 * cells/ is expanded through CELL into the cell list of one sheet. The hero portraits are added
 * after the other sheets and share a single cell table.
 */
#include "game/data/sheets.h"

// Makes one NamedCell initializer from a table line. The name becomes text through #name, and the
// trailing comma lets the lines follow one another inside the braces.
#define CELL(name, x, y, width, height, caption) {#name, {x, y, width, height}, caption},

namespace {

std::vector<Sheet> pictureSheets() {
    return {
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
        {"i_06.png",
         {
#include "game/data/cells/crafting_glow.def"
         }},
        {"i_07.png",
         {
#include "game/data/cells/crafting_flare.def"
         }},
        {"skill_icon.png",
         {
#include "game/data/cells/skills.def"
         }},
        {"i_04.png",
         {
#include "game/data/cells/title.def"
         }},
        {"pad_touch.png",
         {
#include "game/data/cells/touch_diagram.def"
         }},
        {"pad_key.png",
         {
#include "game/data/cells/pad_diagram.def"
         }},
        {"worldmap.png",
         {
#include "game/data/cells/world_map.def"
         }},
    };
}
}  // namespace

// Built once on the first call: 15 sheets from pictureSheets, then 24 portraits, 39 in all.
std::span<const Sheet> sheets() {
    static const std::vector<Sheet> all = [] {
        std::vector<Sheet> sheets = pictureSheets();
        // Every hero portrait is cut the same way: class heroes 0-5, then the named heroes.
        static constexpr std::string_view kNames[] = {
            "face_0.png",  "face_1.png",  "face_2.png",  "face_3.png",  "face_4.png",  "face_5.png",
            "face_6.png",  "face_7.png",  "face_8.png",  "face_9.png",  "face_10.png", "face_11.png",
            "face_12.png", "face_13.png", "face_14.png", "face_15.png", "face_16.png", "face_17.png",
            "face_18.png", "face_19.png", "face_20.png", "face_21.png", "face_22.png", "face_23.png"};
        // The portrait table is expanded once here, so CELL must stay defined until after this
        // function.
        const std::vector<NamedCell> cells = {
#include "game/data/cells/faces.def"
        };
        // Each portrait gets its own copy of the cells, so a change in faces.def reaches all 24.
        for (const std::string_view name : kNames) sheets.push_back({name, cells});
        return sheets;
    }();
    return all;
}

#undef CELL
