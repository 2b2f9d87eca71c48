#include "map_graph.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/ids/event_commands.h"
#include "game/data/ids/services.h"
#include "game/data/tables/events.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"

namespace pack {
namespace {

constexpr int kHomeMap = 0;  // entered by warps, and left only back to where the party came from
constexpr int kJoinsEveryHeight = 6;
constexpr int kFirstOncePerVisitType = 4;  // monster types from here never give way to a wisp
constexpr int kWoodStandIn = 205, kFieldStandIn = 206;

enum Direction { kDown, kLeft, kUp, kRight, kDirections };

void step(int direction, int& x, int& y) {
    switch (direction) {
    case kDown: ++y; break;
    case kLeft: --x; break;
    case kUp: --y; break;
    case kRight: ++x; break;
    }
}

/// One map's ground, cut into stretches that a walker crosses without leaving the map. NPCs and
/// signs stand for good; spawn points do not bar the way, since their monsters move and die.
class Ground {
public:
    explicit Ground(TileRecord laid) : laid_(std::move(laid)), stretch_(cells(), -1) {
        for (int y = 0; y < laid_.height; ++y)
            for (int x = 0; x < laid_.width; ++x)
                if (passable(x, y) && stretch_[index(x, y)] < 0) label(x, y, stretches_++);
    }

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < laid_.width && y < laid_.height; }
    /// Ground that does not block, whatever stands on it.
    bool open(int x, int y) const {
        if (!inside(x, y) || info(x, y).blocking) return false;
        for (const UpperCell& upper : laid_.upper)
            if (upper.x == x && upper.y == y && upper.info.blocking) return false;
        return true;
    }
    /// Open ground with nothing placed on it: where the party may be put down.
    bool free(int x, int y) const { return open(x, y) && !objectAt(x, y); }
    /// The stretch of ground holding the cell, or -1 for a cell nobody can stand on.
    int stretchOf(int x, int y) const { return inside(x, y) ? stretch_[index(x, y)] : -1; }
    int width() const { return laid_.width; }
    int height() const { return laid_.height; }
    /// True when something standing on the cell for good would part the given cells of its
    /// stretch (the map's ways in and out) from one another: a neck the way on runs through.
    bool neck(int x, int y, const std::vector<std::pair<int, int>>& keys) const {
        const int stretch = stretchOf(x, y);
        std::vector<std::pair<int, int>> mine;
        for (const auto& [kx, ky] : keys)
            if (stretchOf(kx, ky) == stretch && !(kx == x && ky == y)) mine.push_back({kx, ky});
        if (mine.size() < 2) return false;
        std::vector<char> seen(cells(), 0);
        seen[index(x, y)] = 1;
        seen[index(mine[0].first, mine[0].second)] = 1;
        spread(mine[0].first, mine[0].second, [&](int nx, int ny) {
            if (seen[index(nx, ny)]) return false;
            seen[index(nx, ny)] = 1;
            return true;
        });
        for (const auto& [kx, ky] : mine)
            if (!seen[index(kx, ky)]) return true;
        return false;
    }
    const std::vector<MapObjectEntry>& objects() const { return laid_.objects; }

private:
    size_t cells() const { return static_cast<size_t>(laid_.width * laid_.height); }
    size_t index(int x, int y) const { return static_cast<size_t>(y * laid_.width + x); }
    const CellInfo& info(int x, int y) const { return laid_.info[index(x, y)]; }

    const MapObjectEntry* objectAt(int x, int y) const {
        for (const MapObjectEntry& object : laid_.objects)
            if (object.x == x && object.y == y) return &object;
        return nullptr;
    }
    bool passable(int x, int y) const {
        if (!open(x, y)) return false;
        const MapObjectEntry* object = objectAt(x, y);
        return !object || object->kind == static_cast<int>(MapObjectKind::MonsterSpawn);
    }
    bool joined(int x1, int y1, int x2, int y2) const {
        const int a = info(x1, y1).height, b = info(x2, y2).height;
        return a == b || a == kJoinsEveryHeight || b == kJoinsEveryHeight;
    }
    /// Walks the ground from (x0, y0) to every cell it joins that `claim` takes: `claim` marks a
    /// cell and says whether it was new.
    template <class Claim>
    void spread(int x0, int y0, Claim&& claim) const {
        std::vector<std::pair<int, int>> todo{{x0, y0}};
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            for (int d = 0; d < kDirections; ++d) {
                int nx = x, ny = y;
                step(d, nx, ny);
                if (passable(nx, ny) && joined(x, y, nx, ny) && claim(nx, ny)) todo.push_back({nx, ny});
            }
        }
    }
    void label(int x0, int y0, int stretch) {
        stretch_[index(x0, y0)] = stretch;
        spread(x0, y0, [&](int x, int y) {
            if (stretch_[index(x, y)] >= 0) return false;
            stretch_[index(x, y)] = stretch;
            return true;
        });
    }

