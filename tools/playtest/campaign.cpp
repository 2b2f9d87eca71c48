#include "playtest/campaign.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/clet.h"
#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/services.h"
#include "game/data/map_records.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/overlay/tab_input.h"
#include "game/shell/frame.h"
#include "game/shell/movie_player.h"
#include "game/shell/save_slots.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/story/quests.h"
#include "game/story/shops.h"
#include "game/touch/tap_to_move.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/item_popup.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/ui/text_box.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_files.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "game/world/quest_state.h"
#include "host/gl_state.h"
#include "host/run_loop.h"
#include "playtest/session.h"
#include "playtest/world_facts.h"

namespace playtest {
namespace {

constexpr int kTile = 32;
/// The part of the screen a walking tap may land in: clear of the portrait, the map button, the
/// menu button and the pad's shortcut buttons in the lower right.
constexpr int kTapTop = 16, kTapBottom = 262, kTapLeft = 16, kTapRight = 464;
/// Game time the player may spend on one chapter before it counts as stuck: the marsh, whose
/// levels run from 18 to 32, took a knight's party five and a half hours and a magician's seven.
constexpr int64_t kChapterBudgetMs = 8LL * 60 * 60 * 1000;
/// What a monster with others about it counts as in cells of distance, when a small party chooses
/// whom to fight: it is taken only when no lone one is near.
constexpr int kCrowdedCost = 16;
/// Visits to the shops in a row that may fail on the way before the player gives up.
constexpr int kShoppingRetries = 5;
/// The drinks whose price a party keeps in its purse when it pays for a night at the inn.
constexpr int kDrinksKept = 8;
/// The drinks a party that woke from a fall among monsters takes at most to be whole.
constexpr int kDrinksAfterFall = 3;
/// The healing drinks of each kind that the grocer fills the bags up to.
constexpr int kSmallDrinksBought = 24;
constexpr int kMiddleDrinksBought = 8;
/// A repeating bounty whose quarry is more levels below the main hero than this is not taken.
constexpr int kBountyLevelsBelow = 5;
/// The healing drinks a party takes to a boss, which a feather for a companion does not cut short,
/// and the most it buys for the way there: the marsh's parties drank a dozen on the six maps from
/// Reedholm to the drowned bell, turned back at its door for more and did so for two hours.
constexpr int kBossDrinks = 10;
constexpr int kBossTripDrinks = 24;
/// The most maps a hurt party walks back to wait in town rather than where it stands.
constexpr int kTownWalkHops = 3;
/// Plans in a row that bring no progress before the player gives up.
constexpr int kIdlePlans = 60;
/// Levels above the party's (the main hero's and one a companion) at which the middle of a map's
/// monsters makes it ground that a walk goes round, and the hops a way through such ground
/// counts for besides its own. A party of the second chapter that walked from the Withy Road
/// to a far stall crossed the snow road and the miners' stair, whose monsters stood fifteen
/// levels above it, and fell there some two hundred times.
constexpr int kFierceLevels = 3;
constexpr int kFierceDetourHops = 100;
/// A monster of this kind is a breakable object (a wisp, a crate), not a foe that fights back.
constexpr int kObjectMonsterType = 1;
/// The falls on one side errand after which it waits, and the levels it waits for.
constexpr int kSideFallsToPutOff = 2;
constexpr int kSideLevelsAfterFalls = 2;
/// The falls on the main road at one level after which the party turns to the side errands.
constexpr int kMainFallsToGrind = 3;
/// Game time between visits to the shops.
constexpr int64_t kShopEveryMs = 5LL * 60 * 1000;
/// From the Underhearth on, the bosses and the side bosses stand on values far above their level's
/// and are met with the great healing potions: the party takes one on no more than a level above
/// its own, with this many of them in the bags when the purse allows. A magician's party that went
/// at the Mirage beacon's keeper four levels under her, with the middle potions, fell there nine
/// times.
constexpr int kDeepChapter = 5;
constexpr int kGreatPotionsForBoss = 10;

/// A side boss (kind 2) or a boss with values of its own (kinds above 3).
bool strongFoe(int monster) {
    return monster >= 0 && (Monster_nType[monster] == 2 || Monster_nType[monster] > 3);
}
/// The quest that brings the first companion; the first chapter's save and reload waits for it.
constexpr int kRecruitQuest = 14;
/// Game time into a chapter after which the save is made wherever saving is allowed and no monster
/// is near, when no town has come on the way.
constexpr int64_t kSaveAnywhereMs = 20LL * 60 * 1000;
/// What play() answers when the program is to start again on the saved slot.
constexpr int kRestart = 100;
/// Game time drawn before the stuck screenshot is taken, after a run whose draws were dropped.
constexpr int kScreenshotFramesMs = 150;
/// How long a story movie is sat through before the player takes it for hung.
constexpr int64_t kMovieLongestMs = 5LL * 60 * 1000;
/// How far into the ending movie its picture is taken.
constexpr int64_t kEndingPictureAtMs = 12000;
/// Shorter than this, the ending movie was not shown at all: its file did not play.
constexpr int64_t kMovieShortestMs = 5000;
/// Game time after the last step of the story within which the ending movie must start.
constexpr int64_t kEndingWaitMs = 10LL * 60 * 1000;

/// The story chapter (1-7) whose region holds the map, or 0: the far shore, after the ending,
/// belongs to no chapter of the story.
int chapterOfMap(int map) {
    constexpr int kFarShore = 8;
    const int chapter = regionChapter(map);
    return chapter == kFarShore ? 0 : chapter;
}

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

/// What the bundle says stands on a map: NPCs and the monsters its spawn points make.
struct MapFacts {
    std::vector<MapObjectEntry> npcs;
    std::vector<int> monsters;
};

/// A way off a map: a warp cell to step on, or a stretch of edge to walk off.
struct Exit {
    int toMap = -1;
    std::vector<Cell> cells;  // where to stand
    int pushKey = 0;          // the direction key that walks over an edge; 0 for a warp
    int warpKey = 0;          // the direction key that walks onto a warp cell
};

/// The key of a facing as the warp table gives it: 0 down, 1 left, 2 up, 3 right.
int keyOfFacing(int facing) {
    static constexpr int kKeys[] = {PhoneKeyCode::Down, PhoneKeyCode::Left, PhoneKeyCode::Up,
                                    PhoneKeyCode::Right};
    return kKeys[facing & 3];
}

int oppositeKey(int code) {
    switch (code) {
    case PhoneKeyCode::Down: return PhoneKeyCode::Up;
    case PhoneKeyCode::Up: return PhoneKeyCode::Down;
    case PhoneKeyCode::Left: return PhoneKeyCode::Right;
    default: return PhoneKeyCode::Left;
    }
}

/// One thing to do next, with the NPC to see or the monster to hunt.
struct Goal {
    enum Kind { None, Talk, Hunt, Grind, Recruit, Recover, Dismiss, Visit } kind = None;
    int npc = -1;
    int quest = -1;
    int dialogue = -1;
    int monster = -1;
    std::string why;
    /// The service to ask the NPC for instead of a quest or dialogue; -1 for none.
    int service = -1;
    /// A hunt fought on the map the party stands on, never travelled for.
    bool onlyHere = false;
    /// The companion to part with, to make room for a better one.
    int hero = -1;
    /// The scene that waits for the party at its place, for a visit.
    int event = -1;
    /// The map that a ferry or gate keeper is asked to take the party to.
    int landing = -1;
};

/// Whether a kind heals: the health potions, and the restoratives that heal health and mana.
bool heals(int id) {
    return (id >= ItemId::HealthPotionSmall && id <= ItemId::HealthPotionLarge) ||
           (id >= ItemId::RestorativeSmall && id <= ItemId::RestorativeLarge);
}

/// The healing drinks in the bags.
int potions() {
    int n = 0;
    for (int id = ItemId::HealthPotionSmall; id <= ItemId::RestorativeLarge; ++id)
        if (heals(id)) n += Inven_GetItemCount(id);
    return n;
}

/// The controlled hero's health as a share of its most, 0-100.
int healthShare();
/// Living monsters within so many cells of the hero, across or along.
int foesWithin(int radius);

/// The health a drink of the item's kind gives the party as it stands: a potion shares out its
/// value, a restorative gives every member its share of his most.
int healingWorth(int item) {
    const int id = Item_GetItemData(item);
    if (!heals(id)) return 0;
    if (id < ItemId::RestorativeSmall) return Item_GetValue(item);
    int most = 0;
    for (int row : nPlayerList)
        if (row != kNone && !charPool[row].isFree()) most += Char_GetAttribute(row, Attr::MaxHp);
    return most * Item_GetValue(item) / 100;
}

bool bossAbout();
bool deepRegion();
/// As below, passing over the great drinks when asked.
int potionStack(bool sparingTheGreat);

/// The great healing drinks, which the later regions' bosses are fought with.
bool keptForBosses(int id) {
    return id == ItemId::HealthPotionLarge || id == ItemId::RestorativeLarge;
}

/// The stack of the healing drink that gives the most, the largest of them, or kNone. The drinks
/// wait out a shared cool-down, so what one gives counts before what it costs: in the drowned
/// city a single sailor took a hero's whole life in less time. From the Underhearth on the great
/// drinks wait for a boss while a lesser one is carried: the quests that send the party to a
/// beacon pay three great restoratives, and those went in the first fights on the way to it.
int potionStack() {
    const bool keep = deepRegion() && !bossAbout();
    for (int pass = keep ? 0 : 1; pass < 2; ++pass) {
        const int found = potionStack(pass == 0);
        if (found != kNone) return found;
    }
    return kNone;
}

int potionStack(bool sparingTheGreat) {
    int best = kNone, most = 0, bestWorth = 0;
    // Only a stack in the cells the equipment page shows can be put on the button; one further
    // down would be gone after in vain at every blow.
    for (int bag = 0; bag < kMaterialBag; ++bag)
        for (int slot = 0;
             slot < Get_BagMaxSize(bag) && slot <= EquipHit::LastBagSlot - EquipHit::FirstBagSlot; ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (!Item_IsIndex(item)) continue;
            if (!heals(Item_GetItemData(item))) continue;
            if (sparingTheGreat && keptForBosses(Item_GetItemData(item))) continue;
            const int count = Item_Check_Cumulate(item) ? Item_GetCumCount(item) : 1;
            const int worth = healingWorth(item);
            if (worth > bestWorth || (worth == bestWorth && count > most)) {
                best = item;
                most = count;
                bestWorth = worth;
            }
        }
    return best;
}

/// The largest stack of that kind in the bags that are open to the menu's pages, or kNone.
int stackOfKind(int id) {
    int best = kNone, most = 0;
    for (int bag = 0; bag < kMaterialBag; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (!Item_IsIndex(item) || Item_GetItemData(item) != id) continue;
            const int count = Item_Check_Cumulate(item) ? Item_GetCumCount(item) : 1;
            if (count > most) {
                best = item;
                most = count;
            }
        }
    return best;
}

constexpr int kItemButton = 4;

/// The item the hero's item button holds, or kNone.
int itemOnButton(int row) {
    if (row < 0 || row >= static_cast<int>(playerData.size())) return kNone;
    const uint32_t word = playerData[row].shortcuts[kItemButton];
    if (word == SCKeyWord::kEmpty || SCKeyWord::Kind::get(word) != SCKeyKind::Item) return kNone;
    const int item = static_cast<int>(SCKeyWord::Id::get(word));
    return Item_IsIndex(item) && Inven_GetCursorInfo(item) != InvenPos::kNone ? item : kNone;
}

/// True when the hero's item button holds the best healing drink the bags carry.
bool potionOnButton(int row) {
    const int item = itemOnButton(row);
    if (item == kNone || !heals(Item_GetItemData(item))) return false;
    const int best = potionStack();
    return best == kNone || healingWorth(item) >= healingWorth(best);
}

/// True while a boss is alive on the map.
bool bossAbout() {
    for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
        const CharRecord& c = charPool[row];
        if (!c.isFree() && c.kind == CharKind::Monster && !c.has(CharState::Dead) && c.tileX >= 0 &&
            Monster_nType[c.monsterId] > 3)
            return true;
    }
    return false;
}

/// The lowest health share of the living members, 0-100.
int weakestShare() {
    int low = 100;
    for (int row : nPlayerList) {
        if (row == kNone || charPool[row].isFree() || charPool[row].has(CharState::Dead)) continue;
        const int max = Char_GetAttribute(row, Attr::MaxHp);
        if (max > 0) low = std::min(low, Char_GetAttribute(row, Attr::Hp) * 100 / max);
    }
    return low;
}

/// Free slots in the bags that take everything but materials.
int freeSlots() {
    int n = 0;
    for (int bag = 0; bag < kMaterialBag; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot) n += Inven_nItem[bag][slot] == kNone;
    return n;
}

/// Bags 0-3 that have no bag item yet.
int missingBags() {
    int n = 0;
    for (int bag = 0; bag < kMaterialBag; ++bag) n += Bag_GetItem(bag) == kNone;
    return n;
}

/// The item category of weapons that take both hands.
constexpr int kTwoHandedCategory = 2;

/// How good a piece of gear is in its slot: its attack or defence.
int gearValue(int item) {
    return item == kNone ? -1 : Item_GetValue(item);
}

/// The action condition of skills that want a shield in the off hand.
constexpr int kShieldCondition = 1;

/// True when the hero has learned a skill that wants a shield: he keeps one in his off hand.
bool fightsWithShield(int row) {
    for (int act = 0; act < ActData.rows; ++act)
        if (ActData_nCondition[act] == kShieldCondition && Char_SearchAction(row, act) != kNone) return true;
    return false;
}

/// The equipment slot the item would go to on that hero, or -1 when it is no better than what the
/// hero wears there (or cannot be worn).
int upgradeSlot(int row, int item) {
    if (row < 0 || !Item_IsIndex(item) || !Item_Check_Equip(item) || !Char_CheckItemWearable(row, item))
        return -1;
    const int slot = Item_GetWearSlot(item);
    if (slot < 0 || slot >= Equip::kSlots) return -1;
    const CharRecord& hero = charPool[row];
    // An off-hand piece is no use beside a two-handed weapon; a two-handed one would push the
    // off hand off, so it must beat both. A hero whose skills want a shield takes none, and trades
    // one he wears for any one-handed weapon.
    const int main = hero.equipment[Equip::kMainHand], off = hero.equipment[Equip::kOffHand];
    if (slot == Equip::kMainHand && fightsWithShield(row)) {
        if (Item_GetCategory(item) == kTwoHandedCategory) return -1;
        if (main != kNone && Item_GetCategory(main) == kTwoHandedCategory) return slot;
    }
    if (slot == Equip::kOffHand && main != kNone && Item_GetCategory(main) == kTwoHandedCategory) return -1;
    if (slot == Equip::kMainHand && Item_GetCategory(item) == kTwoHandedCategory && off != kNone &&
        gearValue(item) <= gearValue(main) + gearValue(off))
        return -1;
    return gearValue(item) > gearValue(hero.equipment[slot]) ? slot : -1;
}

/// True when some hero of the party would wear the item instead of what he has.
bool upgradeForParty(int item) {
    for (int row : nPlayerList)
        if (row != kNone && upgradeSlot(row, item) >= 0) return true;
    return false;
}

/// An item that a running quest asks the party to bring.
bool wantedByQuest(int item) {
    const int id = Item_GetItemData(item);
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        if (Quest_GetState(q) == QuestState::Finished) continue;
        for (int g = QuestData_nCBegin[q]; g < QuestData_nCEnd[q]; ++g)
            if (QuestC_nOption[g] == id && QuestData_nType[q] != QuestType::Hunt &&
                QuestData_nType[q] != QuestType::Dialogue && QuestData_nType[q] != QuestType::Talk)
                return true;
    }
    return false;
}

/// A seal that makes a hero without the game server: the others are refused offline.
bool offlineSeal(int item) {
    if (!Item_IsIndex(item)) return false;
    const int id = Item_GetItemData(item);
    return id == ItemId::RewardSeal || id == ItemId::ClassCharm;
}

/// The free slots the bags should hold: one for the loot, or what the reward of the quest about to
/// be reported takes.
int roomWanted = 1;

/// True when the bags hold less room than is wanted.
bool roomShort() {
    return freeSlots() < roomWanted;
}

/// The slots that finishing the quest fills in the bags that take everything but materials: the
/// game refuses the report without them.
int rewardRoom(int q) {
    const int cls = charPool.contains(Save_nMainPlayer) ? charPool[Save_nMainPlayer].heroClass : 0;
    int slots = 0;
    for (int row = 0; row < QuestF.rows; ++row) {
        if (QuestF_nQuestData[row] != q || !((QuestF_nClass[row] >> cls) & 1)) continue;
        const int id = QuestF_nOption[row];
        if (id != ItemId::Money && ItemData_GetClass(id) != ItemClassId::Material)
            slots += QuestF_GetSlotCount(row);
    }
    return slots;
}

/// A drink the player never takes, or one of a weaker kind than another it carries and may drink:
/// the mana drinks go by the best kind the main hero is old enough for, and the focus draught is
/// never drunk.
bool unusedDrink(int id) {
    if (id == ItemId::FocusDraught) return true;
    if (id < ItemId::ManaPotionSmall || id > ItemId::ManaPotionLarge) return false;
    const int level = charPool.contains(Save_nMainPlayer) ? charPool[Save_nMainPlayer].level() : 1;
    for (int better = id + 1; better <= ItemId::ManaPotionLarge; ++better)
        if (Inven_GetItemCount(better) > 0 && level >= ItemData_nLevelLimit[better]) return true;
    return false;
}

/// True on the maps of the Underhearth and the regions after it. There the weaker mana drinks go to
/// the grocer whenever the party shops, not only when the bags are short of room: a priest's party
/// came out of the deep with sixty of them unsold and not one healing drink, its purse empty.
bool deepRegion() {
    return chapterOfMap(Map_nID) >= kDeepChapter;
}

/// Something in the bags that is worth more as money: not a drink, a seal or a bag, nothing a
/// quest wants and no gear that anyone would put on.
bool junk(int item) {
    if (!Item_IsIndex(item) || itemPool[item].isMoney() || !Item_Check_Sell(item)) return false;
    const int id = Item_GetItemData(item);
    // With the bags short of room, the drinks that will not be drunk go: the quest rewards and the
    // loot want the room, and nothing here buys mana drinks back.
    if (Item_Check_Consume(item)) return (roomShort() || deepRegion()) && unusedDrink(id);
    if (wantedByQuest(item)) return false;
    // A full party keeps one seal for an exchange; with the bags full, which refuse quest rewards,
    // a second one goes.
    if (offlineSeal(item))
        return id == ItemId::RewardSeal && roomShort() && Party_GetCount() >= 3 &&
               Inven_GetItemCount(ItemId::RewardSeal) > 1;
    if (id >= ItemId::Satchel3 && id <= ItemId::Satchel16) return false;
    return !(Item_Check_Equip(item) && upgradeForParty(item));
}

int junkCount() {
    int n = 0;
    for (int bag = 0; bag < kMaterialBag; ++bag)
        for (int slot = 0; slot < kBagSlots; ++slot) n += junk(Inven_nItem[bag][slot]);
    return n;
}

int leaderRow() {
    const int row = pSelectedCharacter;
    return row >= 0 && row < static_cast<int>(charPool.size()) && !charPool[row].isFree() ? row : -1;
}

int healthShare() {
    const int row = leaderRow();
    if (row < 0) return 100;
    const int max = Char_GetAttribute(row, Attr::MaxHp);
    return max <= 0 ? 100 : Char_GetAttribute(row, Attr::Hp) * 100 / max;
}

Cell heroCell() {
    const int row = leaderRow();
    return row < 0 ? Cell{-1, -1} : Cell{charPool[row].tileX, charPool[row].tileY};
}

int mapWidth() {
    return Map_nRowTileCnt;
}
int mapHeight() {
    return Map_nColTileCnt;
}

bool walkable(int x, int y) {
    return Map_CheckCoord(x, y) && CheckMove(x, y) == CellClass::Free;
}

/// Free, or held by a monster that will move or fall: a way a walk may plan through.
bool passable(int x, int y) {
    if (!Map_CheckCoord(x, y)) return false;
    const int what = CheckMove(x, y);
    return what == CellClass::Free || what == CellClass::Monster;
}

/// Where on the screen the centre of a cell is drawn.
Cell screenOf(Cell c) {
    return {Screen_nBeginX + (c.x - Screen_nBeginTileX) * kTile + kTile / 2,
            Screen_nBeginY + (c.y - Screen_nBeginTileY) * kTile + kTile / 2};
}

/// The pad key that takes the hero from `at` to the neighbouring cell `next`.
int stepKey(Cell at, Cell next) {
    return next.x > at.x   ? PhoneKeyCode::Right
           : next.x < at.x ? PhoneKeyCode::Left
           : next.y > at.y ? PhoneKeyCode::Down
                           : PhoneKeyCode::Up;
}

bool tappable(Cell screen) {
    if (screen.x < kTapLeft || screen.x > kTapRight || screen.y < kTapTop || screen.y > kTapBottom)
        return false;
    // The portraits stand by party place: one who left leaves a gap above the next.
    int places = 1;
    for (int place = 0; place < 3; ++place)
        if (nPlayerList[place] != kNone) places = place + 1;
    if (screen.x < 64 && screen.y < 52 * places) return false;
    if (screen.x > 420 && screen.y < 48) return false;
    return !(screen.x > 330 && screen.y > 205);
}

/// A shortest walk over free cells from `from` to any of `goals`; the path holds the cells after
/// the start. Nothing when none can be reached. With `aroundWarps` it keeps off warp cells that
/// are not goals, since a step on from one may take it.
bool memberOn(Cell c);
std::optional<std::vector<Cell>> findPath(Cell from, const std::vector<Cell>& goals, bool aroundWarps = false,
                                          bool aroundParty = false) {
    const int w = mapWidth(), h = mapHeight();
    if (w <= 0 || h <= 0 || !Map_CheckCoord(from.x, from.y)) return std::nullopt;
    std::vector<int> parent(static_cast<size_t>(w * h), -2);
    std::vector<char> goal(static_cast<size_t>(w * h), 0);
    for (const Cell& g : goals)
        if (Map_CheckCoord(g.x, g.y)) goal[static_cast<size_t>(g.y * w + g.x)] = 1;
    std::deque<int> open{from.y * w + from.x};
    parent[static_cast<size_t>(open.front())] = -1;
    static constexpr Cell kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        if (goal[static_cast<size_t>(at)]) {
            std::vector<Cell> path;
            for (int c = at; parent[static_cast<size_t>(c)] != -1; c = parent[static_cast<size_t>(c)])
                path.push_back({c % w, c / w});
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (const Cell& step : kSteps) {
            const int x = at % w + step.x, y = at / w + step.y;
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const int next = y * w + x;
            if (parent[static_cast<size_t>(next)] != -2) continue;
            if (!goal[static_cast<size_t>(next)] &&
                (!passable(x, y) || (aroundWarps && Map_GetWarp(x, y)) || (aroundParty && memberOn({x, y}))))
                continue;
            parent[static_cast<size_t>(next)] = at;
            open.push_back(next);
        }
    }
    return std::nullopt;
}

/// True when the NPC slot holds that NPC in person, not a sign or the waiting hero.
/// A hero standing on the map who is not in the party: one whose seal was broken, waiting to join.
int waitingHero() {
    for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
        const CharRecord& c = charPool[row];
        if (c.isFree() || c.kind != CharKind::Player) continue;
        if (std::find(nPlayerList.begin(), nPlayerList.end(), row) == nPlayerList.end()) return row;
    }
    return -1;
}

// Companions beyond the one the recruiting quest brings: seals bought or earned, broken at a font
// and the hero asked along in the heroes' room while the party has room.

namespace HeroClass {
enum Id : int { Knight = 0, Magician = 1, Priest = 2, Thief = 3, Templar = 4, Ranger = 5 };
}
constexpr int kPartySize = 3;

const char* className(int heroClass) {
    static constexpr const char* kNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};
    return heroClass >= 0 && heroClass < 6 ? kNames[heroClass] : "hero";
}

/// The seals in the bags that the seal font would list and take offline.
std::vector<int> heldSeals() {
    std::vector<int> seals;
    for (int bag = 0; bag < kMaterialBag; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot)
            if (offlineSeal(Inven_nItem[bag][slot])) seals.push_back(Inven_nItem[bag][slot]);
    return seals;
}

/// Every hero there is, in the party or waiting in the heroes' room; a seal makes no seventh.
int heroCount() {
    int n = 0;
    for (int row = 0; row < kPlayerRows; ++row)
        if (!charPool[row].isFree() && charPool[row].kind == CharKind::Player) ++n;
    return n;
}

bool inParty(int row) {
    return std::find(nPlayerList.begin(), nPlayerList.end(), row) != nPlayerList.end();
}

/// What a hero of the class would bring beside the party's members (without `leaving`): a guard
/// (knight, templar) or a healer (priest; a templar mends a little) that the party lacks counts
/// most, then reach, and a second hero of a class already there counts less.
int companionWorth(int heroClass, int leaving = kNone) {
    bool guard = false, healer = false;
    int same = 0;
    for (int row : nPlayerList) {
        if (row == kNone || row == leaving || charPool[row].isFree()) continue;
        const int c = charPool[row].heroClass;
        guard = guard || c == HeroClass::Knight || c == HeroClass::Templar;
        healer = healer || c == HeroClass::Priest;
        same += c == heroClass;
    }
    int worth = heroClass == HeroClass::Ranger || heroClass == HeroClass::Thief ? 2 : 1;
    if (!guard && heroClass == HeroClass::Knight) worth += 4;
    if (!guard && heroClass == HeroClass::Templar) worth += 3;
    if (!healer && heroClass == HeroClass::Priest) worth += 4;
    if (!healer && heroClass == HeroClass::Templar) worth += 1;
    return worth - 2 * same;
}

