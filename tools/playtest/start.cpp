#include "playtest/start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/clet.h"
#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/character/experience.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/quests.h"
#include "game/data/map_records.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/events.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/story/dialogue_procs.h"
#include "game/story/events.h"
#include "game/story/npc_slots.h"
#include "game/story/quests.h"
#include "game/story/shop_bands.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/world/deaths.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/quest_state.h"
#include "host/files.h"
#include "host/run_loop.h"
#include "playtest/invariants.h"
#include "playtest/session.h"
#include "playtest/world_facts.h"
#include "runtime/strings.h"

namespace playtest {
namespace {

/// Each chapter's town, where the made game stands, the level its heroes start it at (the low end
/// of the region's band) and the most gold they bring. After the ending the party waits in
/// Emberwick, where the ferry to the far shore leaves (whose landing refuses saving), at the level
/// the last beacon leaves it.
///
/// The maker drinks nothing, sleeps at no inn and pays no shrine, so the quests' gold piles up in
/// its purse: a fifth chapter used to begin with over a hundred thousand. Parties played from the
/// first launch came into the second chapter with 760-1,210 gold, into the third with 2,290-4,720
/// and into the fourth with 4,740 (and were down to a few hundred late in it); the later chapters
/// keep the most that such a party was seen to bring.
struct ChapterStart {
    int town;
    int level;
    int purse;
};
constexpr std::array<ChapterStart, kAfterTheEnding> kStarts = {{
    {221, 1, 1000},
    {179, 8, 1000},
    {185, 18, 3000},
    {190, 28, 4700},
    {197, 38, 4700},
    {201, 48, 4700},
    {206, 60, 4700},
    {221, 75, 4700},
}};

/// The class that leads, then those the story would bring beside it: a guard at the front, a
/// priest behind, and reach for the third place.
std::vector<int> partyClasses(int leader) {
    constexpr int kKnight = 0, kMagician = 1, kPriest = 2, kTemplar = 4, kArcher = 5;
    std::vector<int> classes{leader};
    if (leader != kKnight && leader != kTemplar) classes.push_back(kKnight);
    if (leader != kPriest) classes.push_back(kPriest);
    if (classes.size() < 3) classes.push_back(leader == kArcher ? kMagician : kArcher);
    return classes;
}

/// Potions a party carries into a chapter, and the gold it keeps back for the inn and more of them.
constexpr int kPotionsCarried = 10;
constexpr int kMoneyKept = 2000;
/// What a seal bought short of money leaves in the purse.
constexpr int kDrinkMoney = 1000;
/// Passes over the quests and events before the story counts as stuck.
constexpr int kPasses = 60;

/// The maker wears, sells and reports from the field, while a player does so on the equipment
/// page or at the NPC, whose screens take the OK that closes a refusal ("no room", "bags full").
/// The field gives that OK to the party instead, so a refusal left there stays open for good:
/// it is closed as its own screen would close it.
void closeRefusal() {
    if (Msg_bSet && nGameState == GAMESTATE_FIELD) Msg_InitBox();
}

struct Placed {
    int id, x, y;
};

/// The people and the monsters' spawn points of a map, as its record places them.
struct MapFacts {
    std::vector<Placed> npcs;
    std::vector<Placed> spawns;
};

class Maker {
public:
    Maker(Application& app, const StartRun& run) : app_(app), run_(run) {}
    bool make();
    const std::string& why() const { return why_; }
    void describe();

private:
    bool fail(const std::string& why) {
        if (why_.empty()) why_ = why;
        return false;
    }
    void pass(int ms) { passTime(ms); }
    bool newGame();
    bool settle();
    bool saveThroughMenu();

    // What the maps hold, read from their records once.
    const MapFacts& facts(int map);
    const std::vector<Placed>& npcsOf(int map) { return facts(map).npcs; }
    std::vector<int> mapsWithNpc(int npc);
    int chapterOfQuest(int q);
    bool wanted(int q);
    bool bestiaryFilledBefore(int q);
    /// Whether the quest is on the main road of the chapter before the one made.
    bool onLastRoad(int q);
    int scriptedQuarry(int q);
    bool playEvents();

    bool travel(int map, int x, int y);
    bool goToNpc(int npc);
    void raiseLevels(int level);
    bool killOne(int monster, int quest);
    bool reachGoal(int q);
    bool playQuest(int q);
    bool playEvent(int e);
    bool carryStory();
    bool mainRoadDone();
    bool recruit(int heroClass);
    void tidyBags();
    bool sellCheapest();
    void gatherParty();
    /// Whether the smiths of the regions reached by the chapter made sell the kind.
    bool soldBySmiths(int id) const;
    void equipParty();
    void learnSkills();
    void stock();

