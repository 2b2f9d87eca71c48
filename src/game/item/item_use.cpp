/*
 * Carries out the use of items, either at once or as a short animated effect. Item_Use acts
 * through applyUse and uses the item up when that returns true; scrolls and ether stones just arm
 * the cursor there. An animated effect starts with ItemEff_Set and moves on by one frame at each
 * ItemEff_Draw, which calls perform once on the way and clears the state at the end. perform finds
 * its target through the cursor words, so the cursor must still point at the item when it runs.
 */
#include "game/item/item_use.h"

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/buffs.h"
#include "game/character/character_pool.h"
#include "game/character/experience.h"
#include "game/character/party_state.h"
#include "game/character/targeting.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/texts.h"
#include "game/item/enchanting.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/online/backup_screens.h"
#include "game/online/connection.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace {

constexpr int kEffectStartSound = 1;
constexpr int kPotionSound = 11;
constexpr int kEffectCell = 38;
// Each phase lasts two draws, so the effect acts at frame 8 or 9 and ends when frame 14 is
// reached.
constexpr int kActingPhase = 4;
constexpr int kLastPhase = 6;
constexpr int kPartyPlaces = 3;
constexpr int kHealEffect = 16;
constexpr int kManaEffect = 36;
constexpr int kBuffEffect = 18;
constexpr int kLossEffects[] = {2, 3};
constexpr int kStatStoneBase = 30;
/// The auto-save that a successful enchant asks for.
constexpr int kEnchantAutoSave = 1;
constexpr int kFirstStatSymbol = 54;
constexpr int kStatUnchangedText = 167;
/// The action units whose buffs the draughts cast.
constexpr int kSwiftBuff = 8;
constexpr int kWardBuffs[] = {135, 136};
constexpr int kFocusBuff = 39;
constexpr Text kNotOnThisMap = static_cast<Text>(200);
constexpr Text kRecoveryStoneQuestion = static_cast<Text>(153);

namespace Attr {
enum Id : int { MaxHp = 8, MaxMp = 9, Hp = 14, Mp = 15 };
}

/// What the game server is told about an effect; 0 for nothing.
namespace Report {
enum Id : int { None = 0, WeaponEnchant = 2, ArmourEnchant = 3, Badge = 4, Seal = 5, Money = 6, Found = 7 };
}

int& word() {
    return ItemEff_nInfo[ItemEffSlot::Word];
}

int frameOf() {
    return ItemEffWord::Frame::get(static_cast<uint32_t>(word()));
}

int kindOf() {
    return ItemEffWord::Kind::get(static_cast<uint32_t>(word()));
}

// The bit fields work on an unsigned word while the pool stores int, so the word is copied out,
// changed and written back. The kind bits stay as they are.
void setFrame(int frame) {
    uint32_t bits = static_cast<uint32_t>(word());
    ItemEffWord::Frame::set(bits, frame);
    word() = static_cast<int>(bits);
}

bool isWorn() {
    return CursorWord::source(Cursor_nInfo) == CursorSource::Equipment;
}

// Applies the tool held by the cursor to the item under it. The tool is consumed only if
// Item_Enchant returns nonzero, but the cursor lets go of it and returns to pointing in either
// case. An ether stone leaves the report at None, since just the four scrolls have report codes.
int enchantAtCursor() {
    const int target = Cursor_GItem(Cursor_nInfo);
    const int tool = Cursor_nMoveItem;
    // Read now because Item_Consume below may free the tool, and its record would then hold the
    // free id.
    const int toolId = Item_IsIndex(tool) ? Item_GetItemData(tool) : kNone;
    // A worn item's gifts are taken off and put on again, so that a new option reaches the wearer.
    const int slot = CursorWord::slot(Cursor_nInfo);
    if (isWorn()) g_itemLinks.influenceFromItem(pSelectedCharacter, target, slot, false);
    const int used = Item_Enchant(target, tool);
    if (isWorn()) g_itemLinks.influenceFromItem(pSelectedCharacter, target, slot, true);
    int report = Report::None;
    if (used) {
        Item_Consume(tool);
        if (toolId == ItemId::WeaponScroll || toolId == ItemId::GreatWeaponScroll)
            report = Report::WeaponEnchant;
        if (toolId == ItemId::ArmourScroll || toolId == ItemId::GreatArmourScroll)
            report = Report::ArmourEnchant;
        if (isWorn()) Char_SetRecalculate(pSelectedCharacter, static_cast<::Attr>(Item_GetAttribute(target)));
        Save_SetAutoSaveType(kEnchantAutoSave);
    }
    Cursor_nMoveItem = kNone;
    Cursor_SetType(CursorMode::Point);
    return report;
}