/// A bought seal's hero is worth its price only when it fills a gap or adds reach; the grocer's
/// seal is of another class at the next visit.
constexpr int kSealWorthBuying = 2;

/// How much more a hero of the class would bring than the companion in his place; an exchange
/// is worth the walk from a gain of this much.
constexpr int kSwapGain = 2;

/// The companion whom a hero of the class would replace best, with the gain; -1 for none worth it.
std::pair<int, int> swapFor(int heroClass, int level) {
    int member = -1, gain = kSwapGain - 1;
    for (int row : nPlayerList) {
        // The party settings let no fallen hero go.
        if (row == kNone || row == Save_nMainPlayer || charPool[row].isFree() ||
            charPool[row].has(CharState::Dead))
            continue;
        // One who has grown well past the newcomer keeps his place.
        if (charPool[row].level() > level + 2) continue;
        const int g = companionWorth(heroClass, row) - companionWorth(charPool[row].heroClass, row);
        if (g > gain) {
            member = row;
            gain = g;
        }
    }
    return {member, gain};
}

/// The hero waiting in the heroes' room who would help the party most, or -1.
int bestWaitingHero() {
    int best = -1;
    for (int row = 0; row < kPlayerRows; ++row) {
        const CharRecord& c = charPool[row];
        if (c.isFree() || c.kind != CharKind::Player || inParty(row)) continue;
        if (best < 0 || companionWorth(c.heroClass) > companionWorth(charPool[best].heroClass)) best = row;
    }
    return best;
}

/// True while the party has room and nothing to fill it with: the grocer's seal is worth saving
/// for then.
bool wantsSeal() {
    return Party_GetCount() < kPartySize && Quest_GetState(kRecruitQuest) == QuestState::Finished &&
           heroCount() < kPlayerRows && heldSeals().empty() && bestWaitingHero() < 0;
}

int sealPrice() {
    return ItemData_nPriceIndex[ItemId::RewardSeal];
}

/// What stays in the purse beside a bought seal: drinks and a few nights at the inn, which
/// charges for every hero of the party.
constexpr int kSealReserve = 1000;

/// The first NPC that offers a service, or -1.
int npcWithService(int service) {
    for (int row = 0; row < NPCSpec.rows; ++row)
        if (NPCSpec_nType[row] == service && NPCSpec_nNPCData[row] != kNoNpc) return NPCSpec_nNPCData[row];
    return -1;
}

/// True when a tap on the cell would be taken for a tap on someone beside it: the game moves a tap
/// on an empty cell onto a target below, left or right of it.
bool besideSomeone(Cell c) {
    for (const Cell& d : {Cell{0, 1}, Cell{-1, 0}, Cell{1, 0}}) {
        if (!Map_CheckCoord(c.x + d.x, c.y + d.y)) continue;
        const int what = CheckTarget(c.x + d.x, c.y + d.y);
        if (what == CellClass::Npc || what == CellClass::WaitingHero || what == CellClass::Monster)
            return true;
    }
    return false;
}

/// How near the controlled hero a fallen companion must lie to be raised with a feather.
constexpr int kFeatherReach = 4;
/// True when a feather is carried and a fallen companion lies within its reach.
bool featherReaches();

/// True when someone who does not move off it stands on the cell: a tap there talks to him, and
/// what lies under him cannot be reached. The Mirage beacon's keeper, made whole, stands where her
/// boss form fell and dropped its loot.
bool someoneStandsOn(int x, int y) {
    const int what = CheckTarget(x, y);
    return what == CellClass::Npc || what == CellClass::WaitingHero;
}

/// True when the current map has a warp on the cell that the direction key takes.
bool warpFacing(Cell c, int code) {
    for (int row = 0; row < MapWarp.rows; ++row) {
        if (MapWarp_nMap1[row] == MapWarp_nMap2[row]) continue;
        if (MapWarp_nMap1[row] == Map_nID && MapWarp_nX1[row] == c.x && MapWarp_nY1[row] == c.y &&
            keyOfFacing(MapWarp_nDir1[row]) == code)
            return true;
        if (MapWarp_nMap2[row] == Map_nID && MapWarp_nX2[row] == c.x && MapWarp_nY2[row] == c.y &&
            oppositeKey(keyOfFacing(MapWarp_nDir2[row])) == code)
            return true;
    }
    return false;
}

/// True when the game's own search for a walk tapped from `from` to `to` might cross a warp cell
/// that is none of `goals`: one that lies on some way to it no longer than `steps` cells. The
/// search takes a shortest way whether or not a stair lies on it, and a walk that steps onto one is
/// carried off the map.
bool tapMayCrossWarp(Cell from, Cell to, int steps, const std::vector<Cell>& goals) {
    for (int y = from.y - steps; y <= from.y + steps; ++y)
        for (int x = from.x - steps; x <= from.x + steps; ++x) {
            const Cell w{x, y};
            if (w == from || !Map_CheckCoord(x, y) || !Map_GetWarp(x, y)) continue;
            if (std::find(goals.begin(), goals.end(), w) != goals.end()) continue;
            const int through =
                std::abs(w.x - from.x) + std::abs(w.y - from.y) + std::abs(to.x - w.x) + std::abs(to.y - w.y);
            if (through <= steps) return true;
        }
    return false;
}

/// True when a member of the party other than the controlled hero stands on the cell. A fallen one
/// lies there but leaves the cell free.
bool memberOn(Cell c) {
    for (int row : nPlayerList)
        if (row != kNone && row != pSelectedCharacter && !charPool[row].isFree() &&
            !charPool[row].has(CharState::Dead) && charPool[row].tileX == c.x && charPool[row].tileY == c.y)
            return true;
    return false;
}

/// How many other monsters that fight stand near enough to the monster's row to join its fight.
int foesBeside(int row) {
    constexpr int kJoinCells = 4;
    const CharRecord& m = charPool[row];
    int n = 0;
    for (int other = 0; other < static_cast<int>(charPool.size()); ++other) {
        const CharRecord& c = charPool[other];
        if (other == row || c.isFree() || c.kind != CharKind::Monster || c.has(CharState::Dead) ||
            c.tileX < 0)
            continue;
        // Objects and fixed targets do not fight back.
        const int type = Monster_nType[c.monsterId];
        if (type == 1 || type == 3) continue;
        n += std::abs(c.tileX - m.tileX) + std::abs(c.tileY - m.tileY) <= kJoinCells;
    }
    return n;
}

/// True when the quest log window would list nothing: no quest taken and not yet reported, the
/// scripted ones, which it never lists, aside.
bool questLogEmpty() {
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        const int state = Quest_GetState(q);
        if ((state == QuestState::Running || state == QuestState::GoalReached) &&
            QuestData_nType[q] != QuestType::Scripted)
            return false;
    }
    return true;
}

bool isPerson(int slot, int npc) {
    return !npcPool[slot].isFree() && NPC_GetObjectType(slot) == NpcObject::Npc &&
           NPC_GetNPCData(slot) == npc;
}

class Player {
public:
    Player(Application& app, const CampaignRun& run) : app_(app), run_(run), random_(run.seed) {}

    int play();

private:
    // Time and input.
    int64_t now() const { return host::RunLoop::main().nowMs(); }
    void pass(int ms) {
        passTime(ms, [this] { watch(); });
    }
    void watch();
    /// The quest log's empty stretches, each chapter's longest told in its line.
    EmptyLogWatch emptyLog_;
    /// The longest empty stretch of the chapter being played, as its line tells it.
    std::string emptyLogText(const EmptyLogStretch& s) const;
    /// The empty stretches of every chapter played, before "finished".
    void tellEmptyLog() const;
    /// Where the purse's changes of a chapter came from and went, by cause: what the party is
    /// doing when the money moves (a fall's toll while the game is over).
    struct Ledger {
        int start = -1;
        std::map<std::string, std::pair<long long, long long>> causes;  // gained, spent
    };
    Ledger ledger_;
    int lastMoney_ = -1;
    const char* purse_ = "field";
    bool fallToll_ = false;
    std::deque<std::string> snaps_;
    int64_t lastSnap_ = 0;
    /// Sets the cause of the money's changes for as long as it lives.
    struct PurseCause {
        PurseCause(Player& p, const char* cause) : player(p), before(p.purse_) { p.purse_ = cause; }
        ~PurseCause() { player.purse_ = before; }
        Player& player;
        const char* before;
    };
    void watchMoney();
    /// Prints the chapter's ledger and begins a new one.
    void tellLedger();
    /// Side errands that the party fell on twice, each with the main hero's level at the last fall:
    /// such an errand waits until he has grown two levels past it, as a player who saw his party
    /// laid low twice on the way to someone would come back stronger rather than walk there again.
    std::map<int, std::pair<int, int>> sideFalls_;
    int doingQuest_ = -1;
    bool doingMain_ = false;
    void noteSideFall();
    /// Falls on the main road at the main hero's level: after a few, the party does the side
    /// errands before it tries the road again, as a player beaten back would.
    std::pair<int, int> mainFalls_{0, 0};
    bool beatenBackOnTheRoad() const;
    bool sideErrandPutOff(int q) const;
    /// Tells when the first chapter's first blow at a monster is struck and the first companion
    /// joins: the opening's pace.
    void watchFirsts();
    bool firstFightSeen_ = false;
    int partyCount_ = -1;
    void tap(int x, int y) {
        // Nobody touches a story movie: it is watched through, and a touch would end it.
        watchMovie();
        tapAt(app_, x, y);
        // A player's pause after each touch, different for each seed, so that seeds play apart.
        pass(1 + std::uniform_int_distribution<int>(0, 120)(random_));
    }
    void key(int code, int ms = 80) {
        watchMovie();
        holdKey(app_, code, ms);
        pass(1);
    }

    /// While a story movie is on, sits through it to its end without a touch or a key; the ending's
    /// picture is taken on the way.
    void watchMovie();
    /// Game time the ending movie was watched for; -1 until it has been.
    int64_t endingWatchedMs_ = -1;
    /// The map on which the field came back after the ending movie; -1 before.
    int wokeOn_ = -1;
    /// When the movie now on was first seen, and which it is; -1 while none is on.
    int64_t movieBegan_ = -1;
    int movieKind_ = -1;
    /// Notes each movie's start and, at its end, how long it played.
    void watchForMovies();

    // The screens between field play.
    bool newGame();
    /// Taps and keys through events, messages, the game-over screen and stray pages until the
    /// field is back; false when it does not come back.
    bool settle();
    void onGameOver();
    /// Sets the options' control to touch, from the main menu.
    void chooseTouchControl();

    // Knowledge.
    const MapFacts& facts(int map);
    std::vector<Exit> exitsOf(int map);
    /// The next map on the shortest way from the current map to `target`, with its exit; nothing
    /// when there is no way.
    std::optional<Exit> firstStep(int target);
    std::vector<int> mapsWithNpc(int npc);
    std::vector<int> mapsWithMonster(int monster);
    /// Hops from the current map to every map the party can walk to; `parent` gets the map before
    /// each on the shortest way. A way through fierce ground counts `kFierceDetourHops` more.
    std::map<int, int> mapHops(std::map<int, int>* parent);
    /// True when the middle of the levels of a map's fighting monsters stands `kFierceLevels` or
    /// more above what the party can take on: ground that a walk to somewhere else goes round.
    bool fierce(int map);
    /// On fierce ground that the goal does not ask for, out by the nearest way off it first: the
    /// party that fell comes back where it last came onto the map, and the town beyond is no
    /// nearer than the way back.
    bool leaveFierceGround(const Goal& goal);
    /// The maps where a goal is met: the NPC's, the heroes' room, the quarry's.
    std::vector<int> goalMaps(const Goal& goal);
    /// The NPC nearest by maps who offers the service, or -1: the town the party is in, not the
    /// first town of the game.
    int nearestWithService(int service);
    /// The highest monster level the party takes on.
    int huntReach() const;
    /// The highest level of that monster the party takes on: a boss of the later regions is met
    /// closer to its own level than the companions and drinks make up for.
    int reachFor(int monster) const;
    /// True when the hunt is for such a boss and the party could buy more great potions for it.
    bool wantsGreatPotions(const Goal& goal) const;
    /// Before such a boss, the great potions come first at the grocer's; answers those bought.
    int buyGreatPotions();
    Goal plan();
    /// The plan as made with the side errands put off after falls left out, or with them in.
    Goal planOnce();
    bool allowPutOff_ = false;
    /// The hunt that a new player goes out on before the town's errands: while no hunt has been
    /// finished, a running one whose quarry the party can take; -1 once one was, or for none.
    int firstHuntQuest() const;
    /// With room in the party once the recruiting quest is done: ask a waiting hero along, else
    /// break a seal from the bags at the nearest font.
    std::optional<Goal> companionStep();
    /// With a full party: part with a companion for a better hero waiting in the heroes' room, or
    /// break a seal whose hero would be one.
    std::optional<Goal> exchangeStep();
    /// Works the seal font's list: breaks the seal whose hero suits the party best.
    bool breakSeal();
    /// Sends a companion out of the party through the status page's party settings.
    bool dismiss(const Goal& goal);

    // Acting in the field.
    bool walkTo(const std::vector<Cell>& goals, int pushKey);
    /// A companion in a neck that cannot step aside, with another behind him, stops the hero's key
    /// steps: walks back a few cells so that the followers come through to him, as a player would.
    bool backOffFrom(Cell blocker);
    /// Steps by key along the first cells of a way, up to `steps` past the first.
    void stepAlong(const std::vector<Cell>& path, int steps);
    /// Off the warp the hero stands on, by key to a side that does not take it.
    void stepOffWarp(Cell at);
    /// A companion on a goal cell beside the hero: a key step into him, so that he makes way and the
    /// hero takes his place. True when the hero now stands on one of the goals.
    bool shoulderOnto(const std::vector<Cell>& goals);
    bool travelTo(int map);
    bool talkTo(const Goal& goal);
    bool chooseInTalk(const Goal& goal);
    bool recruit(const Goal& goal);
    bool hunt(int monster, bool anyMonster);
    void takeLivingHero();
    /// Drinks a party that has just fallen and woken among monsters back to health.
    void healAfterFall();
    /// True when the hero in control lies fallen.
    bool leaderFallen() const;
    /// Waits in a town, away from monsters, while the party's health comes back by itself.
    bool recover();
    /// True when no monster stands within a few cells of the hero.
    bool quietHere() const;
    bool quietNear(int radius) const;
    /// Waits while the party's health comes back, fighting what comes near meanwhile.
    void waitForWounds();
    /// Fights the nearest monster (of that id, when not -1) within `radius` cells, and the next,
    /// leaving those above level `ceiling`; true when it fought any.
    bool fightNear(int monster, int radius, int ceiling = 255, bool defending = false);
    /// Drinks while someone of the party is hurt and the drinks last; true when it drank.
    bool tend(bool topUp = false);
    /// True when a member has no more health than twice what the hardest recent blow on him took:
    /// a player watching the bars drinks then, however high they still stand.
    bool twoBlowsFromFalling();
    std::map<int, int> lastShare_;
    /// The largest share of health a member lost between two looks, and when.
    std::map<int, std::pair<int, int64_t>> hardestBlow_;
    /// Sees that the hero's item button holds healing potions, through the menu's equipment page.
    void openBagCell(int member, int bag, int slot);
    void pressDescButton(DescButton::Id kind);
    bool putPotionsOnButton(int member);
    /// Uses a piece of that kind through the menu's equipment page, which holds the fight still
    /// meanwhile; true when one was used up.
    bool useFromBags(int id);
    /// Uses one of each kind through a single visit to the equipment page; answers how many.
    int useFromBags(const std::vector<int>& ids);
    /// What a boss fight calls for besides the health potions: a ward and a swift draught as it
    /// begins and again as they wear off, mana for the skills, a feather for a fallen companion.
    void bossAids(bool opening);
    /// Raises a fallen companion beside the controlled hero with a feather; true when one rose.
    bool raiseFallen();
    /// Away from a shrine, once no monster is near, a feather in the bags raises a companion who
    /// fell: the walk back to the shrine and out again cost the marsh's parties a companion more
    /// on the way, and the boss's road over and over.
    void raiseOutOfTown();
    /// Where monsters roam, a party with drinks to spare that is badly hurt drinks one before it
    /// goes on, as a player would, rather than walk to rest through them.
    void drinkAmongMonsters();
    int64_t lastWard_ = -1;
    /// Set while shopping for a boss fight: the money goes on drinks.
    bool forBoss_ = false;
    /// Set while planning again with the side errands put off after falls among the rest.
    bool putOffTaken_ = false;
    void pickUp();
    /// A few cells along the path, by a tap where one may land, else by a key step; false when the
    /// hero did not move.
    bool walkToward(const std::vector<Cell>& path);
    /// Presses the first of the controlled hero's skill buttons that suits the moment, when he has
    /// the mana; out of a fight only the heals. True when one was pressed.
    bool useSkills(bool fighting = true);

    // Money and gear.
    /// The free slots the reward of the quest that the goal reports wants when the bags hold fewer
    /// and some of their load can be sold; else 0.
    /// The slots that the reward of the quest this goal reports takes, 0 for any other goal.
    int reportRoom(const Goal& goal) const {
        if (goal.kind != Goal::Talk || goal.quest < 0 || goal.service >= 0 || goal.dialogue >= 0) return 0;
        const int state = Quest_GetState(goal.quest);
        if (state != QuestState::GoalReached && !(state == QuestState::Running && Quest_CheckEnd(goal.quest)))
            return 0;
        return rewardRoom(goal.quest);
    }
    int reportRoomShort(const Goal& goal) const {
        const int room = reportRoom(goal);
        if (room == 0 || freeSlots() >= room) return 0;
        roomWanted = room;
        const bool sellable = junkCount() > 0;
        roomWanted = 1;
        return sellable ? room : 0;
    }
    /// After a visit to the shops: false when it failed, the party did not fall on the way and the
    /// visits have failed too often in a row.
    bool shoppedOrRetry(bool shopped, int deathsBefore) {
        if (shopped || deaths_ != deathsBefore) {
            failedShopping_ = 0;
            return true;
        }
        return ++failedShopping_ <= kShoppingRetries;
    }
    int failedShopping_ = 0;
    /// Whether the bags, the money or the drinks call for a visit to the shops.
    bool wantsShopping() const;
    /// Sells, buys drinks and bags, then better gear, and puts it on.
    bool shop();
    bool stallNearby();
    /// Works the trading screen that is open: sells junk, then buys what the wish list says.
    void trade();
    void closeDescription();
    void tapYes();
    int sellJunk();
    /// Buys the grocer's goods that the party is short of: a bag, drinks, a feather, a seal.
    int buyFromGoods();
    bool buyGoodsCell(int cell, int count);
    /// Buys what the cursor points at on the goods list, so many of a stack.
    bool buyPointedGoods(int count);
    /// Points the goods cursor at entry `entry` of the list, scrolling it down by key for an entry
    /// below the twelve cells the screen shows; false when the cursor did not get there.
    bool pointAtGoods(int entry);
    /// Scrolls the goods list back to its first row, where the cells' taps mean the first entries.
    void scrollGoodsHome();
    /// Buys bags for the empty bag places from the grocer's list, the larger kind when the purse
    /// holds it beside the drinks.
    int buyBags();
    /// Drops from the bags, through the equipment page, the pieces worth least that the party can
    /// spare, until `room` slots are free; false when that much room cannot be made.
    bool dropForRoom(int room);
    /// Cells on this map where the party dropped something on purpose, never picked up again.
    std::set<std::pair<int, int>> dropped_;
    int droppedMap_ = -1;
    /// A piece on a smith's shelf that some hero would wear: its tab, kind, strength and price.
    struct ShelfPick {
        int tab, kind, value, price, gain;
    };
    /// Looks over every tab of the smith's goods and keeps, for each hero and slot, the strongest
    /// piece that beats what he wears; then goes round the tabs again buying those, the largest
    /// gains first, while the gear money lasts.
    void buyBestGear();
    /// Steps through the class tabs by the screen's arrow; false when the tab did not change.
    bool nextTab();
    /// Puts on every better piece in the bags through the menu's equipment page.
    bool wearBetter();
    /// Spends every skill point through the menu's skill page and sees the skills on buttons.
    bool learnSkills();
    /// Takes control of the member at that party place by his portrait; false when he cannot lead.
    bool selectMember(int place);
    bool openMenuTab(int tabX);
    void closeMenu();
    void drag(Cell from, Cell to);
    void placeOnShortcut(int row, int cell);

    // The save, quit and reload of each chapter.
    bool saveThroughMenu();
    /// True on a map where a player would save: in town, where someone offers a service, no monster
    /// roams and saving is allowed.
    bool inTown();
    /// True when the chapter's save is due here.
    bool timeToSave();
    /// What a save must bring back: the map, the main hero's level, the money, each member's class,
    /// level and experience, and the quests done.
    std::string savedState() const;

    bool stuck(const std::string& why);
    /// Tells of a party that fell: each member's class and level, the level of what he wears, the
    /// drinks left, and the monsters standing about.
    void describeFall() const;
    int questsDone() const;
    int64_t played() const { return now() - chapterStart_; }
    bool loadGame();
    /// Tells of each quest finished since the last call, on standard error.
    void reportQuests(bool quietly = false);
    /// Tells why the player is stuck, with a screenshot; answers the exit status.
    int fail();
    int saveAndRestart();
    /// After the story's last step: waits for the ending movie, sees the game back in the field
    /// and takes the ferry that the ending opens to the far shore; answers the exit status.
    int finishAtEnding();
    bool crossToFarShore();

public:
    std::optional<CampaignRun> restart() const { return restart_; }

private:
    std::optional<CampaignRun> restart_;
    /// The last chapter saved, quit and reloaded in.
    int savedChapter_ = 0;
    int chapter_ = 1;
    /// The game time at which the chapter being played began.
    int64_t chapterBegan_ = 0;
    int chapterOfQuest(int q, int depth = 0);
    /// A quest row that is authored and not run by a script.
    static bool playable(int q);
    /// Marks the quests of the chapter's main road: those that open the next chapter's, and every
    /// quest of this chapter they wait for.
    void findMainRoad();
    /// The scripted quest that the story's ending finishes: one of this chapter that opens another
    /// quest (the shore that the ending opens), or -1. Asked only of a chapter that opens no later one.
    int endingQuest();
    /// The monster that a running quest's spawn brings, or -1: the foe a scripted quest waits on.
    static int spawnedFoe(int q);
    /// A scene of the chapter (or of the map the party stands on, `here`) that waits only for the
    /// party to come to its place, or -1: where a quest sends the party to meet someone who stands
    /// nowhere yet.
    int sceneWaitingAtPlace(bool here = false);
    /// Walks onto the place that the scene waits at.
    bool visit(const Goal& goal);
    bool onMainRoad(int q);
    /// True when the main road of the chapter being played is finished.
    bool chapterDone();
    std::array<bool, kQuestCount> mainRoad_{};
    int mainRoadChapter_ = 0;
    /// Side hunts found without a quarry on the current map, left until the party moves on.
    std::set<int> triedHere_;
    std::array<bool, kQuestCount> reported_{};

    Application& app_;
    CampaignRun run_;
    std::mt19937 random_;
    std::map<int, MapFacts> atlas_;
    int deaths_ = 0;
    int drinks_ = 0;
    int rests_ = 0;
    bool gameOverSeen_ = false;
    /// Set when the party fell, until it has healed.
    bool revived_ = false;
    int bought_ = 0;
    int sold_ = 0;
    int worn_ = 0;
    int learned_ = 0;
    int recruited_ = 0;
    /// Companions parted with for better ones; a few at most, so that no two heroes take turns.
    int exchanges_ = 0;
    static constexpr int kMostExchanges = 4;
    int shopLevel_ = 0;
    int64_t lastShop_ = -1;
    /// Cells of this map whose loot the hero stood by and could not take (the bags full, or not
    /// the party's): no pause on a walk turns him back to them, the way a player leaves what does
    /// not fit. Forgotten on another map, or once the bags have more room.
    std::set<std::pair<int, int>> leftLoot_;
    int leftLootMap_ = -1;
    int leftLootRoom_ = 0;
    void leaveLoot(Cell c);
    /// How much gear money a hero would spend; the rest keeps the drinks coming.
    int gearBudget_ = 0;
    /// What stays in the purse beside the drinks' money when a feather is bought.
    static constexpr int kFeatherReserve = 1000;
    /// The money that gear leaves in the purse for the next drinks.
    int drinkReserve() const;
    /// What the drinks that a boss fight wants and the bags lack still cost.
    int bossDrinksShort() const;
    /// True when a companion could fall and the bags hold no feather to raise him.
    static bool featherWanted() {
        return Party_GetCount() > 1 &&
               Inven_GetItemCount(ItemId::ReviveFeather) + Inven_GetItemCount(ItemId::ReviveFeatherGreat) ==
                   0;
    }
    int64_t chapterStart_ = 0;
    std::string failure_;
    /// Maps visited while hunting, so that a hunt tries each in turn.
    std::map<int, int> huntVisits_;
    /// The last plans and where they were made, told when the player is stuck.
    std::deque<std::string> log_;
    /// What the plan under way is for.
    std::string doing_;
};