    Application& app_;
    StartRun run_;
    std::string why_;
    std::map<int, MapFacts> facts_;
    std::set<int> lastRoad_;
    /// How far the story is carried: the chapter before's main road alone, then its side errands
    /// while the party is under the road's level, then the levels raised for what is left.
    enum class Phase { Road, Errands, Raised };
    Phase phase_ = Phase::Road;
    /// The level the chapter before's main road asks for, or the chapter made begins at.
    int roadLevel();
};

// ---------------------------------------------------------------------------------------------
// Through the menus, as a player goes

bool Maker::newGame() {
    reachMainMenu(app_);
    if (nState != ShellState::MainMenu) return fail("the main menu did not come up");
    // Start, a new game, the slot; a slot in use asks whether to write over it: yes.
    tapAt(app_, 239, 83);
    pass(500);
    tapAt(app_, 239, 160);
    pass(500);
    tapAt(app_, 242, slotRowY(run_.slot));
    pass(1000);
    if (Msg_bSet && Msg_nTextID == static_cast<int>(Text::NewGameOverSlot)) {
        holdKey(app_, PhoneKeyCode::Left, 80);
        holdKey(app_, PhoneKeyCode::Ok, 80);
        pass(1000);
    }
    // The class by its face, then OK through the class, stats, name and confirmation pages.
    tapAt(app_, 290 + 65 * (run_.heroClass % 3), 92 + 55 * (run_.heroClass / 3));
    pass(800);
    for (int page = 0; page < 4; ++page) {
        tapAt(app_, 297, 293);
        pass(1000);
    }
    if (nState != ShellState::Game) return fail("creation did not end in a game");
    return settle();
}

bool Maker::settle() {
    for (int step = 0; step < 2000; ++step) {
        if (host::RunLoop::main().quitting()) return fail("the game quit");
        if (nState == ShellState::Game && nGameState == GAMESTATE_FIELD && !Msg_bSet && !GetUIViewOpen() &&
            !GetOpenPopup() && Evt_nEvent == kNone)
            return true;
        if (nState != ShellState::Game) {
            // The ending movie leaves play for a while; a tap passes it.
            tapAt(app_, 240, 160);
            pass(500);
            continue;
        }
        if (nGameState == GAMESTATE_GAMEOVER) {
            holdKey(app_, PhoneKeyCode::Ok, 80);
            pass(700);
        } else if (Msg_bSet) {
            // OK, or a touch for a notice that only a touch closes.
            if (step % 2 == 0)
                holdKey(app_, PhoneKeyCode::Ok, 80);
            else
                tapAt(app_, 240, 160);
            pass(300);
        } else if (GetOpenPopup()) {
            holdKey(app_, PhoneKeyCode::Back, 80);
            pass(300);
        } else if (GetUIViewOpen()) {
            tapAt(app_, 28, 292);
            pass(500);
        } else if (nGameState == GAMESTATE_EVENT) {
            tapAt(app_, 240, 160);
            pass(600);
        } else if (nGameState == GAMESTATE_FIELD || nGameState == GAMESTATE_FROZEN) {
            pass(300);
        } else {
            holdKey(app_, step % 3 == 2 ? PhoneKeyCode::Back : PhoneKeyCode::Ok, 80);
            pass(400);
        }
    }
    return fail("the field did not come back from game state " + std::to_string(nGameState) + " (message " +
                std::to_string(Msg_bSet ? Msg_nTextID : -1) + ", menu " + std::to_string(GetUIViewOpen()) +
                ", pop-up " + std::to_string(GetOpenPopup()) + ", event " + std::to_string(Evt_nEvent) + ")");
}

bool Maker::saveThroughMenu() {
    if (!settle()) return false;
    char name[16];
    Save_FileName(SaveSlot_nIndex, name);
    const std::filesystem::path file = host::documentsDir() / name;
    std::error_code failure;
    std::filesystem::remove(file, failure);
    // The menu button (the pad's, or the corner's when a tap walks: an earlier game may have
    // changed the settings), the system tab, its save button, the message, the close box.
    if (CheckControlPad())
        tapAt(app_, 145, 300);
    else
        tapAt(app_, 28, 292);
    pass(1000);
    if (!GetUIViewOpen()) return fail("the menu did not open to save");
    tapAt(app_, 380, 20);
    pass(600);
    tapAt(app_, 240, 130);
    pass(1500);
    tapAt(app_, 240, 160);
    pass(1000);
    tapAt(app_, 28, 292);
    pass(1000);
    if (!std::filesystem::exists(file))
        return fail("the menu saved nothing on map " + std::to_string(Map_nID));
    return settle();
}

// ---------------------------------------------------------------------------------------------
// The world as the maps' records lay it out

const MapFacts& Maker::facts(int map) {
    auto known = facts_.find(map);
    if (known != facts_.end()) return known->second;
    MapFacts placed;
    for (const MapObjectEntry& o : mapObjects(map)) {
        if (o.kind == static_cast<int>(MapObjectKind::Npc)) placed.npcs.push_back({o.id, o.x, o.y});
        if (o.kind == static_cast<int>(MapObjectKind::MonsterSpawn))
            placed.spawns.push_back({o.id, o.x, o.y});
    }
    return facts_.emplace(map, std::move(placed)).first->second;
}

std::vector<int> Maker::mapsWithNpc(int npc) {
    std::vector<int> maps;
    // Where the story has moved the NPC comes first: a scene placed it there.
    for (int entry : NPCLoc_nData) {
        if (entry == -1) continue;
        const uint32_t word = static_cast<uint32_t>(entry);
        if (static_cast<int>(NPCLocWord::Npc::get(word)) == npc &&
            NPCLocWord::Kind::get(word) == NPCLocKind::Placed)
            maps.push_back(static_cast<int>(NPCLocWord::Map::get(word)));
    }
    for (int map = 0; map < kMapIds && map < MapInfo.rows; ++map)
        for (const Placed& p : npcsOf(map))
            if (p.id == npc) maps.push_back(map);
    return maps;
}

int Maker::chapterOfQuest(int q) {
    // Where the quest is taken and where it is reported: the later region of the two.
    auto chapterOfNpc = [this](int npc) {
        int chapter = 0;
        for (int map : mapsWithNpc(npc)) chapter = std::max(chapter, regionChapter(map));
        return chapter;
    };
    return std::max(chapterOfNpc(QuestData_nBeginNPC[q]), chapterOfNpc(QuestData_nEndNPC[q]));
}

/// The quests a player who follows the story has done before the chapter: every one of the
/// chapters before that is not a repeating bounty. Scripted quests are the scenes' own.
bool Maker::wanted(int q) {
    if (q < 0 || q >= QuestData.rows || q >= kQuestCount) return false;
    if (QuestData_nTime[q] == 1 || QuestData_nType[q] == QuestType::Scripted) return false;
    const int chapter = chapterOfQuest(q);
    if (chapter < 1 || chapter >= run_.chapter) return false;
    // The side errands of the chapter before wait until its main road asks for more than the
    // party's level, and are taken only while it is under that.
    if (chapter == run_.chapter - 1 && !onLastRoad(q) &&
        (phase_ == Phase::Road || charPool[Save_nMainPlayer].level() >= roadLevel()))
        return false;
    // A bestiary is filled only where all its monsters roam in the regions walked so far: the far
    // lands' one, offered in the frost, names foes of the deep, the desert and the coast.
    return QuestData_nType[q] != QuestType::ItemValue || bestiaryFilledBefore(q);
}

bool Maker::onLastRoad(int q) {
    if (lastRoad_.empty()) {
        // The quests of the chapter before that open one of a later chapter, and every quest of
        // that chapter they wait for. A party that comes the whole way from the first launch
        // takes the side errands of a chapter while it is under the road's level, and leaves the
        // rest behind: played on from a made fifth chapter, a party that met the deep's road at
        // its level left its side errands and came into the sixth at 48, where a maker that took
        // every one brought 58. Parties from the first launch did take nearly all the errands of
        // the first three chapters, being under the road's level there.
        const int before = run_.chapter - 1;
        std::vector<int> open;
        for (int link = 0; link < QuestLink.rows; ++link) {
            const int pre = QuestLink_nPreQuest[link], next = QuestLink_nQuest[link];
            if (pre >= 0 && pre < kQuestCount && next >= 0 && next < kQuestCount &&
                chapterOfQuest(pre) == before && chapterOfQuest(next) > before)
                open.push_back(pre);
        }
        lastRoad_.insert(kNone);
        while (!open.empty()) {
            const int q = open.back();
            open.pop_back();
            if (!lastRoad_.insert(q).second) continue;
            for (int link = 0; link < QuestLink.rows; ++link)
                if (QuestLink_nQuest[link] == q) {
                    const int pre = QuestLink_nPreQuest[link];
                    if (pre >= 0 && pre < kQuestCount && chapterOfQuest(pre) == before) open.push_back(pre);
                }
        }
    }
    return lastRoad_.count(q) > 0;
}

int Maker::roadLevel() {
    // The most that the road's quests ask for, and a level under each quarry it hunts: the level
    // its bosses are set to be fought at. Parties from the first launch came to the third chapter
    // at 16-20 and to the fourth at 31, a level under the bosses behind them (20 and 32).
    int level = kStarts[static_cast<size_t>(run_.chapter - 1)].level;
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        if (!onLastRoad(q)) continue;
        level = std::max<int>(level, QuestData_nLevelLimit[q]);
        if (QuestData_nType[q] == QuestType::Hunt)
            for (int row = QuestData_nCBegin[q]; row < std::min<int>(QuestData_nCEnd[q], QuestC.rows); ++row)
                if (Monster.contains(QuestC_nOption[row]))
                    level = std::max<int>(level, Monster_nLevel[QuestC_nOption[row]] - 1);
    }
    return level;
}

bool Maker::bestiaryFilledBefore(int q) {
    for (int row = QuestData_nCBegin[q]; row < std::min<int>(QuestData_nCEnd[q], QuestC.rows); ++row) {
        const int high = QuestC_nOption[row] == ItemId::CollectionScroll2 ? 1 : 0;
        for (int entry = 0; entry < NScroll.rows; ++entry) {
            if (NScroll_nHigh[entry] != high) continue;
            bool met = false;
            for (int map = 0; map < kMapIds && map < MapInfo.rows && !met; ++map) {
                const int region = regionChapter(map);
                if (region < 1 || region >= run_.chapter) continue;
                for (const Placed& p : facts(map).spawns) met = met || p.id == NScroll_nMonster[entry];
            }
            if (!met) return false;
        }
    }
    return true;
}

/// A scene's own quest of the chapters before that sends the party after a foe: the foe its spawn
/// brings, or -1.
int Maker::scriptedQuarry(int q) {
    if (QuestData_nType[q] != QuestType::Scripted || Quest_GetState(q) != QuestState::Running) return kNone;
    const int chapter = chapterOfQuest(q);
    if (chapter < 1 || chapter >= run_.chapter) return kNone;
    for (int row = 0; row < QuestGen.rows; ++row)
        if (QuestGen_nQuest[row] == q && QuestGen_nType[row] == 1) return QuestGen_nID[row];
    return kNone;
}

// ---------------------------------------------------------------------------------------------
// Moving the party and the story

bool Maker::travel(int map, int x, int y) {
    if (!settle()) return false;
    if (!MapInfo.contains(map)) return fail("no map " + std::to_string(map));
    CharMan_MoveToMap(map, x, y);
    pass(200);
    return settle();
}

bool Maker::goToNpc(int npc) {
    int x = kNone, y = kNone;
    if (!npcTileOf(npc, x, y)) {
        const std::vector<int> maps = mapsWithNpc(npc);
        if (maps.empty()) return true;  // nobody to walk to: the report is made where the party is
        const int map = maps.front();
        int px = 1, py = 1;
        for (const Placed& p : npcsOf(map))
            if (p.id == npc) px = p.x, py = p.y;
        if (!travel(map, px, py + 1)) return false;
        if (!npcTileOf(npc, x, y)) return true;
    }
    // Beside the NPC, on the nearest free tile below it.
    const CharRecord& hero = charPool[pSelectedCharacter];
    if (std::abs(hero.tileX - x) + std::abs(hero.tileY - y) <= 2) return true;
    return travel(Map_nID, x, y + 1);
}

void Maker::raiseLevels(int level) {
    // Experience as the fields would have given it: each member up to the level.
    for (int row : nPlayerList) {
        if (row == kNone || charPool[row].isFree()) continue;
        for (int guard = 0; guard < 2 * kMaxLevel && charPool[row].level() < level; ++guard) {
            const int before = charPool[row].level();
            Char_AddExperience(row, Char_GetNextExperience(before));
            if (charPool[row].level() == before && guard > 4) break;
        }
    }
}

bool Maker::killOne(int monster, int quest) {
    // A quest's own quarry waits on the map its spawn names; another where it roams, the nearest
    // region first.
    int map = kNone, x = 1, y = 1;
    for (int row = 0; row < QuestGen.rows && map == kNone; ++row) {
        if (QuestGen_nQuest[row] != quest || QuestGen_nType[row] != 1 || QuestGen_nID[row] != monster)
            continue;
        map = QuestGen_nMap[row];
        x = QuestGen_nX[row] >= 0 ? QuestGen_nX[row] : 1;
        y = QuestGen_nY[row] >= 0 ? QuestGen_nY[row] + 2 : 1;
    }
    const int chapter = chapterOfQuest(quest);
    for (int m = 0; map == kNone && m < 2 * kMapIds; ++m) {
        // The regions up to the quest's first; then wherever it roams, as a bestiary sends the
        // party ahead of the story.
        const int id = m % kMapIds;
        if (id >= MapInfo.rows || regionChapter(id) == 0 || (m < kMapIds && regionChapter(id) > chapter))
            continue;
        for (const Placed& p : facts(id).spawns)
            if (p.id == monster && map == kNone) map = id, x = p.x, y = p.y;
    }
    if (map != kNone && Map_nID != map && !travel(map, x, y)) return false;
    auto standing = [monster] {
        for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row)
            if (!charPool[row].isFree() && charPool[row].monsterId == monster &&
                Char_GetAttribute(row, Attr::Hp) > 0)
                return row;
        return static_cast<int>(kNone);
    };
    // Else one comes beside the party, on the first cell around it that is free. Where the map
    // has no room left for its images, a fresh visit makes room.
    auto bring = [monster] {
        const CharRecord& hero = charPool[pSelectedCharacter];
        constexpr int kAround[][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {2, 2}, {-2, -2}, {2, -2}, {-2, 2}};
        for (const auto& [dx, dy] : kAround) {
            const int row = CharMan_CreateMonster(monster, Monster_nLevel[monster], hero.tileX + dx,
                                                  hero.tileY + dy, 0, true, false);
            if (row != kNone) return row;
        }
        return static_cast<int>(kNone);
    };
    int target = standing();
    if (target == kNone) target = bring();
    if (target == kNone) {
        const int here = Map_nID;
        const CharRecord& hero = charPool[pSelectedCharacter];
        if (map == kNone) x = hero.tileX, y = hero.tileY;
        if (!travel(kStarts[0].town, 5, 5) || !travel(here, x, y)) return false;
        target = standing();
        if (target == kNone) target = bring();
    }
    if (target == kNone)
        return fail("monster " + std::to_string(monster) + " could not be met on map " +
                    std::to_string(Map_nID));
    // The blow that fells it, then what follows a death; the party picks up what it leaves.
    x = charPool[target].tileX;
    y = charPool[target].tileY;
    Char_SetAttribute(target, Attr::Hp, 0);
    ProcessDeadMonster(target);
    pass(100);
    if (!settle()) return false;
    for (int entry = 0; entry < kMapItemCount; ++entry) {
        const int word = ItemMap_nInfo[entry];
        if (word == ItemMapEntry::kFree) continue;
        const int ix = ItemMapEntry::column(word), iy = ItemMapEntry::row(word);
        if (std::abs(ix - x) <= 3 && std::abs(iy - y) <= 3) Char_PickItemAll(pSelectedCharacter, ix, iy);
    }
    tidyBags();
    return true;
}