    TileRecord laid_;
    std::vector<int> stretch_;
    int stretches_ = 0;
};

struct Place {
    int map = 0, x = 0, y = 0;
};

std::string at(const Place& place) {
    return "(" + std::to_string(place.x) + ", " + std::to_string(place.y) + ") of map " +
           std::to_string(place.map);
}

/// A way from a cell of one map to a cell of another, and the table row that makes it.
struct Way {
    Place from, to;
    const TableRows* rows;
    int row;
    std::string what;  // "warp row 20"
};

/// A stretch of ground: a map and a stretch of it.
using Node = std::pair<int, int>;

class Graph {
public:
    Graph(const Content& content, const World& world) : content_(content), world_(world) {
        addWarps();
        addLinks();
        addEventPlaces();
        addPortals();
        connect();
    }

    /// The stretches the party can walk onto from the start.
    const std::set<Node>& reached() const { return reached_; }
    /// The map where the first event places the hero, when it does.
    std::optional<int> startMap() const { return start_ ? std::optional<int>(start_->first) : std::nullopt; }
    const std::vector<Problem>& faults() const { return faults_.list; }

    /// Reached stretches from which the party cannot get back to the start, with a cell of each.
    std::vector<Place> traps() const {
        std::set<Node> back;
        if (start_) back.insert(*start_);
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [from, to] : edges_)
                if (back.contains(to) && back.insert(from).second) grew = true;
        }
        std::vector<Place> found;
        for (const Node& node : reached_)
            if (!back.contains(node)) found.push_back(entered_.at(node));
        return found;
    }

    /// NPCs, signs and spawn points on maps the party reaches that it can never come beside:
    /// walled into ground of their own, with the way in barred.
    std::vector<std::pair<Place, MapObjectEntry>> walledIn() {
        std::set<int> maps;
        for (const Node& node : reached_) maps.insert(node.first);
        std::vector<std::pair<Place, MapObjectEntry>> found;
        for (int map : maps) {
            const Ground& g = ground(map);
            auto reachedCell = [&](int x, int y) {
                const int stretch = g.stretchOf(x, y);
                return stretch >= 0 && reached_.contains(Node{map, stretch});
            };
            for (const MapObjectEntry& object : g.objects()) {
                // A spawn point's monsters come out on its own cell, or on the nearest open one when
                // it blocks; someone standing is talked to from a cell beside.
                const bool spawn = object.kind == static_cast<int>(MapObjectKind::MonsterSpawn);
                if (spawn && g.stretchOf(object.x, object.y) < 0) continue;
                bool near = spawn && reachedCell(object.x, object.y);
                for (int d = 0; d < kDirections && !near; ++d) {
                    int x = object.x, y = object.y;
                    step(d, x, y);
                    near = reachedCell(x, y);
                }
                if (!near) found.push_back({Place{map, object.x, object.y}, object});
            }
        }
        return found;
    }

    /// Spawn points on reached maps that stand in a neck between two of the map's ways in and out.
    /// The wandering stall now and then sets up on a spawn point for the visit, and there it would
    /// bar the way on.
    std::vector<std::pair<Place, MapObjectEntry>> spawnsInNecks() {
        std::set<int> maps;
        for (const Node& node : reached_) maps.insert(node.first);
        std::vector<std::pair<Place, MapObjectEntry>> found;
        std::map<int, std::vector<std::pair<int, int>>> ends;
        for (const Way& way : ways_) {
            ends[way.from.map].push_back({way.from.x, way.from.y});
            ends[way.to.map].push_back({way.to.x, way.to.y});
        }
        for (int map : maps) {
            const Ground& g = ground(map);
            for (const MapObjectEntry& object : g.objects())
                if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn) &&
                    g.stretchOf(object.x, object.y) >= 0 && g.neck(object.x, object.y, ends[map]))
                    found.push_back({Place{map, object.x, object.y}, object});
        }
        return found;
    }

