/*
 * Creates hired heroes and monsters as rows of the character pool and moves the party to a place
 * on a map. Hiring first settles what kind of hero a seal gives, then derives stats, takes the
 * row, and only then hands out actions, skills and items. A monster goes through its table and
 * image checks and the search for a tile before a row is taken. Both ways pass values through
 * shared globals such as Create_nClass and g_nMonster, so these must be set before the calls that
 * follow them. CharMan_MoveToMap places the selected character first, the rest of the party around
 * it, and then either starts an event or saves.
 */
#include "game/character/character_creation.h"

#include <vector>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/character/experience.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/maps.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/save/device_settings.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/creation.h"
#include "game/shell/save_slots.h"
#include "game/story/events.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "runtime/random.h"
#include "runtime/strings.h"

// The extern declaration in the header gives this table external linkage; a constexpr without it
// would be local to this file. A 0 is handed to item creation like the other ids, since kNone is
// the mark for an empty place.
constexpr Pool<Pool<int, 2>, kHeroClasses> Class_BaseItem{
    {{115, 0}, {87, 70}, {87, 70}, {103, 0}, {115, 0}, {103, 32}}};

namespace {

constexpr int kHeroLike = 5;
constexpr int kHeroLikeArcherSet = 51;  // drawn with the images of hero class 4
constexpr int kHeroLikeArcherClass = 4;
constexpr int kOwnStandMonster = 203;

// What one hero-like monster wears, found by its monster id and not by its image set.
struct HeroLikeOutfit {
    int monsterId;
    Pool<int, 3> items;  // -1 past the last
};
constexpr Pool<HeroLikeOutfit, 5> kHeroLikeOutfits{{
    {89, {130, 30, 243}},
    {109, {98, 23, 140}},
    {157, {387, 260, kNone}},
    {176, {132, 265, 286}},
    {184, {109, 259, 141}},
}};

constexpr int kSealAnyHero = 313;    // mostly a gifted class hero, rarely a named one
constexpr int kSealNamedHero = 539;  // always a named hero
constexpr int kSealPlainHero = 343;  // never gifted
constexpr int kNamedHeroFaces = 6;   // face portraits of named heroes follow the six class faces
// Twelve bits, one for each skill place of a class, so 4095 means that all twelve are closed.
constexpr int kAllClassSkills = 4095;
constexpr int kSlowRisingMaxLevel = 15;  // the everyday skills a plainly hired hero may open
constexpr int kAnalyticsHired = 1;

CharRecord& rec(int row) {
    return charPool[row];
}

// A starting item that the character cannot wear would have no owner; it is freed.
void produceAndWear(int row, int dataId, bool useHeroIndex) {
    const int item = ItemMan_Produce(dataId, 0, 0);
    if (item == kNone) return;
    if (!Char_WearItem(row, item, useHeroIndex)) ItemMan_Dellocate(item);
}

// The outcome of the draw on a seal. namedRow has a meaning only when named is set; with neither
// flag set the hero is a plain one.
struct HeroKind {
    bool named = false;
    bool gifted = false;
    int namedRow = kNone;
    int heroClass = 0;
};

HeroKind chooseHeroKind(int seal, int level) {
    const int r = Rand(0, 100);
    const int data = Item_GetItemData(seal);
    HeroKind kind;
    kind.heroClass = Item_GetValue(seal);
    if (data == kSealAnyHero) {
        // One draw decides both flags: r from 0 to 3 gives a named hero and a higher r a gifted
        // one, so this seal yields no plain hero.
        kind.named = r < 4;
        kind.gifted = !kind.named;
    } else if (data == kSealNamedHero) {
        kind.named = true;
    } else {
        // Other seals need both luck and level: at level 10 an r of 9 makes the hero gifted, while
        // at level 9 no draw does.
        kind.gifted = data != kSealPlainHero && r < 10 && level > 9;
    }
    if (kind.named) {
        // Each class owns three consecutive rows of named heroes: class 2 picks among rows 6, 7
        // and 8. The class is then read back from the chosen row and replaces the seal's value.
        kind.namedRow = Rand(0, 180) % 3 + 3 * GetSealHeroClass(seal);
        kind.heroClass = HeroN_nClass[kind.namedRow];
    }
    return kind;
}

Pool<int, kStatCount> startingStats(const HeroKind& kind) {
    Pool<int, kStatCount> stats;
    if (kind.named) {
        const int b = kind.namedRow;
        stats = {HeroN_nStr[b], HeroN_nDex[b], HeroN_nVit[b], HeroN_nInt[b], HeroN_nMen[b], HeroN_nLuck[b]};
    } else {
        // A hero without a name gets the class's creation stats: the class goes into the shared
        // Create_nClass, the reset runs, and the result is read from Create_nStatus. The order of
        // the three lines matters.
        Create_nClass = kind.heroClass;
        Init_ResetStatus(0);
        stats = Create_nStatus;
    }
    return stats;
}

// One point per five levels, in the order levelling would have given them.
void addLevelBonus(Pool<int, kStatCount>& stats, int heroClass, int level) {
    const int count = Class_nStatCount[heroClass];
    // Also keeps the modulo below from dividing by zero.
    if (count <= 0) return;
    for (int i = 0; i < level / 5; ++i) {
        // The class's stat order is repeated as often as needed: level 23 gives 4 points, and with
        // an order of 3 entries they go to entries 0, 1, 2 and 0 again.
        const int stat = ClassStat_nStatus[Class_nStatIndex[heroClass] + i % count];
        if (stats.contains(stat)) ++stats[stat];
    }
}

void learnClassActions(int row, int heroClass) {
    for (int i = 0; i < ClassAct.rows; ++i)
        if (ClassAct_nClass[i] == heroClass) Char_AddAction(row, ClassAct_nActData[i], 1, 1);
}

// The class skills a hired hero may learn: its essence skills, then those its kind allows.
std::vector<int> openSkills(const HeroKind& kind) {
    const int first = Class_nSkillIndex[kind.heroClass];
    const int count = Class_nSkillCount[kind.heroClass];
    std::vector<int> skills;
    // The essence skills come first because dropRandomSkills spares the first two places. At most
    // two are taken, and the second loop passes over any further one.
    for (int s = first; s < first + count && skills.size() < 2; ++s)
        if (ActData_nEssence[s] == 1) skills.push_back(s);
    for (int s = first; s < first + count; ++s) {
        if (ActData_nEssence[s] == 1) continue;
        // A plain hero keeps just the skills whose highest level is 15; gifted and named heroes
        // are not held to this.
        if (!kind.named && !kind.gifted && ActData_nMaxLevel[s] != kSlowRisingMaxLevel) continue;
        // Hidden skills are withheld only from named heroes whose skill type is 1.
        if (kind.named && ActData_nHidden[s] == 1 && HeroN_nSkillType[kind.namedRow] == 1) continue;
        skills.push_back(s);
    }
    return skills;
}

// Ordinary heroes lose some skills at random; the first two entries (the essence skills) stay.
void dropRandomSkills(std::vector<int>& skills, bool gifted) {
    int n = gifted ? Rand(2, 5) : Rand(4, 7);
    // Dropping ends early once two skills are left: with 4 skills and n at 5, two go and two stay.
    // A gifted hero draws from a lower range and so tends to keep more.
    while (skills.size() > 2 && n > 0) {
        skills.erase(skills.begin() + Rand(2, static_cast<int>(skills.size())));
        --n;
    }
}

// A set bit means closed. The bit number is the skill's place within its class: if the class
// starts at skill 24 and skill 26 is open, bit 2 is cleared and 4095 becomes 4091. The skills must
// belong to heroClass, or the shift would be wrong.
int closedSkillMask(int heroClass, const std::vector<int>& skills) {
    int mask = kAllClassSkills;
    for (int s : skills) mask &= ~(1 << (s - Class_nSkillIndex[heroClass]));
    return mask;
}

// Image types 2 to 4 share the low stance and type 5 stands like a hero; the others, 0 included,
// use the common monster record. walkRecordFor splits the types the same way.
int standRecordFor(int type) {
    if (type >= 2 && type <= 4) return SharedAct::kLowStand;
    if (type == kHeroLike) return SharedAct::kHeroStand;
    return SharedAct::kMonsterStand;
}

int walkRecordFor(int type) {
    if (type >= 2 && type <= 4) return SharedAct::kLowWalk;
    if (type == kHeroLike) return SharedAct::kHeroWalk;
    return SharedAct::kMonsterWalk;
}

int loadMonsterImages(int id, int img, int type) {
    if (type == kHeroLike) {
        // The caller has set Create_nClass to 0, so other hero-like sets load the images of class
        // 0. The value written here also ends up as the monster's heroClass.
        if (img == kHeroLikeArcherSet) Create_nClass = kHeroLikeArcherClass;
        g_nMonster = id;
        return CharImg_GetFirstSlot(CharImg_Load(0, Create_nClass, kNone, kNone));
    }
    g_nMonster = id;
    return CharImg_GetFirstSlot(CharImg_Load(1, img, Monster_nPalette[id], MonImg_nDefaultPal[img]));
}

// Fills px and py and tells whether the place can be used. With exact set they hold the wanted
// tile even when the answer is false, so the answer must be checked first.
bool findMonsterPlace(int x, int y, bool exact, int& px, int& py) {
    if (exact) {
        px = x;
        py = y;
        // A cell outside the map holds nothing, yet nobody can stand there.
        return Map_CheckCoord(x, y) && Map_GetObject(x, y) == kNone;
    }
    return g_charLinks.findBestLoc(x, y, 0, px, py);
}

int firstStrongRow(int id) {
    for (int r = 0; r < Monster2.rows; ++r)
        if (Monster2_nID[r] == id) return r;
    return kNone;
}

void learnMonsterSkills(int row, int id, int img, int level) {
    Pool<int, 2> skills = Pool<int, 2>::filled(kNone);
    // Monsters of a type above 3 take up to two skills from their own row in Monster2. Without
    // such a row they fall back, like the lesser ones, on the single skill of their image set.
    const int strong = Monster_nType[id] > 3 ? firstStrongRow(id) : kNone;
    if (strong != kNone)
        skills = {Monster2_nSkill1[strong], Monster2_nSkill2[strong]};
    else
        skills[0] = MonImg_nSkill[img];
    for (int skill : skills)
        if (skill != kNone) Char_AddAction(row, skill, ActData_GetProperLevel(skill, level), 0);
}

void placeOnScreen(int row) {
    int beginX = 0, beginY = 0, beginTileX = 0, beginTileY = 0;
    g_charLinks.screenOrigin(beginX, beginY, beginTileX, beginTileY);
    CharRecord& c = rec(row);
    // Example: with the first visible tile at column 5 and its left edge at pixel 0, a character
    // in column 12 gets 7 * 32 = 224. The 26 pixels raise the figure above its tile.
    c.screenX = beginX + (c.tileX - beginTileX) * 32;
    c.screenY = beginY + (c.tileY - beginTileY) * 32 - 26;
}

void dressHeroLike(int row, int id) {
    // Emptied first, so a monster without an outfit in the table has no worn parts and is drawn
    // with the plain body and head.
    rec(row).avatarParts.fill(kNone);
    for (const HeroLikeOutfit& outfit : kHeroLikeOutfits) {
        if (outfit.monsterId != id) continue;
        for (int dataId : outfit.items)
            if (dataId != kNone) produceAndWear(row, dataId, false);
    }
}

constexpr int kLastCellMark = kMapMaxTiles;  // a coordinate of 48 names the map's last cell
constexpr int kEventGameState = 12;

// A map id outside the table counts as one that can be saved on.
bool keepsNoSave(int mapId) {
    return MapInfo.contains(mapId) && MapInfo_nNotSave[mapId] == 1;
}

// Works from the leader's tile, so the leader must be placed first. Dead members, and those for
// whom no tile is found, are not moved.
void placeFollowers(int selected, bool sameMap) {
    const CharRecord& lead = rec(selected);
    for (int member : nPlayerList) {
        if (member == kNone || member == selected || !charPool.contains(member)) continue;
        if (rec(member).has(CharState::Dead)) continue;
        int px = 0, py = 0;
        if (g_charLinks.findBestLoc(lead.tileX, lead.tileY, lead.direction, px, py))
            Char_SetToMap(member, px, py, lead.direction, sameMap);
    }
}

}  // namespace