bool Maker::reachGoal(int q) {
    const int begin = QuestData_nCBegin[q], end = std::min<int>(QuestData_nCEnd[q], QuestC.rows);
    switch (QuestData_nType[q]) {
    case QuestType::Collect:
        for (int row = begin; row < end; ++row) {
            const int missing = QuestC_nValue[row] - Inven_GetItemCount(QuestC_nOption[row]);
            if (missing > 0) ItemMan_ProduceSave(QuestC_nOption[row], 0, 1, missing);
        }
        break;
    case QuestType::Hunt:
        for (int row = begin; row < end; ++row) {
            const int k = row - begin;
            for (int n = Quest_GetCounter(q, k); n < QuestC_nValue[row]; ++n) {
                if (!killOne(QuestC_nOption[row], q)) return false;
                if (Quest_GetState(q) != QuestState::Running) break;
            }
        }
        break;
    case QuestType::Deliver:
        if (!goToNpc(QuestData_nEndNPC[q])) return false;
        for (int row = begin; row < end; ++row) {
            for (int n = Quest_GetCounter(q, row - begin); n < QuestC_nValue[row]; ++n) {
                const int item = Inven_FindItem(QuestC_nOption[row]);
                if (item == kNone || !Quest_OnEvent(QuestEvent::DeliveryUsed, item, 1)) break;
            }
        }
        break;
    case QuestType::Dialogue:
        if (!goToNpc(QuestData_nEndNPC[q])) return false;
        for (int row = begin; row < end; ++row) DlgProc_OnFinish(QuestC_nOption[row]);
        break;
    case QuestType::ItemValue:
        // A bestiary fills as each of its monsters falls while it is carried.
        for (int row = begin; row < end; ++row) {
            const int high = QuestC_nOption[row] == ItemId::CollectionScroll2 ? 1 : 0;
            for (int entry = 0; entry < NScroll.rows && Quest_GetState(q) == QuestState::Running; ++entry)
                if (NScroll_nHigh[entry] == high && !NScroll_GetComplete(entry) &&
                    !killOne(NScroll_nMonster[entry], q))
                    return false;
        }
        break;
    case QuestType::Party:
        if (Party_GetCount() < 2 && !recruit(partyClasses(run_.heroClass)[1])) return false;
        break;
    default: break;
    }
    if (Quest_GetState(q) == QuestState::Running && Quest_CheckEnd(q)) Quest_OnComplete(q);
    return settle();
}

