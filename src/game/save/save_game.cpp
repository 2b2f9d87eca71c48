/*
 * Turns the running game into one stream of bytes per save slot and back. The stream holds a
 * header, six character sections, the bags, the quest and event progress and a tail, each opened
 * by its own size. Writers and readers share one buffer and the cursor Data_nIndex, so they must
 * treat the fields in exactly the same order and width. Saving builds the stream, then pads,
 * scrambles and writes it. Loading unscrambles and checks the whole stream before the party is
 * replaced, and the map must be loaded before characters are placed on it.
 */
#include "game/save/save_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/character/attributes.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/experience.h"
#include "game/character/movement.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/png_resources.h"
#include "game/data/tables/maps.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/online/connection.h"
#include "game/save/prefs.h"
#include "game/save/replace_file.h"
#include "game/save/save_links.h"
#include "game/save/scrambler.h"
#include "game/save/serialiser.h"
#include "game/shell/save_slots.h"
#include "game/ui/avatar_parts.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/quest_state.h"
#include "platform/kernel.h"
#include "runtime/clock.h"
#include "runtime/strings.h"

Pool<uint8_t, kSaveBufferBytes> Save_pData{};
// Counts the stream alone while sections are written and after Save_LoadEncrypt; Save_SaveEncrypt
// and Save_LoadData make it the size of the whole file.
int Save_nDataSize = 0;
int Save_nHandle = -1;
// Offset of the size field of the section being written. There is one such offset, so sections
// cannot be nested.
int Save_nSizeLoc = 0;
int Save_nPindex = 0;
int Save_nPcount = 0;
int Save_nConnectCnt = 0;
int Save_nLastmailIndex = 0;
int Save_nAutoType = -1;
int Save_Class = 0;
char Save_NickName[32] = {};
char Save_Date[16] = {};
// Stays None when a slot number is out of range or a file cannot be loaded; another value means
// that the stream was read and its check refused it.
SaveRefusal Save_nLastRefusal = SaveRefusal::None;

namespace {

constexpr int kCharacterSections = 6;
constexpr int kMaxLevel = 110;
constexpr int kMaxHeroClass = 5;
constexpr int kOnlineHomeMap = 240;
constexpr int kOnlineHomeRow = 14;
// Online, party place p stands at column 11 + p of row 14, so place 2 gets column 13.
constexpr int kOnlineHomeFirstColumn = 11;
constexpr int kMaxNameBytes = 255;

/// Standard bag items by the bag they belong to.
namespace BagItem {
constexpr int kSmall = 314;
constexpr int kMedium = 315;
constexpr int kLarge = 316;
constexpr int kStandard = 317;
constexpr int kMaterials = 318;
}  // namespace BagItem
constexpr int kMinFirstBagSlots = 12;
constexpr int kMinMaterialBagSlots = 16;

std::span<uint8_t> buffer() {
    return {Save_pData.data(), static_cast<size_t>(kSaveBufferBytes)};
}
/// The stream as far as it was read or written.
std::span<const uint8_t> stream() {
    // The clamp keeps the view inside the buffer whatever Save_nDataSize holds.
    return {Save_pData.data(), static_cast<size_t>(std::clamp(Save_nDataSize, 0, kSaveBufferBytes))};
}

void put(int value, int width) {
    Data_PutInt(buffer(), value, width);
}
int get(int width) {
    return Data_GetInt(stream(), width);
}
void skip(int n) {
    Data_nIndex += n;
}

bool rowInUse(int row) {
    return charPool.contains(row) && !charPool[row].isFree();
}
bool isPlayer(int row) {
    return rowInUse(row) && charPool[row].kind == CharKind::Player;
}

std::string fileName(int slot) {
    char name[16];
    Save_FileName(slot, name);
    return name;
}

// ---- the ranking figures of the header

struct Ranking {
    uint32_t score = 0;
    int highestEnchant = 0;
    int bestItem = kNone;

    void compare(int item) {
        // A tie keeps the earlier item, and an item without enchantment never wins, so bestItem
        // can remain kNone.
        if (Item_GetEnchantLevel(item) <= highestEnchant) return;
        highestEnchant = Item_GetEnchantLevel(item);
        bestItem = item;
    }
    // Adds the square of level limit plus enchantment plus a rarity bonus: limit 30, enchantment 5
    // and unique give 45, which adds 2025. Epic is tested first, so an item never gets both
    // bonuses.
    void addWorn(int item) {
        compare(item);
        int v = Item_GetLevelLimit(item) + Item_GetEnchantLevel(item);
        if (Item_Check_Epic(item))
            v += 20;
        else if (Item_Check_Unique(item))
            v += 10;
        score += static_cast<uint32_t>(v) * static_cast<uint32_t>(v);
    }
};

// Without a main hero the result is empty: score 0 and no best item. Experience and stats count
// for the main hero alone, worn items for every player row in use, and bag items compete only for
// the best enchantment. The sums are unsigned and wrap on overflow.
Ranking rankParty() {
    Ranking r;
    if (!isPlayer(Save_nMainPlayer)) return r;
    const CharRecord& hero = charPool[Save_nMainPlayer];
    r.score = static_cast<uint32_t>(hero.experience);
    const int level = std::min(hero.level(), kMaxLevel);
    // Experience restarts at each level, so the amounts of the levels already passed are added: a
    // hero at level 3 gets those of levels 1 and 2.
    for (int k = 1; k < level; ++k) r.score += static_cast<uint32_t>(Char_GetNextExperience(k));
    uint32_t statSum = 0;
    for (int s = 0; s < kStatCount; ++s) statSum += static_cast<uint32_t>(hero.stats[s].main());
    // The sum is squared, not the single stats: a sum of 40 adds 1600.
    r.score += statSum * statSum;
    for (int row = 0; row < kPlayerRows; ++row) {
        if (!rowInUse(row)) continue;
        for (int slot = 0; slot < Equip::kSlots; ++slot)
            if (Item_IsIndex(charPool[row].equipment[slot])) r.addWorn(charPool[row].equipment[slot]);
    }
    for (int bag = 0; bag < kBagCount; ++bag) {
        if (!Item_IsIndex(Bag_nItem[bag])) continue;
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot)
            if (Item_IsIndex(Inven_nItem[bag][slot])) r.compare(Inven_nItem[bag][slot]);
    }
    return r;
}