int CharMan_MoveToMap(int mapId, int x, int y) {
    const int selected = pSelectedCharacter;
    if (!charPool.contains(selected)) return kNone;
    CharRecord& lead = rec(selected);
    const int fromMap = Map_nID;
    // Remembers where the party stood when it goes from a map that can be saved on to one that
    // cannot. Going on from there to another such map leaves the remembered place as it was.
    if (keepsNoSave(mapId) && !keepsNoSave(fromMap)) Party_SetBegin(fromMap, lead.tileX, lead.tileY);
    const bool sameMap = mapId == fromMap;
    if (sameMap) {
        Hate_Init();
    } else {
        Map_Load(mapId, 1, 1);
        if (mapId == MapId::HeroesRoom) Map_LoadHero();
    }
    // Has to come after Map_Load, so that the counts are those of the new map: with 30 columns, 48
    // becomes 29.
    if (x == kLastCellMark) x = Map_nRowTileCnt - 1;
    if (y == kLastCellMark) y = Map_nColTileCnt - 1;
    Char_SetToMap(selected, x, y, lead.direction, sameMap);
    placeFollowers(selected, sameMap);
    // The middle of the leader's tile in map pixels: column 10 gives 336. The focus is set before
    // Char_ProcessLoc, which works out positions from the screen's origin.
    Focus_SetLocation(lead.tileX * 32 + 16, lead.tileY * 32 + 16);
    for (int row = 0; row < kPlayerRows; ++row) {
        if (rec(row).kind != CharKind::Player) continue;
        Char_StopCombat(row);
        Char_ProcessLoc(row);
        Char_ProcessImg(row);
    }
    Map_nRepaint = 0;
    // Uses the tile the leader really got, which can differ from the requested one if that was
    // taken.
    if (!sameMap && !keepsNoSave(mapId)) Party_SetBegin(mapId, lead.tileX, lead.tileY);
    if (Map_GetEvent(lead.tileX, lead.tileY)) {
        const int event = Evt_FindOnLoc(lead.tileX, lead.tileY);
        if (event != kNone) {
            Evt_nEvent = event;
            ChangeGameState(kEventGameState);
        }
    }
    // Tests the shared event and not just the tile found above, so an event that was already set
    // also keeps the game from being saved here.
    if (Evt_nEvent != kNone) return kNone;
    if (Config_GetAutoSave()) Save_DoSave(SaveSlot_nIndex);
    return 1;
}