bool Maker::playQuest(int q) {
    if (Quest_GetState(q) == QuestState::NotStarted) {
        // Levels are raised only for what the fights on the way would not have given.
        if (Quest_CheckBegin(q) == 0 && charPool[Save_nMainPlayer].level() < QuestData_nLevelLimit[q] &&
            phase_ == Phase::Raised)
            raiseLevels(QuestData_nLevelLimit[q]);
        if (Quest_CheckBegin(q) == 0) return false;
        if (!goToNpc(QuestData_nBeginNPC[q])) return false;
        Quest_OnBegin(q);
        // The scenes that wait for the quest to run: an arrival, a foe who stirs.
        if (!settle() || (playEvents() && !why_.empty())) return false;
    }
    if (Quest_GetState(q) == QuestState::Running && !reachGoal(q)) return false;
    if (Quest_GetState(q) != QuestState::GoalReached) return false;
    // On the way back to report, the scenes of a quest that runs still play.
    if (playEvents() && !why_.empty()) return false;
    if (Quest_GetState(q) != QuestState::GoalReached) return Quest_GetState(q) == QuestState::Finished;
    if (!goToNpc(QuestData_nEndNPC[q])) return false;
    // Where the reward finds no room, the cheapest odds and ends go to the grocer, as a player
    // empties his bags at the counter.
    for (int tries = 0; tries < 8; ++tries) {
        Quest_OnFinish(q);
        if (Quest_GetState(q) == QuestState::Finished || !Msg_bSet ||
            Msg_nTextID != static_cast<int>(Text::BagsFull))
            break;
        closeRefusal();
        if (!settle() || !sellCheapest()) break;
    }
    return settle() && Quest_GetState(q) == QuestState::Finished;
}