// ---- writing

void writeDeviceIdentity() {
    char id[64] = {};
    TK_knlGetSystemProperty("PHONENUMBER", id, 49);
    const int n = static_cast<int>(strnlen(id, 49));
    for (int k = 0; k < SaveHeader::kDeviceBytes; ++k) {
        const int byte = k < n ? static_cast<uint8_t>(id[k]) : (k == n ? 255 : 0);
        put(byte, FieldWidth::kByte);
    }
}

// Needs Data_Init before it and Party_nLoc already up to date. readHeader skips over parts of this
// layout by fixed byte counts, so a changed field here needs a changed count there.
void writeHeader(int slot, const Ranking& ranking) {
    WvDate date;
    WvTime time;
    GetDate(date);
    GetTime(time);
    Save_InitSize();
    put(slot, FieldWidth::kByte);
    put(Save_nConnectCnt, FieldWidth::kWord);
    put(date.year, FieldWidth::kShort);
    put(date.month, FieldWidth::kByte);
    put(date.day, FieldWidth::kByte);
    // The date text shown for the save is renewed here, before it is known whether the file gets
    // written.
    Save_SetDate(date.year, date.month, date.day);
    put(time.hour, FieldWidth::kByte);
    put(time.minute, FieldWidth::kByte);
    put(time.second, FieldWidth::kByte);
    put(static_cast<int>(ranking.score), FieldWidth::kWord);
    put(ranking.highestEnchant, FieldWidth::kByte);
    const int lengthAt = Data_nIndex;
    // The item's length is known only after it is written, so a zero holds the place and is
    // patched; the reader uses it to step over the item.
    put(0, FieldWidth::kByte);
    const int length = Data_SaveItem(buffer(), ranking.bestItem);
    Data_PutIntDirect(buffer(), lengthAt, length, FieldWidth::kByte);
    put(static_cast<int>(Party_nLoc), FieldWidth::kWord);
    put(tSaveVariable[Pref::GameMode], FieldWidth::kByte);
    put(SaveHeader::kConstant, FieldWidth::kWord);
    put(Save_nLastmailIndex, FieldWidth::kWord);
    writeDeviceIdentity();
    Save_SetSize();
}

int characterFlags(int row) {
    int flags = SaveCharFlags::kInUse;
    const int place = CharMan_GetPartyIndex(row);
    // A hero outside the party leaves early, so neither the selected, the main hero nor the dead
    // flag is stored for it.
    if (place == -1) return flags | SaveCharFlags::kNoPartySlot;
    // The party place shares the byte with the flags and is taken out again with kPartySlotMask.
    flags |= SaveCharFlags::kPartyMember | place;
    if (place == nSelectedCharIndex) flags |= SaveCharFlags::kSelected;
    if (row == Save_nMainPlayer) flags |= SaveCharFlags::kMainHero;
    if (charPool[row].has(CharState::Dead)) flags |= SaveCharFlags::kDead;
    return flags;
}

/// An item's position for the stream: bag x 32 + slot, or 255 when it lies in no bag.
int shortcutPosition(int item) {
    for (int bag = 0; bag < kBagCount; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot)
            if (Inven_nItem[bag][slot] == item) return bag * 32 + slot;
    return kSaveNoBagPosition;
}

// An empty slot takes one byte and a filled one two. Actions are stored by id and items by bag
// position, because pool indices do not survive a load.
void writeShortcuts(int row) {
    for (int slot = 0; slot < kShortcutSlots; ++slot) {
        const uint32_t word = row < kPlayerRows ? playerData[row].shortcuts[slot] : SCKeyWord::kEmpty;
        if (word == SCKeyWord::kEmpty) {
            put(kSaveEmptyShortcut, FieldWidth::kByte);
            continue;
        }
        const int kind = SCKeyWord::Kind::get(word);
        const int id = SCKeyWord::Id::get(word);
        put(kind, FieldWidth::kByte);
        put(kind == SCKeyKind::Action ? g_saveLinks.actionId(id) : shortcutPosition(id), FieldWidth::kByte);
    }
}