int MonImg_GetType(int imageSet) {
    return MonImg_nType.contains(imageSet) ? MonImg_nType[imageSet] : 0;
}

int Char_CreateHero(int userRow, int sealItem) {
    // The seal's value may come from a save or a server; only a hero class is accepted.
    if (!Item_IsIndex(sealItem) || !charPool.contains(userRow)) return kNone;
    const int sealValue = Item_GetValue(sealItem);
    if (sealValue < 0 || sealValue >= kHeroClasses) return kNone;
    const int level = rec(userRow).level();
    const HeroKind kind = chooseHeroKind(sealItem, level);
    Pool<int, kStatCount> stats = startingStats(kind);
    addLevelBonus(stats, kind.heroClass, level);
    // The row comes last of the things that decide the hero, so a refused seal leaves nothing to
    // release.
    const int row = CharMan_CreatePlayer(kind.heroClass, stats, level, false, kNone, kNone);
    if (row == kNone) return kNone;
    // Only the player rows are named and saved: a hero beyond them would be lost.
    if (row >= kPlayerRows) {
        CharMan_Dellocate(row);
        return kNone;
    }
    // A named hero in row 4 uses face 10, as faces 0 to 5 belong to the classes.
    CharFaceImg_Load(row, kind.named ? kind.namedRow + kNamedHeroFaces : kind.heroClass);
    learnClassActions(row, kind.heroClass);
    Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
    Char_SetAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MaxMp));
    CharRecord& c = rec(row);
    c.experience = 0;
    // One point for each level above the first: a hero hired at level 20 starts with 19, and a
    // named one gets the bonus of his row on top.
    c.skillPoints = level - 1;

    std::vector<int> skills = openSkills(kind);
    if (kind.named) {
        c.skillPoints += HeroN_nBonusSkill[kind.namedRow];
        StrCpy(Hero_strName[row], HeroN_strName[kind.namedRow]);
    } else {
        StrCpy(Hero_strName[row], Class_strName[kind.heroClass]);
        dropRandomSkills(skills, kind.gifted);
    }
    // The mask is built after the random losses, so the dropped skills count as closed.
    Player_SetHeroSkillInfo(row, kind.named, closedSkillMask(kind.heroClass, skills));

    c.avatarParts.fill(kNone);
    for (int dataId : Class_BaseItem[kind.heroClass]) produceAndWear(row, dataId, true);
    Analytics_Event(kAnalyticsHired, kind.heroClass);
    return row;
}