/// Plays an event that waits only for the party to come to its place: true when it played.
bool Maker::playEvent(int e) {
    if (Evt_GetState(e) || Evt_nDataCount[e] == 0) return false;
    int area = kNone;
    for (int c = Evt_nCondBegin[e]; c < Evt_nCondEnd[e]; ++c) {
        const int type = EvtCond_nType[c];
        if (type == EvtCondKind::MapArea)
            area = c;
        else if (type == EvtCondKind::Kill || type == EvtCondKind::Never || !EvtCond_Check(c))
            return false;
    }
    if (area == kNone) return false;
    const int map = EvtCond_nOption1[area];
    // The chapters before, and the arrival in the chapter's own town.
    if (regionChapter(map) >= run_.chapter && map != kStarts[static_cast<size_t>(run_.chapter - 1)].town)
        return false;
    const uint32_t rect = static_cast<uint32_t>(EvtCond_nOption2[area]);
    const int x1 = static_cast<int>(EvtAreaWord::X1::get(rect)),
              y1 = static_cast<int>(EvtAreaWord::Y1::get(rect));
    const int x2 = static_cast<int>(EvtAreaWord::X2::get(rect)),
              y2 = static_cast<int>(EvtAreaWord::Y2::get(rect));
    // The party comes onto the nearest free cell; where that lies outside the place, it steps
    // onto the place's other cells in turn.
    if (!travel(map, x1, y1)) return false;
    for (int y = y1; y <= y2 && !Evt_GetState(e); ++y) {
        for (int x = x1; x <= x2 && !Evt_GetState(e); ++x) {
            const CharRecord& hero = charPool[pSelectedCharacter];
            if (hero.tileX >= x1 && hero.tileX <= x2 && hero.tileY >= y1 && hero.tileY <= y2) break;
            if (!travel(map, x, y)) return false;
        }
    }
    return Evt_GetState(e) != 0;
}

bool Maker::playEvents() {
    bool played = false;
    for (int e = 0; e < kEventCount && why_.empty(); ++e) played = playEvent(e) || played;
    return played;
}

/// True when every quest that opens one of a later chapter is finished, and no scene's own quest
/// of the chapters before still runs: the road a player must take to reach the chapter.
bool Maker::mainRoadDone() {
    std::string left;
    for (int link = 0; link < QuestLink.rows; ++link) {
        const int before = QuestLink_nPreQuest[link], next = QuestLink_nQuest[link];
        if (!wanted(before) || next < 0 || next >= kQuestCount ||
            chapterOfQuest(next) <= chapterOfQuest(before))
            continue;
        if (Quest_GetState(before) != QuestState::Finished) left += " " + std::to_string(before);
    }
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q)
        if (scriptedQuarry(q) != kNone) left += " " + std::to_string(q);
    return left.empty() || fail("the road to the chapter is not done: quests" + left);
}

bool Maker::carryStory() {
    phase_ = Phase::Road;
    for (int round = 0; round < kPasses; ++round) {
        bool progress = false;
        // Once the warden has taught the seals, the party is kept at three.
        if (Quest_GetState(QuestId::Recruit) == QuestState::Finished) gatherParty();
        if (!why_.empty()) return false;
        tidyBags();
        for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
            if (!wanted(q) || Quest_GetState(q) == QuestState::Finished) continue;
            if (playQuest(q)) progress = true;
            if (!why_.empty()) return false;
            // A companion leaves no room for chance: the first one joins with the recruiting quest.
        }
        for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
            const int foe = scriptedQuarry(q);
            if (foe == kNone) continue;
            if (!killOne(foe, q)) return false;
            progress = true;
        }
        if (playEvents()) progress = true;
        if (!why_.empty()) return false;
        if (!progress && phase_ == Phase::Raised) return true;
        if (!progress) phase_ = phase_ == Phase::Road ? Phase::Errands : Phase::Raised;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The party and its gear

/// One seal is used up: a piece of its stack, or the whole item.
void useUpSeal(int seal) {
    if (Item_GetCumCount(seal) > 1) {
        Item_SetCumCount(seal, Item_GetCumCount(seal) - 1);
    } else {
        Inven_Remove(seal);
        ItemMan_Dellocate(seal);
    }
}