void writeCharacter(int row) {
    const CharRecord& c = charPool[row];
    put(characterFlags(row), FieldWidth::kByte);
    put(c.level(), FieldWidth::kByte);
    put(c.heroClass, FieldWidth::kByte);
    const std::string_view name = row < kPlayerRows ? MediaText(Hero_strName[row]) : std::string_view{};
    // The length is stored in one byte, so a longer name is cut at 255 bytes.
    const int nameBytes = std::min(static_cast<int>(name.size()), kMaxNameBytes);
    put(nameBytes, FieldWidth::kByte);
    for (int k = 0; k < nameBytes; ++k) put(static_cast<uint8_t>(name[k]), FieldWidth::kByte);
    for (int s = 0; s < kStatCount; ++s) put(c.stats[s].main(), FieldWidth::kByte);
    for (int slot = 0; slot < Equip::kSlots; ++slot) Data_SaveItem(buffer(), c.equipment[slot]);
    put(c.experience, FieldWidth::kWord);
    put(c.skillPoints, FieldWidth::kByte);
    const int countAt = Data_nIndex;
    put(0, FieldWidth::kByte);
    int actions = 0;
    // The list ends at the first free slot; actions behind a gap would not be saved.
    for (int slot = ActSlot::kDefaultAttack; slot < ActSlot::kCount && c.actionSlots[slot] != kNone; ++slot) {
        put(g_saveLinks.actionId(c.actionSlots[slot]), FieldWidth::kByte);
        put(g_saveLinks.actionLevel(c.actionSlots[slot]), FieldWidth::kByte);
        ++actions;
    }
    Data_PutIntDirect(buffer(), countAt, actions, FieldWidth::kByte);
    writeShortcuts(row);
    put(Char_GetAttribute(row, Attr::Hp), FieldWidth::kShort);
    put(Char_GetAttribute(row, Attr::Mp), FieldWidth::kShort);
    put(row < kPlayerRows ? static_cast<int>(playerData[row].info) : 0, FieldWidth::kWord);
    // Row 0 also supplies the class and the name shown for the save.
    if (row == 0) {
        Save_SetHeroClass(row, c.heroClass);
        Save_SetNickName(row, std::string(name).c_str(), c.level());
    }
}

void keepEntryTileInsideMap() {
    const int x = PartyLoc::CurrentX::get(Party_nLoc);
    const int y = PartyLoc::CurrentY::get(Party_nLoc);
    if (x < Map_nRowTileCnt && y < Map_nColTileCnt) return;
    Party_SetCurrentLoc(PartyLoc::EntryX::get(Party_nLoc), PartyLoc::EntryY::get(Party_nLoc));
}

void writeBags() {
    Save_InitSize();
    for (int bag = 0; bag < kBagCount; ++bag) {
        const int bagItem = Bag_nItem[bag];
        Data_SaveItem(buffer(), bagItem);
        if (!Item_IsIndex(bagItem)) continue;
        // readBag works out the same number from the saved bag item, with the same clamp. No slot
        // count is stored, so the two must agree or the rest of the stream is misread.
        const int capacity = std::clamp(itemPool[bagItem].value(), 0, kBagSlots);
        for (int slot = 0; slot < capacity; ++slot) Data_SaveItem(buffer(), Inven_nItem[bag][slot]);
    }
    Save_SetSize();
}

// Both lists are written behind a count of one byte that is patched afterwards, so that entries
// with nothing to tell can be left out.
void writeProgress() {
    Save_InitSize();
    const int questsAt = Data_nIndex;
    put(0, FieldWidth::kByte);
    int quests = 0;
    for (int id = 0; id < kQuestCount; ++id) {
        const uint32_t word = Quest_nData[id];
        const int state = QuestWord::State::get(word);
        if (state == QuestState::NotStarted) continue;
        put(id, FieldWidth::kByte);
        put(state, FieldWidth::kByte);
        // A finished quest takes two bytes and a running one five; readProgress makes the same
        // choice from the state.
        if (state != QuestState::Finished) {
            put(QuestWord::Counter0::get(word), FieldWidth::kByte);
            put(QuestWord::Counter1::get(word), FieldWidth::kByte);
            put(QuestWord::Counter2::get(word), FieldWidth::kByte);
        }
        ++quests;
    }
    Data_PutIntDirect(buffer(), questsAt, quests, FieldWidth::kByte);
    for (uint32_t word : Evt_nState) put(static_cast<int>(word), FieldWidth::kWord);
    for (uint32_t word : DlgProc_nState) put(static_cast<int>(word), FieldWidth::kWord);
    const int placesAt = Data_nIndex;
    put(0, FieldWidth::kByte);
    int places = 0;
    for (int entry : NPCLoc_nData) {
        // Free entries are dropped, so after a load the used ones stand together from index 0.
        if (entry == -1) continue;
        put(entry, FieldWidth::kWord);
        ++places;
    }
    Data_PutIntDirect(buffer(), placesAt, places, FieldWidth::kByte);
    Save_SetSize();
}

void writeTail() {
    Save_InitSize();
    for (uint32_t word : NScroll_nInfo) put(static_cast<int>(word), FieldWidth::kWord);
    for (uint32_t word : Party_nRecipeBook) put(static_cast<int>(word), FieldWidth::kWord);
    put(PartyInfo::WorldMapPlace::get(Party_nInfo), FieldWidth::kByte);
    put(PartyInfo::Counter::get(Party_nInfo), FieldWidth::kByte);
    // Four filler bytes, stepped over at the end of readTail.
    put(0, FieldWidth::kWord);
    Save_SetSize();
}

// ---- reading