private:
    const Ground& ground(int map) {
        auto it = grounds_.find(map);
        if (it == grounds_.end()) it = grounds_.emplace(map, Ground(laidOutMap(world_, map))).first;
        return it->second;
    }

    void fault(const Way& way, const std::string& reason) {
        faults_.add(way.rows->fileOf(way.row), way.rows->lineOf(way.row), way.what + ": " + reason);
    }

    bool authoredMap(const Way& way, int map) {
        if (world_.maps.contains(map)) return true;
        fault(way, "leads to map " + std::to_string(map) + ", which nobody authored");
        return false;
    }

    /// Checks both cells of a way between authored maps, and records it when they are sound.
    void add(const Way& way) {
        const Ground& from = ground(way.from.map);
        const Ground& to = ground(way.to.map);
        if (!from.free(way.from.x, way.from.y)) {
            fault(way, "its cell " + at(way.from) + " is outside, blocked or taken, so nobody takes it");
            return;
        }
        if (!to.free(way.to.x, way.to.y)) {
            fault(way, "it lands on " + at(way.to) + ", which is outside, blocked or taken");
            return;
        }
        ways_.push_back(way);
    }

    void addWarps() {
        const TableRows& rows = content_.tables.at(std::string(MapWarp.name));
        auto cell = [&](const NumberColumn& column, int row) {
            return rows.cells.at(std::string(column.field))[row];
        };
        for (int row = 0; row < MapWarp.rows; ++row) {
            if (rows.keys[static_cast<size_t>(row)].empty()) continue;
            const Place one{cell(MapWarp_nMap1, row), cell(MapWarp_nX1, row), cell(MapWarp_nY1, row)};
            const Place two{cell(MapWarp_nMap2, row), cell(MapWarp_nX2, row), cell(MapWarp_nY2, row)};
            const int dir1 = cell(MapWarp_nDir1, row), dir2 = cell(MapWarp_nDir2, row);
            const Way way{.rows = &rows, .row = row, .what = "warp row " + std::to_string(row)};
            if (!authoredMap(way, one.map) || !authoredMap(way, two.map)) continue;
            addWarpEnd(one, dir1, two, dir2, way);
            addWarpEnd(two, (dir2 + 2) % kDirections, one, (dir1 + 2) % kDirections, way);
        }
    }

    /// The game steps an arrival one cell on in its facing, except when it faces the way the warp
    /// was entered and that is not down.
    void addWarpEnd(const Place& cell, int entry, Place arrival, int facing, Way way) {
        if (entry != facing || facing == kDown) step(facing, arrival.x, arrival.y);
        way.from = cell;
        way.to = arrival;
        add(way);
    }

    void addLinks() {
        const TableRows& rows = content_.tables.at(std::string(MapLink.name));
        auto cell = [&](const NumberColumn& column, int row) {
            return rows.cells.at(std::string(column.field))[row];
        };
        for (int row = 0; row < MapLink.rows; ++row) {
            if (rows.keys[static_cast<size_t>(row)].empty()) continue;
            const int map1 = cell(MapLink_nMap1, row), map2 = cell(MapLink_nMap2, row);
            const int begin1 = cell(MapLink_nBegin1, row), end1 = cell(MapLink_nEnd1, row);
            const int begin2 = cell(MapLink_nBegin2, row), end2 = cell(MapLink_nEnd2, row);
            const bool across = cell(MapLink_nDirection, row) == 0;
            Way way{.rows = &rows, .row = row, .what = "link row " + std::to_string(row)};
            if (!authoredMap(way, map1) || !authoredMap(way, map2)) continue;
            if (end1 - begin1 != end2 - begin2 || end1 < begin1) {
                fault(way, "its stretches " + std::to_string(begin1) + "-" + std::to_string(end1) + " and " +
                               std::to_string(begin2) + "-" + std::to_string(end2) +
                               " differ in length, so part of one leads off the other");
                continue;
            }
            // Map 1's far edge meets map 2's near edge; `along` runs down the shared stretch.
            const int last1 = across ? ground(map1).width() - 1 : ground(map1).height() - 1;
            auto place = [&](int map, int edge, int along) {
                return across ? Place{map, edge, along} : Place{map, along, edge};
            };
            for (int i = 0; i <= end1 - begin1; ++i) {
                way.from = place(map1, last1, begin1 + i);
                way.to = place(map2, 0, begin2 + i);
                const size_t before = faults_.list.size();
                add(way);
                std::swap(way.from, way.to);
                if (faults_.list.size() == before) add(way);
                if (faults_.list.size() != before) break;
            }
        }
    }

    void addEventPlaces() {
        const TableRows& events = content_.tables.at(std::string(Evt.name));
        const TableRows& commands = content_.tables.at(std::string(EvtData.name));
        auto column = [](const TableRows& rows, const NumberColumn& c) -> const std::vector<int>& {
            return rows.cells.at(std::string(c.field));
        };
        for (int event = 0; event < Evt.rows; ++event) {
            const int first = column(events, Evt_nDataIndex)[event];
            const int count = column(events, Evt_nDataCount)[event];
            std::optional<int> loaded;
            for (int row = first; row < first + count && EvtData.contains(row); ++row) {
                const int command = column(commands, EvtData_nCmd)[row];
                if (command == EvtCmd::LoadMap) loaded = column(commands, EvtData_nParam2)[row];
                if (command != EvtCmd::PlaceHero || !loaded) continue;
                const int tile = column(commands, EvtData_nParam3)[row];
                const Place place{*loaded, tile >> 8 & 0xFF, tile & 0xFF};
                const Way way{.from = place,
                              .to = place,
                              .rows = &commands,
                              .row = row,
                              .what = "event " + std::to_string(event)};
                if (!authoredMap(way, place.map)) continue;
                const Ground& map = ground(place.map);
                if (map.stretchOf(place.x, place.y) < 0) {
                    fault(way, "it places the hero on " + at(place) + ", which is outside, blocked or taken");
                    continue;
                }
                if (event == 0 && !start_) {
                    start_ = Node{place.map, map.stretchOf(place.x, place.y)};
                    entered_[*start_] = place;
                } else {
                    eventPlaces_.push_back(place);
                }
            }
        }
    }

    /// A ferry or gate keeper (an NPC offering the portal service) takes the party from beside
    /// where it stands to each of its portal rows' landings on other maps. It stands where a map
    /// places it or where a scene records it as placed.
    void addPortals() {
        const TableRows& services = content_.tables.at(std::string(NPCSpec.name));
        const TableRows& portals = content_.tables.at(std::string(Portal.name));
        const TableRows& commands = content_.tables.at(std::string(EvtData.name));
        auto cells = [](const TableRows& rows, const NumberColumn& c) -> const std::vector<int>& {
            return rows.cells.at(std::string(c.field));
        };
        std::set<int> keepers;
        for (int row = 0; row < NPCSpec.rows; ++row)
            if (!services.keys[static_cast<size_t>(row)].empty() &&
                cells(services, NPCSpec_nType)[row] == static_cast<int>(NpcFunc::Portal))
                keepers.insert(cells(services, NPCSpec_nNPCData)[row]);
        if (keepers.empty()) return;
        std::vector<std::pair<int, Place>> standing;  // keeper, where it stands
        for (const auto& [id, map] : world_.maps)
            for (const MapObjectEntry& object : laidOutMap(world_, id).objects)
                if (object.kind == static_cast<int>(MapObjectKind::Npc) && keepers.contains(object.id))
                    standing.push_back({object.id, Place{id, object.x, object.y}});
        for (int row = 0; row < EvtData.rows; ++row) {
            if (!commands.lineOf(row) || cells(commands, EvtData_nCmd)[row] != EvtCmd::RecordNpcPlaced)
                continue;
            const int npc = cells(commands, EvtData_nParam1)[row],
                      map = cells(commands, EvtData_nParam2)[row];
            const int tile = cells(commands, EvtData_nParam3)[row];
            if (keepers.contains(npc) && map != 0 && world_.maps.contains(map))
                standing.push_back({npc, Place{map, tile >> 8 & 0xFF, tile & 0xFF}});
        }
        for (const auto& [npc, keeper] : standing) {
            const Ground& here = ground(keeper.map);
            std::optional<Place> beside;
            for (int d = 0; d < kDirections && !beside; ++d) {
                Place cell = keeper;
                step(d, cell.x, cell.y);
                if (here.free(cell.x, cell.y)) beside = cell;
            }
            for (int row = 0; row < Portal.rows; ++row) {
                if (portals.keys[static_cast<size_t>(row)].empty() ||
                    cells(portals, Portal_nNPCData)[row] != npc ||
                    cells(portals, Portal_nMap)[row] == keeper.map)
                    continue;
                const Place landing{cells(portals, Portal_nMap)[row], cells(portals, Portal_nX)[row],
                                    cells(portals, Portal_nY)[row]};
                Way way{.from = beside.value_or(keeper),
                        .to = landing,
                        .rows = &portals,
                        .row = row,
                        .what = "portal row " + std::to_string(row)};
                if (!authoredMap(way, landing.map)) continue;
                if (!beside) {
                    fault(way, "its keeper stands at " + at(keeper) +
                                   " with no free ground beside it to talk from");
                    continue;
                }
                add(way);
            }
        }
    }

    void connect() {
        for (const Way& way : ways_) {
            const Node from{way.from.map, ground(way.from.map).stretchOf(way.from.x, way.from.y)};
            const Node to{way.to.map, ground(way.to.map).stretchOf(way.to.x, way.to.y)};
            edges_.insert({from, to});
            arrivals_[{from, to}] = way.to;
        }
        if (!start_) return;
        std::deque<Node> todo{*start_};
        reached_.insert(*start_);
        // Events may run wherever the party is; the places they put the hero count as reached.
        for (const Place& place : eventPlaces_) {
            const Node node{place.map, ground(place.map).stretchOf(place.x, place.y)};
            if (reached_.insert(node).second) {
                entered_[node] = place;
                todo.push_back(node);
            }
        }
        while (!todo.empty()) {
            const Node node = todo.front();
            todo.pop_front();
            // The heroes' room lets the party out only the way it came in, which the way back
            // of that same warp already is.
            if (node.first == kHomeMap) continue;
            for (auto it = edges_.lower_bound({node, {}}); it != edges_.end() && it->first == node; ++it)
                if (reached_.insert(it->second).second) {
                    entered_[it->second] = arrivals_.at(*it);
                    todo.push_back(it->second);
                }
        }
    }

    const Content& content_;
    const World& world_;
    std::map<int, Ground> grounds_;
    std::vector<Way> ways_;
    std::vector<Place> eventPlaces_;
    std::optional<Node> start_;
    std::set<std::pair<Node, Node>> edges_;
    std::map<std::pair<Node, Node>, Place> arrivals_;
    std::set<Node> reached_;
    std::map<Node, Place> entered_;  // where the party first stands on each reached stretch
    Problems faults_;
};