int CharMan_CreateMonster(int id, int level, int x, int y, int direction, bool withSkills, bool exactPlace) {
    // Cleared because loadMonsterImages sets the class for one image set only, and the record
    // reads Create_nClass further down; a class left by an earlier creation would otherwise stick
    // to this monster.
    Create_nClass = 0;
    g_nMonster = kNone;
    if (!Monster.contains(id)) return kNone;
    const int img = Monster_nImageIndex[id];
    if (!MonImg.contains(img)) return kNone;
    const int type = MonImg_GetType(img);
    const int firstSlot = loadMonsterImages(id, img, type);
    if (firstSlot == kNone) return kNone;
    int px = 0, py = 0;
    // The place is settled before the row is taken, so failing here leaves no unfinished character
    // in the pool.
    if (!findMonsterPlace(x, y, exactPlace, px, py)) return kNone;
    const int row = CharMan_Create(CharKind::Monster, kNone);
    if (row == kNone) return kNone;

    CharRecord& c = rec(row);
    c.bodySize = MonImg_nSize[img];
    c.heroClass = Create_nClass;
    c.monsterId = id;
    Char_SetLocation(row, px, py);
    c.height = Map_GetTileHeight(px, py);
    c.levelWord.setMain(level);
    c.actionSlots[ActSlot::kStand] = standRecordFor(type);
    c.actionSlots[ActSlot::kWalk] = walkRecordFor(type);
    // This monster gets a stand action of its own when its image type is above 5; if none can be
    // made, the shared record chosen above stays.
    if (id == kOwnStandMonster && type > kHeroLike) {
        const int own = Char_CreateOwnStand(row);
        if (own != kNone) c.actionSlots[ActSlot::kStand] = own;
    }
    Char_AddAction(row, Monster_nDefaultAttack[id], 1, 0);
    if (withSkills) learnMonsterSkills(row, id, img, level);

    // Read only after the stand slot has its final value.
    c.currentAction = c.actionSlots[ActSlot::kStand];
    Char_SetAction(row, c.currentAction, kNone);
    // Char_SetImage looks at kind, monsterId and heroClass to lay out the slots, so all three must
    // be set by now.
    Char_SetImage(row, firstSlot);
    c.inCombat = 0;
    Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
    Char_SetAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MaxMp));
    // For a monster this field is a figure worked out from its level and attributes, so it is
    // filled after the attacks and skills have been added.
    c.experience =
        Mon_GetExperience(level, Char_GetAttribute(row, Attr::Attack), Char_GetAttribute(row, Attr::MaxHp),
                          Char_GetAttribute(row, Attr::Defence), Char_GetAttribute(row, Attr::MagicResist),
                          Char_GetAttribute(row, Attr::Evasion));
    placeOnScreen(row);
    // Image types 1 and 6 ignore the wanted direction and face 0.
    c.direction = (type == 1 || type == 6) ? 0 : direction;
    // Direction 3 shares the image of direction 1 and is mirrored when drawn: with the first slot
    // at 200, both give 201.
    c.shownImage = firstSlot + (c.direction == 3 ? 1 : c.direction);
    if (type == kHeroLike) dressHeroLike(row, id);
    return row;
}

void Char_SetToMap(int row, int x, int y, int direction, bool sameMap) {
    int px = x, py = y;
    // When no free tile is found the character still goes to the requested one.
    if (!g_charLinks.findBestLoc(x, y, direction, px, py)) {
        px = x;
        py = y;
    }
    // After a change of map the recorded tile belongs to the map just left, so it is overwritten
    // before Char_SetLocation runs. On the same map the old tile stays in the record until that
    // call.
    if (!sameMap) {
        rec(row).tileX = px;
        rec(row).tileY = py;
    }
    Char_SetLocation(row, px, py);
}