/// The tile the party stands on after a load: the saved one, or the entry tile or the map's centre
/// when the saved one lies outside the loaded map.
void savedTile(int& x, int& y) {
    x = PartyLoc::CurrentX::get(Party_nLoc);
    y = PartyLoc::CurrentY::get(Party_nLoc);
    if (Map_CheckCoord(x, y)) return;
    x = PartyLoc::EntryX::get(Party_nLoc);
    y = PartyLoc::EntryY::get(Party_nLoc);
    if (Map_CheckCoord(x, y)) return;
    x = Map_nRowTileCnt / 2;
    y = Map_nColTileCnt / 2;
}

// Expects a stream that has passed loadChecked. Save_nConnectCnt and Party_nLoc are overwritten in
// either case; only the last mail index depends on the argument.
void readHeader(bool keepLastMail) {
    Data_Init(0);
    skip(2 + 1);
    Save_nConnectCnt = get(FieldWidth::kWord);
    // Date 4, time 3, score 4 and enchantment 1 make the 12 bytes.
    skip(12);
    skip(get(FieldWidth::kByte));
    Party_nLoc = static_cast<uint32_t>(get(FieldWidth::kWord));
    // One byte of game mode and the constant word are not taken over from the save.
    skip(5);
    const int lastMail = get(FieldWidth::kWord);
    if (keepLastMail) Save_nLastmailIndex = lastMail;
    skip(SaveHeader::kDeviceBytes);
}

// The three variables must change together: the first holds the party place, the other two the
// pool row.
void selectPartySlot(int place, int row) {
    nSelectedCharIndex = place;
    nSelectedCharacter = row;
    pSelectedCharacter = row;
}

// A dead member gets no tile here. The main hero takes the saved tile itself, and the others ask
// for a place near it; when none is found the member keeps its kNone tile.
void placeMember(int row, int place, bool alive, bool mainHero) {
    if (!alive) {
        g_saveLinks.setDead(row);
        return;
    }
    int x = 0, y = 0;
    if (Map_nID == kOnlineHomeMap) {
        x = kOnlineHomeFirstColumn + place;
        y = kOnlineHomeRow;
    } else {
        savedTile(x, y);
        if (!mainHero && !g_saveLinks.findBestLoc(x, y, x, y)) return;
    }
    Char_SetLocation(row, x, y);
}

void readShortcuts(int row) {
    for (int slot = 0; slot < kShortcutSlots; ++slot) {
        const int kind = get(FieldWidth::kByte);
        if (kind == kSaveEmptyShortcut) continue;
        const int value = get(FieldWidth::kByte);
        // The value has been consumed by now, so rows without shortcuts still leave the cursor at
        // the right place.
        if (row >= kPlayerRows) continue;
        if (kind == SCKeyKind::Action) {
            Player_PutSCKey(row, slot, kind, g_saveLinks.searchAction(row, value));
        } else if (value != kSaveNoBagPosition) {
            // Positions become item indices when the loaded game starts.
            Player_PutSCKey(row, slot, kind, value);
        }
    }
}