void Player::watchFirsts() {
    if (chapter_ != 1 || nState != ShellState::Game) return;
    const long long seconds = played() / 1000;
    if (!firstFightSeen_) {
        for (int row = 0; row < static_cast<int>(charPool.size()) && !firstFightSeen_; ++row) {
            const CharRecord& c = charPool[row];
            if (c.isFree() || c.kind != CharKind::Monster || c.lastAttacker == kNone) continue;
            if (std::find(std::begin(nPlayerList), std::end(nPlayerList), c.lastAttacker) ==
                std::end(nPlayerList))
                continue;
            firstFightSeen_ = true;
            std::fprintf(stderr, "campaign: first blow at a monster at %lld:%02lld\n", seconds / 60,
                         seconds % 60);
        }
    }
    const int count = Party_GetCount();
    if (partyCount_ >= 0 && count > partyCount_ && partyCount_ == 1)
        std::fprintf(stderr, "campaign: first companion at %lld:%02lld\n", seconds / 60, seconds % 60);
    partyCount_ = count;
}

void Player::noteSideFall() {
    const int row = Save_nMainPlayer;
    const int level = charPool.contains(row) && !charPool[row].isFree() ? charPool[row].level() : 1;
    if (doingQuest_ >= 0 && doingMain_) {
        if (mainFalls_.second != level) mainFalls_ = {0, level};
        if (++mainFalls_.first == kMainFallsToGrind)
            std::fprintf(stderr, "campaign: %d falls on the main road at level %d; side errands first\n",
                         mainFalls_.first, level);
    }
    if (doingQuest_ < 0 || doingMain_) return;
    auto& [falls, at] = sideFalls_[doingQuest_];
    ++falls;
    at = level;
    if (falls == kSideFallsToPutOff)
        std::fprintf(stderr, "campaign: quest %d put off until level %d after %d falls on it\n", doingQuest_,
                     level + kSideLevelsAfterFalls, falls);
}

bool Player::beatenBackOnTheRoad() const {
    const int row = Save_nMainPlayer;
    const int level = charPool.contains(row) && !charPool[row].isFree() ? charPool[row].level() : 1;
    return mainFalls_.first >= kMainFallsToGrind && mainFalls_.second == level;
}

bool Player::sideErrandPutOff(int q) const {
    if (putOffTaken_) return false;
    auto known = sideFalls_.find(q);
    if (known == sideFalls_.end() || known->second.first < kSideFallsToPutOff) return false;
    const int row = Save_nMainPlayer;
    const int level = charPool.contains(row) && !charPool[row].isFree() ? charPool[row].level() : 1;
    return level < known->second.second + kSideLevelsAfterFalls;
}

/// With VELMOR_FALL_TRACE set, each fall is told with the party's and the foes' strength and the
/// last twenty seconds of health, drinks and places before it.
bool traceFalls() {
    static const bool on = getenv("VELMOR_FALL_TRACE") != nullptr;
    return on;
}

void Player::watchMoney() {
    if (nState != ShellState::Game) return;
    const int money = Inven_GetMoney();
    if (ledger_.start < 0) ledger_.start = money;
    if (lastMoney_ >= 0 && money != lastMoney_) {
        // The toll of a fall is taken as the game over's window closes.
        const char* cause = nGameState == GAMESTATE_GAMEOVER || fallToll_ ? "falls" : purse_;
        fallToll_ = false;
        auto& [gained, spent] = ledger_.causes[cause];
        (money > lastMoney_ ? gained : spent) += std::abs(money - lastMoney_);
    }
    lastMoney_ = money;
}

void Player::tellLedger() {
    std::string line = "campaign: money in chapter " + std::to_string(chapter_) + ": from " +
                       std::to_string(ledger_.start) + " to " + std::to_string(Inven_GetMoney()) + ";";
    for (const auto& [cause, flow] : ledger_.causes) {
        line += " " + cause;
        if (flow.first > 0) line += " +" + std::to_string(flow.first);
        if (flow.second > 0) line += " -" + std::to_string(flow.second);
        line += ",";
    }
    line.back() = '\n';
    std::fputs(line.c_str(), stderr);
    ledger_ = {};
    ledger_.start = Inven_GetMoney();
}

void Player::watch() {
    // The log is looked at where a player could open it, in the field: a stretch that began there
    // runs on through a scene, and the opening movie and scene before the first field are no part
    // of one.
    if (inField()) {
        const int row = leaderRow();
        const Cell at = heroCell();
        emptyLog_.look(played(), questLogEmpty(), Map_nID, at.x, at.y, row >= 0 ? charPool[row].level() : 0);
    }
    watchForMovies();
    watchFirsts();
    watchMoney();
    if (traceFalls() && nState == ShellState::Game && nGameState != GAMESTATE_GAMEOVER &&
        now() - lastSnap_ >= 1000) {
        lastSnap_ = now();
        std::string st = "    " + std::to_string(played() / 1000) + ":";
        const Cell at = heroCell();
        for (int row : nPlayerList)
            if (row != kNone && !charPool[row].isFree())
                st += " " + std::to_string(Char_GetAttribute(row, Attr::Hp)) + "@" +
                      std::to_string(charPool[row].tileX) + "," + std::to_string(charPool[row].tileY);
        st += " |";
        for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
            const CharRecord& c = charPool[row];
            if (!c.isFree() && c.kind == CharKind::Monster && !c.has(CharState::Dead) && c.tileX >= 0 &&
                std::abs(c.tileX - at.x) + std::abs(c.tileY - at.y) <= 8)
                st += " m" + std::to_string(c.monsterId) + ":" +
                      std::to_string(Char_GetAttribute(row, Attr::Hp)) + "@" + std::to_string(c.tileX) + "," +
                      std::to_string(c.tileY);
        }
        st += " pot " + std::to_string(potions()) + " gs " + std::to_string(nGameState) + " ui " +
              std::to_string(GetUIViewOpen() ? 1 : 0) + " lead " + std::to_string(leaderRow()) + " " + doing_;
        snaps_.push_back(st);
        if (snaps_.size() > 20) snaps_.pop_front();
    }
    if (nState == ShellState::Game && nGameState == GAMESTATE_GAMEOVER) {
        if (!gameOverSeen_) {
            ++deaths_;
            fallToll_ = true;
            revived_ = true;
            const long long seconds = played() / 1000;
            std::fprintf(stderr, "campaign: the party fell on map %d at %lld:%02lld:%02lld, on %s\n", Map_nID,
                         seconds / 3600, seconds / 60 % 60, seconds % 60, doing_.c_str());
            describeFall();
            if (traceFalls())
                for (const std::string& l : snaps_) std::fprintf(stderr, "%s\n", l.c_str());
            noteSideFall();
        }
        gameOverSeen_ = true;
    } else {
        gameOverSeen_ = false;
    }
}

void Player::describeFall() const {
    std::string line = "  party";
    for (int row : nPlayerList) {
        if (row == kNone || charPool[row].isFree()) continue;
        const CharRecord& c = charPool[row];
        line += " " + std::string(className(c.heroClass)) + "/" + std::to_string(c.level()) + " wearing";
        for (int slot = 0; slot < Equip::kSlots; ++slot)
            if (c.equipment[slot] != kNone)
                line += " " + std::to_string(ItemData_nLevelLimit[Item_GetItemData(c.equipment[slot])]);
        line += ";";
    }
    line +=
        " potions " + std::to_string(potions()) + ", money " + std::to_string(Inven_GetMoney()) + "; foes";
    std::map<int, int> foes;
    const Cell at = heroCell();
    for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
        const CharRecord& c = charPool[row];
        if (!c.isFree() && c.kind == CharKind::Monster && !c.has(CharState::Dead) && c.tileX >= 0 &&
            std::abs(c.tileX - at.x) + std::abs(c.tileY - at.y) <= 10)
            ++foes[c.monsterId];
    }
    for (const auto& [id, count] : foes) line += " " + std::to_string(id) + "x" + std::to_string(count);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (traceFalls()) {
        std::string st = "  stats";
        auto one = [&](int row) {
            st += " [" + std::to_string(row) + " hp " + std::to_string(Char_GetAttribute(row, Attr::MaxHp)) +
                  " atk " + std::to_string(Char_GetAttribute(row, Attr::Attack)) + " def " +
                  std::to_string(Char_GetAttribute(row, Attr::Defence)) + " ev " +
                  std::to_string(Char_GetAttribute(row, Attr::Evasion)) + "]";
        };
        for (int row : nPlayerList)
            if (row != kNone && !charPool[row].isFree()) one(row);
        for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
            const CharRecord& c = charPool[row];
            if (!c.isFree() && c.kind == CharKind::Monster && !c.has(CharState::Dead) && c.tileX >= 0 &&
                std::abs(c.tileX - at.x) + std::abs(c.tileY - at.y) <= 10) {
                st += " m" + std::to_string(c.monsterId);
                one(row);
            }
        }
        std::fprintf(stderr, "%s\n", st.c_str());
    }
}

bool Player::stuck(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    return false;
}

int Player::questsDone() const {
    int n = 0;
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q)
        n += Quest_GetState(q) == QuestState::Finished;
    return n;
}

bool Player::newGame() {
    reachMainMenu(app_);
    if (nState != ShellState::MainMenu) return stuck("the main menu did not come up");
    chooseTouchControl();
    // Start, a new game, the first slot.
    tap(239, 83);
    pass(500);
    tap(239, 160);
    pass(500);
    tap(242, slotRowY(0));
    pass(1000);
    // A slot in use asks whether to write over it: yes.
    if (Msg_bSet) {
        tap(157, 171);
        pass(1000);
    }
    // The class by its face, then OK through the class, stats, name and confirmation pages.
    tap(290 + 65 * (run_.heroClass % 3), 92 + 55 * (run_.heroClass / 3));
    pass(800);
    for (int page = 0; page < 4; ++page) {
        tap(297, 293);
        pass(1000);
    }
    if (nState != ShellState::Game) return stuck("creation did not end in a game");
    return settle();
}

void Player::chooseTouchControl() {
    // Mouse control from the options, so that a tap walks the hero.
    tap(240, 200);
    pass(500);
    tap(222, 174);
    pass(500);
    tap(240, 296);
    pass(500);
}

void Player::onGameOver() {
    key(PhoneKeyCode::Ok);
    pass(700);
}

bool Player::settle() {
    for (int step = 0; step < 600; ++step) {
        if (host::RunLoop::main().quitting()) return stuck("the game quit");
        if (nState == ShellState::Game && nGameState == GAMESTATE_FIELD && !Msg_bSet && !GetUIViewOpen() &&
            !GetOpenPopup()) {
            if (endingWatchedMs_ >= 0 && wokeOn_ < 0) wokeOn_ = Map_nID;
            return true;
        }
        if (nState != ShellState::Game)
            return stuck("the game left play for state " + std::to_string(nState));
        if (nGameState == GAMESTATE_GAMEOVER) {
            onGameOver();
        } else if (Msg_bSet) {
            key(PhoneKeyCode::Ok);
            pass(300);
        } else if (GetOpenPopup()) {
            // Back, or the Close button of whichever pop-up it is: the help and settings pages',
            // the store's, the shortcut and party pages' cross.
            static constexpr Cell kCloseButtons[] = {{236, 296}, {249, 285}, {455, 75}, {48, 20}, {240, 293}};
            if (step % 6 == 0)
                key(PhoneKeyCode::Back);
            else
                tap(kCloseButtons[step % 6 - 1].x, kCloseButtons[step % 6 - 1].y);
            pass(300);
        } else if (GetUIViewOpen()) {
            tap(28, 292);
            pass(500);
        } else if (nGameState == GAMESTATE_EVENT) {
            tap(240, 160);
            pass(600);
        } else if (nGameState == GAMESTATE_FIELD || nGameState == GAMESTATE_FROZEN) {
            pass(300);
        } else {
            // A talk page, a dialogue or a service left open: its first answer, then back.
            key(step % 3 == 2 ? PhoneKeyCode::Back : PhoneKeyCode::Ok);
            pass(400);
        }
    }
    return stuck("the field did not come back from game state " + std::to_string(nGameState) + " (message " +
                 std::to_string(Msg_bSet) + ", menu " + std::to_string(GetUIViewOpen()) + ", pop-up " +
                 std::to_string(GetOpenPopup()) + ")");
}

const MapFacts& Player::facts(int map) {
    auto known = atlas_.find(map);
    if (known != atlas_.end()) return known->second;
    MapFacts facts;
    for (const MapObjectEntry& o : mapObjects(map)) {
        if (o.kind == static_cast<int>(MapObjectKind::Npc)) facts.npcs.push_back(o);
        if (o.kind == static_cast<int>(MapObjectKind::MonsterSpawn)) facts.monsters.push_back(o.id);
    }
    return atlas_.emplace(map, std::move(facts)).first->second;
}

std::vector<Exit> Player::exitsOf(int map) {
    std::vector<Exit> exits;
    for (int row = 0; row < MapWarp.rows; ++row) {
        const int a = MapWarp_nMap1[row], b = MapWarp_nMap2[row];
        if (a == b) continue;
        // Every inn's stair lands in the heroes' room, but its one way out leads back down the
        // stair the party came up.
        if (map == MapId::HeroesRoom && (a == map ? b : a) != Map_nPrevID) continue;
        if (a == map)
            exits.push_back({b, {{MapWarp_nX1[row], MapWarp_nY1[row]}}, 0, keyOfFacing(MapWarp_nDir1[row])});
        if (b == map)
            exits.push_back(
                {a, {{MapWarp_nX2[row], MapWarp_nY2[row]}}, 0, oppositeKey(keyOfFacing(MapWarp_nDir2[row]))});
    }
    // An edge's far side: the current map knows its size; another map's exits are only used to
    // count hops, so their cells do not matter.
    const bool here = map == Map_nID;
    for (int row = 0; row < MapLink.rows; ++row) {
        const int a = MapLink_nMap1[row], b = MapLink_nMap2[row];
        if (a == kNoMap || b == kNoMap || a == b || (a != map && b != map)) continue;
        const bool first = a == map;
        const bool across = MapLink_nDirection[row] == 0;  // west to east, else north to south
        Exit exit{first ? b : a, {}, 0};
        exit.pushKey = across ? (first ? PhoneKeyCode::Right : PhoneKeyCode::Left)
                              : (first ? PhoneKeyCode::Down : PhoneKeyCode::Up);
        const int begin = first ? MapLink_nBegin1[row] : MapLink_nBegin2[row];
        const int end = first ? MapLink_nEnd1[row] : MapLink_nEnd2[row];
        const int edge = !here ? 0 : across ? (first ? mapWidth() - 1 : 0) : (first ? mapHeight() - 1 : 0);
        for (int i = begin; i <= end; ++i) exit.cells.push_back(across ? Cell{edge, i} : Cell{i, edge});
        exits.push_back(exit);
    }
    return exits;
}

std::optional<Exit> Player::firstStep(int target) {
    if (target == Map_nID) return std::nullopt;
    const std::vector<Exit> first = exitsOf(Map_nID);
    // A way round fierce ground when there is one, else the shortest.
    for (const bool wary : {true, false}) {
        std::map<int, int> via;  // map -> the first hop's index among the current map's exits
        std::deque<int> open;
        for (size_t i = 0; i < first.size(); ++i) {
            if (via.count(first[i].toMap) || first[i].toMap == Map_nID) continue;
            via[first[i].toMap] = static_cast<int>(i);
            open.push_back(first[i].toMap);
        }
        while (!open.empty()) {
            const int map = open.front();
            open.pop_front();
            if (map == target) return first[static_cast<size_t>(via[map])];
            // The heroes' room lets the party out only the way it came in: no way runs through it.
            if (map == MapId::HeroesRoom || (wary && fierce(map))) continue;
            for (const Exit& e : exitsOf(map)) {
                if (via.count(e.toMap) || e.toMap == Map_nID) continue;
                via[e.toMap] = via[map];
                open.push_back(e.toMap);
            }
        }
    }
    return std::nullopt;
}

std::vector<int> Player::mapsWithNpc(int npc) {
    std::vector<int> maps;
    // Moved NPCs first: the story places them on maps of its own.
    for (int entry : NPCLoc_nData) {
        if (entry == -1) continue;
        const uint32_t word = static_cast<uint32_t>(entry);
        if (static_cast<int>(NPCLocWord::Npc::get(word)) == npc) maps.push_back(NPCLocWord::Map::get(word));
    }
    for (int slot = 0; slot < kNpcPoolSize; ++slot)
        if (isPerson(slot, npc)) maps.push_back(Map_nID);
    for (int map = 0; map < kMapIds && map < MapInfo.rows; ++map)
        for (const MapObjectEntry& o : facts(map).npcs)
            if (o.id == npc) maps.push_back(map);
    return maps;
}

std::vector<int> Player::mapsWithMonster(int monster) {
    std::vector<int> maps;
    for (int map = 0; map < kMapIds && map < MapInfo.rows; ++map) {
        const auto& list = facts(map).monsters;
        if (monster < 0 ? !list.empty() : std::find(list.begin(), list.end(), monster) != list.end())
            maps.push_back(map);
    }
    // A boss, and any quest's own quarry, comes with the quest that runs.
    constexpr int kSpawnsMonster = 1;
    for (int row = 0; row < QuestGen.rows && monster >= 0; ++row) {
        const int map = QuestGen_nMap[row];
        if (QuestGen_nType[row] == kSpawnsMonster && QuestGen_nID[row] == monster &&
            Quest_GetState(QuestGen_nQuest[row]) == QuestState::Running &&
            std::find(maps.begin(), maps.end(), map) == maps.end())
            maps.push_back(map);
    }
    return maps;
}

int Player::chapterOfQuest(int q, int depth) {
    // Where the quest is taken and where it is reported: the later region of the two.
    auto chapterOfNpc = [this](int npc) {
        const std::vector<int> maps = mapsWithNpc(npc);
        return maps.empty() ? 0 : chapterOfMap(maps.back());
    };
    const int chapter = std::max(chapterOfNpc(QuestData_nBeginNPC[q]), chapterOfNpc(QuestData_nEndNPC[q]));
    if (chapter > 0) return chapter;
    // People whom only a scene puts on a map (a keeper freed, someone met at the end of the
    // road): the quest belongs to the chapter of the quest that opens it.
    for (int link = 0; link < QuestLink.rows && depth < 8; ++link)
        if (QuestLink_nQuest[link] == q && QuestLink_nPreQuest[link] >= 0 && QuestLink_nPreQuest[link] != q &&
            QuestLink_nPreQuest[link] < QuestData.rows)
            if (const int before = chapterOfQuest(QuestLink_nPreQuest[link], depth + 1); before > 0)
                return before;
    return 0;
}

bool Player::playable(int q) {
    return q >= 0 && q < QuestData.rows && q < kQuestCount && QuestData_nType[q] != kScriptedQuestType;
}

void Player::findMainRoad() {
    mainRoad_.fill(false);
    mainRoadChapter_ = chapter_;
    auto here = [this](int q) {
        return playable(q) && QuestData_nTime[q] != 1 && chapterOfQuest(q) == chapter_;
    };
    // The quests of this chapter that open a quest of the next one, and every quest of this
    // chapter they wait for.
    std::vector<int> open;
    for (int link = 0; link < QuestLink.rows; ++link) {
        const int next = QuestLink_nQuest[link], before = QuestLink_nPreQuest[link];
        if (here(before) && playable(next) && QuestData_nTime[next] != 1 &&
            chapterOfQuest(next) == chapter_ + 1)
            open.push_back(before);
    }
    // The story's last chapter ends with the ending, which opens nothing of a later region.
    if (open.empty() && endingQuest() >= 0) open.push_back(endingQuest());
    if (!open.empty()) {
        while (!open.empty()) {
            const int q = open.back();
            open.pop_back();
            if (mainRoad_[static_cast<size_t>(q)]) continue;
            mainRoad_[static_cast<size_t>(q)] = true;
            for (int link = 0; link < QuestLink.rows; ++link)
                if (QuestLink_nQuest[link] == q && here(QuestLink_nPreQuest[link]))
                    open.push_back(QuestLink_nPreQuest[link]);
        }
        return;
    }
    // The last chapter there is: the longest line of quests, each opened by the one before, from a
    // quest that nothing of this chapter opens.
    std::vector<int> best;
    std::vector<int> line;
    auto follow = [&](auto&& self, int q) -> void {
        line.push_back(q);
        if (line.size() > best.size()) best = line;
        for (int link = 0; link < QuestLink.rows && line.size() < 64; ++link)
            if (QuestLink_nPreQuest[link] == q && here(QuestLink_nQuest[link]) &&
                std::find(line.begin(), line.end(), QuestLink_nQuest[link]) == line.end())
                self(self, QuestLink_nQuest[link]);
        line.pop_back();
    };
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        if (!here(q)) continue;
        bool opened = false;
        for (int link = 0; link < QuestLink.rows; ++link)
            opened = opened || (QuestLink_nQuest[link] == q && here(QuestLink_nPreQuest[link]));
        if (!opened) follow(follow, q);
    }
    for (int q : best) mainRoad_[static_cast<size_t>(q)] = true;
}

int Player::endingQuest() {
    // A scripted quest's people may stand on no map: it belongs to the chapter of the quest that
    // opens it.
    auto ofThisChapter = [this](int q) {
        if (chapterOfQuest(q) == chapter_) return true;
        for (int link = 0; link < QuestLink.rows; ++link)
            if (QuestLink_nQuest[link] == q && playable(QuestLink_nPreQuest[link]) &&
                chapterOfQuest(QuestLink_nPreQuest[link]) == chapter_)
                return true;
        return false;
    };
    for (int link = 0; link < QuestLink.rows; ++link) {
        const int next = QuestLink_nQuest[link], before = QuestLink_nPreQuest[link];
        if (before >= 0 && before < QuestData.rows && before < kQuestCount &&
            QuestData_nType[before] == kScriptedQuestType && QuestData_nTime[before] != 1 && next >= 0 &&
            next < QuestData.rows && ofThisChapter(before))
            return before;
    }
    return -1;
}

int Player::spawnedFoe(int q) {
    constexpr int kSpawnsMonster = 1;
    for (int row = 0; row < QuestGen.rows; ++row)
        if (QuestGen_nQuest[row] == q && QuestGen_nType[row] == kSpawnsMonster) return QuestGen_nID[row];
    return -1;
}

int Player::sceneWaitingAtPlace(bool here) {
    for (int e = 0; e < kEventCount; ++e) {
        if (Evt_GetState(e) || Evt_nDataCount[e] == 0) continue;
        int area = -1;
        bool waits = true;
        for (int c = Evt_nCondBegin[e]; c < Evt_nCondEnd[e] && waits; ++c) {
            const int type = EvtCond_nType[c];
            if (type == EvtCondKind::MapArea)
                area = c;
            else if (type == EvtCondKind::Kill || type == EvtCondKind::Never || !EvtCond_Check(c))
                waits = false;
        }
        if (waits && area >= 0 &&
            (here ? EvtCond_nOption1[area] == Map_nID : chapterOfMap(EvtCond_nOption1[area]) == chapter_))
            return e;
    }
    return -1;
}

bool Player::visit(const Goal& goal) {
    int area = -1;
    for (int c = Evt_nCondBegin[goal.event]; c < Evt_nCondEnd[goal.event]; ++c)
        if (EvtCond_nType[c] == EvtCondKind::MapArea) area = c;
    if (area < 0) return stuck("scene " + std::to_string(goal.event) + " waits at no place");
    if (!travelTo(EvtCond_nOption1[area])) return false;
    const uint32_t rect = static_cast<uint32_t>(EvtCond_nOption2[area]);
    std::vector<Cell> cells;
    for (int y = static_cast<int>(EvtAreaWord::Y1::get(rect));
         y <= static_cast<int>(EvtAreaWord::Y2::get(rect)); ++y)
        for (int x = static_cast<int>(EvtAreaWord::X1::get(rect));
             x <= static_cast<int>(EvtAreaWord::X2::get(rect)); ++x)
            cells.push_back({x, y});
    if (!walkTo(cells, 0)) return stuck("cannot reach the place of scene " + std::to_string(goal.event));
    return settle();
}

bool Player::onMainRoad(int q) {
    if (mainRoadChapter_ != chapter_) findMainRoad();
    return q >= 0 && q < kQuestCount && mainRoad_[static_cast<size_t>(q)];
}

bool Player::chapterDone() {
    if (mainRoadChapter_ != chapter_) findMainRoad();
    bool any = false;
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        if (!mainRoad_[static_cast<size_t>(q)]) continue;
        any = true;
        if (Quest_GetState(q) != QuestState::Finished) return false;
    }
    return any;
}

bool Player::fierce(int map) {
    std::vector<int> levels;
    for (int m : facts(map).monsters)
        if (Monster_nType[m] != kObjectMonsterType && Monster_nType[m] <= 3)
            levels.push_back(Monster_nLevel[m]);
    if (levels.empty()) return false;
    std::sort(levels.begin(), levels.end());
    const int row = Save_nMainPlayer;
    const int level = charPool.contains(row) && !charPool[row].isFree() ? charPool[row].level() : 1;
    const int companions = std::max(Party_GetCount(), 1) - 1;
    return levels[levels.size() / 2] >= level + companions + kFierceLevels;
}

std::map<int, int> Player::mapHops(std::map<int, int>* parent) {
    // First the ways that keep off fierce ground (such a map is reached but not crossed), then,
    // for the maps only fierce ground leads to, the shortest way at all, counted as a detour.
    std::map<int, int> hops{{Map_nID, 0}};
    for (const bool wary : {true, false}) {
        std::map<int, int> found{{Map_nID, 0}};
        std::deque<int> open{Map_nID};
        while (!open.empty()) {
            const int map = open.front();
            open.pop_front();
            if (map == MapId::HeroesRoom && map != Map_nID) continue;
            if (wary && map != Map_nID && fierce(map)) continue;
            for (const Exit& e : exitsOf(map)) {
                if (found.count(e.toMap)) continue;
                found[e.toMap] = found[map] + 1;
                if (!hops.count(e.toMap)) {
                    hops[e.toMap] = found[e.toMap] + (wary ? 0 : kFierceDetourHops);
                    if (parent) (*parent)[e.toMap] = map;
                }
                open.push_back(e.toMap);
            }
        }
    }
    return hops;
}