/// Puts what a box gave into the box's former slot, or wherever it fits.
int placeFound(int found, int bag, int slot) {
    if (found == kNone) return Report::Found;
    if (itemPool[found].isMoney()) {
        // The amount is read before the record is freed, which sets the body word to 0.
        const int amount = Item_GetValue(found);
        Inven_AddMoney(amount);
        MakeStr1(g_strCommon, WV_CONST_STRING[Phrase::MoneyFound], amount);
        InfoMsg_Create(kInfoBand, InfoKind::kText, g_strCommon, kNone, kNone, kNone);
        ItemMan_Dellocate(found);
        return Report::Money;
    }
    const bool material = Item_GetClass(found) == ItemClassId::Material;
    // Materials belong in kMaterialBag and other items outside it. The old slot is reused only if
    // the find suits that bag and the slot is within its size and empty; otherwise the inventory
    // looks for a place, and failing that the item is dropped.
    const bool rightBag = material == (bag == kMaterialBag);
    if (rightBag && slot < Get_BagMaxSize(bag) && Inven_nItem[bag][slot] == kNone)
        Inven_SetItem(bag, slot, found);
    else if (Inven_SaveItem(found) == InvenPos::kNone)
        Char_DropItem(pSelectedCharacter, found);
    return Report::Found;
}

// The class is read before the box is freed, and the box is removed before the find is placed, so
// that its slot can be used again. A Plain opening costs one TreasurePackage and compares the roll
// with 7 instead of 2. made carries the new index back for the report.
int openBadgeBox(int box, int bag, int slot, int& made) {
    const int heroClass = Item_GetValue(box);
    Inven_Remove(box);
    ItemMan_Dellocate(box);
    int chance = 2;
    if (ItemEff_nInfo[ItemEffSlot::Opening] == LuckBoxOpening::Plain) {
        chance = 7;
        Inven_RemoveItem(ItemId::TreasurePackage, 1);
    }
    const bool badge = Rand(0, 100) < chance;
    made =
        badge ? ItemMan_Produce(ItemId::HeroBadge, 0, heroClass) : ItemMan_Produce(ItemId::RewardSeal, 0, 1);
    placeFound(made, bag, slot);
    return badge ? Report::Badge : Report::Seal;
}

void openPackage() {
    Inven_RemoveItem(ItemId::TreasurePackage, 1);
    ItemMan_ProduceSave(ItemId::EtherStone4, 0, 1, 5);
    ItemMan_ProduceSave(ItemId::MagicDust, 0, 1, 5);
    ItemMan_ProduceSave(ItemId::SpiritDust, 0, 1, 5);
}

/// The usage event of an enchant.
constexpr int kEnchantAnalytics = 7, kEnchantUsed = 15;

/// After an effect acted: counts the connection event and saves; a saved online game tells the
/// game server what was made, and an enchant is reported and backed up.
void effectDone(int kind, int report, int made) {
    Net_AddCount();
    const bool saved = g_itemLinks.saveAfterUse();
    // Kept in a variable because the report below sets Net_nState to Idle, while the backup test
    // at the end needs the state from before.
    const bool connected = Net_nState != NetState::Offline;
    if (saved && report != Report::None && SaveSlot_nFrom == SlotPurpose::Online && connected) {
        Net_nItem = made;
        Net_Send(NetCommand::ItemReport, report);
        Net_nState = NetState::Idle;
    }
    if (kind != ItemEffectKind::Enchant) return;
    Analytics_Event(kEnchantAnalytics, kEnchantUsed);
    // Only a save that worked is worth backing up: otherwise the old file would go up.
    if (saved && connected) SaveSelect_AutoUpload(SaveSlot_nIndex, BackupReason::ItemEffect);
}