// Returns the row, -2 for an empty section or -1 on failure. After -2 the cursor stands at the
// next section; after -1 it stands somewhere inside this one, so the caller has to stop reading.
// With place false the map is not needed.
int readCharacter(int row, bool place) {
    skip(2);
    const int flags = get(FieldWidth::kByte);
    if ((flags & SaveCharFlags::kInUse) == 0) return -2;
    // A player row must have been freed beforehand, or the load fails here.
    if (rowInUse(row) && row < kPlayerRows) return -1;
    const bool member = (flags & SaveCharFlags::kPartyMember) != 0 && row < kPlayerRows;
    const bool alive = (flags & SaveCharFlags::kDead) == 0;

    int level = get(FieldWidth::kByte);
    // A level above 110 falls back to 1 and is not capped: 111 becomes 1.
    if (level > kMaxLevel) level = 1;
    Create_nClass = get(FieldWidth::kByte);
    if (Create_nClass > kMaxHeroClass) Create_nClass = 0;
    const int nameBytes = get(FieldWidth::kByte);
    // Rows above the named heroes' read their name into a text of their own.
    std::string name(reinterpret_cast<const char*>(stream().data()) + std::min(Data_nIndex, Save_nDataSize),
                     static_cast<size_t>(std::clamp(Save_nDataSize - Data_nIndex, 0, nameBytes)));
    // Moves by the stored length, even if the text above was cut at the end of the stream.
    skip(nameBytes);
    if (row < kPlayerRows) StrCpy2(Hero_strName[row], name.c_str());
    for (int s = 0; s < kStatCount; ++s) Create_nStatus[s] = get(FieldWidth::kByte);

    const bool named = member || (row >= kPlayerRows && Net_nState != 0);
    // Row 0 and unnamed heroes get -1, and their pictures follow the class instead.
    const int heroIndex = named && row != 0 ? CharImg_GetHeroIndexStr(name) : -1;
    // The row is fixed by the section number, so getting any other row counts as a failure.
    if (CharMan_CreatePlayer(Create_nClass, Create_nStatus, level, named, row, heroIndex) != row) return -1;
    CharRecord& c = charPool[row];
    // No tile yet: placeMember may set one below, and Save_DoSave takes kNone as standing nowhere.
    c.tileX = kNone;
    c.tileY = kNone;
    // A named hero's image index is also its face number.
    if (row < kPlayerRows) CharFaceImg_Load(row, heroIndex != -1 ? heroIndex : Create_nClass);

    if (member) {
        const int slot = flags & SaveCharFlags::kPartySlotMask;
        nPlayerList[slot] = row;
        // Stands in until the saved HP is read further down, which has to wait for the equipment.
        if (alive) Char_SetAttribute(row, Attr::Hp, 1);
        if (flags & SaveCharFlags::kSelected) selectPartySlot(slot, row);
        if (flags & SaveCharFlags::kMainHero) Save_nMainPlayer = row;
        if (place) placeMember(row, slot, alive, (flags & SaveCharFlags::kMainHero) != 0);
    }

    for (int slot = 0; slot < Equip::kSlots; ++slot) {
        c.equipment[slot] = Data_LoadItem(stream());
        const int item = c.equipment[slot];
        // A slot that gives -1 has no visible part, so the item is worn without changing the
        // picture.
        const int part = item != kNone ? Parts_ItemToParts(slot) : -1;
        if (part == -1) continue;
        const int dataId = Item_GetItemData(item);
        c.avatarParts[part] = Parts_Register(dataId, ItemData_GetClass(dataId), c.heroClass,
                                             heroIndex != -1 ? heroIndex : c.heroClass);
    }
    c.experience = get(FieldWidth::kWord);
    c.skillPoints = get(FieldWidth::kByte);
    const int actions = get(FieldWidth::kByte);
    for (int a = 0; a < actions; ++a) {
        const int id = get(FieldWidth::kByte);
        const int actionLevel = get(FieldWidth::kByte);
        g_saveLinks.addAction(row, id, actionLevel);
    }
    // Worn items take effect before HP and MP are read, because those are capped by MaxHp and
    // MaxMp as they stand at that point.
    for (int slot = 0; slot < Equip::kSlots; ++slot)
        if (c.equipment[slot] != kNone) Char_InfluenceFromItem(row, c.equipment[slot], slot, true);

    // readShortcuts passes over empty slots without writing them, so they have to be cleared
    // first.
    if (row < kPlayerRows) playerData[row].shortcuts.fill(SCKeyWord::kEmpty);
    readShortcuts(row);

    int hp = get(FieldWidth::kShort);
    hp = std::min(hp, Char_GetAttribute(row, Attr::MaxHp));
    // With MaxHp 420 a saved 500 becomes 420; a living hero saved with 0 gets 1, and a dead one
    // keeps 0.
    if (hp < 1) hp = alive ? 1 : 0;
    Char_SetAttribute(row, Attr::Hp, hp);
    Char_SetAttribute(row, Attr::Mp, std::min(get(FieldWidth::kShort), Char_GetAttribute(row, Attr::MaxMp)));
    const uint32_t info = static_cast<uint32_t>(get(FieldWidth::kWord));
    if (row < kPlayerRows) playerData[row].info = info;

    c.currentAction = c.actionSlots[ActSlot::kStand];
    // Comes last, when attributes, actions and equipment are complete.
    g_saveLinks.startCharacter(row);
    return row;
}

/// A wholly dead party keeps its saved tile, so that the game-over choice has a place to revive at.
void placeDeadParty() {
    for (int place = 0; place < kPartySize; ++place)
        if (nPlayerList[place] != kNone && Char_CheckValid(nPlayerList[place])) return;
    int x = 0, y = 0;
    savedTile(x, y);
    for (int place = 0; place < kPartySize; ++place) {
        const int row = nPlayerList[place];
        if (row == kNone) continue;
        charPool[row].tileX = x;
        charPool[row].tileY = y;
    }
}

void selectFirstLivingMember() {
    // Only fills in when no section carried the selected flag; Save_DoLoad sets -1 before the
    // characters are read.
    if (nSelectedCharacter != -1) return;
    for (int place = 0; place < kPartySize; ++place) {
        const int row = nPlayerList[place];
        if (row != kNone && Char_CheckValid(row)) {
            selectPartySlot(place, row);
            return;
        }
    }
}

/// The bag item a bag must hold, for the data id and capacity it was saved with.
int rightBagItem(int bag, int dataId, int capacity) {
    if (bag == 0) return BagItem::kStandard;
    if (bag == kMaterialBag) return BagItem::kMaterials;
    if (dataId >= BagItem::kSmall && dataId <= BagItem::kStandard) return dataId;
    if (capacity < 1) return kNone;
    if (capacity < 4) return BagItem::kSmall;
    if (capacity < 7) return BagItem::kMedium;
    if (capacity < 10) return BagItem::kLarge;
    return BagItem::kStandard;
}

int minimumCapacity(int bag) {
    if (bag == 0) return kMinFirstBagSlots;
    if (bag == kMaterialBag) return kMinMaterialBagSlots;
    return 0;
}

int capacityOf(int bagItem) {
    return Item_IsIndex(bagItem) ? std::clamp(itemPool[bagItem].value(), 0, kBagSlots) : 0;
}