/// True when the hero has learned a skill that wants a shield in the off hand.
bool fightsWithShield(int row) {
    constexpr int kShieldCondition = 1;
    for (int act = 0; act < ActData.rows; ++act)
        if (ActData_nCondition[act] == kShieldCondition && Char_SearchAction(row, act) != kNone) return true;
    return false;
}

/// The equipment slot the piece would go to on that hero, or -1 when it is no better than what
/// he wears there or cannot be worn. A two-handed weapon must beat both hands; a hero whose skills
/// want a shield takes none, and trades one he wears for any one-handed weapon.
int upgradeSlot(int row, int item) {
    constexpr int kTwoHanded = 2;
    if (!Item_IsIndex(item) || !Item_Check_Equip(item) || !Char_CheckItemWearable(row, item)) return -1;
    const int slot = Item_GetWearSlot(item);
    if (slot < 0 || slot >= Equip::kSlots) return -1;
    const CharRecord& hero = charPool[row];
    auto value = [](int piece) { return piece == kNone ? -1 : Item_GetValue(piece); };
    const int main = hero.equipment[Equip::kMainHand], off = hero.equipment[Equip::kOffHand];
    if (slot == Equip::kMainHand && fightsWithShield(row)) {
        if (Item_GetCategory(item) == kTwoHanded) return -1;
        if (main != kNone && Item_GetCategory(main) == kTwoHanded) return slot;
    }
    if (slot == Equip::kOffHand && main != kNone && Item_GetCategory(main) == kTwoHanded) return -1;
    if (slot == Equip::kMainHand && Item_GetCategory(item) == kTwoHanded && off != kNone &&
        value(item) <= value(main) + value(off))
        return -1;
    return value(item) > value(hero.equipment[slot]) ? slot : -1;
}

bool Maker::recruit(int heroClass) {
    // A seal of the class, from the bags or bought, broken as the font breaks it.
    int seal = Inven_FindItem(ItemId::RewardSeal);
    if (seal == kNone) {
        seal = ItemMan_Produce(ItemId::RewardSeal, 0, 1);
        if (seal == kNone) return fail("no seal could be made");
        // Only the quarries' gold was picked up, not that of the fights a player has on the way:
        // a purse short of the price pays what it can spare beside drinks.
        Inven_AddMoney(-std::min(std::max(0, Inven_GetMoney() - kDrinkMoney), Item_GetPrice(seal)));
        tidyBags();
        if (Inven_SaveItem(seal) == InvenPos::kNone) {
            ItemMan_Dellocate(seal);
            return fail("no room in the bags for a seal");
        }
    }
    Item_SetValue(seal, heroClass);
    const int hero = Char_CreateHero(Save_nMainPlayer, seal);
    if (hero == kNone) return fail("the seal made no hero");
    useUpSeal(seal);
    StrCpy(Hero_strName[hero], Class_strName[heroClass]);
    if (Party_Add(hero) != 1) return fail("the party has no room");
    if (Quest_GetState(QuestId::Recruit) == QuestState::Running)
        Quest_SetState(QuestId::Recruit, QuestState::GoalReached);
    // The newcomer steps onto the map beside the party.
    const CharRecord& lead = charPool[pSelectedCharacter];
    return travel(Map_nID, lead.tileX, lead.tileY);
}

void Maker::tidyBags() {
    // Better pieces are put on; spare gear, and seals once the party is full, go to the smith.
    for (int bag = 0; bag < kMaterialBag; ++bag) {
        for (int slot = 0; slot < kBagSlots; ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (item == kNone) continue;
            for (int row : nPlayerList) {
                if (row == kNone || charPool[row].isFree() || upgradeSlot(row, item) < 0) continue;
                // A refused swap (no room for the pieces it frees) leaves the piece in the bag.
                Char_WearFromInven(row, bag, slot);
                closeRefusal();
                break;
            }
        }
    }
    // A seal beyond the party's needs calls a hero to wait in the heroes' room while one has room.
    if (Party_GetCount() >= 3) {
        for (int seal = Inven_FindItem(ItemId::RewardSeal); seal != kNone;
             seal = Inven_FindItem(ItemId::RewardSeal)) {
            const int hero = Char_CreateHero(Save_nMainPlayer, seal);
            if (hero == kNone) break;
            StrCpy(Hero_strName[hero], Class_strName[charPool[hero].heroClass]);
            useUpSeal(seal);
        }
    }
    std::vector<int> recipes;
    for (int bag = 0; bag < kMaterialBag; ++bag) {
        for (int slot = 0; slot < kBagSlots; ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (item == kNone || !Item_Check_Sell(item)) continue;
            // A second card of a recipe already held teaches nothing more.
            bool spare = Item_Check_Equip(item);
            if (Item_GetItemData(item) == ItemId::Recipe) {
                spare = std::find(recipes.begin(), recipes.end(), Item_GetValue(item)) != recipes.end();
                recipes.push_back(Item_GetValue(item));
            }
            if (!spare) continue;
            Inven_AddMoney(Item_GetDealPrice(item) * std::max(1, Item_GetCumCount(item)));
            Inven_RemoveDirect(bag, slot);
        }
    }
    // The grocer's larger satchel, while the purse holds it.
    for (int place = Bag_GetEmptySlot(); place != kNone; place = Bag_GetEmptySlot()) {
        int satchel = kNone;
        for (int kind : {ItemId::Satchel6}) {
            satchel = ItemMan_Produce(kind, 0, 1);
            if (satchel == kNone || Inven_GetMoney() >= Item_GetPrice(satchel)) break;
            ItemMan_Dellocate(satchel);
            satchel = kNone;
        }
        if (satchel == kNone) return;
        Inven_AddMoney(-Item_GetPrice(satchel));
        Bag_nItem[place] = satchel;
        Bag_Clear(place);
    }
}