bool Player::leaveFierceGround(const Goal& goal) {
    if (!fierce(Map_nID)) return true;
    const std::vector<int> maps = goalMaps(goal);
    if (std::find(maps.begin(), maps.end(), Map_nID) != maps.end()) return true;
    // The way off that the hero can walk to soonest.
    const std::vector<Exit> exits = exitsOf(Map_nID);
    int best = -1;
    size_t shortest = SIZE_MAX;
    for (size_t i = 0; i < exits.size(); ++i) {
        if (exits[i].toMap == MapId::HeroesRoom) continue;
        const auto path = findPath(heroCell(), exits[i].cells);
        if (path && path->size() < shortest) {
            shortest = path->size();
            best = static_cast<int>(i);
        }
    }
    if (best < 0) return true;
    return travelTo(exits[static_cast<size_t>(best)].toMap);
}

std::vector<int> Player::goalMaps(const Goal& goal) {
    switch (goal.kind) {
    case Goal::Talk: {
        // The map that talkTo walks to: this one when the NPC stands here, else the first.
        const std::vector<int> maps = goal.npc >= 0 ? mapsWithNpc(goal.npc) : std::vector<int>{};
        if (maps.empty()) return {};
        if (std::find(maps.begin(), maps.end(), Map_nID) != maps.end()) return {Map_nID};
        return {maps.front()};
    }
    case Goal::Recruit: return {waitingHero() >= 0 ? Map_nID : MapId::HeroesRoom};
    case Goal::Hunt: return mapsWithMonster(goal.monster);
    case Goal::Visit:
        for (int c = Evt_nCondBegin[goal.event]; c < Evt_nCondEnd[goal.event]; ++c)
            if (EvtCond_nType[c] == EvtCondKind::MapArea) return {EvtCond_nOption1[c]};
        return {};
    default: return {};
    }
}

int Player::nearestWithService(int service) {
    const std::map<int, int> hops = mapHops(nullptr);
    int best = -1, bestHops = 1 << 20;
    for (int row = 0; row < NPCSpec.rows; ++row) {
        const int npc = NPCSpec_nNPCData[row];
        if (NPCSpec_nType[row] != service || npc == kNoNpc) continue;
        for (int map : mapsWithNpc(npc)) {
            auto known = hops.find(map);
            if (known != hops.end() && known->second < bestHops) {
                best = npc;
                bestHops = known->second;
            }
        }
    }
    return best >= 0 ? best : npcWithService(service);
}

int Player::huntReach() const {
    const int row = leaderRow();
    const int level = row >= 0 ? charPool[row].level() : 1;
    // Companions and drinks make up for a few levels.
    const int companions = std::max(Party_GetCount(), 1) - 1;
    return level + 1 + (potions() >= 5 ? 2 * companions : 0);
}

int Player::reachFor(int monster) const {
    const int row = leaderRow();
    const int level = row >= 0 ? charPool[row].level() : 1;
    if (chapter_ >= kDeepChapter && strongFoe(monster)) return std::min(huntReach(), level + 1);
    // A boss hits the harder the more levels it has over a hero: parties went up the glass beacon
    // five levels under its keeper and fell there a dozen times, a level apart. A full party
    // with drinks makes up for one.
    if (monster >= 0 && Monster_nType[monster] > 3) {
        const int companions = std::max(Party_GetCount(), 1) - 1;
        return std::min(huntReach(), level + 1 + (potions() >= 5 ? companions / 2 : 0));
    }
    return huntReach();
}

bool Player::wantsGreatPotions(const Goal& goal) const {
    const int row = leaderRow();
    if (chapter_ < kDeepChapter || goal.kind != Goal::Hunt || goal.monster < 0 ||
        Monster_nType[goal.monster] <= 3 || row < 0 ||
        charPool[row].level() < ItemData_nLevelLimit[ItemId::HealthPotionLarge])
        return false;
    return Inven_GetItemCount(ItemId::HealthPotionLarge) < kGreatPotionsForBoss &&
           Inven_GetMoney() >= ItemData_nPriceIndex[ItemId::HealthPotionLarge];
}

int Player::buyGreatPotions() {
    if (!forBoss_ || chapter_ < kDeepChapter) return 0;
    const int row = leaderRow();
    if (row < 0 || charPool[row].level() < ItemData_nLevelLimit[ItemId::HealthPotionLarge]) return 0;
    for (int cell = 0; cell <= DealHit::LastGoods && cell < Array_nCount; ++cell) {
        const int item = Array_nList[cell];
        if (!Item_IsIndex(item) || Item_GetItemData(item) != ItemId::HealthPotionLarge) continue;
        const int price = Item_GetPrice(item);
        const int want = std::min(kGreatPotionsForBoss - Inven_GetItemCount(ItemId::HealthPotionLarge),
                                  price > 0 ? Inven_GetMoney() / price : 0);
        // A kind not carried yet takes a slot, and one stays free for the boss's loot.
        const int room = Inven_GetItemCount(ItemId::HealthPotionLarge) > 0 ? 0 : 1;
        return want > 0 && freeSlots() > room && buyGoodsCell(cell, want) ? 1 : 0;
    }
    return 0;
}

std::optional<Goal> Player::companionStep() {
    if (Quest_GetState(kRecruitQuest) != QuestState::Finished) return std::nullopt;
    if (Party_GetCount() >= kPartySize) return exchangeStep();
    if (bestWaitingHero() >= 0)
        return Goal{Goal::Recruit, -1, -1, -1, -1, "ask a waiting hero along to fill the party"};
    const int font = nearestWithService(NpcFunc::HeroSeal);
    if (heldSeals().empty() || heroCount() >= kPlayerRows || font < 0) return std::nullopt;
    Goal seal{Goal::Talk, font, -1, -1, -1, "break a hero seal to fill the party"};
    seal.service = NpcFunc::HeroSeal;
    return seal;
}

std::optional<Goal> Player::exchangeStep() {
    // The party settings refuse a parting in the heroes' room; it is made before the walk there.
    if (Map_nID == MapId::HeroesRoom || exchanges_ >= kMostExchanges) return std::nullopt;
    const int waiting = bestWaitingHero();
    if (waiting >= 0) {
        const auto [member, gain] = swapFor(charPool[waiting].heroClass, charPool[waiting].level());
        if (member >= 0) {
            Goal part{Goal::Dismiss,
                      -1,
                      -1,
                      -1,
                      -1,
                      std::string("part with the ") + className(charPool[member].heroClass) +
                          " for a waiting " + className(charPool[waiting].heroClass)};
            part.hero = member;
            return part;
        }
    }
    const int font = nearestWithService(NpcFunc::HeroSeal);
    if (heroCount() >= kPlayerRows || font < 0) return std::nullopt;
    const int level = charPool[Save_nMainPlayer].level();
    for (int item : heldSeals())
        if (swapFor(Item_GetValue(item), level).first >= 0) {
            Goal seal{
                Goal::Talk,
                font,
                -1,
                -1,
                -1,
                std::string("break a ") + className(Item_GetValue(item)) + "'s seal for a better companion"};
            seal.service = NpcFunc::HeroSeal;
            return seal;
        }
    return std::nullopt;
}

bool Player::dismiss(const Goal& goal) {
    const int member =
        static_cast<int>(std::find(nPlayerList.begin(), nPlayerList.end(), goal.hero) - nPlayerList.begin());
    if (member >= kPartySize) return true;
    // The status page, the companion's portrait, and the party button that opens his settings.
    if (!openMenuTab(100)) return stuck("the menu did not open to " + goal.why);
    tap(158 + 79 * member, 295);
    pass(500);
    tap(402, 80);
    pass(1200);
    if (GetOpenPopup() && pSelectedCharacter == goal.hero) {
        // Leave the party, and yes.
        tap(311, 58);
        pass(500);
        if (Msg_bSet) tapYes();
        pass(300);
    }
    closeMenu();
    if (!settle()) return false;
    if (inParty(goal.hero)) return stuck("the companion did not leave the party, for " + goal.why);
    ++exchanges_;
    std::fprintf(stderr, "campaign: the %s of level %d left the party at %lld s\n",
                 className(charPool[goal.hero].heroClass), charPool[goal.hero].level(),
                 static_cast<long long>(played() / 1000));
    return true;
}

/// Whether a repeating bounty is worth taking now.
bool bountyServes(const Goal& goal, bool mainStepOpen, int level) {
    // Taken again and again over an open main road it is grinding; and a quarry far below the
    // party gives next to nothing of a level.
    if (mainStepOpen) return false;
    return goal.kind != Goal::Hunt || goal.monster < 0 ||
           Monster_nLevel[goal.monster] + kBountyLevelsBelow >= level;
}

Goal Player::plan() {
    Goal goal = planOnce();
    // Beaten back on the main road with every side errand put off, the party went up to the
    // glass-wright again and again at one level, falling there every half minute: the errands it
    // had put off come before that.
    if (!beatenBackOnTheRoad() || goal.quest < 0 || !onMainRoad(goal.quest)) return goal;
    allowPutOff_ = true;
    Goal side = planOnce();
    allowPutOff_ = false;
    return side.quest >= 0 && !onMainRoad(side.quest) ? side : goal;
}

Goal Player::planOnce() {
    // Every quest's next step, ranked: a report, an offer, an errand (a talk, a dialogue or a
    // recruit), a hunt. The main road's step comes first; a side errand only when it lies on the
    // way there, or when the party is under the level the main road asks for next.
    enum Rank { Report, Offer, Errand, Chase };
    struct Step {
        Goal goal;
        Rank rank;
        bool main;
    };
    std::vector<Step> steps;
    int neededLevel = 0;
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        // The quests of the chapter being played and of those before; none of a later one or of
        // nobody's region.
        if (q < QuestData.rows && QuestData_nType[q] == kScriptedQuestType && onMainRoad(q) &&
            Quest_GetState(q) == QuestState::Running && spawnedFoe(q) >= 0) {
            // The ending waits on the foe that its quest brings.
            steps.push_back(
                {{Goal::Hunt, -1, q, -1, spawnedFoe(q), "hunt for quest " + std::to_string(q) + " (main)"},
                 Chase,
                 true});
            continue;
        }
        if (!playable(q)) continue;
        const int chapter = chapterOfQuest(q);
        if (chapter == 0 || chapter > chapter_) continue;
        const bool main = onMainRoad(q);
        if (!main && !allowPutOff_ && sideErrandPutOff(q)) continue;
        const int state = Quest_GetState(q);
        const int type = QuestData_nType[q];
        const int goalRow = QuestData_nCBegin[q];
        const bool hasGoal = goalRow < QuestData_nCEnd[q];
        const std::string name = std::to_string(q) + (main ? " (main)" : "");
        const bool reportable =
            state == QuestState::GoalReached || (state == QuestState::Running && Quest_CheckEnd(q));
        if ((reportable || (state == QuestState::Running && type == QuestType::Talk)) &&
            mapsWithNpc(QuestData_nEndNPC[q]).empty() && sceneWaitingAtPlace() >= 0) {
            // Whom the quest sends the party to meet comes with a scene at his place.
            Goal go{Goal::Visit, -1, q, -1, -1, "go where quest " + name + " sends the party"};
            go.event = sceneWaitingAtPlace();
            steps.push_back({go, Errand, main});
        } else if (reportable) {
            steps.push_back(
                {{Goal::Talk, QuestData_nEndNPC[q], q, -1, -1, "report quest " + name}, Report, main});
        } else if (state == QuestState::Running) {
            if (type == QuestType::Dialogue && hasGoal) {
                const int dialogue = QuestC_nOption[goalRow];
                steps.push_back({{Goal::Talk, DlgProc_nNPC[dialogue], q, dialogue, -1,
                                  "dialogue " + std::to_string(dialogue) + " of quest " + name},
                                 Errand,
                                 main});
            } else if (type == QuestType::Party) {
                if (waitingHero() >= 0 || Map_nID == MapId::HeroesRoom) {
                    steps.push_back(
                        {{Goal::Recruit, -1, q, -1, -1, "ask a waiting hero along for quest " + name},
                         Errand,
                         main});
                } else {
                    Goal seal{Goal::Talk, nearestWithService(NpcFunc::HeroSeal), q, -1,
                              -1,         "break a hero seal for quest " + name};
                    seal.service = NpcFunc::HeroSeal;
                    steps.push_back({seal, Errand, main});
                }
            } else if (type == QuestType::Talk) {
                steps.push_back(
                    {{Goal::Talk, QuestData_nEndNPC[q], q, -1, -1, "talk quest " + name}, Errand, main});
            } else if (type == QuestType::Hunt && hasGoal) {
                steps.push_back({{Goal::Hunt, -1, q, -1, QuestC_nOption[goalRow], "hunt for quest " + name},
                                 Chase,
                                 main});
            } else if (type == QuestType::Collect && hasGoal) {
                const int item = QuestC_nOption[goalRow];
                for (int row = 0; row < DropMon.rows; ++row)
                    if (DropMon_nItemData[row] == item && DropMon_nProb[row] > 0) {
                        steps.push_back({{Goal::Hunt, -1, q, -1, DropMon_nMonster[row],
                                          "collect item " + std::to_string(item) + " for quest " + name},
                                         Chase,
                                         main});
                        break;
                    }
            }
        } else if (state == QuestState::NotStarted) {
            if (Quest_CheckBegin(q))
                steps.push_back(
                    {{Goal::Talk, QuestData_nBeginNPC[q], q, -1, -1, "take quest " + name}, Offer, main});
            else if (main)
                neededLevel = std::max<int>(neededLevel, QuestData_nLevelLimit[q]);
        }
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.rank < b.rank; });
    const Step* mainStep = nullptr;
    for (const Step& s : steps)
        if (s.main && !mainStep) mainStep = &s;

    // How far each map is, and the maps of the shortest way to the main step.
    std::map<int, int> parent;
    const std::map<int, int> hops = mapHops(&parent);
    auto distance = [&](const Goal& g) {
        int best = 1 << 20;
        for (int map : goalMaps(g)) {
            auto known = hops.find(map);
            if (known != hops.end()) best = std::min(best, known->second);
        }
        return best;
    };
    std::vector<int> way;
    if (mainStep) {
        int target = -1;
        for (int map : goalMaps(mainStep->goal))
            if (hops.count(map) && (target < 0 || hops.at(map) < hops.at(target))) target = map;
        for (int map = target; map >= 0 && map != Map_nID; map = parent.count(map) ? parent[map] : -1)
            way.push_back(map);
        way.push_back(Map_nID);
    }

    // Under the level the main road asks for: a main quest not yet offered for the main hero's
    // level, a main quarry beyond what the party can take on, or a map on the way there whose
    // run of monsters (the middle of their levels; a few fiercer ones are walked round) is above
    // the party's.
    const int row = Save_nMainPlayer;
    const int level = charPool.contains(row) && !charPool[row].isFree() ? charPool[row].level() : 1;
    bool underLevel = !mainStep && neededLevel > level;
    if (mainStep && mainStep->goal.kind == Goal::Hunt &&
        Monster_nLevel[mainStep->goal.monster] > reachFor(mainStep->goal.monster))
        underLevel = true;
    const int companions = std::max(Party_GetCount(), 1) - 1;
    for (int map : way) {
        std::vector<int> levels;
        for (int m : facts(map).monsters)
            if (Monster_nType[m] <= 3) levels.push_back(Monster_nLevel[m]);
        std::sort(levels.begin(), levels.end());
        if (!levels.empty() && levels[levels.size() / 2] > level + companions) underLevel = true;
    }
    auto onTheWay = [&](const Step& s) {
        if (s.goal.kind == Goal::Hunt) {
            // A hunt on the way is fought where the party stands, and only on a quarry it can take.
            const std::vector<int> maps = goalMaps(s.goal);
            return std::find(maps.begin(), maps.end(), Map_nID) != maps.end() &&
                   Monster_nLevel[s.goal.monster] <= reachFor(s.goal.monster) &&
                   !triedHere_.count(s.goal.quest);
        }
        for (int map : goalMaps(s.goal))
            if (std::find(way.begin(), way.end(), map) != way.end()) return true;
        return false;
    };

    // Beaten back on the road again and again at one level, the party takes the side errands
    // first, as it does under the road's level.
    if (beatenBackOnTheRoad()) underLevel = true;
    const Step* pick = nullptr;
    if (mainStep && !underLevel) {
        // The side step nearest on the way; a companion to be had always is.
        int best = 1 << 20;
        for (const Step& s : steps) {
            if (s.main) continue;
            const bool companion = QuestData_nType[s.goal.quest] == QuestType::Party;
            if (!companion && !onTheWay(s)) continue;
            const int d = distance(s.goal);
            if (d < best) {
                best = d;
                pick = &s;
            }
        }
        if (!pick) pick = mainStep;
    } else {
        // Under level: side errands, reports first, then the nearest; a repeating bounty only when
        // nothing else is left, and no quarry beyond the party's reach.
        int best = 1 << 30;
        for (const Step& s : steps) {
            if (s.main) continue;
            if (s.goal.kind == Goal::Hunt && Monster_nLevel[s.goal.monster] > reachFor(s.goal.monster))
                continue;
            const int repeats = QuestData_nTime[s.goal.quest] == 1 && s.rank != Report;
            if (repeats && !bountyServes(s.goal, mainStep != nullptr, level)) continue;
            // A companion is worth more than any errand: his quest goes first, as on the road.
            const bool companion = QuestData_nType[s.goal.quest] == QuestType::Party;
            // In the later regions the errands of the region being played come before those left
            // behind in earlier ones: a party under the coast's keeper walked back to the deep's
            // side ground, hours away, for errands that paid a fraction of a level there.
            const int behind =
                chapter_ >= kDeepChapter && chapterOfQuest(s.goal.quest) < chapter_ ? 1 << 12 : 0;
            const int score = repeats * (1 << 24) + (s.rank == Report || companion ? 0 : 1 << 16) + behind +
                              distance(s.goal) * 8 + s.rank;
            if (score < best) {
                best = score;
                pick = &s;
            }
        }
        if (!pick && mainStep) pick = mainStep;
        // In the later regions the bounties of the regions behind give next to nothing: an errand
        // put off after falls is taken again before them, on its own region's monsters.
        if (pick && !pick->main && chapter_ >= kDeepChapter && !putOffTaken_ &&
            QuestData_nTime[pick->goal.quest] == 1 && chapterOfQuest(pick->goal.quest) < chapter_) {
            putOffTaken_ = true;
            const Goal again = plan();
            putOffTaken_ = false;
            return again;
        }
    }

    // The first hunt of the game is gone after as soon as it is taken.
    const int firstHunt = firstHuntQuest();
    for (const Step& s : steps)
        if (firstHunt >= 0 && s.goal.quest == firstHunt && s.rank == Chase) pick = &s;

    // A report means no fighting only where the walk to it meets no monsters.
    bool fightingNext = !pick || pick->rank != Report;
    if (!fightingNext) {
        int target = -1;
        for (int map : goalMaps(pick->goal))
            if (hops.count(map) && (target < 0 || hops.at(map) < hops.at(target))) target = map;
        for (int map = target; map >= 0; map = map != Map_nID && parent.count(map) ? parent[map] : -1) {
            if (!facts(map).monsters.empty()) fightingNext = true;
            if (map == Map_nID) break;
        }
    }
    // A companion who fell and was left behind is raised at the shrine when the money allows
    // it beside the drinks.
    const int shrine = nearestWithService(NpcFunc::Revive);
    bool fallen = false;
    for (int member : nPlayerList)
        if (member != kNone && !charPool[member].isFree() && charPool[member].has(CharState::Dead))
            fallen = true;
    // One who lies near is raised with a feather once the monsters about are dealt with.
    if (fallen && !featherReaches() && shrine >= 0 && Inven_GetMoney() >= Party_GetPrice(1) + 50 &&
        fightingNext) {
        Goal revive{Goal::Talk, shrine, -1, -1, -1, "raise the fallen at the shrine"};
        revive.service = NpcFunc::Revive;
        return revive;
    }
    // Hurt: a night at the inn before anything that means fighting, when it leaves money for
    // drinks; else a rest in town while the wounds close by themselves. Drinks are for fights.
    const int inn = nearestWithService(NpcFunc::Inn);
    // A party that fell wakes at half strength where monsters may be about: it heals first.
    if (revived_ && weakestShare() >= 90) revived_ = false;
    if ((healthShare() < 50 || weakestShare() < 35 || revived_) && fightingNext) {
        // Out among monsters, a quiet spot is better than the walk back to town through them.
        // Wounds close by themselves in a minute or two, so the inn is for a purse that keeps
        // the price of a bagful of drinks besides.
        const int drink = level >= ItemData_nLevelLimit[ItemId::HealthPotion] ? ItemId::HealthPotion
                                                                              : ItemId::HealthPotionSmall;
        const int reserve = kDrinksKept * ItemData_nPriceIndex[drink];
        if (inn >= 0 && Inven_GetMoney() >= Party_GetPrice(0) + std::max(reserve, 100) &&
            (facts(Map_nID).monsters.empty() || !quietHere())) {
            Goal rest{Goal::Talk, inn, -1, -1, -1, "rest at the inn"};
            rest.service = NpcFunc::Inn;
            return rest;
        }
        return {Goal::Recover, -1, -1, -1, -1, "wait for the wounds to close"};
    }
    // A party with room takes a companion before it goes on.
    if (std::optional<Goal> companion = companionStep()) return *companion;
    if (pick) {
        Goal goal = pick->goal;
        // A side hunt taken on the way is fought here and nowhere else.
        if (!pick->main && goal.kind == Goal::Hunt && mainStep && !underLevel) goal.onlyHere = true;
        return goal;
    }
    if (neededLevel > level)
        return {Goal::Grind, -1, -1, -1, -1, "level " + std::to_string(neededLevel) + " for the main road"};
    return {};
}

int Player::firstHuntQuest() const {
    int running = -1;
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        if (QuestData_nType[q] != QuestType::Hunt || !playable(q)) continue;
        const int state = Quest_GetState(q);
        if (state == QuestState::Finished) return -1;
        const int goalRow = QuestData_nCBegin[q];
        if (running < 0 && state == QuestState::Running && goalRow < QuestData_nCEnd[q] &&
            Monster_nLevel[QuestC_nOption[goalRow]] <= huntReach())
            running = q;
    }
    return running;
}

/// The legs that a walk keeps to its way round the party once it took one.
constexpr int kRoundLegs = 6;

/// How far from the hero a monster that has set upon the party is turned on during a walk, and
/// how many such fights one walk takes on.
constexpr int kSetUponRadius = 8;
constexpr int kMostTurnsInAWalk = 3;

/// The kind of the nearest living monster within `radius` cells of the hero, by a way the hero can
/// walk, that last struck a member of the party, or -1. One across water or a wall is no business
/// of a walk: a fen party that chased such foes lost half an hour.
int foeOnTheParty(int radius) {
    const Cell at = heroCell();
    int best = -1, bestDistance = radius + 1;
    for (int member : nPlayerList) {
        if (member == kNone || charPool[member].isFree() || charPool[member].has(CharState::Dead)) continue;
        const int row = charPool[member].lastAttacker;
        if (row == kNone || !charPool.contains(row)) continue;
        const CharRecord& c = charPool[row];
        if (c.isFree() || c.kind != CharKind::Monster || c.has(CharState::Dead) || c.tileX < 0) continue;
        const int d = std::abs(c.tileX - at.x) + std::abs(c.tileY - at.y);
        if (d >= bestDistance) continue;
        const auto way = findPath(
            at,
            {{c.tileX + 1, c.tileY}, {c.tileX - 1, c.tileY}, {c.tileX, c.tileY + 1}, {c.tileX, c.tileY - 1}});
        if (!way || static_cast<int>(way->size()) > 2 * radius) continue;
        best = c.monsterId;
        bestDistance = d;
    }
    return best;
}

/// True when a companion stands on one of the next two cells of the way.
bool companionAhead(const std::vector<Cell>& path) {
    for (size_t i = 0; i < path.size() && i < 2; ++i)
        if (memberOn(path[i])) return true;
    return false;
}