// Reads the bag's record twice: first raw, to learn how many slot records follow, then through
// Data_LoadItem to make the item. It then repairs the bag item and its capacity, so that the first
// and the material bag exist afterwards.
void readBag(int bag) {
    // The slot records follow whenever a bag item was written, even one the repair throws away.
    const int start = Data_nIndex;
    int savedCapacity = 0;
    int savedData = kNone;
    // A first word of all ones marks a bag without an item; no slot records follow it.
    if (static_cast<uint32_t>(get(FieldWidth::kWord)) != 0xFFFFFFFFu) {
        Data_nIndex = start;
        savedData = ItemRecord::DataId::get(static_cast<uint32_t>(get(FieldWidth::kWord)));
        ItemRecord raw;
        raw.setDataId(savedData);
        raw.body = static_cast<uint32_t>(get(FieldWidth::kWord));
        savedCapacity = std::clamp(raw.value(), 0, kBagSlots);
    }
    // Back to the start of the record, since the look ahead has moved the cursor.
    Data_nIndex = start;
    int bagItem = Data_LoadItem(stream());
    Pool<int, kBagSlots> slots = Pool<int, kBagSlots>::filled(kNone);
    // Counts by the saved capacity and not by the final one, because that is how many records were
    // written.
    for (int slot = 0; slot < savedCapacity && savedData != kNone; ++slot)
        slots[slot] = Data_LoadItem(stream());

    int wanted = kNone;
    if (bagItem == kNone)
        wanted = bag == 0 ? BagItem::kStandard : (bag == kMaterialBag ? BagItem::kMaterials : kNone);
    else
        wanted = rightBagItem(bag, itemPool[bagItem].dataId(), savedCapacity);
    if (bagItem == kNone || itemPool[bagItem].dataId() != wanted) {
        ItemMan_Dellocate(bagItem);
        bagItem = wanted == kNone ? kNone : ItemMan_Produce(wanted, 0, 0);
    }
    // A first bag saved with 8 slots is raised to 12, and the four new slots are empty.
    if (bagItem != kNone && capacityOf(bagItem) < minimumCapacity(bag))
        Item_SetValue(bagItem, minimumCapacity(bag));
    const int capacity = capacityOf(bagItem);
    for (int slot = capacity; slot < kBagSlots; ++slot) {
        // Items beyond the final capacity are given back to the pool; left alone they would occupy
        // entries that no bag refers to.
        ItemMan_Dellocate(slots[slot]);
        slots[slot] = kNone;
    }
    Bag_nItem[bag] = bagItem;
    for (int slot = 0; slot < kBagSlots; ++slot) Inven_nItem[bag][slot] = slots[slot];
}

// Starts at the section's size field, whose two bytes are passed over; the stream was checked as a
// whole before.
void readProgress() {
    skip(2);
    const int quests = get(FieldWidth::kByte);
    for (int q = 0; q < quests; ++q) {
        const int id = get(FieldWidth::kByte);
        const int state = get(FieldWidth::kByte);
        uint32_t& word = Quest_nData[id];
        QuestWord::State::set(word, state);
        if (state == QuestState::Finished) continue;
        QuestWord::Counter0::set(word, get(FieldWidth::kByte));
        QuestWord::Counter1::set(word, get(FieldWidth::kByte));
        QuestWord::Counter2::set(word, get(FieldWidth::kByte));
    }
    for (uint32_t& word : Evt_nState) word = static_cast<uint32_t>(get(FieldWidth::kWord));
    for (uint32_t& word : DlgProc_nState) word = static_cast<uint32_t>(get(FieldWidth::kWord));
    const int places = get(FieldWidth::kByte);
    for (int k = 0; k < places; ++k) NPCLoc_nData[k] = get(FieldWidth::kWord);
}

void readTail() {
    skip(2);
    for (uint32_t& word : NScroll_nInfo) word = static_cast<uint32_t>(get(FieldWidth::kWord));
    for (uint32_t& word : Party_nRecipeBook) word = static_cast<uint32_t>(get(FieldWidth::kWord));
    PartyInfo::WorldMapPlace::set(Party_nInfo, get(FieldWidth::kByte));
    PartyInfo::Counter::set(Party_nInfo, get(FieldWidth::kByte));
    skip(4);
}

/// Loads a slot's file and checks its whole stream; nothing of the game changes on a refusal.
bool loadChecked(int slot) {
    Save_nLastRefusal = SaveRefusal::None;
    // A slot number out of range must be refused here, because Save_FileName would clamp it to an
    // existing name.
    if (slot < 0 || slot >= kSaveSlots) return false;
    if (!Save_LoadEncrypt(fileName(slot).c_str())) return false;
    Save_nLastRefusal = Save_CheckStream(stream(), slot);
    return Save_nLastRefusal == SaveRefusal::None;
}

void freePlayerRow(int row) {
    if (rowInUse(row)) CharMan_Dellocate(row);
    // The party list holds row numbers, so it must forget a freed row, or the row's next hero
    // would count as a member.
    for (int& member : nPlayerList)
        if (member == row) member = kNone;
}

}  // namespace

void Save_AllocateBuffer() {
    Save_pData.fill(0);
    Save_nDataSize = 0;
    Save_nHandle = -1;
    Save_nSizeLoc = Save_nPindex = Save_nPcount = 0;
    Save_nConnectCnt = Save_nLastmailIndex = 0;
    Save_nAutoType = -1;
    Save_Class = 0;
    Save_NickName[0] = Save_Date[0] = '\0';
    Save_nLastRefusal = SaveRefusal::None;
    Data_Reset();
}

void Save_FileName(int slot, char (&name)[16]) {
    // The name is always built from the fixed pattern; the text block only mirrors it.
    std::snprintf(name, sizeof name, "save%d.dat", std::clamp(slot, 0, kSaveSlots - 1));
}