bool Maker::sellCheapest() {
    int cheapest = kNone, at = 0;
    for (int bag = 0; bag < kMaterialBag; ++bag) {
        for (int slot = 0; slot < kBagSlots; ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (item == kNone || (bag == 0 && slot == 0)) continue;
            const int id = Item_GetItemData(item);
            if (id == ItemId::HealthPotion || id == ItemId::HealthPotionSmall || id == ItemId::RewardSeal)
                continue;
            if (cheapest == kNone || Item_GetPrice(item) < Item_GetPrice(cheapest)) {
                cheapest = item;
                at = InvenPos::make(bag, slot);
            }
        }
    }
    if (cheapest == kNone) return false;
    if (Item_Check_Sell(cheapest))
        Inven_AddMoney(Item_GetDealPrice(cheapest) * std::max(1, Item_GetCumCount(cheapest)));
    Inven_RemoveDirect(InvenPos::bag(at), InvenPos::slot(at));
    return true;
}

void Maker::gatherParty() {
    const std::vector<int> classes = partyClasses(run_.heroClass);
    for (size_t i = 1; i < classes.size() && Party_GetCount() < 3; ++i) {
        bool present = false;
        for (int row : nPlayerList)
            present = present || (row != kNone && charPool[row].heroClass == classes[i]);
        if (!present && !recruit(classes[i])) return;
    }
}

bool Maker::soldBySmiths(int id) const {
    // The smiths of the regions walked so far sell the kinds flagged for shops inside their bands.
    if (!ItemData_HasFlag(id, ItemKindFlag::Shop)) return false;
    const int level = ItemData_nLevelLimit[id];
    for (const ShopBand& band : kShopBands)
        if (regionChapter(band.map) <= run_.chapter && level >= band.low && level <= band.high) return true;
    return false;
}

void Maker::equipParty() {
    // What those smiths sell, as a player buys it: for each member and each slot, the strongest
    // piece he can wear that beats what he has, while the purse holds its price and what is kept
    // back. A two-handed weapon that does not beat both hands leaves the next best to try.
    for (int row : nPlayerList) {
        if (row == kNone || charPool[row].isFree()) continue;
        std::map<int, std::vector<std::pair<int, int>>> bySlot;  // slot -> (value, item data id)
        for (int id = 0; id < ItemData.rows; ++id) {
            if (ItemData_nLevelLimit[id] > charPool[row].level() || !soldBySmiths(id)) continue;
            const int item = ItemMan_Produce(id, 0, ItemData_nLevelLimit[id]);
            if (item == kNone) continue;
            if (Item_Check_Equip(item) && Char_CheckItemWearable(row, item))
                bySlot[Item_GetWearSlot(item)].emplace_back(Item_GetValue(item), id);
            ItemMan_Dellocate(item);
        }
        for (auto& [slot, kinds] : bySlot) {
            std::ranges::sort(kinds, std::greater<>());
            for (const auto& [value, id] : kinds) {
                const int worn = charPool[row].equipment[slot];
                const int item = ItemMan_Produce(id, 0, ItemData_nLevelLimit[id]);
                if (item == kNone) break;
                if (upgradeSlot(row, item) != slot || Inven_GetMoney() - Item_GetPrice(item) < kMoneyKept ||
                    Inven_SaveItem(item) == InvenPos::kNone) {
                    ItemMan_Dellocate(item);
                    continue;
                }
                Inven_AddMoney(-Item_GetPrice(item));
                const int pos = Inven_GetCursorInfo(item);
                Char_WearFromInven(row, InvenPos::bag(pos), InvenPos::slot(pos));
                closeRefusal();
                // What it replaced is sold back.
                if (worn != kNone && charPool[row].equipment[slot] != worn && Inven_Remove(worn) == 1) {
                    Inven_AddMoney(Item_GetDealPrice(worn));
                    ItemMan_Dellocate(worn);
                }
                break;
            }
        }
    }
}

void Maker::learnSkills() {
    // A player spends each point as the level that brings it comes, on the skill page's first
    // cell that takes it: the active skills of its two left columns, row by row, then the rest.
    // So the points gather in the skills learned first, as far as each hero's level allowed them
    // then; the skills learned go onto free shortcut buttons.
    static constexpr int kPageOrder[] = {0, 1, 4, 5, 8, 9, 2, 3, 6, 7, 10, 11};
    for (int row : nPlayerList) {
        if (row == kNone || charPool[row].isFree()) continue;
        const int heroClass = charPool[row].heroClass;
        std::vector<int> byCell(std::size(kPageOrder), kNone);
        const int closed = PlayerInfo::ClosedSkills::get(playerData[row].info);
        for (int i = 0; i < Class_nSkillCount[heroClass]; ++i) {
            const int act = Class_nSkillIndex[heroClass] + i;
            if ((closed >> i & 1) || !ActData.contains(act)) continue;
            const int cell = ActData_nOrder[act];
            if (cell >= 0 && cell < static_cast<int>(byCell.size())) byCell[cell] = act;
        }
        // One point a level: the last ones came at the levels just below the hero's own. A point
        // that no skill takes yet waits for a later level.
        const int level = charPool[row].level(), points = charPool[row].skillPoints;
        for (int at = level - points + 1, spent = 0; at <= level; ++at) {
            for (bool took = true; took && spent < at - (level - points);) {
                took = false;
                for (int cell : kPageOrder) {
                    const int act = byCell[static_cast<size_t>(cell)];
                    if (act == kNone) continue;
                    const int record = Char_SearchAction(row, act);
                    const int next = record == kNone ? 1 : actPool[record].level + 1;
                    // A hidden skill is raised once known, never learned from the page.
                    if (next > ActData_nMaxLevel[act] || (ActData_nHidden[act] && next == 1) ||
                        ActData_GetLevelLimit(act, next) > at)
                        continue;
                    uint32_t entry = 0;
                    SkillEntry::Action::set(entry, static_cast<uint32_t>(act));
                    if (Char_PutSkillPoint(row, entry) == 1) {
                        took = true;
                        ++spent;
                        break;
                    }
                }
            }
        }
    }
}