void perform() {
    const int kind = kindOf();
    const int bag = CursorWord::bag(Cursor_nInfo), slot = CursorWord::slot(Cursor_nInfo);
    const int item = Cursor_GItem(Cursor_nInfo);
    int report = Report::None;
    int made = kNone;
    switch (kind) {
    case ItemEffectKind::Enchant: report = enchantAtCursor(); break;
    case ItemEffectKind::LuckBox:
        if (item != kNone) {
            made = Item_OpenLuckBox(item, ItemEff_nInfo[ItemEffSlot::Opening]);
            report = placeFound(made, bag, slot);
            // placeFound has added the money and freed its record, so there is no item index left
            // to report.
            if (report == Report::Money) made = kNone;
        }
        break;
    case ItemEffectKind::HeroBadgeBox:
        if (item != kNone) report = openBadgeBox(item, bag, slot, made);
        break;
    case ItemEffectKind::Package: openPackage(); break;
    default: break;
    }
    effectDone(kind, report, made);
}

// Phases 0 to 6 show pictures 0, 1, 2, 3, 0, 1, 2, drawn six times around the middle of a cell of
// 38. A width of 5 gives an inset of (38 - 5) / 2 = 16. Without the image or the buffer nothing is
// drawn, but ItemEff_Draw still moves the effect on.
void drawSparkles(int x, int y, int phase) {
    const SparkleFrame& frame = itemEffect_Info[phase % 4];
    const int p = x + (kEffectCell - frame.width) / 2;
    const int q = y + (kEffectCell - frame.height) / 2;
    const int offsets[6][2] = {{0, 9}, {0, -9}, {6, 5}, {6, -5}, {-6, 5}, {-6, -5}};
    if (!gItemImg || !WV_pLBuffer) return;
    GrpContext plain;
    TK_grpInitContext(&plain);
    for (const auto& offset : offsets)
        TK_grpDrawImage(WV_pLBuffer, p + offset[0], q + offset[1], frame.width, frame.height, gItemImg,
                        frame.x, frame.y, &plain);
}

int membersMissing(int row, int current, int maximum) {
    const int missing =
        g_itemLinks.characterAttribute(row, maximum) - g_itemLinks.characterAttribute(row, current);
    return missing > 0 ? missing : 0;
}

/// Shares a potion's value among the members in proportion to what each is missing.
bool sharePotion(int value, int current, int maximum, int effect) {
    // With a value of 300 and members missing 100, 200 and 300, the total is 600 and the shares
    // are 50, 100 and 150. Shares round down, so a small rest can be lost. A total of 0 returns
    // before the division, and the false keeps the potion from being used up.
    int total = 0;
    for (int place = 0; place < kPartyPlaces; ++place) {
        const int row = g_itemLinks.partyMember(place);
        if (row != kNone && !g_itemLinks.isDead(row)) total += membersMissing(row, current, maximum);
    }
    if (total < 1) return false;
    bool gained = false;
    for (int place = 0; place < kPartyPlaces; ++place) {
        const int row = g_itemLinks.partyMember(place);
        if (row == kNone || g_itemLinks.isDead(row)) continue;
        const int share =
            static_cast<int>(static_cast<int64_t>(value) * membersMissing(row, current, maximum) / total);
        const int added = share > 0 ? g_itemLinks.restore(row, current, share) : 0;
        if (added <= 0) continue;
        g_itemLinks.showEffect(row, effect, added);
        gained = true;
    }
    return gained;
}

// Works from the maximum, not from what is missing: 30 percent of a maximum of 500 asks for 150. A
// member full in both is skipped, while one short of either gets both calls. If all are skipped
// the result is false and the item is kept.
bool restoreParty(int percent) {
    bool used = false;
    for (int place = 0; place < kPartyPlaces; ++place) {
        const int row = g_itemLinks.partyMember(place);
        if (row == kNone || !g_itemLinks.isAlive(row)) continue;
        if (membersMissing(row, Attr::Hp, Attr::MaxHp) < 1 && membersMissing(row, Attr::Mp, Attr::MaxMp) < 1)
            continue;
        g_itemLinks.restore(row, Attr::Hp, g_itemLinks.characterAttribute(row, Attr::MaxHp) * percent / 100);
        g_itemLinks.restore(row, Attr::Mp, g_itemLinks.characterAttribute(row, Attr::MaxMp) * percent / 100);
        g_itemLinks.showEffect(row, kHealEffect, 0);
        used = true;
    }
    return used;
}

bool buffParty(std::initializer_list<int> units, int value, int seconds) {
    for (int place = 0; place < kPartyPlaces; ++place) {
        const int row = g_itemLinks.partyMember(place);
        if (row == kNone || !g_itemLinks.isAlive(row)) continue;
        for (int unit : units) Char_SetBuf(pSelectedCharacter, row, unit, value, seconds);
        g_itemLinks.showEffect(row, kBuffEffect, 0);
    }
    return true;
}