// Arriving on a place's map moves the world map's marker there. The first map needs a place, or the
// marker stands nowhere until the party reaches one, and a place on a map the party can never walk to
// shows the player somewhere that cannot be reached. Content without places is not held to this.
void checkWorldMapPlaces(const Content& content, const Graph& graph, Problems& problems) {
    const TableRows& places = content.tables.at(std::string(MiniMap.name));
    const std::vector<int>& placeMap = places.cells.at(std::string(MiniMap_nMap.field));
    std::set<int> reachedMaps;
    for (const Node& node : graph.reached()) reachedMaps.insert(node.first);
    bool any = false, startHasPlace = false;
    for (int place = 0; place < MiniMap.rows; ++place) {
        if (places.keys[static_cast<size_t>(place)].empty()) continue;
        any = true;
        const int map = placeMap[static_cast<size_t>(place)];
        startHasPlace = startHasPlace || map == graph.startMap();
        if (!reachedMaps.contains(map))
            problems.add(places.file, places.lineOf(place),
                         "world-map place " + std::to_string(place) + " stands for map " +
                             std::to_string(map) + ", which the party can never walk to");
    }
    if (any && graph.startMap() && !startHasPlace)
        problems.add(places.file, 0,
                     "the first map, " + std::to_string(*graph.startMap()) +
                         ", is no world-map place, so the world map cannot show where the party starts");
}