void Maker::stock() {
    const int kind = run_.chapter >= 3 ? ItemId::HealthPotion : ItemId::HealthPotionSmall;
    const int missing = kPotionsCarried - Inven_GetItemCount(kind);
    if (missing <= 0) return;
    const int one = ItemMan_Produce(kind, 0, 1);
    const int price = one == kNone ? 0 : Item_GetPrice(one);
    if (one != kNone) ItemMan_Dellocate(one);
    const int affordable = price > 0 ? std::min(missing, Inven_GetMoney() / price) : missing;
    if (affordable <= 0) return;
    Inven_AddMoney(-affordable * price);
    ItemMan_ProduceSave(kind, 0, 1, affordable);
}

bool Maker::make() {
    if (!newGame()) return false;
    if (run_.chapter > 1) {
        if (!carryStory() || !mainRoadDone()) return false;
        gatherParty();
        if (!why_.empty()) return false;
        raiseLevels(roadLevel());
    }
    // Skills first: a hero whose skills want a shield keeps one.
    learnSkills();
    equipParty();
    stock();
    const int purse = kStarts[static_cast<size_t>(run_.chapter - 1)].purse;
    if (run_.chapter > 1 && Inven_GetMoney() > purse) Inven_AddMoney(purse - Inven_GetMoney());
    // In the chapter's town, beside its first NPC.
    const int town = kStarts[static_cast<size_t>(run_.chapter - 1)].town;
    const std::vector<Placed>& people = npcsOf(town);
    const Placed at = people.empty() ? Placed{0, 5, 5} : people.front();
    if (Map_nID != town && !travel(town, at.x, at.y + 1)) return false;
    if (!settle()) return false;
    const std::vector<std::string> faults = checkGame();
    if (!faults.empty()) return fail("a rule of the game is broken: " + faults.front());
    return saveThroughMenu();
}

void Maker::describe() {
    // What each chapter before holds: its quests done of those a player takes, and those left.
    for (int chapter = 1; chapter < run_.chapter; ++chapter) {
        int done = 0, taken = 0;
        std::string left;
        for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
            if (!wanted(q) || chapterOfQuest(q) != chapter) continue;
            ++taken;
            if (Quest_GetState(q) == QuestState::Finished)
                ++done;
            else
                left += " " + std::to_string(q) + "(" + std::to_string(Quest_GetState(q)) + ")";
        }
        std::printf("start:   chapter %d: %d of %d quests done%s%s\n", chapter, done, taken,
                    left.empty() ? "" : ", left:", left.c_str());
    }
    int done = 0;
    for (int q = 0; q < kQuestCount; ++q) done += Quest_GetState(q) == QuestState::Finished;
    int events = 0;
    std::string waiting;
    for (int e = 0; e < kEventCount; ++e) {
        events += Evt_GetState(e) != 0;
        if (!Evt_GetState(e) && Evt_nDataCount[e] != 0) waiting += " " + std::to_string(e);
    }
    std::printf("start: chapter %d, slot %d: map %d, %d quests done, %d events played, money %d\n",
                run_.chapter, run_.slot, Map_nID, done, events, Inven_GetMoney());
    std::printf("start:   events still to come:%s\n", waiting.c_str());
    for (int row : nPlayerList) {
        if (row == kNone || charPool[row].isFree()) continue;
        int worn = 0;
        std::string levels;
        for (int slot = 0; slot < Equip::kSlots; ++slot) {
            const int piece = charPool[row].equipment[slot];
            if (piece == kNone) continue;
            ++worn;
            levels += " " + std::to_string(Item_GetLevelLimit(piece));
        }
        std::string skills;
        for (int act = 0; act < ActData.rows; ++act)
            if (const int record = Char_SearchAction(row, act); record != kNone && ActData_nSkill[act])
                skills += " " + std::to_string(act) + "@" + std::to_string(actPool[record].level);
        std::printf(
            "start:   class %d level %d, %d pieces worn (levels%s), skills%s, %d skill points unspent\n",
            charPool[row].heroClass, charPool[row].level(), worn, levels.c_str(), skills.c_str(),
            charPool[row].skillPoints);
    }
}

}  // namespace

int runStart(const StartRun& run) {
    std::string error;
    auto app = launchHeadless(true, &error);
    if (!app) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return 1;
    }
    Maker maker(*app, run);
    const bool made = maker.make();
    if (made) {
        maker.describe();
    } else {
        std::fprintf(stderr, "start: chapter %d class %d: %s (map %d, game state %d)\n", run.chapter,
                     run.heroClass, maker.why().c_str(), Map_nID, nGameState);
        maker.describe();
        if (!writeScreenshot(*app, "start-stuck.png", &error))
            std::fprintf(stderr, "start: no screenshot: %s\n", error.c_str());
    }
    app->terminate();
    app.reset();
    return made ? 0 : 1;
}

bool makeStartGame(const StartRun& run, std::string* error) {
    const std::string chapter = std::to_string(run.chapter), heroClass = std::to_string(run.heroClass),
                      slot = std::to_string(run.slot);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        *error = "cannot start the maker";
        return false;
    }
    if (child == 0) {
        // Its report goes with the caller's diagnostics, not its output. Nobody watches it play;
        // the maker drops its draws itself.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const char* argv[] = {"playtest", "start", chapter.c_str(), heroClass.c_str(), slot.c_str(), nullptr};
        execv("/proc/self/exe", const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "no game could be made at chapter " + chapter;
        return false;
    }
    return true;
}

}  // namespace playtest