// Returns false on both paths because nothing is used up yet: enchantAtCursor consumes the item
// after it has been applied. On a barred map the cursor is left alone.
bool startApplying(int item) {
    if (Map_nID >= 0 && MapInfo_nNotSave[Map_nID] != 0) {
        Msg_SetText(kNotOnThisMap, MsgFormat::TouchToClose);
        return false;
    }
    Cursor_SetType(CursorMode::Apply);
    Cursor_nMoveItem = item;
    return false;
}

/// A stat stone raises a stat of the main hero, more rarely the more stones it has taken, and may
/// also lower it.
void useStatStone(int item) {
    const int hero = Save_nMainPlayer;
    const int stat = Item_GetValue(item);
    int taken = PartyInfo::Counter::get(Party_nInfo);
    const int r = Rand(0, 100);
    // At counts 0 to 4 a stone cannot fail. From 5 on the roll must fall below the rate; otherwise
    // a roll above 84 costs a point if the stat is over 4, and the remaining rolls change nothing.
    // A loss needs a count of 5 or more, so it cannot bring the counter below 4.
    if (taken <= 4 || r < Item_GetEnchantRate(taken, kStatStoneBase)) {
        Char_AddStatusMain(hero, stat, 1);
        Char_InfluenceFromStat(hero, stat);
        ++taken;
        g_itemLinks.showEffect(hero, kHealEffect, 0);
        MakeStrStr(g_strCommon, WV_CONST_STRING[Phrase::StatRose], Symbol_strText[kFirstStatSymbol + stat]);
    } else if (r > 84 && Char_GetStatusMain(hero, stat) > 4) {
        Char_AddStatusMain(hero, stat, -1);
        Char_InfluenceFromStat(hero, stat);
        --taken;
        g_itemLinks.showEffect(hero, kLossEffects[0], 0);
        g_itemLinks.showEffect(hero, kLossEffects[1], 0);
        MakeStrStr(g_strCommon, WV_CONST_STRING[Phrase::StatFell], Symbol_strText[kFirstStatSymbol + stat]);
    } else {
        StrCpy(g_strCommon, TextStr_strText[kStatUnchangedText]);
    }
    PartyInfo::Counter::set(Party_nInfo, taken);
    InfoMsg_Create(kInfoBand, InfoKind::kText, g_strCommon, kNone, kNone, kNone);
    // The stone goes in all three outcomes, and before the save, so that the saved game no longer
    // holds it. applyUse returns false afterwards to keep Item_Use from consuming a second piece.
    Item_Consume(item);
    Net_AddCount();
    g_itemLinks.saveAfterUse();
    ChangeGameState(GAMESTATE_FIELD);
}

/// How far from the selected hero a fallen hero's token may lie to be revived.
constexpr int kReviveReach = 5;
/// Skills of this maximum level are taught once and never raised by books.
constexpr int kSingleLevelSkill = 5;
/// A book raises a learned skill only past this level, and never past the next bound.
constexpr int kBookRaisesFrom = 14, kBookRaisesTo = 19;
/// The first bit of the class skills opened for a hero in its info word.
constexpr int kOpenedSkillBit = 12;
/// The hidden skill of each hero class, and the level above which its item teaches it.
constexpr int kHiddenAction[6] = {25, 67, 55, 36, 79, 12};
constexpr int kHiddenSkillLevel = 19;

/// A floating notice in field play, a message elsewhere.
void notice(Text text) {
    if (nGameState == GAMESTATE_FIELD)
        InfoMsg_Create(kInfoBand, InfoKind::kText, TextStr_strText[text], kNone, kNone, kNone);
    else
        Msg_SetText(text, MsgFormat::TouchToClose);
}

// kNoReviveRoom is tested before Char_ReviveByItem is called, so that mark is not passed on as a
// character row. The game state changes only after a success.
void reviveWith(int item) {
    const int fallen = Char_MakeReviveList(pSelectedCharacter, kReviveReach);
    if (fallen == kNone) return notice(Text::NobodyToRevive);
    if (fallen == kNoReviveRoom || !Char_ReviveByItem(pSelectedCharacter, fallen, item))
        return notice(Text::NoRoomToRevive);
    ChangeGameState(GAMESTATE_FIELD);
}