// Every type other than kLoad saves. The automatic save type is cleared whether or not the save
// succeeds.
int Save_Do(int type, int slot) {
    if (type == SaveKind::kLoad) return Save_DoLoad(slot);
    Net_AutoSaveAddCount();
    const int saved = Save_DoSave(slot);
    Save_nAutoType = -1;
    return saved;
}

// Returns 1 when the file was replaced. The party's tile has to be taken over before the header is
// written, because the header carries Party_nLoc.
int Save_DoSave(int slot) {
    if (slot < 0 || slot >= kSaveSlots) return 0;
    // The negative test comes first, since the map number is used as an index.
    if (Map_nID < 0 || MapInfo_nNotSave[Map_nID]) return 0;
    // A hero that stands nowhere leaves the saved tile as it was.
    if (SaveSlot_nFrom != SlotPurpose::Online && rowInUse(pSelectedCharacter) &&
        charPool[pSelectedCharacter].tileX != kNone)
        Party_SetCurrentLoc(charPool[pSelectedCharacter].tileX, charPool[pSelectedCharacter].tileY);
    const Ranking ranking = rankParty();
    Data_Init(0);
    // Each section adds its size when it is closed, so the total has to start from 0.
    Save_nDataSize = 0;
    writeHeader(slot, ranking);
    for (int row = 0; row < kCharacterSections; ++row) Save_DoCharacter(0, row);
    if (SaveSlot_nFrom == SlotPurpose::Online && Net_nState == 0) keepEntryTileInsideMap();
    writeBags();
    writeProgress();
    writeTail();
    // A stream that does not fit is never cut: nothing is written.
    if (Data_bOverrun || Save_nDataSize + kSaveTrailerBytes + 3 > kSaveBufferBytes) return 0;
    // The check above has left room for the trailer and for up to three padding bytes that are
    // added now.
    return Save_SaveEncrypt(fileName(slot).c_str());
}

// An unused row still writes a section, made of the size and a zero flag byte, so that the number
// of sections stays fixed.
int Save_DoCharacter(int mode, int row) {
    if (mode == SaveKind::kLoad) return readCharacter(row, true);
    Save_InitSize();
    if (!isPlayer(row))
        put(0, FieldWidth::kByte);
    else
        writeCharacter(row);
    Save_SetSize();
    return row;
}

// Returns 0 without touching the party when the file or its stream is refused. A 0 from the map or
// from a character comes later, when the old party has already been freed.
int Save_DoLoad(int slot) {
    if (!loadChecked(slot)) return 0;
    readHeader(true);
    for (int row = 0; row < kPlayerRows; ++row) freePlayerRow(row);
    // The saved map is ignored online, where the party starts on the home map.
    Map_nID = Net_nState != 0 ? kOnlineHomeMap : static_cast<int>(PartyLoc::Map::get(Party_nLoc));
    if (!g_saveLinks.loadMap(Map_nID)) return 0;
    nSelectedCharacter = -1;
    CharIllustImg_Release();
    // Has to come before the loop, which loads the face of each hero again.
    CharFaceImg_Release();
    for (int row = 0; row < kCharacterSections; ++row)
        if (readCharacter(row, true) == -1) return 0;
    // Selection and the tile of a dead party can be settled only when all six sections have been
    // read.
    selectFirstLivingMember();
    placeDeadParty();
    // The menu draws its pictures again when it is next shown.
    UnLoad_PNGImage(&gBackBox);
    UnLoad_PNGImage(&gMainMenuBackimg);
    skip(2);
    for (int bag = 0; bag < kBagCount; ++bag) readBag(bag);
    readProgress();
    readTail();
    // Runs once bags, progress and tail are in place as well.
    g_saveLinks.afterLoad();
    return 1;
}

// Reads the header and row 0 only, without placing the hero, so no map has to be loaded. An empty
// section also counts as success; the current last mail index is kept.
int Save_DoLoad_CharParthOnly(int slot) {
    if (!loadChecked(slot)) return 0;
    readHeader(false);
    freePlayerRow(0);
    return readCharacter(0, false) == -1 ? 0 : 1;
}

// Stores a finished, unscrambled stream as a slot's file without using Save_pData, so a stream
// held there survives. The caller's bytes are changed too, as the last mail index is patched into
// them.
int Save_DoBackupSave(int slot, std::span<uint8_t> data, int size, int lastMail) {
    Save_nLastRefusal = SaveRefusal::None;
    if (slot < 0 || slot >= kSaveSlots || size < kMinSaveFileBytes - kSaveTrailerBytes) return 0;
    if (size + kSaveTrailerBytes > kSaveBufferBytes || static_cast<size_t>(size) > data.size()) return 0;
    const std::span<const uint8_t> received = data.first(static_cast<size_t>(size));
    Save_nLastRefusal = Save_CheckStream(received, slot);
    if (Save_nLastRefusal != SaveRefusal::None) return 0;
    // The item in the header varies in length, so the place of the last mail index depends on the
    // length byte before it.
    const int lastMailAt = SaveHeader::kItem + data[SaveHeader::kItemLength] + SaveHeader::kLastMailAfterItem;
    Data_PutIntDirect(data, lastMailAt, lastMail, FieldWidth::kWord);
    // Copied after the patch: received looks at the same bytes as data, so the new index is
    // included.
    std::vector<uint8_t> file(received.begin(), received.end());
    file.resize(static_cast<size_t>(size) + kSaveTrailerBytes);
    while (file.size() % 4 != 0) file.insert(file.end() - kSaveTrailerBytes, 0);
    // Padding went in before the trailer, so it is scrambled with the stream.
    const int scrambled = static_cast<int>(file.size()) - kSaveTrailerBytes;
    if (!EncryptData(file, EncryptMode::Scramble, scrambled)) return 0;
    return ReplaceDocumentFile(fileName(slot).c_str(), file) ? 1 : 0;
}