void checkStandInMonsters(const Content& content, const World& world, Problems& problems) {
    const TableRows& monsters = content.tables.at(std::string(Monster.name));
    const TableRows& maps = content.tables.at(std::string(MapInfo.name));
    const std::vector<int>& type = monsters.cells.at(std::string(Monster_nType.field));
    const std::vector<int>& wood = maps.cells.at(std::string(MapInfo_nWood.field));
    auto authored = [&](int monster) {
        return Monster.contains(monster) && !monsters.keys[static_cast<size_t>(monster)].empty();
    };
    for (const auto& [id, map] : world.maps) {
        const bool wooded = MapInfo.contains(id) && wood[static_cast<size_t>(id)];
        const int standIn = wooded ? kWoodStandIn : kFieldStandIn;
        if (authored(standIn)) continue;
        for (const MapObjectEntry& object : laidOutMap(world, id).objects) {
            if (object.kind != static_cast<int>(MapObjectKind::MonsterSpawn) || !authored(object.id) ||
                type[static_cast<size_t>(object.id)] >= kFirstOncePerVisitType)
                continue;
            problems.add(map.file, 0,
                         "map " + std::to_string(id) + " spawns " +
                             monsters.keys[static_cast<size_t>(object.id)] +
                             ", and one spawn in twenty brings monster " + std::to_string(standIn) +
                             " in its place, which nobody authored");
            break;
        }
    }
}