// Guards the lookups that follow: the row must exist in both pools, and the class must be an index
// of kHiddenAction, which has six entries.
bool isHeroRow(int row) {
    return charPool.contains(row) && playerData.contains(row) && charPool[row].heroClass >= 0 &&
           charPool[row].heroClass < static_cast<int>(std::size(kHiddenAction));
}

/// The level at which the hero knows the action, or 0.
int learnedLevel(int hero, int action) {
    const int known = Char_SearchAction(hero, action);
    return known != kNone && actPool.contains(known) ? actPool[known].level : 0;
}

/// Only asks: the answer to the question teaches the skill and uses the book up.
void readSkillBook(int item) {
    const int hero = pSelectedCharacter;
    const int action = Item_GetValue(item);
    if (!isHeroRow(hero) || !ActData.contains(action))
        return void(Msg_SetText(Text::LevelTooLow, MsgFormat::TouchToClose));
    const int heroClass = charPool[hero].heroClass;
    const int first = Class_nSkillIndex[heroClass];
    // A class owns one run of skills. With first at 20 and a count of 10, actions 20 to 29 pass;
    // the offset, here 0 to 9, also selects the opened bit in the hero's info word.
    const int offset = action - first;
    if (offset < 0 || offset >= Class_nSkillCount[heroClass])
        return void(Msg_SetText(Text::LevelTooLow, MsgFormat::TouchToClose));
    const bool singleLevel = ActData_nMaxLevel[action] == kSingleLevelSkill;
    // For a learned skill, levels 1 to 14 get SkillNotOpened, 15 to 19 the question, and 20 or
    // more SkillMastered. A single-level skill counts as mastered from level 1.
    if (const int level = learnedLevel(hero, action); level > 0) {
        if (singleLevel || level > kBookRaisesTo)
            Msg_SetText(Text::SkillMastered, MsgFormat::TouchToClose);
        else if (level > kBookRaisesFrom)
            Msg_SetText(Text::SkillBookQuestion, MsgFormat::YesNo);
        else
            Msg_SetText(Text::SkillNotOpened, MsgFormat::TouchToClose);
        return;
    }
    // An unlearned skill gets the question only if its bit is clear, it is single-level and
    // hidden, and the hero has reached its begin level.
    const bool opened = (playerData[hero].info >> (kOpenedSkillBit + offset) & 1) != 0;
    if (opened)
        Msg_SetText(Text::LevelTooLow, MsgFormat::TouchToClose);
    else if (!singleLevel)
        Msg_SetText(Text::SkillNotOpened, MsgFormat::TouchToClose);
    else if (ActData_nHidden[action] && charPool[hero].level() < ActData_nBeginLevel[action])
        Msg_SetText(Text::SkillNeedsLevel, MsgFormat::TouchToClose);
    else if (ActData_nHidden[action])
        Msg_SetText(Text::SkillBookQuestion, MsgFormat::YesNo);
    else
        Msg_SetText(Text::LevelTooLow, MsgFormat::TouchToClose);
}

// g_hiddenSkillIndex is set just before the question and on no other branch. The comparison is
// strict, so level 20 is the first that qualifies.
void offerHiddenSkill() {
    const int hero = pSelectedCharacter;
    if (!isHeroRow(hero)) return;
    const int action = kHiddenAction[charPool[hero].heroClass];
    if (learnedLevel(hero, action) > 0) {
        Msg_SetText(Text::LevelTooLow, MsgFormat::TouchToClose);
    } else if (charPool[hero].level() > kHiddenSkillLevel) {
        g_hiddenSkillIndex = action;
        Msg_SetText(kHiddenSkillText, MsgFormat::YesNo);
    } else {
        Msg_SetText(Text::SkillNeedsLevel, MsgFormat::TouchToClose);
    }
}

// As a range test this needs the health, mana and restorative potions to keep consecutive ids in
// that order. Item_Use relies on the same order when it leaves the restoratives without the potion
// sound.
bool isPotion(int id) {
    return id >= ItemId::HealthPotionSmall && id <= ItemId::RestorativeLarge;
}

