#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/character/character_pool.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/item/item_pool.h"
#include "game/item/map_items.h"
#include "game/story/npc_pool.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_files.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "game/world/map_tiles.h"
#include "game/world/map_warps.h"
#include "game/world/spawner.h"
#include "game/world/world_links.h"
#include "host/files.h"
#include "pack/fixture.h"
#include "pack/maps.h"
#include "runtime/random.h"

namespace world_testing {

namespace fs = std::filesystem;

/// The repository's content folder.
inline fs::path repoContent() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

/// What the map load asked of the spawner and the NPC pool.
struct Spawn {
    int kind, x, y, time, id;
    bool operator==(const Spawn&) const = default;
};
struct Npc {
    int type, data, level, x, y;
    bool operator==(const Npc&) const = default;
};
/// The spawn points the map load has added.
inline std::vector<Spawn> spawns() {
    std::vector<Spawn> out;
    for (int i = 0; i < GenData_nCount; ++i) {
        const uint32_t p = GenData_nData[i];
        out.push_back({GenDataWord::Kind::get(p), GenDataWord::X::get(p), GenDataWord::Y::get(p),
                       GenDataWord::Respawn::get(p), GenDataWord::Id::get(p)});
    }
    return out;
}
/// The NPCs of the pool in slot order, -1 for the cell of one that is not on the map.
inline std::vector<Npc> npcs() {
    std::vector<Npc> out;
    for (const NPCRecord& npc : npcPool) {
        if (npc.isFree()) continue;
        const int x = npc.tileX == kUnplaced ? kNone : npc.tileX,
                  y = npc.tileY == kUnplaced ? kNone : npc.tileY;
        out.push_back({npc.objectType, npc.npcData, npc.level, x, y});
    }
    return out;
}

/// The "map ID" or "piece ID" that a map source opens with, or empty.
inline std::string sourceHead(const std::string& text) {
    std::istringstream in(text);
    for (std::string kind, id; in >> kind;) {
        if (kind.starts_with('#')) {
            std::getline(in, kind);
            continue;
        }
        return (kind == "map" || kind == "piece") && in >> id ? kind + " " + id : std::string();
    }
    return {};
}

/// Blank tables with one tile group for every id, the terrains and maps of the repository, and the
/// extra map sources given.
inline pack::Content worldContent(std::initializer_list<pack::CellEdit> cells = {},
                                  std::initializer_list<std::pair<std::string, std::string>> maps = {}) {
    pack::Content content = pack::blankContent();
    for (const auto& entry : fs::directory_iterator(repoContent() / "maps")) {
        std::ifstream in(entry.path());
        content.mapFiles[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    // A test's own map takes the place of whatever the repository authors under that id.
    for (const auto& [name, text] : maps) {
        const std::string head = sourceHead(text);
        std::erase_if(content.mapFiles,
                      [&](const auto& file) { return !head.empty() && sourceHead(file.second) == head; });
        content.mapFiles[name] = text;
    }
    // The repository's maps place NPCs and monsters by key; the rows themselves stay padding.
    static const pack::Content repository = [] {
        pack::Problems ignored;
        return pack::readContent(repoContent(), ignored);
    }();
    for (const Table* named : {&NPCData, &Monster})
        content.tables[std::string(named->name)].keys = repository.tables.at(std::string(named->name)).keys;
    pack::edit(content, {{TileGrp, 0, "nEnd", 65535}});
    pack::edit(content, cells);
    return content;
}

/// Everything of the world back to a fresh game, with links that record spawners and NPCs.
inline void resetWorld() {
    MapLoad_Reset();
    Camera_Reset();
    CharMan_Init();
    ItemMan_Init();
    ItemMap_Init();
    Map_nID = kNone;
    nGameState = GAMESTATE_FIELD;
    RandSeed(11);
    Spawner_Reset();
    NPCMan_Init();
}

/// The bundle of some content in a folder of its own, which the game's resources read, and its
/// tables in the arena.
class WorldBundle {
public:
    const pack::Bundle& build(const pack::Content& content) {
        pack::Problems problems;
        bundle_ = pack::buildBundle(content, problems);
        for (const pack::Problem& problem : problems.list)
            ADD_FAILURE() << problem.file << ": " << problem.reason;
        folder_ = fs::temp_directory_path() / ("velmor-world-" + std::to_string(getpid()));
        pack::writeChanged(bundle_, folder_);
        host::setBundleDir(folder_);
        EXPECT_TRUE(pack::loadIntoArena(content, bundle_));
        resetWorld();
        return bundle_;
    }
    ~WorldBundle() {
        resetMapFiles();
        MapLoad_Reset();
        if (folder_.empty()) return;
        host::setBundleDir({});
        fs::remove_all(folder_);
    }

private:
    pack::Bundle bundle_;
    fs::path folder_;
};

/// A map source: "map <id> <key>", the repository's terrains by their characters, the grid rows and
/// objects ("npc 140 3 4").
inline std::string mapSource(int id, const std::vector<std::string>& grid,
                             const std::vector<std::string>& objects = {}) {
    std::string text = "map " + std::to_string(id) + " test_map_" + std::to_string(id) +
                       "\nlegend\n. grass\n# wall\n~ water\ngrid\n";
    for (const std::string& row : grid) text += row + "\n";
    if (!objects.empty()) text += "objects\n";
    for (const std::string& object : objects) text += object + "\n";
    return text;
}

/// A rows x columns grid of grass.
inline std::vector<std::string> grassGrid(int width, int height) {
    return std::vector<std::string>(static_cast<size_t>(height),
                                    std::string(static_cast<size_t>(width), '.'));
}

}  // namespace world_testing