/// Whether a player can see where a warp is: the ground at its cell must show a way. A stair or a
/// doorway at the cell or beside it does; so does an opening, a cell walled in on both sides of the
/// way in and at its far end (a cave mouth, a gap in a hedge, a room's way out), and a cell at the
/// map's edge that is walked onto towards the edge. A warp on plain ground in the open shows
/// nothing. A pattern piece shown on several maps cannot carry the mark of one map's warp without
/// showing it on the others, so warps in such pieces are left to the map's author. Content whose
/// terrains have neither stair nor doorway is not held to this.
class WarpMarks {
public:
    explicit WarpMarks(const World& world) : world_(world) {
        for (size_t t = 0; t < world.terrains.size(); ++t)
            if (world.terrains[t].key == kStairs || world.terrains[t].key == kDoorway)
                marks_.insert(static_cast<int>(t));
        for (const auto& [id, map] : world.maps)
            if (!map.isPiece && MapPatternInfo[static_cast<size_t>(id)] != 0)
                for (int piece : std::set<int>(map.patterned.pieces.begin(), map.patterned.pieces.end()))
                    ++showings_[piece];
    }

    bool checked() const { return !marks_.empty(); }

    /// True when the warp cell (x, y) of `map`, walked onto in `entry`, shows a way.
    bool shown(int map, int x, int y, int entry) {
        const TileRecord& laid = laidOut(map);
        auto inside = [&](int cx, int cy) {
            return cx >= 0 && cy >= 0 && cx < laid.width && cy < laid.height;
        };
        auto terrain = [&](int cx, int cy) {
            return laid.tileIds[laid.ground[static_cast<size_t>(cy * laid.width + cx)]] / kTilesPerTerrain;
        };
        auto walled = [&](int cx, int cy) {
            return !inside(cx, cy) || laid.info[static_cast<size_t>(cy * laid.width + cx)].blocking;
        };
        if (!inside(x, y)) return true;  // the graph check refuses it
        if (marks_.contains(terrain(x, y))) return true;
        for (int d = 0; d < kDirections; ++d) {
            int nx = x, ny = y;
            step(d, nx, ny);
            if (inside(nx, ny) && marks_.contains(terrain(nx, ny))) return true;
        }
        int ax = x, ay = y, bx = x, by = y, fx = x, fy = y;
        step((entry + 1) % kDirections, ax, ay);
        step((entry + 3) % kDirections, bx, by);
        step(entry, fx, fy);
        if (!inside(fx, fy)) return true;
        return walled(ax, ay) && walled(bx, by) && walled(fx, fy);
    }