/// Applies the item's effect; true when the item is to be used up here.
bool applyUse(int item) {
    const int id = Item_GetItemData(item);
    const int value = Item_GetValue(item);
    switch (id) {
    case ItemId::HealthPotionSmall:
    case ItemId::HealthPotion:
    case ItemId::HealthPotionLarge: return sharePotion(value, Attr::Hp, Attr::MaxHp, kHealEffect);
    case ItemId::ManaPotionSmall:
    case ItemId::ManaPotion:
    case ItemId::ManaPotionLarge: return sharePotion(value, Attr::Mp, Attr::MaxMp, kManaEffect);
    case ItemId::RestorativeSmall:
    case ItemId::Restorative:
    case ItemId::RestorativeLarge: return restoreParty(value);
    case ItemId::SwiftDraught: return buffParty({kSwiftBuff}, value, 10);
    case ItemId::WardDraught: return buffParty({kWardBuffs[0], kWardBuffs[1]}, value, 10);
    case ItemId::FocusDraught: return buffParty({kFocusBuff}, value, 3);
    case ItemId::StatStone: useStatStone(item); return false;
    case ItemId::WeaponScroll:
    case ItemId::ArmourScroll:
    case ItemId::GreatWeaponScroll:
    case ItemId::GreatArmourScroll:
    case ItemId::EtherStone1:
    case ItemId::EtherStone2:
    case ItemId::EtherStone3:
    case ItemId::EtherStone4: return startApplying(item);
    case ItemId::SkillBook:
        // A book under the cursor takes precedence over the index passed in.
        readSkillBook(Cursor_GItem(Cursor_nInfo) != kNone ? Cursor_GItem(Cursor_nInfo) : item);
        return false;
    case ItemId::ReviveFeather:
    case ItemId::ReviveFeatherGreat: reviveWith(item); return false;
    case ItemId::RecoveryStone: Msg_SetText(kRecoveryStoneQuestion, MsgFormat::YesNo); return false;
    case ItemId::HiddenSkillScroll: offerHiddenSkill(); return false;
    default: return false;
    }
}

}  // namespace

Pool<int, 4> ItemEff_nInfo{ItemEffWord::kNone, 0, 0, 0};
int g_hiddenSkillIndex = -1;

const SparkleFrame itemEffect_Info[4] = {
    {10, 422, 5, 5}, {19, 421, 8, 8}, {31, 420, 10, 10}, {45, 421, 8, 8}};

// Starting from zero bits puts the frame at 0. Done must be cleared too: left over from the last
// effect, it would let this one play without acting.
void ItemEff_Set(int kind, int opening) {
    uint32_t bits = 0;
    ItemEffWord::Kind::set(bits, kind);
    word() = static_cast<int>(bits);
    ItemEff_nInfo[ItemEffSlot::Opening] = opening;
    ItemEff_nInfo[ItemEffSlot::Done] = 0;
    DoPlaySound(kEffectStartSound);
}

void ItemEff_Draw(int x, int y) {
    if (word() == ItemEffWord::kNone) return;
    const int frame = frameOf();
    const int phase = frame / 2;
    // Frame 14 is phase 7. The description comes back and the word turns to kNone, so later calls
    // return at once until ItemEff_Set starts another effect.
    if (phase > kLastPhase) {
        Desc_bOn = 1;
        g_itemLinks.refreshDescription();
        word() = ItemEffWord::kNone;
        return;
    }
    // It acts on an even frame of the game, or at the latest on the phase's last frame.
    const bool lastOfPhase = frame % 2 == 1;
    // Frame 8 acts if the game frame is even; if it was odd, frame 9 acts whatever the game frame
    // is. Done stops frame 9 from acting a second time.
    if (phase == kActingPhase && !ItemEff_nInfo[ItemEffSlot::Done] &&
        (g_nCurrentFrame % 2 == 0 || lastOfPhase)) {
        ItemEff_nInfo[ItemEffSlot::Done] = 1;
        perform();
    }
    drawSparkles(x, y, phase);
    setFrame(frame + 1);
}

int Item_Use(int item) {
    if (!Item_IsIndex(item)) return 1;
    // Noted first because applyUse can free the record, as it does with the last stat stone.
    const int id = Item_GetItemData(item);
    const bool used = applyUse(item);
    if (used && isPotion(id)) {
        Pause_Begin();
        // A cool time of 5 puts Potion_nTime 5000 past the current time. A potion that helped
        // nobody does not get here, so it starts no wait and is not consumed.
        Potion_nTime = g_nCurrentTime + Potion_nCoolTime * 1000;
        if (id <= ItemId::ManaPotionLarge) DoPlaySound(kPotionSound);
    }
    if (used) {
        g_itemLinks.refreshDescription();
        Item_Consume(item);
    }
    return 1;
}