bool Player::walkTo(const std::vector<Cell>& wanted, int pushKey) {
    const int deaths = deaths_, startMap = Map_nID;
    // Key steps in a row that a companion who could not step aside refused.
    int jammed = 0;
    // Legs still walked round the party, once a companion stood in the way.
    int roundLegs = 0;
    // Fights with monsters that set upon the party on the way.
    int turnedOn = 0;
    // Key steps into companions who held every goal.
    int pushes = 0;
    static constexpr int kMostPushes = 3;
    for (int leg = 0; leg < 80; ++leg) {
        if (!settle()) return false;
        // A party that fell on the way wakes elsewhere, hurt: the plan is made again.
        if (deaths_ != deaths) return stuck("the party fell on the way");
        // A step by key over an edge or onto a warp: the goals were cells of the map left.
        if (Map_nID != startMap) return true;
        const Cell at = heroCell();
        // A goal someone stands on cannot be walked to; a free one of the others still can.
        std::vector<Cell> goals;
        for (const Cell& c : wanted)
            if (c == at || ((walkable(c.x, c.y) || Map_GetWarp(c.x, c.y)) && !memberOn(c)))
                goals.push_back(c);
        if (goals.empty()) {
            // Companions beside the hero on every goal, say on the two sides of a warden behind a
            // counter: a step into one of them, as a player would push past.
            if (pushes < kMostPushes && shoulderOnto(wanted)) continue;
            ++pushes;
            // Someone stands on every goal, often a companion on the doorway the party woke
            // beside, or on a warp at the end of a narrow way where he cannot step aside: far
            // enough away that he follows (companions stand still within two cells), and back.
            std::vector<Cell> blockers;
            for (const Cell& c : wanted)
                if (memberOn(c)) blockers.push_back(c);
            std::vector<Cell> aside;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const Cell c{at.x + dx, at.y + dy};
                    bool far = std::abs(dx) + std::abs(dy) >= 2;
                    for (const Cell& b : blockers)
                        far = far && std::max(std::abs(b.x - c.x), std::abs(b.y - c.y)) >= 3;
                    if (far && walkable(c.x, c.y) && tappable(screenOf(c))) aside.push_back(c);
                }
            if (!aside.empty()) {
                const Cell c = screenOf(aside[random_() % aside.size()]);
                tap(c.x, c.y);
            }
            pass(1500);
            continue;
        }
        if (std::find(goals.begin(), goals.end(), at) != goals.end()) {
            if (pushKey) {
                const int map = Map_nID;
                key(pushKey, 700);
                pass(600);
                if (Map_nID == map) key(pushKey, 1200);
            }
            return true;
        }
        auto path = findPath(at, goals, true);
        if (!path) path = findPath(at, goals);
        if (!path || path->empty()) return false;
        // A companion on the first cells does not always make way (not on a map's edge row, where
        // he has nowhere to go, nor while he is still walking): a way round the party is taken
        // when there is one, and kept for a few legs, or the hero turns back to the shorter way
        // through him at once and swings between the two.
        if (roundLegs > 0 || companionAhead(*path))
            if (auto around = findPath(at, goals, true, true); around && !around->empty()) {
                if (roundLegs == 0) roundLegs = kRoundLegs;
                path = around;
            }
        if (roundLegs > 0) --roundLegs;
        // Standing on a warp, a step the way it faces takes it (a party that came up a stair
        // stands on its top): first a step to another side.
        if (warpFacing(at, stepKey(at, path->front()))) {
            stepOffWarp(at);
            continue;
        }
        // The farthest cell of the next few that lies where a tap may land.
        int pick = -1;
        for (int i = 0; i < static_cast<int>(path->size()) && i < 7; ++i) {
            const Cell c = (*path)[static_cast<size_t>(i)];
            // A tapped walk stops at a companion in the way; a step by key makes him stand aside.
            if (memberOn(c)) break;
            if (tappable(screenOf(c)) && !besideSomeone(c) && !tapMayCrossWarp(at, c, i + 1, goals)) pick = i;
        }
        // On a warp a tapped walk that sets out the way it faces is carried off the map: the first
        // step off it by key, the way the path leaves it.
        if (Map_GetWarp(at.x, at.y)) pick = -1;
        if (pick < 0) {
            // The next cell is under the bar or the pad, or a companion stands on it: one step by
            // key.
            key(stepKey(at, path->front()), 200);
            if (heroCell() == at && memberOn(path->front())) {
                if (++jammed >= 3 && backOffFrom(path->front())) jammed = 0;
            } else {
                jammed = 0;
            }
            continue;
        }
        const Cell screen = screenOf((*path)[static_cast<size_t>(pick)]);
        const int map = Map_nID;
        tap(screen.x, screen.y);
        for (int t = 0; t < 20 && g_fTarget == 1 && Map_nID == map && nGameState == GAMESTATE_FIELD; ++t) {
            pass(150);
            // Monsters bite a walker too: a drink on the way when it comes to that.
            if (tend()) break;
        }
        pass(100);
        if (Map_nID != map) return true;  // a warp on the way
        if (nGameState != GAMESTATE_FIELD) continue;
        // The game's own search for a tapped walk gives up round some bends: the first few cells
        // of the way by key.
        if (heroCell() == at) stepAlong(*path, pick);
        // A monster in the way is fought where it stands.
        fightNear(-1, 2);
        // A party set upon on the way turns on what bites it: a fairy's spell from afar or a bat
        // on the companions behind is not left to wear them down while the hero walks on.
        if (const int foe = foeOnTheParty(kSetUponRadius);
            foe >= 0 && nGameState == GAMESTATE_FIELD && turnedOn < kMostTurnsInAWalk) {
            ++turnedOn;
            fightNear(foe, kSetUponRadius);
        }
    }
    return false;
}

bool Player::shoulderOnto(const std::vector<Cell>& goals) {
    const Cell at = heroCell();
    for (const Cell& c : goals) {
        if (std::abs(c.x - at.x) + std::abs(c.y - at.y) != 1 || !memberOn(c)) continue;
        // A step onto a warp the way it faces would carry the party off.
        if (warpFacing(at, stepKey(at, c))) continue;
        for (int tries = 0; tries < 2 && heroCell() == at; ++tries) {
            key(stepKey(at, c), 200);
            pass(400);
        }
        if (std::find(goals.begin(), goals.end(), heroCell()) != goals.end()) return true;
        if (heroCell() != at) return false;
    }
    return false;
}

void Player::stepOffWarp(Cell at) {
    // A free side first; in a stair's niche the only side may hold a companion, who changes places
    // with a hero stepping into him by key.
    for (const bool intoMember : {false, true})
        for (const int k : {PhoneKeyCode::Left, PhoneKeyCode::Right, PhoneKeyCode::Up, PhoneKeyCode::Down}) {
            const Cell side{at.x + (k == PhoneKeyCode::Right) - (k == PhoneKeyCode::Left),
                            at.y + (k == PhoneKeyCode::Down) - (k == PhoneKeyCode::Up)};
            const bool held = memberOn(side);
            if (warpFacing(at, k) || held != intoMember || !(held || walkable(side.x, side.y))) continue;
            key(k, 200);
            pass(150);
            return;
        }
}

void Player::stepAlong(const std::vector<Cell>& path, int steps) {
    for (int i = 0; i <= steps && i < static_cast<int>(path.size()); ++i) {
        const Cell at = heroCell();
        const Cell next = path[static_cast<size_t>(i)];
        if (std::abs(next.x - at.x) + std::abs(next.y - at.y) != 1 || nGameState != GAMESTATE_FIELD) return;
        const int map = Map_nID;
        key(stepKey(at, next), 200);
        pass(150);
        if (Map_nID != map || heroCell() == at) return;
    }
}

bool Player::backOffFrom(Cell blocker) {
    const Cell at = heroCell();
    // The cells the hero can walk to, none of them near the companion in the way, so that both he
    // and whoever stands behind him follow; the one that takes the hero farthest from the neck.
    std::vector<Cell> aside;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const Cell c{at.x + dx, at.y + dy};
            if (!walkable(c.x, c.y) || memberOn(c) || !tappable(screenOf(c)) || besideSomeone(c)) continue;
            if (std::max(std::abs(c.x - blocker.x), std::abs(c.y - blocker.y)) < 3) continue;
            aside.push_back(c);
        }
    std::optional<Cell> best;
    int bestScore = -1;
    for (const Cell& c : aside) {
        const auto path = findPath(at, {c});
        if (!path || path->empty() || path->size() > 10) continue;
        if (Map_GetWarp(at.x, at.y) || tapMayCrossWarp(at, c, static_cast<int>(path->size()), {})) continue;
        bool clear = true;
        for (const Cell& p : *path) clear = clear && !memberOn(p);
        if (!clear) continue;
        const int score = std::abs(c.x - blocker.x) + std::abs(c.y - blocker.y);
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (!best) return false;
    const Cell screen = screenOf(*best);
    const int map = Map_nID;
    tap(screen.x, screen.y);
    for (int t = 0; t < 20 && g_fTarget == 1 && Map_nID == map && nGameState == GAMESTATE_FIELD; ++t)
        pass(150);
    // The followers catch up before the hero turns back to the neck.
    pass(1500);
    return true;
}

bool Player::leaderFallen() const {
    const int row = leaderRow();
    return row >= 0 && charPool.contains(row) && !charPool[row].isFree() &&
           charPool[row].has(CharState::Dead);
}

int fallenMembers() {
    int n = 0;
    for (int member : nPlayerList)
        n += member != kNone && !charPool[member].isFree() && charPool[member].has(CharState::Dead);
    return n;
}

bool Player::travelTo(int map) {
    // One who falls on the way is not left lying while the rest walk on to the errand: the plan
    // is made again (a feather, the shrine), unless the walk is the one to the shrine.
    const int fallenBefore = fallenMembers();
    const bool toShrine = doing_.find("raise the fallen") != std::string::npos;
    for (int hop = 0; hop < 40 && Map_nID != map; ++hop) {
        if (!toShrine && fallenMembers() > fallenBefore)
            return stuck("a member fell on the way to map " + std::to_string(map));
        const auto exit = firstStep(map);
        if (!exit)
            return stuck("no way from map " + std::to_string(Map_nID) + " to map " + std::to_string(map));
        const int from = Map_nID;
        // A walk that found no way may find one once those about have moved: on the coast a party
        // stood in a pocket off the drowned streets with its way to the market open, and gave up.
        bool walked = walkTo(exit->cells, exit->pushKey);
        for (int again = 0; !walked && again < 2 && Map_nID == from && nGameState == GAMESTATE_FIELD;
             ++again) {
            failure_.clear();
            pass(3000);
            walked = walkTo(exit->cells, exit->pushKey);
        }
        if (!walked)
            return stuck("cannot walk on map " + std::to_string(from) + " to its way to map " +
                         std::to_string(exit->toMap));
        if (!settle()) return false;
        // A walk that ends on a warp from the side does not take it: off and on again, the way the
        // warp faces.
        for (int again = 0; again < 3 && Map_nID == from && exit->warpKey; ++again) {
            if (again > 0) {
                key(oppositeKey(exit->warpKey), 100);
                pass(200);
            }
            key(exit->warpKey, 100);
            pass(400);
            if (!settle()) return false;
        }
    }
    return Map_nID == map;
}

bool Player::chooseInTalk(const Goal& goal) {
    const PurseCause cause(*this, goal.service == NpcFunc::Inn      ? "inn"
                                  : goal.service == NpcFunc::Revive ? "shrine"
                                  : goal.service >= 0               ? "services"
                                                                    : "quests");
    for (int step = 0; step < 60; ++step) {
        pass(200);
        if (Msg_bSet) {
            key(PhoneKeyCode::Ok);
            continue;
        }
        switch (nGameState) {
        case GAMESTATE_NPC_TALK: {
            // The entry that serves the goal: its quest or its dialogue; else the first quest.
            int want = -1;
            for (int i = 0; i < Text_nOptCount; ++i) {
                const int word = TextOpt_GetValue(i);
                const int type = NPCDlg_GetType(word), id = NPCDlg_GetID(word);
                if (goal.service >= 0    ? type == TalkOption::Service && id == goal.service
                    : goal.dialogue >= 0 ? type == TalkOption::Dialogue && id == goal.dialogue
                                         : type == TalkOption::Quest && id == goal.quest)
                    want = i;
            }
            if (want < 0) {
                key(PhoneKeyCode::Back);
                return stuck("NPC " + std::to_string(goal.npc) + " offers nothing for " + goal.why);
            }
            if (Text_nOptSIndex < want)
                key(PhoneKeyCode::Down);
            else if (Text_nOptSIndex > want)
                key(PhoneKeyCode::Up);
            else
                key(PhoneKeyCode::Ok);
            break;
        }
        case GAMESTATE_NPC_QUEST:
        case GAMESTATE_DLGPROC:
            // Accept, Finish, the first answer: the cursor's first place, then OK.
            if (UI_nCursor != 0)
                key(PhoneKeyCode::Left);
            else
                key(PhoneKeyCode::Ok);
            break;
        case GAMESTATE_NPC_FUNC:
            if (goal.service == NpcFunc::HeroSeal && !Msg_bSet) return breakSeal();
            if ((goal.service == NpcFunc::ShopConsumables || goal.service == NpcFunc::ShopWeapons ||
                 goal.service == NpcFunc::ShopArmour || goal.service == NpcFunc::Stall) &&
                NPC_nFuncType == goal.service) {
                trade();
                key(PhoneKeyCode::Back);
                pass(500);
                return settle();
            }
            if (goal.service == NpcFunc::Portal && NPC_nFuncType == NpcFunc::Portal) {
                // The landing asked for among those offered, then the crossing passes by itself.
                int want = -1;
                for (int i = 0; i < Text_nOptCount; ++i) {
                    const int row = NPCDlg_GetID(TextOpt_GetValue(i));
                    if (Portal.contains(row) && Portal_nMap[row] == goal.landing) want = i;
                }
                if (want < 0) {
                    key(PhoneKeyCode::Back);
                    return stuck("NPC " + std::to_string(goal.npc) + " offers no crossing to map " +
                                 std::to_string(goal.landing));
                }
                if (Text_nOptSIndex != want) {
                    key(Text_nOptSIndex < want ? PhoneKeyCode::Down : PhoneKeyCode::Up);
                    break;
                }
                key(PhoneKeyCode::Ok);
                pass(3000);
                return settle();
            }
            if (goal.service == NpcFunc::Inn || goal.service == NpcFunc::Revive) {
                // The night, or the prayer, passes by itself.
                pass(3000);
                if (goal.service == NpcFunc::Inn) ++rests_;
                return settle();
            }
            key(step % 2 ? PhoneKeyCode::Back : PhoneKeyCode::Ok);
            break;
        case GAMESTATE_EVENT: tap(240, 160); break;
        case GAMESTATE_FIELD: return true;
        default: key(PhoneKeyCode::Ok); break;
        }
    }
    return settle();
}

bool Player::talkTo(const Goal& goal) {
    std::vector<int> maps = mapsWithNpc(goal.npc);
    if (maps.empty()) return stuck("NPC " + std::to_string(goal.npc) + " stands on no map, for " + goal.why);
    if (std::find(maps.begin(), maps.end(), Map_nID) == maps.end() && !travelTo(maps.front())) return false;
    int slot = -1;
    for (int s = 0; s < kNpcPoolSize; ++s)
        if (isPerson(s, goal.npc) && NPC_GetTileX(s) >= 0) slot = s;
    if (slot < 0)
        return stuck("NPC " + std::to_string(goal.npc) + " is not on map " + std::to_string(Map_nID));
    const Cell npc{NPC_GetTileX(slot), NPC_GetTileY(slot)};
    for (int tries = 0; tries < 4; ++tries) {
        const std::vector<Cell> beside{
            {npc.x, npc.y + 1}, {npc.x, npc.y - 1}, {npc.x - 1, npc.y}, {npc.x + 1, npc.y}};
        if (!walkTo(beside, 0))
            return stuck("cannot reach NPC " + std::to_string(goal.npc) + " on map " +
                         std::to_string(Map_nID));
        const Cell screen = screenOf(npc);
        tap(screen.x, std::max(screen.y - 8, 0));
        pass(800);
        if (nGameState != GAMESTATE_FIELD) return chooseInTalk(goal);
        // Someone a touch does not answer is faced with the pad and spoken to with OK.
        const Cell at = heroCell();
        if (std::abs(at.x - npc.x) + std::abs(at.y - npc.y) != 1) continue;
        key(npc.x < at.x   ? PhoneKeyCode::Left
            : npc.x > at.x ? PhoneKeyCode::Right
            : npc.y < at.y ? PhoneKeyCode::Up
                           : PhoneKeyCode::Down);
        pass(300);
        key(PhoneKeyCode::Ok);
        pass(800);
        if (nGameState != GAMESTATE_FIELD) return chooseInTalk(goal);
    }
    return stuck("NPC " + std::to_string(goal.npc) + " does not answer a tap");
}

bool Player::breakSeal() {
    std::array<bool, kPlayerRows> before{};
    for (int row = 0; row < kPlayerRows; ++row) before[static_cast<size_t>(row)] = !charPool[row].isFree();
    if (NPC_nState == SealPage::List) {
        // The list holds the seals in bag order; the class of each shows below it.
        int want = -1;
        for (int i = 0; i < Array_nCount; ++i) {
            const int item = Array_nList[i];
            if (!offlineSeal(item)) continue;
            if (want < 0 ||
                companionWorth(Item_GetValue(item)) > companionWorth(Item_GetValue(Array_nList[want])))
                want = i;
        }
        if (want < 0) return stuck("the seal font lists no seal that works offline");
        // Three seals are in view: the right arrow brings the wanted one in, a touch picks it.
        const Cell arrow{UI_nX + UI_nW - 34, UI_nY + 124};
        for (int step = 0; step < Array_nCount && want - g_selectHero_Recruit > 2; ++step) {
            tap(arrow.x, arrow.y);
            pass(150);
        }
        tap(184 + 50 * (want - g_selectHero_Recruit), 137);
        pass(200);
        if (Array_nIndex != want) return stuck("the seal font's cursor did not come to the seal wanted");
        // Then the Recruit button.
        tap(184, 288);
        pass(800);
    }
    if (!settle()) return false;
    for (int row = 0; row < kPlayerRows; ++row)
        if (!before[static_cast<size_t>(row)] && !charPool[row].isFree()) {
            std::fprintf(stderr, "campaign: a seal brought a %s of level %d at %lld s\n",
                         className(charPool[row].heroClass), charPool[row].level(),
                         static_cast<long long>(played() / 1000));
            return true;
        }
    return stuck("breaking the seal brought no hero");
}

bool Player::recruit(const Goal& goal) {
    if (Map_nID != MapId::HeroesRoom && !travelTo(MapId::HeroesRoom)) return false;
    pass(500);
    const int row = bestWaitingHero();
    if (row < 0 || charPool[row].tileX < 0) return stuck("nobody waits in the heroes' room, for " + goal.why);
    const Cell hero{charPool[row].tileX, charPool[row].tileY};
    const std::vector<Cell> beside{
        {hero.x, hero.y + 1}, {hero.x, hero.y - 1}, {hero.x - 1, hero.y}, {hero.x + 1, hero.y}};
    if (!walkTo(beside, 0)) return stuck("cannot reach the waiting hero in the heroes' room");
    const Cell screen = screenOf(hero);
    tap(screen.x, std::max(screen.y - 8, 0));
    pass(800);
    if (nGameState != GAMESTATE_NPC_TALK) return stuck("the waiting hero does not answer a tap");
    Goal ask = goal;
    ask.service = NpcFunc::Recruit;
    const int party = Party_GetCount();
    if (!chooseInTalk(ask)) return false;
    return Party_GetCount() > party || stuck("the waiting hero did not join");
}

bool Player::fightNear(int monster, int radius, int ceiling, bool defending) {
    bool fought = false;
    for (int round = 0; round < 40; ++round) {
        if (nGameState != GAMESTATE_FIELD) {
            if (!settle()) return fought;
        }
        tend();
        // Hurt: away to rest rather than on to the next, unless a boss is being fought.
        // A party set upon where it rests has nowhere to go: it fights back.
        if ((healthShare() < 40 || weakestShare() < 25) && !bossAbout() && !defending) {
            // What a fallen boss left is worth the few steps before the party goes to rest.
            if (fought && quietNear(5)) pickUp();
            return fought;
        }
        const Cell at = heroCell();
        // A small party takes the monsters one at a time: one that stands apart before one that
        // others would join, unless it is set upon or a boss is about.
        const bool pulling = Party_GetCount() < 3 && !defending && !bossAbout();
        int best = -1, bestScore = 1 << 20;
        for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
            const CharRecord& c = charPool[row];
            if (c.isFree() || c.kind != CharKind::Monster || c.has(CharState::Dead) || c.tileX < 0) continue;
            if (monster >= 0 && c.monsterId != monster) continue;
            if (Monster_nLevel[c.monsterId] > ceiling) continue;
            const int d = std::abs(c.tileX - at.x) + std::abs(c.tileY - at.y);
            if (d > radius) continue;
            const int score = d + (pulling && foesBeside(row) > 0 ? kCrowdedCost : 0);
            if (score < bestScore) {
                best = row;
                bestScore = score;
            }
        }
        if (best < 0) {
            pickUp();
            return fought;
        }
        const Cell foe{charPool[best].tileX, charPool[best].tileY};
        const Cell screen = screenOf(foe);
        if (!tappable(screen)) {
            auto path = findPath(
                at, {{foe.x + 1, foe.y}, {foe.x - 1, foe.y}, {foe.x, foe.y + 1}, {foe.x, foe.y - 1}});
            if (!path || path->empty()) {
                stuck("no way to monster " + std::to_string(charPool[best].monsterId) + " at (" +
                      std::to_string(foe.x) + ", " + std::to_string(foe.y) + ")");
                return fought;
            }
            // The farthest of the next few cells that a tap may reach; where the way runs under
            // the pad or the bar, a step by key, which also brings the camera along.
            int pick = -1;
            for (int i = 0; i < static_cast<int>(path->size()) && i < 4; ++i)
                if (tappable(screenOf((*path)[static_cast<size_t>(i)]))) pick = i;
            if (pick >= 0) {
                const Cell step = screenOf((*path)[static_cast<size_t>(pick)]);
                tap(step.x, step.y);
                pass(1200);
            } else {
                key(stepKey(at, path->front()), 300);
            }
            continue;
        }
        // A boss is met whole: every drink it takes to be well first.
        const bool boss = Monster_nType[charPool[best].monsterId] > 3;
        if (boss) {
            for (int drink = 0; drink < 12 && tend(true); ++drink) pass(300);
            bossAids(true);
        }
        tap(screen.x, std::max(screen.y - 8, 0));
        fought = true;
        for (int t = 0; t < 30; ++t) {
            pass(200);
            if (nGameState != GAMESTATE_FIELD) break;
            if (tend()) continue;
            // A fallen controlled hero hands the fight to a companion; a fallen companion is raised.
            if (t % 5 == 1) {
                const int before = leaderRow();
                takeLivingHero();
                if (leaderRow() == before) raiseFallen();
                if (leaderRow() != before && !charPool[best].isFree() &&
                    !charPool[best].has(CharState::Dead)) {
                    const Cell again = screenOf({charPool[best].tileX, charPool[best].tileY});
                    if (tappable(again)) tap(again.x, std::max(again.y - 8, 0));
                }
            }
            if (boss && t % 5 == 4) {
                bossAids(false);
                // The menu stopped the attack: at the boss again.
                if (!charPool[best].isFree() && !charPool[best].has(CharState::Dead)) {
                    const Cell again = screenOf({charPool[best].tileX, charPool[best].tileY});
                    if (tappable(again)) tap(again.x, std::max(again.y - 8, 0));
                }
            }
            if (t % 5 == 2) useSkills();
            if (nGameState != GAMESTATE_FIELD || charPool[best].isFree() ||
                charPool[best].has(CharState::Dead))
                break;
        }
    }
    return fought;
}

bool Player::walkToward(const std::vector<Cell>& path) {
    const Cell at = heroCell();
    int pick = -1;
    for (int i = 0; i < static_cast<int>(path.size()) && i < 5; ++i)
        if (tappable(screenOf(path[static_cast<size_t>(i)])) && !memberOn(path[static_cast<size_t>(i)]))
            pick = i;
    if (pick >= 0) {
        const Cell screen = screenOf(path[static_cast<size_t>(pick)]);
        tap(screen.x, screen.y);
        pass(1000);
    } else {
        key(stepKey(at, path.front()), 200);
        pass(100);
    }
    return !(heroCell() == at) && nGameState == GAMESTATE_FIELD;
}

void Player::leaveLoot(Cell c) {
    leftLoot_.insert({c.x, c.y});
    leftLootMap_ = Map_nID;
    leftLootRoom_ = freeSlots();
}

void Player::pickUp() {
    if (leftLootMap_ != Map_nID || freeSlots() > leftLootRoom_) leftLoot_.clear();
    // What the fallen left on the ground near the hero, one tap a cell.
    for (int round = 0; round < 8; ++round) {
        if (nGameState != GAMESTATE_FIELD && !settle()) return;
        const Cell at = heroCell();
        std::vector<Cell> loot;
        for (int y = at.y - 6; y <= at.y + 6; ++y)
            for (int x = at.x - 6; x <= at.x + 6; ++x)
                if (Map_CheckCoord(x, y) && Map_GetItem(x, y) && !(Cell{x, y} == at) &&
                    !someoneStandsOn(x, y) && !leftLoot_.count({x, y}) &&
                    !(droppedMap_ == Map_nID && dropped_.count({x, y})))
                    loot.push_back({x, y});
        if (loot.empty()) return;
        const auto path = findPath(at, loot);
        if (!path || path->empty()) return;
        const Cell target = path->back();
        const std::optional<ScreenPoint> point = tapPointOnCell(target.x, target.y);
        if (!point) {
            // Loot among people: a tap would talk to one of them. Walked onto by key and taken.
            stepAlong(*path, static_cast<int>(path->size()));
            if (!(heroCell() == target)) return;
            key(PhoneKeyCode::Ok);
            pass(300);
            if (Map_GetItem(target.x, target.y)) {
                leaveLoot(target);
                return;
            }
            continue;
        }
        if (!tappable({point->x, point->y})) {
            // Under the pad or the bar: a few steps toward it bring it out from under them.
            if (!walkToward(*path)) return;
            continue;
        }
        // Loot just above someone is tapped high and to a free side: a tap on its middle walks
        // to him and talks, and the loot stays where it lies, tapped again and again.
        tap(point->x, point->y);
        for (int t = 0; t < 15 && Map_GetItem(target.x, target.y) && nGameState == GAMESTATE_FIELD; ++t) {
            pass(200);
            // Whatever is still about bites a hurt party bent over the loot.
            tend();
        }
        // A scene that began meanwhile (a boss's fall plays one) stopped the walk: again after it.
        if (nGameState != GAMESTATE_FIELD) continue;
        // The bags are full, or it is not ours to take.
        if (Map_GetItem(target.x, target.y)) {
            leaveLoot(target);
            return;
        }
    }
}