    /// True when the cell lies in a pattern piece that more than one map shows.
    bool sharedPiece(int map, int x, int y) const {
        if (MapPatternInfo[static_cast<size_t>(map)] == 0) return false;
        const PatternMapRecord& patterned = world_.maps.at(map).patterned;
        const size_t block =
            static_cast<size_t>(y / kPieceSide * (patterned.width / kPieceSide) + x / kPieceSide);
        if (block >= patterned.pieces.size()) return false;
        const auto it = showings_.find(patterned.pieces[block]);
        return it != showings_.end() && it->second > 1;
    }

private:
    const TileRecord& laidOut(int map) {
        auto it = laid_.find(map);
        if (it == laid_.end()) it = laid_.emplace(map, laidOutMap(world_, map)).first;
        return it->second;
    }

    const World& world_;
    std::set<int> marks_;
    std::map<int, int> showings_;  // piece id: how many maps show it
    std::map<int, TileRecord> laid_;
};

void checkWarpMarks(const Content& content, const World& world, Problems& problems) {
    WarpMarks marks(world);
    if (!marks.checked()) return;
    const TableRows& rows = content.tables.at(std::string(MapWarp.name));
    auto cell = [&](const NumberColumn& column, int row) {
        return rows.cells.at(std::string(column.field))[row];
    };
    for (int row = 0; row < MapWarp.rows; ++row) {
        if (rows.keys[static_cast<size_t>(row)].empty()) continue;
        const Place ends[] = {{cell(MapWarp_nMap1, row), cell(MapWarp_nX1, row), cell(MapWarp_nY1, row)},
                              {cell(MapWarp_nMap2, row), cell(MapWarp_nX2, row), cell(MapWarp_nY2, row)}};
        // Map 1's cell is walked onto in nDir1; map 2's, going back, against the facing of arrival.
        const int entries[] = {cell(MapWarp_nDir1, row), (cell(MapWarp_nDir2, row) + 2) % kDirections};
        for (int end = 0; end < 2; ++end) {
            const Place& place = ends[end];
            if (!world.maps.contains(place.map) || marks.sharedPiece(place.map, place.x, place.y) ||
                marks.shown(place.map, place.x, place.y, entries[end]))
                continue;
            problems.add(rows.fileOf(row), rows.lineOf(row),
                         "warp row " + std::to_string(row) + ": its cell " + at(place) +
                             " shows no stair, doorway or opening, so nobody can see the way there");
        }
    }
}

}  // namespace

std::set<int> walkableMaps(const Content& content, const World& world) {
    const Graph graph(content, world);
    std::set<int> maps;
    for (const Node& node : graph.reached()) maps.insert(node.first);
    return maps;
}

void checkMapGraph(const Content& content, const World& world, Problems& problems) {
    Graph graph(content, world);
    problems.list.insert(problems.list.end(), graph.faults().begin(), graph.faults().end());
    for (const Place& place : graph.traps())
        problems.add(world.maps.at(place.map).file, 0,
                     "map " + std::to_string(place.map) + ": a party that comes to " + at(place) +
                         " can never get back to where the game starts");
    static constexpr const char* kWhat[] = {"an NPC", "a spawn point", "a sign"};
    for (const auto& [place, object] : graph.walledIn())
        problems.add(world.maps.at(place.map).file, 0,
                     "map " + std::to_string(place.map) + ": " +
                         (object.kind >= 0 && object.kind <= 2 ? kWhat[object.kind] : "an object") + " (" +
                         std::to_string(object.id) + ") at (" + std::to_string(place.x) + ", " +
                         std::to_string(place.y) + ") stands where the party can never come beside it");
    for (const auto& [place, object] : graph.spawnsInNecks())
        problems.add(world.maps.at(place.map).file, 0,
                     "map " + std::to_string(place.map) + ": the spawn point (" + std::to_string(object.id) +
                         ") at (" + std::to_string(place.x) + ", " + std::to_string(place.y) +
                         ") stands in a neck, where the wandering stall setting up on it would bar the way");
    checkStandInMonsters(content, world, problems);
    checkWarpMarks(content, world, problems);
    checkWorldMapPlaces(content, graph, problems);
}

}  // namespace pack