// Finds the first slot with a file when wanted is 1, and the first without one for any other
// value. A negative start counts as 0, and -1 means none was found.
int Save_FindSlot(int first, int wanted) {
    for (int slot = std::max(first, 0); slot < kSaveSlots; ++slot) {
        const bool exists = ReadDocumentFile(fileName(slot).c_str()).has_value();
        if (exists == (wanted == 1)) return slot;
    }
    return -1;
}

int Save_LoadEncrypt(const char* name) {
    const std::optional<std::vector<uint8_t>> file = ReadDocumentFile(name);
    if (!file || file->size() < static_cast<size_t>(kMinSaveFileBytes) ||
        file->size() > static_cast<size_t>(kSaveBufferBytes))
        return 0;
    // Unscrambled in a copy, so a file that fails leaves Save_pData and its size untouched.
    std::vector<uint8_t> bytes = *file;
    const int n = static_cast<int>(bytes.size()) - kSaveTrailerBytes;
    if (!EncryptData(bytes, EncryptMode::Unscramble, n)) return 0;
    std::copy(bytes.begin(), bytes.end(), Save_pData.begin());
    // The trailer is left out of the size, but padding zeros still count as part of the stream.
    Save_nDataSize = n;
    return 1;
}

// Brings the file to a multiple of four with zeros between stream and trailer: a total of 1002
// gets two and becomes 1004.
int Save_SaveEncrypt(const char* name) {
    Save_nDataSize += kSaveTrailerBytes;
    while (Save_nDataSize % 4 != 0 && Save_nDataSize <= kSaveBufferBytes) {
        Data_PutIntDirect(buffer(), Save_nDataSize - kSaveTrailerBytes, 0, FieldWidth::kByte);
        ++Save_nDataSize;
    }
    if (Save_nDataSize > kSaveBufferBytes) return 0;
    if (!EncryptData(buffer().first(static_cast<size_t>(Save_nDataSize)), EncryptMode::Scramble,
                     Save_nDataSize - kSaveTrailerBytes))
        return 0;
    return Save_SaveData(name);
}

// Takes the bytes as they are in the file, still scrambled and with the trailer counted in the
// size.
int Save_LoadData(const char* name) {
    const std::optional<std::vector<uint8_t>> file = ReadDocumentFile(name);
    if (!file || file->size() > static_cast<size_t>(kSaveBufferBytes)) return 0;
    std::copy(file->begin(), file->end(), Save_pData.begin());
    Save_nDataSize = static_cast<int>(file->size());
    return 1;
}

int Save_SaveData(const char* name) {
    if (Save_nDataSize < 0 || Save_nDataSize > kSaveBufferBytes) return 0;
    return ReplaceDocumentFile(name, buffer().first(static_cast<size_t>(Save_nDataSize))) ? 1 : 0;
}

// Opens no file; the handle only tells whether a name was given, 0 for yes and -1 for no.
int Save_Open(int mode, const char* name) {
    (void)mode;
    Save_nHandle = name != nullptr ? 0 : -1;
    return Save_nHandle;
}

void Save_Close() {
    Save_nHandle = -1;
}

// Opens a section with a size of 0 that Save_SetSize patches, so the two must be called in pairs.
// The counter is cleared before the size field is put.
void Save_InitSize() {
    Save_nSizeLoc = Data_nIndex;
    Data_nSize = 0;
    put(0, FieldWidth::kShort);
}

void Save_SetSize() {
    Data_PutIntDirect(buffer(), Save_nSizeLoc, Data_nSize, FieldWidth::kShort);
    Save_nDataSize += Data_nSize;
}

int Save_GetIntSize(int bytes) {
    // Rounds up to whole words of four bytes: 5 bytes need 2.
    return (bytes + 3) / 4;
}

void Save_SetAutoSaveType(int kind) {
    Save_nAutoType = kind;
}

void Save_SetHeroClass(int row, int heroClass) {
    if (row == 0) Save_Class = heroClass;
}

void Save_SetNickName(int row, const char* name, int level) {
    // Builds texts like "Hero(LV12)" and cuts them at 31 bytes, so a very long name loses its
    // level. Other rows are ignored.
    if (row == 0) std::snprintf(Save_NickName, sizeof Save_NickName, "%s(LV%d)", name, level);
}

void Save_SetDate(int year, int month, int day) {
    std::snprintf(Save_Date, sizeof Save_Date, "%d/%d/%d", year, month, day);
}

int Save_GetHeroClass() {
    return Save_Class;
}

// Points into the shared text, which changes with the next save of row 0; a caller that needs it
// longer must copy it.
const char* Save_GetNickName() {
    return Save_NickName;
}

const char* Save_GetDate() {
    return Save_Date;
}