/// Where a tap lands inside a hit rectangle of the trading screen, or of the menu's pages, which
/// test touches a little below where they draw.
Cell middleOf(const HitRect& r, bool raised = false) {
    return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2 - (raised ? 4 : 0)};
}

bool Player::twoBlowsFromFalling() {
    /// How long a hard blow is remembered.
    constexpr int64_t kBlowMemoryMs = 4000;
    bool near = false;
    for (int row : nPlayerList) {
        if (row == kNone || charPool[row].isFree() || charPool[row].has(CharState::Dead)) continue;
        const int max = Char_GetAttribute(row, Attr::MaxHp);
        if (max <= 0) continue;
        const int share = Char_GetAttribute(row, Attr::Hp) * 100 / max;
        auto last = lastShare_.find(row);
        auto& [blow, when] = hardestBlow_[row];
        if (now() - when > kBlowMemoryMs) blow = 0;
        if (last != lastShare_.end() && last->second - share > blow) {
            blow = last->second - share;
            when = now();
        }
        lastShare_[row] = share;
        near = near || (blow > 0 && share <= 2 * blow);
    }
    return near;
}

bool Player::tend(bool topUp) {
    // The controlled hero drinks from the pad's item button when he or a companion is badly hurt
    // (a potion is shared out by what each member lacks); before a hard fight, until all are well.
    // A fallen controlled hero drinks nothing: the lead goes to one still standing first, who
    // drinks for the rest (the others stood by with two dozen drinks while a golem took them).
    if (leaderFallen()) takeLivingHero();
    const bool nearFalling = twoBlowsFromFalling();
    const int row = leaderRow();
    if (row < 0 || potions() == 0 || charPool[row].has(CharState::Dead)) return false;
    // Ordinary fights are left to rest and time; a drink is for the brink, or for a boss.
    // A boss can take half a hero's health between two drinks, which wait out a cool-down.
    // Several foes at once take a hero from half to nothing within a cool-down: he drinks sooner
    // the more of them are on him.
    const int beset = std::max(foesWithin(1) - 1, 0);
    const int threshold = topUp ? 80 : bossAbout() ? 70 : std::min(45 + 10 * beset, 75);
    if (healthShare() >= threshold && weakestShare() >= threshold - 10 && !nearFalling) return false;
    if (!potionOnButton(row)) {
        const int member =
            static_cast<int>(std::find(nPlayerList.begin(), nPlayerList.end(), row) - nPlayerList.begin());
        // A weaker drink already on the button is still drunk when the better one cannot go there.
        const int held = itemOnButton(row);
        if ((member >= static_cast<int>(nPlayerList.size()) || !putPotionsOnButton(member)) &&
            (held == kNone || !heals(Item_GetItemData(held))))
            return false;
    }
    for (const VPObject& object : VP_objList) {
        if (object.use != 1 || object.id != PadObject::ItemShortcut || object.hitCount < 1) continue;
        const PadRect& r = object.hit[0];
        const int before = potions();
        tap(r.x + r.w / 2, r.y + r.h / 2);
        pass(300);
        if (potions() >= before) return false;
        ++drinks_;
        return true;
    }
    return false;
}

// On the equipment page: the hero by his portrait, the bag by its tab, the stack by its cell, which
// opens its description.
void Player::openBagCell(int member, int bag, int slot) {
    tap(158 + 79 * member, 295);
    pass(400);
    const Cell tab = middleOf(g_equipButton[EquipHit::FirstBagCell + bag], true);
    tap(tab.x, tab.y);
    pass(300);
    const Cell cell = middleOf(g_equipButton[EquipHit::FirstBagSlot + slot], true);
    tap(cell.x, cell.y);
    pass(400);
}

// The open description's button of this kind, if it is shown and enabled.
void Player::pressDescButton(DescButton::Id kind) {
    for (int b = 0; b < BTN_Cnt && b < kPopupButtons; ++b) {
        const PopUpButton& button = popUpButtonPool[b];
        if (button.kind != kind || button.disabled > 0) continue;
        tap(button.x + button.width / 2, button.y + button.height / 2);
        pass(500);
        break;
    }
}

bool Player::putPotionsOnButton(int member) {
    const int stack = potionStack();
    if (stack == kNone) return false;
    const int pos = Inven_GetCursorInfo(stack);
    const int bag = InvenPos::bag(pos), slot = InvenPos::slot(pos);
    if (slot > EquipHit::LastBagSlot || !openMenuTab(170)) {
        closeMenu();
        return false;
    }
    // The description's button that puts it on the item button.
    openBagCell(member, bag, slot);
    pressDescButton(DescButton::RegisterShortcut);
    closeDescription();
    closeMenu();
    settle();
    return potionOnButton(nPlayerList[member]);
}

/// True while the drinks' shared cool-down runs, which the item button shows filling up: the
/// page refuses a potion then, and each try held the field in the menu while a boss struck.
bool drinksCooling(int id) {
    return id >= ItemId::HealthPotionSmall && id <= ItemId::RestorativeLarge && g_nCurrentTime < Potion_nTime;
}

bool Player::useFromBags(int id) {
    return useFromBags(std::vector<int>{id}) > 0;
}

int Player::useFromBags(const std::vector<int>& ids) {
    const int row = leaderRow();
    if (row < 0) return 0;
    const int member =
        static_cast<int>(std::find(nPlayerList.begin(), nPlayerList.end(), row) - nPlayerList.begin());
    if (member >= static_cast<int>(nPlayerList.size())) return 0;
    // One visit to the page for all of them: the field runs between two visits, and a boss that
    // struck in each of those moments took the party down while it drank.
    int used = 0;
    bool open = false;
    for (const int id : ids) {
        if (drinksCooling(id)) continue;
        const int stack = stackOfKind(id);
        if (stack == kNone) continue;
        const int pos = Inven_GetCursorInfo(stack);
        const int bag = InvenPos::bag(pos), slot = InvenPos::slot(pos);
        if (slot > EquipHit::LastBagSlot) continue;
        if (!open && !openMenuTab(170)) break;
        open = true;
        const int before = Inven_GetItemCount(id);
        openBagCell(member, bag, slot);
        pressDescButton(DescButton::Use);
        // The page asks whether to use it: yes; a notice after it (nobody to raise) closes by a touch.
        if (Msg_bSet) tapYes();
        if (Msg_bSet) key(PhoneKeyCode::Ok);
        closeDescription();
        used += Inven_GetItemCount(id) < before;
    }
    if (open || GetUIViewOpen()) {
        closeMenu();
        settle();
    }
    return used;
}

bool Player::raiseFallen() {
    const int row = leaderRow();
    if (row < 0 || charPool[row].has(CharState::Dead)) return false;
    if (Inven_GetItemCount(ItemId::ReviveFeather) + Inven_GetItemCount(ItemId::ReviveFeatherGreat) == 0)
        return false;
    // A companion who fell near the controlled hero is raised while the fight goes on; one whose
    // token the bags carry, wherever he fell.
    const Cell at = heroCell();
    const bool tokenCarried = Inven_FindItem(ItemId::FallenHeroToken) != kNone;
    for (int member : nPlayerList) {
        if (member == kNone || member == row || charPool[member].isFree() ||
            !charPool[member].has(CharState::Dead))
            continue;
        if (!tokenCarried &&
            std::abs(charPool[member].tileX - at.x) + std::abs(charPool[member].tileY - at.y) > kFeatherReach)
            continue;
        if (useFromBags(ItemId::ReviveFeatherGreat) || useFromBags(ItemId::ReviveFeather)) {
            ++drinks_;
            return true;
        }
        break;
    }
    return false;
}

bool featherReaches() {
    if (Inven_GetItemCount(ItemId::ReviveFeather) + Inven_GetItemCount(ItemId::ReviveFeatherGreat) == 0)
        return false;
    // The game raises the one whose token the bags carry beside whoever uses the feather.
    if (Inven_FindItem(ItemId::FallenHeroToken) != kNone) return true;
    const Cell at = heroCell();
    for (int member : nPlayerList)
        if (member != kNone && member != pSelectedCharacter && !charPool[member].isFree() &&
            charPool[member].has(CharState::Dead) &&
            std::abs(charPool[member].tileX - at.x) + std::abs(charPool[member].tileY - at.y) <=
                kFeatherReach)
            return true;
    return false;
}

void Player::healAfterFall() {
    // A party that fell wakes at half strength where it last came onto a map, and where monsters
    // roam they come to it there: waiting on the wounds at the glass halls' doors, parties fell
    // again and again within a minute. With drinks in the bags it drinks itself whole first.
    if (!revived_ || nGameState != GAMESTATE_FIELD || facts(Map_nID).monsters.empty()) return;
    for (int drink = 0; drink < kDrinksAfterFall && weakestShare() < 90 && potions() > 0; ++drink) {
        // The drinks share a cool-down.
        for (int wait = 0; wait < 12 && g_nCurrentTime < Potion_nTime; ++wait) pass(1000);
        if (!tend(true)) break;
    }
}

void Player::raiseOutOfTown() {
    if (nGameState != GAMESTATE_FIELD) return;
    const int shrine = nearestWithService(NpcFunc::Revive);
    if (shrine >= 0) {
        const std::vector<int> maps = mapsWithNpc(shrine);
        if (std::find(maps.begin(), maps.end(), Map_nID) != maps.end()) return;
    }
    // The feather is used through the menu, which holds the field still, so monsters a few cells
    // off are no reason to walk to the shrine instead; those about the fallen are fought off
    // first. In the drowned city some always were about, and the walk back to the shrine took
    // the rest of the party on the way.
    if (!quietNear(3)) {
        if (!featherReaches()) return;
        fightNear(-1, kFeatherReach, 255, true);
        if (nGameState != GAMESTATE_FIELD || !quietNear(3)) return;
    }
    if (raiseFallen()) pass(1000);
}

/// The healing drinks above which a hurt party drinks where monsters roam instead of resting.
constexpr int kSpareDrinks = 20;

void Player::drinkAmongMonsters() {
    if (nGameState != GAMESTATE_FIELD || potions() < kSpareDrinks || facts(Map_nID).monsters.empty()) return;
    // The drowned streets' sailors and slimes took a hero at a fifth of his life before he reached
    // the shrine, with a hundred drinks in the bags.
    if (weakestShare() < 60 || healthShare() < 60) tend(true);
}

void Player::bossAids(bool opening) {
    const int row = leaderRow();
    if (row < 0 || charPool[row].has(CharState::Dead)) return;
    raiseFallen();
    // The skills run on mana; a caster who is low drinks before he is dry, while his health
    // leaves the shared cool-down of the potions to mana.
    const int maxMp = Char_GetAttribute(row, Attr::MaxMp);
    if (maxMp > 0 && Char_GetAttribute(row, Attr::Mp) * 100 / maxMp < (opening ? 70 : 30) &&
        healthShare() >= 75 && weakestShare() >= 60) {
        for (int id : {ItemId::ManaPotion, ItemId::ManaPotionSmall, ItemId::ManaPotionLarge})
            if (useFromBags(id)) {
                ++drinks_;
                break;
            }
    }
    // The draughts last a short while: one as the fight opens, another as it wears off.
    if (opening || lastWard_ < 0 || now() - lastWard_ > 12000) {
        const int drank = useFromBags(std::vector<int>{ItemId::WardDraught, ItemId::SwiftDraught});
        drinks_ += drank;
        if (drank > 0) lastWard_ = now();
    }
}

bool Player::wantsShopping() const {
    // Loot to sell needs no money: a broke party with full bags, which refuse quest rewards, goes
    // all the same.
    if (freeSlots() <= 2 && junkCount() > 0) return true;
    const int money = Inven_GetMoney();
    if (money < 40) return false;
    // The drinks run out, a bag is missing, or the hero has grown since he last saw the smiths.
    const int row = leaderRow();
    const int level = row >= 0 ? charPool[row].level() : 1;
    if (potions() < 4 && money >= 100) return true;
    if (missingBags() > 2 && money >= 600) return true;
    if (freeSlots() <= 1 && missingBags() > 0 && money >= 560) return true;
    if (wantsSeal() && money >= sealPrice() + kSealReserve) return true;
    return level >= shopLevel_ + 2 && money >= 300;
}

void Player::closeDescription() {
    // The item's description holds touches on the other side of the screen until it is closed.
    if (!(Desc_bOn && Desc_bDisplay && Desc_IsShow())) return;
    tap(Desc_nX + Desc_nWidth - 34 + 20, Desc_nY - 4 + 20);
    pass(200);
}

void Player::tapYes() {
    tap(157, 171);
    pass(600);
}

int Player::sellJunk() {
    int sold = 0;
    for (int bag = 0; bag < kMaterialBag; ++bag) {
        if (Bag_GetItem(bag) == kNone) continue;
        for (int slot = 0; slot < Get_BagMaxSize(bag) && slot <= DealHit::LastBagSlot - DealHit::FirstBagSlot;
             ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (!junk(item)) continue;
            closeDescription();
            const Cell tab = middleOf(g_dealButton[DealHit::FirstBagCell + bag]);
            tap(tab.x, tab.y);
            pass(200);
            closeDescription();
            const Cell cell = middleOf(g_dealButton[DealHit::FirstBagSlot + slot]);
            tap(cell.x, cell.y);
            pass(200);
            if (Cursor_GItem(Cursor_nInfo) != item) continue;
            const int money = Inven_GetMoney();
            key(PhoneKeyCode::Ok);  // a stack first asks how many: all of it, as it starts
            pass(200);
            if (!Msg_bSet) key(PhoneKeyCode::Ok);
            pass(200);
            if (Msg_bSet) tapYes();
            if (Msg_bSet) key(PhoneKeyCode::Ok);
            if (Inven_GetMoney() > money) {
                ++sold;
                ++sold_;
            }
        }
    }
    return sold;
}

bool Player::buyGoodsCell(int cell, int count) {
    closeDescription();
    const Cell at = middleOf(g_dealButton[DealHit::FirstGoods + cell]);
    tap(at.x, at.y);
    pass(200);
    return buyPointedGoods(count);
}

bool Player::buyPointedGoods(int count) {
    const int item = Cursor_GItem(Cursor_nInfo);
    if (!Item_IsIndex(item)) return false;
    const int money = Inven_GetMoney();
    key(PhoneKeyCode::Ok);
    pass(200);
    if (!Msg_bSet) {
        // A stack asks how many; it starts at one piece.
        for (int more = 1; more < count; ++more) key(PhoneKeyCode::Right, 40);
        key(PhoneKeyCode::Ok);
        pass(200);
    }
    if (Msg_bSet) tapYes();
    if (Msg_bSet) key(PhoneKeyCode::Ok);
    pass(200);
    if (Inven_GetMoney() >= money) return false;
    ++bought_;
    return true;
}

bool Player::pointAtGoods(int entry) {
    constexpr int kColumns = 3;
    const int lastShown = DealHit::LastGoods - DealHit::FirstGoods;
    if (entry < 0 || entry >= Array_nCount) return false;
    scrollGoodsHome();
    closeDescription();
    // The cell of the entry's column in the last row shown, then down a row at a time.
    const int cell = entry <= lastShown ? entry : lastShown - (kColumns - 1) + entry % kColumns;
    const Cell at = middleOf(g_dealButton[DealHit::FirstGoods + cell]);
    tap(at.x, at.y);
    pass(200);
    for (int row = cell / kColumns; row < entry / kColumns; ++row) key(PhoneKeyCode::Down, 80);
    pass(100);
    return Cursor_GItem(Cursor_nInfo) == Array_nList[entry];
}

void Player::scrollGoodsHome() {
    for (int up = 0; Array_nBeginY > 0 && up < kListEntries; ++up) key(PhoneKeyCode::Up, 80);
}

int Player::buyBags() {
    int bought = 0;
    const PurseCause cause(*this, "bags");
    const auto carried = [] {
        int n = 0;
        for (int id = ItemId::Satchel3; id <= ItemId::Satchel16; ++id) n += Inven_GetItemCount(id);
        return n;
    };
    // The bags' kinds stand past the twelfth good of the list: the larger first.
    for (int round = 0; round < kMaterialBag && missingBags() > carried(); ++round) {
        int pick = -1;
        for (int entry = 0; entry < Array_nCount; ++entry) {
            const int item = Array_nList[entry];
            if (!Item_IsIndex(item)) continue;
            const int id = Item_GetItemData(item), price = Item_GetPrice(item);
            // The larger bag when it leaves the drinks' money, the small one while the bags are
            // nearly full.
            const bool fits = id == ItemId::Satchel6
                                  ? price + std::max(drinkReserve(), 300) <= Inven_GetMoney()
                              : id == ItemId::Satchel3 ? price + 60 <= Inven_GetMoney() && freeSlots() <= 4
                                                       : false;
            if (fits && (pick < 0 || price > Item_GetPrice(Array_nList[pick]))) pick = entry;
        }
        if (pick < 0 || freeSlots() == 0 || !pointAtGoods(pick) || !buyPointedGoods(1)) break;
        ++bought;
        std::fprintf(stderr, "campaign: bought bag %d for %d at %lld s\n",
                     Item_GetItemData(Array_nList[pick]), Item_GetPrice(Array_nList[pick]),
                     static_cast<long long>(played() / 1000));
    }
    scrollGoodsHome();
    return bought;
}

/// Whether the party can do without the piece when the bags must make room: no healing drink,
/// feather, bag, seal or quest item, and no gear that somebody would put on.
bool spare(int item) {
    if (!Item_IsIndex(item) || itemPool[item].isMoney()) return false;
    const int id = Item_GetItemData(item);
    if (heals(id) || id == ItemId::ReviveFeather || id == ItemId::ReviveFeatherGreat) return false;
    if ((id >= ItemId::Satchel3 && id <= ItemId::Satchel16) || offlineSeal(item) || wantedByQuest(item))
        return false;
    if (id >= ItemId::ManaPotionSmall && id <= ItemId::ManaPotionLarge && !unusedDrink(id)) return false;
    if (id == ItemId::RecipeBook || id == ItemId::CollectionScroll1 || id == ItemId::CollectionScroll2)
        return false;
    if (Item_GetClass(item) == ItemClassId::Token) return false;
    return !(Item_Check_Equip(item) && upgradeForParty(item));
}

bool Player::dropForRoom(int room) {
    while (freeSlots() < room) {
        // The piece that would fetch the least.
        int least = kNone, leastPrice = 0, atBag = 0, atSlot = 0;
        for (int bag = 0; bag < kMaterialBag; ++bag)
            for (int slot = 0; slot < Get_BagMaxSize(bag) && slot <= EquipHit::LastBagSlot; ++slot) {
                const int item = Inven_nItem[bag][slot];
                if (!spare(item)) continue;
                const int count = Item_Check_Cumulate(item) ? Item_GetCumCount(item) : 1;
                const int price = Item_GetPrice(item) * count;
                if (least == kNone || price < leastPrice) {
                    least = item;
                    leastPrice = price;
                    atBag = bag;
                    atSlot = slot;
                }
            }
        if (least == kNone || !openMenuTab(170)) break;
        std::set<std::pair<int, int>> before;
        const Cell at = heroCell();
        for (int y = at.y - 3; y <= at.y + 3; ++y)
            for (int x = at.x - 3; x <= at.x + 3; ++x)
                if (Map_CheckCoord(x, y) && Map_GetItem(x, y)) before.insert({x, y});
        openBagCell(0, atBag, atSlot);
        pressDescButton(DescButton::Drop);
        // A stack asks how many: all of it, as it starts.
        if (Divide_bOn) key(PhoneKeyCode::Ok);
        pass(300);
        if (Msg_bSet) tapYes();
        closeDescription();
        closeMenu();
        settle();
        if (Inven_nItem[atBag][atSlot] == least) break;
        std::fprintf(stderr, "campaign: dropped item %d (worth %d) to make room at %lld s\n",
                     Item_GetItemData(least), leastPrice, static_cast<long long>(played() / 1000));
        // What lies on the ground now is not to be picked up again.
        if (droppedMap_ != Map_nID) dropped_.clear();
        droppedMap_ = Map_nID;
        const Cell now = heroCell();
        for (int y = now.y - 3; y <= now.y + 3; ++y)
            for (int x = now.x - 3; x <= now.x + 3; ++x)
                if (Map_CheckCoord(x, y) && Map_GetItem(x, y) && !before.count({x, y}))
                    dropped_.insert({x, y});
    }
    return freeSlots() >= room;
}

/// How many drinks of the kind the grocer fills the bags up to. The small potion is cheap and
/// heals a hurt party between fights, deep among monsters, where the walk back to the inn goes
/// through more of them; the middle one gives three times its health for each wait of the drinks'
/// shared cool-down, and is for the hard fights once the main hero may drink it.
int drinksWanted(int id) {
    const int level = charPool.contains(Save_nMainPlayer) ? charPool[Save_nMainPlayer].level() : 1;
    if (id == ItemId::HealthPotionSmall) return kSmallDrinksBought;
    if (id == ItemId::HealthPotion && level >= ItemData_nLevelLimit[id]) return kMiddleDrinksBought;
    return 0;
}

int Player::buyFromGoods() {
    // A missing bag comes before the drinks: full bags refuse loot and quest rewards.
    int bought = buyGreatPotions();
    bought += buyBags();
    for (int cell = 0; cell <= DealHit::LastGoods && cell < Array_nCount; ++cell) {
        const int item = Array_nList[cell];
        if (!Item_IsIndex(item)) continue;
        const int price = Item_GetPrice(item), money = Inven_GetMoney();
        const int id = Item_GetItemData(item);
        if (price <= 0 || price > money) continue;
        if (drinksWanted(id) > 0) {
            // Enough drinks for the next outing, keeping money for gear; for a boss, enough for the
            // road to him as well, less the price of a feather that the bags still lack when the
            // purse holds both it and the fight's drinks.
            const int feather = ItemData_nPriceIndex[ItemId::ReviveFeather];
            const bool featherToo = featherWanted() && feather + bossDrinksShort() <= money;
            const int spend = forBoss_ ? money - (featherToo ? feather : 0) : money / 2;
            const int want = std::min(drinksWanted(id) - Inven_GetItemCount(id), std::max(spend, 0) / price);
            // A kind not carried yet takes a slot, and one stays free for the loot and the rewards.
            const int room = Inven_GetItemCount(id) > 0 ? 0 : 1;
            if (want > 0 && freeSlots() > room && buyGoodsCell(cell, want)) ++bought;
        } else if (id == ItemId::ReviveFeather && featherWanted() &&
                   (forBoss_ ? price + bossDrinksShort() <= money
                             : price + drinkReserve() + kFeatherReserve <= money && drinkReserve() > 0) &&
                   freeSlots() > 1) {
            // A feather for a companion who falls far from the shrine, once the drinks are paid for.
            // Before a boss too: the marsh's parties reached the drowned bell with a companion
            // fallen on the way, walked back to the shrine through the fens and fell on the way.
            if (buyGoodsCell(cell, 1)) ++bought;
        } else if (id == ItemId::RewardSeal && wantsSeal() && price + kSealReserve <= money &&
                   freeSlots() > 0 && companionWorth(Item_GetValue(item)) >= kSealWorthBuying) {
            // A companion for the empty place in the party, when the seal's class suits it.
            if (buyGoodsCell(cell, 1)) {
                ++bought;
                std::fprintf(stderr, "campaign: bought a %s's seal for %d at %lld s\n",
                             className(Item_GetValue(item)), price, static_cast<long long>(played() / 1000));
            }
        }
    }
    return bought;
}

void Player::trade() {
    pass(600);
    {
        const PurseCause cause(*this, "sales");
        sellJunk();
    }
    const int service = NPC_nFuncType;
    if (service == NpcFunc::ShopConsumables) {
        const PurseCause cause(*this, "grocer");
        buyFromGoods();
    } else {
        const PurseCause cause(*this, "gear");
        buyBestGear();
    }
    closeDescription();
}

bool Player::nextTab() {
    closeDescription();
    const int was = Deal_nTab;
    const Cell next = middleOf(g_dealButton[DealHit::NextTab]);
    tap(next.x, next.y);
    pass(300);
    return Deal_nTab != was;
}

void Player::buyBestGear() {
    // Only the twelve cells the screen shows can be touched.
    std::map<std::pair<int, int>, ShelfPick> picks;  // by hero row and slot
    const int first = Deal_nTab;
    for (int tabs = 0; tabs < 12; ++tabs) {
        for (int cell = 0; cell <= DealHit::LastGoods && cell < Array_nCount; ++cell) {
            const int item = Array_nList[cell];
            if (!Item_IsIndex(item) || !Item_Check_Equip(item)) continue;
            const int price = Item_GetPrice(item);
            if (price <= 0 || price > gearBudget_) continue;
            for (int row : nPlayerList) {
                const int slot = upgradeSlot(row, item);
                if (slot < 0) continue;
                const CharRecord& hero = charPool[row];
                int worn = gearValue(hero.equipment[slot]);
                if (slot == Equip::kMainHand && Item_GetCategory(item) == kTwoHandedCategory &&
                    hero.equipment[Equip::kOffHand] != kNone)
                    worn += gearValue(hero.equipment[Equip::kOffHand]);
                const ShelfPick pick{Deal_nTab, Item_GetItemData(item), gearValue(item), price,
                                     gearValue(item) - worn};
                auto held = picks.find({row, slot});
                if (held == picks.end() || pick.value > held->second.value ||
                    (pick.value == held->second.value && price < held->second.price))
                    picks[{row, slot}] = pick;
            }
        }
        if (!nextTab() || Deal_nTab == first) break;
    }
    // A hero who takes a two-handed weapon wants nothing for his off hand.
    for (auto it = picks.begin(); it != picks.end();) {
        const auto main = picks.find({it->first.first, Equip::kMainHand});
        const bool twoHanded = main != picks.end() &&
                               ItemClass_nCategory[ItemData_nClass[main->second.kind]] == kTwoHandedCategory;
        it = it->first.second == Equip::kOffHand && twoHanded ? picks.erase(it) : std::next(it);
    }
    std::vector<ShelfPick> wanted;
    for (const auto& [where, pick] : picks) wanted.push_back(pick);
    std::ranges::sort(wanted, [](const ShelfPick& a, const ShelfPick& b) { return a.gain > b.gain; });
    int budget = gearBudget_;
    std::vector<ShelfPick> buying;
    for (const ShelfPick& pick : wanted)
        if (pick.price <= budget) {
            buying.push_back(pick);
            budget -= pick.price;
        }
    for (int tabs = 0; !buying.empty() && tabs < 12; ++tabs) {
        for (auto it = buying.begin(); it != buying.end();) {
            if (it->tab != Deal_nTab) {
                ++it;
                continue;
            }
            for (int cell = 0; cell <= DealHit::LastGoods && cell < Array_nCount; ++cell) {
                const int item = Array_nList[cell];
                if (!Item_IsIndex(item) || Item_GetItemData(item) != it->kind) continue;
                const int price = Item_GetPrice(item);
                if (price <= Inven_GetMoney() && price <= gearBudget_ && buyGoodsCell(cell, 1))
                    gearBudget_ -= price;
                break;
            }
            it = buying.erase(it);
        }
        if (!buying.empty() && !nextTab()) break;
    }
}

int Player::drinkReserve() const {
    // Once the party drinks the middle potions, a bagful costs more than the smiths' gear leaves:
    // a purse spent on gear came back from the next fights with neither drinks nor the inn.
    const int row = leaderRow();
    const int level = row >= 0 ? charPool[row].level() : 1;
    if (level < ItemData_nLevelLimit[ItemId::HealthPotion]) return 0;
    return kDrinksKept * ItemData_nPriceIndex[ItemId::HealthPotion];
}

int Player::bossDrinksShort() const {
    const int row = leaderRow();
    const int level = row >= 0 ? charPool[row].level() : 1;
    const int drink = level >= ItemData_nLevelLimit[ItemId::HealthPotion] ? ItemId::HealthPotion
                                                                          : ItemId::HealthPotionSmall;
    return std::max(kBossDrinks - potions(), 0) * ItemData_nPriceIndex[drink];
}

bool Player::stallNearby() {
    // A stall's gear is made at the hero's level, but it is worth the walk only when it stands no
    // farther than the smiths: a stall some regions behind the party is not gone back for.
    const std::map<int, int> hops = mapHops(nullptr);
    const auto hopsTo = [&](int npc) {
        int best = 1 << 20;
        if (npc < 0) return best;
        for (int map : mapsWithNpc(npc))
            if (auto known = hops.find(map); known != hops.end()) best = std::min(best, known->second);
        return best;
    };
    const int stall = hopsTo(nearestWithService(NpcFunc::Stall));
    return stall < (1 << 20) && stall <= hopsTo(nearestWithService(NpcFunc::ShopWeapons));
}

bool Player::shop() {
    const int row = leaderRow();
    shopLevel_ = row >= 0 ? charPool[row].level() : 1;
    lastShop_ = now();
    // Gear is not held back for a seal: a party that saved for one went short of both.
    gearBudget_ = forBoss_ ? 0 : std::max(Inven_GetMoney() - drinkReserve(), 0) * 2 / 3;
    // The grocer first for room and drinks, then a stall as near as the smiths, then the smiths.
    // Whether the stall is near is judged from where the shopping starts.
    const bool stall = stallNearby();
    for (int service :
         {NpcFunc::ShopConsumables, NpcFunc::Stall, NpcFunc::ShopWeapons, NpcFunc::ShopArmour}) {
        // A peddler who turns up on a monster map is gone once the party has left it for the
        // grocer: the stall is looked for again from where the party stands.
        if (service == NpcFunc::Stall && (!stall || !stallNearby())) continue;
        const int npc = nearestWithService(service);
        if (npc < 0) continue;
        Goal visit{Goal::Talk, npc, -1, -1, -1, "shop at NPC " + std::to_string(npc)};
        visit.service = service;
        if (!talkTo(visit)) return false;
        if (!settle()) return false;
        // Bags bought at the grocer are fitted before anything else fills them; gear goes on at once.
        if (!wearBetter()) return false;
    }
    return true;
}

bool Player::openMenuTab(int tabX) {
    if (!GetUIViewOpen() && !settle()) return false;
    if (!GetUIViewOpen()) {
        tap(28, 292);
        pass(1000);
    }
    if (!GetUIViewOpen()) return false;
    tap(tabX, 20);
    pass(800);
    return true;
}

void Player::closeMenu() {
    for (int tries = 0; tries < 4 && (GetOpenPopup() || GetUIViewOpen()); ++tries) {
        if (Msg_bSet) key(PhoneKeyCode::Ok);
        if (GetOpenPopup())
            tap(240, 293);
        else
            tap(28, 292);
        pass(800);
    }
}

void Player::drag(Cell from, Cell to) {
    app_.pointer(host::PointerPhase::Press, from.x, from.y);
    pass(200);
    app_.pointer(host::PointerPhase::Move, (from.x + to.x) / 2, (from.y + to.y) / 2 + 3);
    pass(200);
    app_.pointer(host::PointerPhase::Move, to.x, to.y);
    pass(200);
    app_.pointer(host::PointerPhase::Release, to.x, to.y);
    pass(500);
}

bool Player::wearBetter() {
    // Is there anything to do at all: a bag to fit or a better piece for someone?
    bool work = false;
    for (int bag = 0; bag < kMaterialBag; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (!Item_IsIndex(item)) continue;
            const int id = Item_GetItemData(item);
            if ((id >= ItemId::Satchel3 && id <= ItemId::Satchel16 && missingBags() > 0) ||
                upgradeForParty(item))
                work = true;
        }
    if (!work) return true;
    if (!openMenuTab(170)) return failure_.empty();
    for (int member = 0; member < 3; ++member) {
        const int row = nPlayerList[member];
        if (row == kNone) continue;
        // The hero's portrait along the bottom picks whose gear the page shows.
        tap(158 + 79 * member, 295);
        pass(500);
        for (int bag = 0; bag < kMaterialBag; ++bag) {
            if (Bag_GetItem(bag) == kNone) continue;
            for (int slot = 0; slot < Get_BagMaxSize(bag) && slot <= EquipHit::LastBagSlot; ++slot) {
                const int item = Inven_nItem[bag][slot];
                if (!Item_IsIndex(item)) continue;
                const int id = Item_GetItemData(item);
                const bool satchel = id >= ItemId::Satchel3 && id <= ItemId::Satchel16;
                const int wear = satchel ? -1 : upgradeSlot(pSelectedCharacter, item);
                int emptyBag = -1;
                for (int b = kMaterialBag - 1; b >= 0; --b)
                    if (Bag_GetItem(b) == kNone) emptyBag = b;
                if (wear < 0 && !(satchel && emptyBag >= 0)) continue;
                const Cell tab = middleOf(g_equipButton[EquipHit::FirstBagCell + bag], true);
                tap(tab.x, tab.y);
                pass(300);
                if (Msg_bSet) key(PhoneKeyCode::Ok);
                const Cell from = middleOf(g_equipButton[EquipHit::FirstBagSlot + slot], true);
                const Cell to = satchel ? middleOf(g_equipButton[EquipHit::FirstBagCell + emptyBag], true)
                                        : middleOf(g_equipButton[EquipHit::FirstEquipSlot + wear], true);
                drag(from, to);
                if (Msg_bSet) key(PhoneKeyCode::Ok);
                // A piece counts as worn once the hero has it on; a bag once it left the slot.
                const bool on = satchel ? Inven_nItem[bag][slot] != item
                                        : charPool[pSelectedCharacter].equipment[wear] == item;
                if (on) ++worn_;
            }
        }
    }
    closeMenu();
    return settle();
}

bool Player::learnSkills() {
    bool any = false;
    for (int row : nPlayerList)
        if (row != kNone && charPool[row].skillPoints > 0) any = true;
    if (!any) return true;
    // The skill page lets a point be spent only while the hero in control has points of his own:
    // a companion's are spent with him in control, and the lead handed back afterwards.
    const int leader = pSelectedCharacter;
    for (int member = 0; member < 3; ++member) {
        const int row = nPlayerList[member];
        if (row == kNone || charPool[row].skillPoints <= 0) continue;
        if (charPool[pSelectedCharacter].skillPoints <= 0 && !selectMember(member)) continue;
        if (!openMenuTab(240)) return failure_.empty();
        tap(158 + 79 * member, 295);
        pass(500);
        // The active skills first (the two left columns), then the rest, each as long as it takes
        // points.
        static constexpr int kOrder[] = {0, 1, 4, 5, 8, 9, 2, 3, 6, 7, 10, 11};
        for (int cell : kOrder) {
            for (int again = 0; again < 3 && charPool[row].skillPoints > 0; ++again) {
                const int entry = Array_nList[cell];
                if (entry == kNone || !SkillEntry::Learnable::get(static_cast<uint32_t>(entry))) break;
                const Cell at = middleOf(g_skillButton[cell], true);
                tap(at.x, at.y);
                pass(300);
                const int points = charPool[row].skillPoints;
                const Cell learn = middleOf(g_skillButton[SkillHit::Learn], true);
                tap(learn.x, learn.y);
                pass(1500);
                if (Msg_bSet) key(PhoneKeyCode::Ok);
                if (charPool[row].skillPoints >= points) break;
                ++learned_;
                placeOnShortcut(row, cell);
            }
        }
        closeMenu();
        if (!settle()) return false;
    }
    if (pSelectedCharacter != leader) {
        for (int member = 0; member < 3; ++member)
            if (nPlayerList[member] == leader) selectMember(member);
    }
    return settle();
}

bool Player::selectMember(int place) {
    const int row = nPlayerList[place];
    if (row == kNone || charPool[row].isFree() || charPool[row].has(CharState::Dead)) return false;
    if (pSelectedCharacter == row) return true;
    for (const VPObject& o : VP_objList) {
        if (o.use != 1 || o.key != '1' + place || o.hitCount < 1) continue;
        const PadRect& r = o.hit[0];
        tap(r.x + r.w / 2, r.y + r.h / 2);
        pass(300);
        break;
    }
    return pSelectedCharacter == row;
}

/// The ways the AI of the game sorts skills, as the actions table gives them.
namespace SkillUse {
constexpr int kNever = 1, kBeforeCombat = 2, kHealOther = 4, kHealAny = 5, kLowHp = 6, kSummon = 7;
}

void Player::placeOnShortcut(int row, int cell) {
    // Learning puts a new active skill on the first free button; one that found none (or a skill
    // that is not on a button) is dragged there from the shortcut pop-up.
    const int entry = Array_nList[cell];
    if (entry == kNone || row >= static_cast<int>(playerData.size())) return;
    const int act = SkillEntry::Action::get(static_cast<uint32_t>(entry));
    // A passive skill works unpressed, and one that is never pressed would only take a button.
    if (ActData_nPassive[act] || ActData_nAIType[act] == SkillUse::kNever) return;
    const int record = Char_SearchAction(row, act);
    if (record == kNone) return;
    int free = -1;
    for (int s = 0; s < 4; ++s) {
        const uint32_t word = playerData[row].shortcuts[s];
        if (word == SCKeyWord::kEmpty) {
            if (free < 0) free = s;
            continue;
        }
        if (SCKeyWord::Kind::get(word) == SCKeyKind::Action &&
            Action_GetId(static_cast<int>(SCKeyWord::Id::get(word))) == act)
            return;
    }
    if (free < 0) return;
    const VPObject* button = nullptr;
    for (const VPObject& o : VP_objList)
        if (o.use == 1 && o.id == PadObject::Shortcut1 + free && o.hitCount > 0) button = &o;
    if (!button) return;
    const Cell shortcut = middleOf(g_skillButton[SkillHit::Shortcut], true);
    tap(shortcut.x, shortcut.y);
    pass(800);
    if (!GetOpenPopup()) return;
    const PadRect& r = button->hit[0];
    drag(middleOf(g_skillButton[cell], true), {r.x + r.w / 2, r.y + r.h / 2});
    tap(240, 293);
    pass(500);
}

int foesWithin(int radius) {
    const Cell at = heroCell();
    int n = 0;
    for (const CharRecord& c : charPool)
        if (!c.isFree() && c.kind == CharKind::Monster && !c.has(CharState::Dead) && c.tileX >= 0 &&
            Monster_nType[c.monsterId] != 1 &&
            std::max(std::abs(c.tileX - at.x), std::abs(c.tileY - at.y)) <= radius)
            ++n;
    return n;
}

/// Whether the skill on a button of the controlled hero is worth its mana now: a heal only while
/// someone is badly hurt, a rallying call or a summons only in a fight, a blow that takes in every
/// foe about only while several crowd in, a single blow only at a foe within reach (pressed out
/// of reach it makes the hero stand where he is).
bool skillFits(int row, int slot, bool fighting) {
    if (!Player_CheckSkill(row, slot)) return false;
    const int record = static_cast<int>(SCKeyWord::Id::get(playerData[row].shortcuts[slot]));
    if (!actPool.contains(record) || actPool[record].isFree()) return false;
    const int act = actPool[record].actionId;
    if (ActData_nPassive[act]) return false;
    const int hp = Char_GetAttribute(row, Attr::Hp), maxHp = std::max(Char_GetAttribute(row, Attr::MaxHp), 1);
    switch (ActData_nAIType[act]) {
    case SkillUse::kNever: return false;
    case SkillUse::kHealOther:
    case SkillUse::kHealAny: return weakestShare() < (fighting ? 60 : 85);
    case SkillUse::kLowHp: return hp * 100 / maxHp < 35;
    case SkillUse::kSummon: return fighting && charPool[row].summonRole() == LinkRole::None;
    case SkillUse::kBeforeCombat: return fighting;
    default: break;
    }
    if (!fighting) return false;
    const int type = ActData_nTargetType[act];
    const int reach = std::max(ActData_nDistance[act], 1);
    if (type == TargetType::kAreaEnemies || type == TargetType::kAreaAll) return foesWithin(reach) >= 2;
    const bool single =
        type == TargetType::kSingleEnemy || type == TargetType::kMez || type == TargetType::kControl;
    return single && foesWithin(reach + 1) > 0;
}

bool Player::useSkills(bool fighting) {
    const int row = leaderRow();
    if (row < 0 || row >= static_cast<int>(playerData.size()) || charPool[row].has(CharState::Dead))
        return false;
    // The buttons in their order, the first that fits.
    for (int s = 0; s < 4; ++s) {
        if (!skillFits(row, s, fighting)) continue;
        for (const VPObject& o : VP_objList) {
            if (o.use != 1 || o.id != PadObject::Shortcut1 + s || o.hitCount < 1) continue;
            const PadRect& r = o.hit[0];
            tap(r.x + r.w / 2, r.y + r.h / 2);
            return true;
        }
    }
    return false;
}

bool Player::inTown() {
    if (Map_nID == MapId::HeroesRoom || !MapInfo.contains(Map_nID) || MapInfo_nNotSave[Map_nID] != 0 ||
        !facts(Map_nID).monsters.empty())
        return false;
    for (int row = 0; row < NPCSpec.rows; ++row) {
        const int npc = NPCSpec_nNPCData[row];
        if (npc == kNoNpc) continue;
        const std::vector<int> maps = mapsWithNpc(npc);
        if (std::find(maps.begin(), maps.end(), Map_nID) != maps.end()) return true;
    }
    return false;
}

bool Player::timeToSave() {
    if (savedChapter_ >= chapter_) return false;
    // The first chapter's save waits for the first companion, so that the reload brings back a party.
    if (chapter_ == 1 && Quest_GetState(kRecruitQuest) != QuestState::Finished) return false;
    if (inTown()) return true;
    return played() - chapterBegan_ > kSaveAnywhereMs && Map_nID != MapId::HeroesRoom &&
           MapInfo.contains(Map_nID) && MapInfo_nNotSave[Map_nID] == 0 && quietNear(10);
}

std::string Player::savedState() const {
    const int main = Save_nMainPlayer;
    std::string state =
        "map " + std::to_string(Map_nID) + ", level " +
        std::to_string(charPool.contains(main) && !charPool[main].isFree() ? charPool[main].level() : 0) +
        ", money " + std::to_string(Inven_GetMoney()) + ", party";
    for (int row : nPlayerList)
        if (row != kNone && !charPool[row].isFree())
            state += " " + std::to_string(charPool[row].heroClass) + "/" +
                     std::to_string(charPool[row].level()) + "/" + std::to_string(charPool[row].experience);
    state += ", quests done";
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q)
        if (Quest_GetState(q) == QuestState::Finished) state += " " + std::to_string(q);
    return state;
}

bool Player::saveThroughMenu() {
    // The system tab's save button, its notice, and the menu closed again.
    if (!openMenuTab(380)) return stuck("the menu did not open to save");
    tap(240, 130);
    pass(1500);
    tap(240, 160);
    pass(1000);
    closeMenu();
    return settle();
}

bool Player::hunt(int monster, bool anyMonster) {
    // A quarry well above the hero's level is left until the hero has grown on weaker monsters.
    const int row = leaderRow();
    const int level = row >= 0 ? charPool[row].level() : 1;
    const int companions = std::max(Party_GetCount(), 1) - 1;
    if (!anyMonster && Monster_nLevel[monster] > reachFor(monster)) anyMonster = true;
    const int ceiling = anyMonster ? level + 1 + companions : 255;
    // Fight here while the quarry is about; else go to the gentlest map it lives on, taking the
    // maps in turn.
    if (fightNear(anyMonster ? -1 : monster, 40, ceiling)) return true;
    std::vector<int> maps = mapsWithMonster(anyMonster ? -1 : monster);
    const bool livesHere = std::find(maps.begin(), maps.end(), Map_nID) != maps.end();
    maps.erase(std::remove(maps.begin(), maps.end(), Map_nID), maps.end());
    if (maps.empty() && livesHere) {
        // Its only home is here and it is not about: out of the map and in again, which sets its
        // spawn point going afresh.
        const int home = Map_nID;
        const std::vector<Exit> exits = exitsOf(home);
        if (exits.empty())
            return stuck("monster " + std::to_string(monster) + " is gone and map " + std::to_string(home) +
                         " has no way out");
        return travelTo(exits.front().toMap) && travelTo(home);
    }
    if (maps.empty()) {
        if (anyMonster) return stuck("no map has monsters to fight");
        return stuck("monster " + std::to_string(monster) + " lives on no map");
    }
    // Breakable objects (the wisps of the later regions are of level 1) tell nothing of a map's foes.
    auto gentlest = [this](int map) {
        int low = 255;
        for (int m : facts(map).monsters)
            if (Monster_nType[m] != kObjectMonsterType) low = std::min<int>(low, Monster_nLevel[m]);
        return low;
    };
    // The maps whose fiercest monster the party can stand come first, taken in turn.
    auto fiercest = [this](int map) {
        int high = 0;
        for (int m : facts(map).monsters) high = std::max<int>(high, Monster_nLevel[m]);
        return high;
    };
    std::stable_sort(maps.begin(), maps.end(), [&](int a, int b) {
        const bool hardA = fiercest(a) > level + 1, hardB = fiercest(b) > level + 1;
        if (hardA != hardB) return hardB;
        return huntVisits_[a] != huntVisits_[b] ? huntVisits_[a] < huntVisits_[b] : gentlest(a) < gentlest(b);
    });
    // The gentlest map again and again while the hero is weak; the others once he is not.
    if (anyMonster)
        std::stable_sort(maps.begin(), maps.end(), [&](int a, int b) { return gentlest(a) < gentlest(b); });
    ++huntVisits_[maps.front()];
    return travelTo(maps.front());
}

void Player::takeLivingHero() {
    const int row = leaderRow();
    const auto standing = [](int member) {
        return member != kNone && !charPool[member].isFree() && !charPool[member].has(CharState::Dead);
    };
    if (standing(row)) {
        // The main hero takes the lead again once he is up and the one leading is not at blows:
        // the run plays his class, and his skills and drinks are what the plans count on. Waiting
        // for no monster near left a priest leading through the drowned city, where some always
        // are, and the first sailor on the way took him down while the templar stood by.
        const int main = Save_nMainPlayer;
        if (row == main || !inParty(main) || !standing(main) || foesWithin(2) > 0) return;
    }
    for (int place = 0; place < 3; ++place) {
        const int member = nPlayerList[place];
        if (!standing(member)) continue;
        if (standing(row) && member != Save_nMainPlayer) continue;
        for (const VPObject& o : VP_objList) {
            if (o.use != 1 || o.key != '1' + place || o.hitCount < 1) continue;
            const PadRect& r = o.hit[0];
            tap(r.x + r.w / 2, r.y + r.h / 2);
            pass(300);
            return;
        }
    }
}

bool Player::quietHere() const {
    return quietNear(7);
}

bool Player::quietNear(int radius) const {
    const Cell at = heroCell();
    for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
        const CharRecord& c = charPool[row];
        if (!c.isFree() && c.kind == CharKind::Monster && !c.has(CharState::Dead) && c.tileX >= 0 &&
            std::abs(c.tileX - at.x) + std::abs(c.tileY - at.y) <= radius)
            return false;
    }
    return true;
}

void Player::waitForWounds() {
    // A minute at most; a monster that sets upon the resting party is met, not waited out.
    for (int wait = 0; wait < 60 && weakestShare() < 90 && nGameState == GAMESTATE_FIELD; ++wait) {
        const int before = weakestShare();
        // A healer closes the wounds himself rather than waiting on them.
        useSkills(false);
        pass(1000);
        if (weakestShare() < before && !quietNear(3)) {
            fightNear(-1, 4, 255, true);
            if (nGameState != GAMESTATE_FIELD) return;
        }
    }
}

bool Player::recover() {
    // Where no monster is near, the party waits where it stands: the walk back to town at half
    // strength through the monsters of the way is worse. Where monsters roam and one came to the
    // wait before the wounds closed, or one is near, the wait is made in the town whose inn the
    // party would use, when it is near.
    const int inn = nearestWithService(NpcFunc::Inn);
    const std::vector<int> maps = inn >= 0 ? mapsWithNpc(inn) : std::vector<int>{};
    const std::map<int, int> hops = mapHops(nullptr);
    int town = -1;
    for (int map : maps)
        if (hops.count(map) && (town < 0 || hops.at(map) < hops.at(town))) town = map;
    const bool townNear = town >= 0 && hops.at(town) <= kTownWalkHops;
    const int before = weakestShare();
    if (quietHere()) {
        waitForWounds();
        if (weakestShare() >= 90 || facts(Map_nID).monsters.empty() || !townNear ||
            nGameState != GAMESTATE_FIELD)
            return weakestShare() > before || stuck("the wounds do not close");
    }
    // Where the way to town is barred, the wait is made where the party stands.
    if (town >= 0 && Map_nID != town && !travelTo(town)) failure_.clear();
    if (!settle()) return false;
    waitForWounds();
    return weakestShare() > before || stuck("the wounds do not close");
}

bool Player::loadGame() {
    reachMainMenu(app_);
    if (nState != ShellState::MainMenu) return stuck("the main menu did not come up after the restart");
    // A game copied into a fresh data folder comes with the options' defaults: the pad.
    if (CheckControlPad() != 0) chooseTouchControl();
    // Start, load, the slot the game was saved in.
    tap(239, 83);
    pass(500);
    tap(240, 120);
    pass(500);
    tap(242, slotRowY(run_.carry.slot));
    pass(2000);
    if (nState != ShellState::Game) return stuck("the saved slot did not load");
    return settle();
}

void Player::reportQuests(bool quietly) {
    for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q) {
        const bool done = Quest_GetState(q) == QuestState::Finished;
        if (done && !reported_[static_cast<size_t>(q)] && !quietly) {
            const int row = leaderRow();
            const long long seconds = played() / 1000;
            std::fprintf(
                stderr,
                "campaign: quest %d done at %lld:%02lld:%02lld, level %d, party %d, money %d; so far "
                "bought %d, sold %d, worn %d, skill points spent %d, potions drunk %d\n",
                q, seconds / 3600, seconds / 60 % 60, seconds % 60, row >= 0 ? charPool[row].level() : 0,
                Party_GetCount(), Inven_GetMoney(), bought_, sold_, worn_, learned_, drinks_);
        }
        reported_[static_cast<size_t>(q)] = done;
    }
}

int Player::play() {
    chapterStart_ = now() - run_.carry.playedMs;
    deaths_ = run_.carry.deaths;
    drinks_ = run_.carry.drinks;
    rests_ = run_.carry.rests;
    chapter_ = std::max(run_.carry.chapter, 1);
    // A resumed game was saved in the chapter it goes on with.
    savedChapter_ = run_.resumed ? chapter_ : 0;
    chapterBegan_ = run_.carry.chapterBeganMs >= 0 ? run_.carry.chapterBeganMs
                    : chapter_ > 1                 ? run_.carry.playedMs
                                                   : 0;
    if (run_.resumed ? !loadGame() : !newGame()) return fail();
    if (!run_.carry.emptyLog.empty()) {
        const std::optional<EmptyLogWatch> carried = EmptyLogWatch::decode(run_.carry.emptyLog);
        if (!carried) {
            stuck("the quest log's figures carried over the restart do not read: " + run_.carry.emptyLog);
            return fail();
        }
        emptyLog_ = *carried;
    }
    // The loaded game must be the one that was saved: anything else is the game's fault.
    if (!run_.carry.saved.empty() && savedState() != run_.carry.saved) {
        stuck("the loaded game differs from the saved one: saved " + run_.carry.saved + "; loaded " +
              savedState());
        return fail();
    }
    // What the loaded slot had done was told before the restart.
    reportQuests(run_.resumed);
    int idle = 0, lastDone = -1, lastExp = -1, lastMap = -1;
    while (played() - chapterBegan_ < kChapterBudgetMs) {
        // The reason told when stuck is the one of this round, not of an earlier one.
        failure_.clear();
        if (!settle()) break;
        reportQuests();
        // A fallen controlled hero hands the control to a living companion by his pad button.
        takeLivingHero();
        raiseOutOfTown();
        healAfterFall();
        drinkAmongMonsters();
        // Upkeep between errands: points spent, better gear on, and the shops when it is time.
        if (!learnSkills() || !wearBetter()) break;
        // Drinks running out send the party to the grocer at once; other wishes wait their turn.
        // Full bags, which refuse quest rewards, send it to sell its loot at once too.
        const bool dry = (potions() < 3 && Inven_GetMoney() >= 60) || (freeSlots() == 0 && junkCount() > 0);
        // A walk to the shops that the party did not survive is planned again, healing first; one
        // that found no way through, as well, until it has failed too often in a row.
        const int deaths = deaths_;
        if (wantsShopping() && (dry || lastShop_ < 0 || now() - lastShop_ > kShopEveryMs) &&
            !shoppedOrRetry(shop(), deaths))
            break;
        failure_.clear();
        // Early in each chapter, in a town, the game is saved, quit and started again.
        if (timeToSave()) return saveAndRestart();
        Goal goal = plan();
        // A boss is not met short of drinks: the grocer first, when the money is there.
        // Every coin goes on drinks then; the smiths wait.
        if (goal.kind == Goal::Hunt && goal.monster >= 0 && Monster_nType[goal.monster] > 3 &&
            (potions() < 10 || wantsGreatPotions(goal)) && Inven_GetMoney() >= 40 &&
            (lastShop_ < 0 || now() - lastShop_ > 60000)) {
            const int deathsBefore = deaths_;
            forBoss_ = true;
            const bool shopped = shop();
            forBoss_ = false;
            if (!shoppedOrRetry(shopped, deathsBefore)) break;
            failure_.clear();
            continue;
        }
        // A report whose reward finds no room in the bags is refused: the shops first, to sell
        // what the party will not use.
        if (int room = reportRoomShort(goal); room > 0) {
            const int deathsBefore = deaths_;
            roomWanted = room;
            const bool shopped = shop();
            roomWanted = 1;
            if (!shoppedOrRetry(shopped, deathsBefore)) break;
            failure_.clear();
            if (freeSlots() >= room) continue;
        }
        // With nothing left to sell, the least worth goes on the ground rather than the reward.
        if (int room = reportRoom(goal); room > freeSlots() && !dropForRoom(room))
            std::fprintf(stderr, "campaign: no room in the bags for the reward of quest %d\n", goal.quest);
        // Nor with a companion lying fallen: the shrine first, whatever it leaves in the purse.
        if (goal.kind == Goal::Hunt && goal.monster >= 0 && Monster_nType[goal.monster] > 3) {
            bool fallen = false;
            for (int member : nPlayerList)
                fallen = fallen || (member != kNone && !charPool[member].isFree() &&
                                    charPool[member].has(CharState::Dead));
            const int shrine = nearestWithService(NpcFunc::Revive);
            if (fallen && shrine >= 0 && Inven_GetMoney() >= Party_GetPrice(1)) {
                goal = {Goal::Talk, shrine, -1, -1, -1, "raise the fallen before the boss"};
                goal.service = NpcFunc::Revive;
            }
        }
        if (goal.kind == Goal::None && !chapterDone())
            goal = {Goal::Grind, -1, -1, -1, -1, "fight while no quest of the chapter can be taken"};
        if (chapterDone()) {
            const int row = leaderRow();
            const long long seconds = played() / 1000;
            std::printf("chapter %d: game time %lld:%02lld:%02lld, level %d, deaths %d, %s\n", chapter_,
                        seconds / 3600, seconds / 60 % 60, seconds % 60, row >= 0 ? charPool[row].level() : 0,
                        deaths_, emptyLogText(emptyLog_.longest(played())).c_str());
            emptyLog_.endChapter(chapter_, played());
            std::fprintf(
                stderr,
                "campaign: party %d, potions drunk %d, nights at the inn %d, bought %d, sold %d, worn %d, "
                "skill points spent %d\n",
                Party_GetCount(), drinks_, rests_, bought_, sold_, worn_, learned_);
            tellLedger();
            std::fflush(stdout);
            // On to the next chapter while one is authored and asked for.
            ++chapter_;
            chapterBegan_ = played();
            bool authored = false;
            for (int q = 0; q < QuestData.rows && q < kQuestCount; ++q)
                authored = authored || chapterOfQuest(q) == chapter_;
            // After the last chapter written the ending is always played, however many were asked for.
            if (!authored) return finishAtEnding();
            if (run_.chapters > 0 && chapter_ > run_.chapters) {
                tellEmptyLog();
                std::printf("finished\n");
                return 0;
            }
            continue;
        }
        log_.push_back(std::to_string(played() / 1000) + " s, map " + std::to_string(Map_nID) + " (" +
                       std::to_string(heroCell().x) + ", " + std::to_string(heroCell().y) + "), level " +
                       std::to_string(leaderRow() >= 0 ? charPool[leaderRow()].level() : 0) + ": " +
                       goal.why);
        if (log_.size() > 30) log_.pop_front();
        doing_ = goal.why;
        doingQuest_ = goal.service >= 0 ? -1 : goal.quest;
        doingMain_ = doingQuest_ >= 0 && onMainRoad(doingQuest_);
        // A party hurt or just fallen on fierce ground that its errand does not ask for goes off
        // it by the nearest way before it heals or walks on: where it fell it comes back, and its
        // walk to the nearest inn across that ground was its next fall.
        if ((revived_ || goal.kind == Goal::Recover || goal.service == NpcFunc::Inn) && fierce(Map_nID)) {
            const int from = Map_nID;
            if (!leaveFierceGround(goal)) failure_.clear();
            if (Map_nID != from) continue;
        }
        bool ok = true;
        if (goal.kind == Goal::Talk)
            ok = talkTo(goal);
        else if (goal.kind == Goal::Recruit)
            ok = recruit(goal);
        else if (goal.kind == Goal::Dismiss)
            ok = dismiss(goal);
        else if (goal.kind == Goal::Visit)
            ok = visit(goal);
        else if (goal.kind == Goal::Hunt && goal.onlyHere) {
            if (!fightNear(goal.monster, 40)) triedHere_.insert(goal.quest);
        } else if (goal.kind == Goal::Hunt)
            ok = hunt(goal.monster, false);
        else if (goal.kind == Goal::Recover)
            ok = recover();
        else
            ok = hunt(-1, true);
        const int row = leaderRow();
        const int exp = row >= 0 ? charPool[row].experience : 0;
        const int done = questsDone();
        if (done != lastDone || exp != lastExp || Map_nID != lastMap || goal.kind == Goal::Recover) {
            idle = 0;
            failure_.clear();
        } else if (++idle > kIdlePlans || (!ok && idle > 5)) {
            if (failure_.empty())
                failure_ = std::to_string(idle) + " plans in a row came to nothing: " + goal.why;
            break;
        }
        if (Map_nID != lastMap) triedHere_.clear();
        lastDone = done;
        lastExp = exp;
        lastMap = Map_nID;
        if (!ok) failure_ = failure_.empty() ? "no progress on " + goal.why : failure_;
        if (!failure_.empty()) log_.back() += " (" + failure_ + ")";
    }
    if (failure_.empty()) failure_ = "the chapter took more than its game time";
    return fail();
}

/// A hero as his pages show him: class and level, what he wears, the skills he learned and what
/// lies on his buttons.
void describeHero(int row) {
    const CharRecord& c = charPool[row];
    std::string line = "  member " + std::to_string(row) + ": class " + std::to_string(c.heroClass) +
                       ", level " + std::to_string(c.level()) + ", mana " +
                       std::to_string(Char_GetAttribute(row, Attr::Mp)) + " of " +
                       std::to_string(Char_GetAttribute(row, Attr::MaxMp)) + ", skill points " +
                       std::to_string(c.skillPoints) + ", wears";
    for (int slot = 0; slot < Equip::kSlots; ++slot) {
        const int item = c.equipment[slot];
        line += item == kNone ? " -"
                              : " " + std::to_string(Item_GetItemData(item)) + "(" +
                                    std::to_string(gearValue(item)) + ")";
    }
    line += "; skills";
    for (int record : c.actionSlots)
        if (record != kNone && actPool.contains(record) && ActData_nSkill[actPool[record].actionId])
            line +=
                " " + std::to_string(actPool[record].actionId) + "@" + std::to_string(actPool[record].level);
    line += "; buttons";
    if (row < static_cast<int>(playerData.size()))
        for (uint32_t word : playerData[row].shortcuts) {
            if (word == SCKeyWord::kEmpty)
                line += " -";
            else if (SCKeyWord::Kind::get(word) == SCKeyKind::Action)
                line += " " + std::to_string(Action_GetId(static_cast<int>(SCKeyWord::Id::get(word))));
            else
                line += " item";
        }
    std::fprintf(stderr, "%s\n", line.c_str());
}

int Player::fail() {
    if (failure_.empty()) failure_ = "no reason given";
    tellLedger();
    std::fprintf(stderr, "campaign: stuck on map %d at (%d, %d), state %d/%d: %s\n", Map_nID, heroCell().x,
                 heroCell().y, nState, nGameState, failure_.c_str());
    for (const std::string& line : log_) std::fprintf(stderr, "  %s\n", line.c_str());
    // The cells about the hero as a walk sees them: free, blocked, someone, the hero.
    const Cell at = heroCell();
    for (int y = at.y - 5; y <= at.y + 5; ++y) {
        std::string line = "  ";
        for (int x = at.x - 8; x <= at.x + 8; ++x) {
            static constexpr char kMarks[] = "#.MNWO";
            const int what = Map_CheckCoord(x, y) ? CheckMove(x, y) : CellClass::Blocked;
            line += Cell{x, y} == at ? '@' : what >= 0 && what <= CellClass::MapObject ? kMarks[what] : '?';
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // What the screen would show: the party's health and drinks, and the monsters about.
    std::fprintf(stderr, "  health %d%%, potions %d, money %d, free slots %d\n", healthShare(), potions(),
                 Inven_GetMoney(), freeSlots());
    for (int row : nPlayerList)
        if (row != kNone && !charPool[row].isFree())
            std::fprintf(stderr, "  member %d%s at (%d, %d), health %d of %d%s\n", row,
                         row == pSelectedCharacter ? " (controlled)" : "", charPool[row].tileX,
                         charPool[row].tileY, Char_GetAttribute(row, Attr::Hp),
                         Char_GetAttribute(row, Attr::MaxHp),
                         charPool[row].has(CharState::Dead) ? ", fallen" : "");
    for (int row : nPlayerList)
        if (row != kNone && !charPool[row].isFree()) describeHero(row);
    std::string bags;
    for (int bag = 0; bag < kBagCount; ++bag) {
        if (Bag_GetItem(bag) == kNone && bag < kMaterialBag) continue;
        bags += "  bag " + std::to_string(bag) + ":";
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (!Item_IsIndex(item)) continue;
            bags += " " + std::to_string(Item_GetItemData(item));
            if (Item_GetCumCount(item) > 1) bags += "x" + std::to_string(Item_GetCumCount(item));
            if (junk(item)) bags += "(junk)";
        }
        bags += "\n";
    }
    std::fputs(bags.c_str(), stderr);
    // The people about, and whether the grid holds each where he stands.
    for (int slot = 0; slot < kNpcPoolSize; ++slot) {
        if (npcPool[slot].isFree() || NPC_GetTileX(slot) < 0) continue;
        const int x = NPC_GetTileX(slot), y = NPC_GetTileY(slot);
        if (std::abs(x - at.x) > 8 || std::abs(y - at.y) > 5) continue;
        std::fprintf(
            stderr, "  npc %d at (%d, %d)%s\n", npcPool[slot].npcData, x, y,
            Map_GetObjectIDWithType(x, y, npcPool[slot].objectType) == slot ? "" : ", not on the grid");
    }
    for (int row = 0; row < static_cast<int>(charPool.size()); ++row) {
        const CharRecord& c = charPool[row];
        if (c.isFree() || c.kind != CharKind::Monster) continue;
        std::fprintf(stderr, "  monster %d (level %d) at (%d, %d), health %d of %d%s\n", c.monsterId,
                     Monster_nLevel[c.monsterId], c.tileX, c.tileY, Char_GetAttribute(row, Attr::Hp),
                     Char_GetAttribute(row, Attr::MaxHp), c.has(CharState::Dead) ? ", dead" : "");
    }
    // Nobody watched the run, so its draws were dropped: a few frames drawn make the picture.
    host::gl::discardDraws(false);
    passTime(kScreenshotFramesMs, [] {});
    std::string error;
    if (!writeScreenshot(app_, "campaign-stuck.png", &error))
        std::fprintf(stderr, "campaign: no screenshot: %s\n", error.c_str());
    else if (getenv("GALLIUM_NOOP") != nullptr)
        std::fprintf(stderr,
                     "campaign: the screenshot is blank, the GL driver discards draws; play the run "
                     "again without GALLIUM_NOOP to see the screen\n");
    return 1;
}

void Player::watchMovie() {
    if (!g_DeleGate || !g_DeleGate->mmp()) return;
    watch();
    bool pictured = movieKind_ != MovieKind::Ending;
    while (g_DeleGate && g_DeleGate->mmp() && now() - movieBegan_ < kMovieLongestMs) {
        if (!pictured && now() - movieBegan_ >= kEndingPictureAtMs) {
            pictured = true;
            // The run's draws are dropped; a few frames drawn make the picture.
            const bool discarding = host::gl::discardingDraws();
            host::gl::discardDraws(false);
            passTime(kScreenshotFramesMs, [this] { watch(); });
            std::string error;
            if (!writeScreenshot(app_, "campaign-ending.png", &error))
                std::fprintf(stderr, "campaign: no picture of the ending movie: %s\n", error.c_str());
            host::gl::discardDraws(discarding);
            continue;
        }
        passTime(100, [this] { watch(); });
    }
    if (g_DeleGate && g_DeleGate->mmp())
        std::fprintf(stderr, "campaign: the movie had not ended after %lld s\n",
                     static_cast<long long>(kMovieLongestMs / 1000));
}

void Player::watchForMovies() {
    const MyMoviePlayer* movie = g_DeleGate ? g_DeleGate->mmp() : nullptr;
    if (movie && movieBegan_ < 0) {
        movieBegan_ = now();
        movieKind_ = movie->type();
    } else if (!movie && movieBegan_ >= 0) {
        const int64_t watched = now() - movieBegan_;
        movieBegan_ = -1;
        std::fprintf(stderr, "campaign: the %s movie played for %lld.%01lld s\n",
                     movieKind_ == MovieKind::Ending ? "ending" : "opening",
                     static_cast<long long>(watched / 1000), static_cast<long long>(watched % 1000 / 100));
        if (movieKind_ == MovieKind::Ending) endingWatchedMs_ = watched;
    }
}

int Player::finishAtEnding() {
    // The last step's scene plays the ending movie; whatever comes before it is played through as
    // everywhere else, for as long as a player would wait.
    const int64_t lastStep = played();
    while (endingWatchedMs_ < 0 && played() - lastStep < kEndingWaitMs) {
        failure_.clear();
        if (!settle()) return fail();
        pass(1000);
    }
    if (endingWatchedMs_ < 0) {
        failure_ = "the ending movie did not start within " + std::to_string(kEndingWaitMs / 60000) +
                   " minutes of game time after the story's last step";
        return fail();
    }
    if (endingWatchedMs_ < kMovieShortestMs || (g_DeleGate && g_DeleGate->mmp())) {
        failure_ = "the ending movie was not shown: it ran for " + std::to_string(endingWatchedMs_) + " ms";
        return fail();
    }
    if (!settle()) return fail();
    std::fprintf(stderr,
                 "campaign: after the ending the party woke on map %d and stands on map %d at (%d, %d)\n",
                 wokeOn_, Map_nID, heroCell().x, heroCell().y);
    if (!crossToFarShore()) return fail();
    // The landing as the party first sees it; the run's draws are dropped, so a few frames are drawn.
    const bool discarding = host::gl::discardingDraws();
    host::gl::discardDraws(false);
    pass(kScreenshotFramesMs);
    std::string error;
    if (!writeScreenshot(app_, "campaign-far-shore.png", &error))
        std::fprintf(stderr, "campaign: no picture of the far shore: %s\n", error.c_str());
    host::gl::discardDraws(discarding);
    const long long seconds = played() / 1000;
    std::fprintf(stderr,
                 "campaign: the ferry took the party to the far shore (map %d) at %lld:%02lld:%02lld\n",
                 Map_nID, seconds / 3600, seconds / 60 % 60, seconds % 60);
    tellEmptyLog();
    std::printf("finished\n");
    return 0;
}

bool Player::crossToFarShore() {
    // The far shore is open once someone offers a crossing to its landing.
    int ferryman = -1;
    for (int row = 0; row < Portal.rows; ++row)
        if (Portal_nMap[row] == MapId::BonusHub) ferryman = Portal_nNPCData[row];
    if (ferryman < 0) return stuck("nobody ferries to the far shore");
    const auto standsHere = [ferryman] {
        for (int slot = 0; slot < kNpcPoolSize; ++slot)
            if (isPerson(slot, ferryman) && NPC_GetTileX(slot) >= 0) return true;
        return false;
    };
    // He comes by a scene of the town the party woke in, which waits for the party at its place;
    // errands after the waking (the smiths, with the last reward) may have taken it elsewhere.
    if (wokeOn_ >= 0 && Map_nID != wokeOn_ && !travelTo(wokeOn_)) return false;
    for (int tries = 0; tries < 3 && !standsHere(); ++tries) {
        const int scene = sceneWaitingAtPlace(true);
        if (scene < 0) break;
        Goal go{Goal::Visit, -1, -1, -1, -1, "meet whoever waits in town after the ending"};
        go.event = scene;
        if (!visit(go)) return false;
        if (!Evt_GetState(scene))
            return stuck("after the ending scene " + std::to_string(scene) + " waits on map " +
                         std::to_string(Map_nID) + ", but standing on its place at (" +
                         std::to_string(heroCell().x) + ", " + std::to_string(heroCell().y) +
                         ") did not start it");
    }
    if (!standsHere())
        return stuck("after the ending nobody on map " + std::to_string(Map_nID) + " offers the far shore");
    Goal ferry{Goal::Talk, ferryman, -1, -1, -1, "take the ferry to the far shore"};
    ferry.service = NpcFunc::Portal;
    ferry.landing = MapId::BonusHub;
    if (!talkTo(ferry)) return false;
    return Map_nID == MapId::BonusHub || stuck("the ferry did not reach the far shore");
}

std::string Player::emptyLogText(const EmptyLogStretch& s) const {
    if (s.ms == 0) return "quest log never empty";
    return "quest log empty at most " + clockText(s.ms) + " (from map " + std::to_string(s.map) + " (" +
           std::to_string(s.x) + ", " + std::to_string(s.y) + "), level " + std::to_string(s.level) + ")";
}

void Player::tellEmptyLog() const {
    for (const auto& [chapter, s] : emptyLog_.chapters())
        std::printf("chapter %d: %s\n", chapter, emptyLogText(s).c_str());
}

int Player::saveAndRestart() {
    if (!saveThroughMenu()) return fail();
    CampaignRun next = run_;
    next.resumed = true;
    next.carry = {played(),      deaths_,      drinks_,           rests_, SaveSlot_nIndex, chapter_,
                  chapterBegan_, savedState(), emptyLog_.encode()};
    const CampaignCarry& c = next.carry;
    std::fprintf(
        stderr,
        "campaign: chapter %d saved in slot %d at map %d; quitting and starting again (--resume %lld %d %d "
        "%d %d %d %d %lld '%s' '%s')\n",
        chapter_, c.slot, Map_nID, static_cast<long long>(c.playedMs), c.deaths, c.drinks, c.rests, c.slot,
        c.chapter, next.chapters, static_cast<long long>(c.chapterBeganMs), c.saved.c_str(),
        c.emptyLog.c_str());
    restart_ = next;
    return kRestart;
}

}  // namespace

void EmptyLogWatch::look(int64_t at, bool empty, int map, int x, int y, int level) {
    if (empty && openSince_ < 0) {
        openSince_ = at;
        open_ = {0, map, x, y, level};
    } else if (!empty && openSince_ >= 0) {
        open_.ms = at - openSince_;
        if (open_.ms > longest_.ms) longest_ = open_;
        openSince_ = -1;
    }
}

EmptyLogStretch EmptyLogWatch::longest(int64_t at) const {
    EmptyLogStretch open = open_;
    open.ms = openSince_ >= 0 ? at - openSince_ : 0;
    return open.ms > longest_.ms ? open : longest_;
}

void EmptyLogWatch::endChapter(int chapter, int64_t at) {
    closed_[chapter] = longest(at);
    longest_ = {};
    if (openSince_ >= 0) openSince_ = at;
}

std::string EmptyLogWatch::encode() const {
    // "chapter,ms,map,x,y,level" for each closed chapter, then the open chapter's longest and the
    // stretch under way with its beginning, words parted by semicolons.
    const auto stretch = [](const EmptyLogStretch& s) {
        return std::to_string(s.ms) + "," + std::to_string(s.map) + "," + std::to_string(s.x) + "," +
               std::to_string(s.y) + "," + std::to_string(s.level);
    };
    std::string word;
    for (const auto& [chapter, s] : closed_) word += std::to_string(chapter) + "," + stretch(s) + ";";
    return word + "open," + stretch(longest_) + ";since," + std::to_string(openSince_) + "," + stretch(open_);
}

std::optional<EmptyLogWatch> EmptyLogWatch::decode(const std::string& word) {
    EmptyLogWatch watch;
    bool open = false, since = false;
    size_t from = 0;
    while (from <= word.size()) {
        const size_t end = std::min(word.find(';', from), word.size());
        std::vector<long long> n;
        std::string head;
        size_t at = from;
        while (at < end) {
            const size_t comma = std::min(word.find(',', at), end);
            const std::string part = word.substr(at, comma - at);
            if (at == from && (part == "open" || part == "since"))
                head = part;
            else {
                char* stop = nullptr;
                const long long value = std::strtoll(part.c_str(), &stop, 10);
                if (part.empty() || *stop != '\0') return std::nullopt;
                n.push_back(value);
            }
            at = comma + 1;
        }
        const auto stretch = [&](size_t k) {
            return EmptyLogStretch{n[k], static_cast<int>(n[k + 1]), static_cast<int>(n[k + 2]),
                                   static_cast<int>(n[k + 3]), static_cast<int>(n[k + 4])};
        };
        if (head == "open" && n.size() == 5 && !open && !since) {
            watch.longest_ = stretch(0);
            open = true;
        } else if (head == "since" && n.size() == 6 && open && !since) {
            watch.openSince_ = n[0];
            watch.open_ = stretch(1);
            since = true;
        } else if (head.empty() && n.size() == 6 && !open && n[0] >= 1)
            watch.closed_[static_cast<int>(n[0])] = stretch(1);
        else
            return std::nullopt;
        from = end + 1;
    }
    if (!since) return std::nullopt;
    return watch;
}

std::string clockText(int64_t ms) {
    const long long seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::optional<ScreenPoint> tapPointOnCell(int x, int y) {
    const Cell centre = screenOf({x, y});
    const auto free = [](int cx, int cy) {
        return !Map_CheckCoord(cx, cy) || CheckTarget(cx, cy) == CellClass::Free;
    };
    // Someone on the cell itself is what a tap there means; else the middle looks below.
    if (!free(x, y) || free(x, y + 1)) return ScreenPoint{centre.x, centre.y};
    // High in the cell and well to one side, the game looks to that side instead.
    constexpr int kAside = kTile / 2 - 3, kHigh = kTile / 2 - 4;
    if (free(x - 1, y)) return ScreenPoint{centre.x - kAside, centre.y - kHigh};
    if (free(x + 1, y)) return ScreenPoint{centre.x + kAside, centre.y - kHigh};
    return std::nullopt;
}

int runCampaign(const CampaignRun& run) {
    std::string error;
    auto app = launchHeadless(true, &error);
    if (!app) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return 1;
    }
    Player player(*app, run);
    const int status = player.play();
    const std::optional<CampaignRun> next = player.restart();
    app->terminate();
    app.reset();
    if (status != kRestart || !next) return status;
    // A real restart: a new program that knows only what the game wrote and what it is told here.
    const CampaignCarry& c = next->carry;
    const std::vector<std::string> words = {"playtest",
                                            "campaign",
                                            std::to_string(next->heroClass),
                                            std::to_string(next->seed),
                                            "--resume",
                                            std::to_string(c.playedMs),
                                            std::to_string(c.deaths),
                                            std::to_string(c.drinks),
                                            std::to_string(c.rests),
                                            std::to_string(c.slot),
                                            std::to_string(c.chapter),
                                            std::to_string(next->chapters),
                                            std::to_string(c.chapterBeganMs),
                                            c.saved,
                                            c.emptyLog};
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());
    std::perror("playtest: cannot start again");
    return 1;
}

}  // namespace playtest
