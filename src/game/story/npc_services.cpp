/*
 * Runs the services that NPCs, chests and portals offer, one at a time, chosen by NPC_nFuncType.
 * Keys enter through NPC_PressKeyFunc and frames through NPC_ProcessFunc, and each hands over to
 * the handler of the current service. NPC_ChangeState sets the page or step in NPC_nState and
 * restarts NPC_nFrame, by which the inn and the revival time themselves. A service ends by
 * changing the game state, mostly back to the field, or to the talk list for the equipment and
 * skill pages. An open message box halts the frame work but not the keys.
 */
#include "game/story/npc_services.h"

#include <span>
#include <string>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/character_update.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/online/backup_screens.h"
#include "game/online/connection.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_talk.h"
#include "game/story/shops.h"
#include "game/ui/input_form.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/field_tick.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"
#include "runtime/strings.h"

// The page or step of the running service. Its meaning depends on NPC_nFuncType: a SealPage for
// the hero seals, a SendAwayStep for a hero sent away.
int NPC_nState = 0;
// Raised by NPC_ProcessFunc before the service runs, so a service sees 1 on its first frame after
// NPC_ChangeState.
int NPC_nFrame = 0;
int g_selectHero_Recruit = 0;
// The Portal row being travelled to. While it is kNone the destination list still takes keys and
// travel does nothing.
int Party_nReturn = kNone;

namespace {

/// Frames of the services that end by themselves.
constexpr int kRestFrames = 16;
// Compared for equality, so the revival happens on one frame; the service itself runs on until
// kReviveFrames has passed.
constexpr int kReviveAtFrame = 9;
constexpr int kReviveFrames = 16;
// The two portal times count in g_nCurrentFrame, which portalKeys sets to 0 on the choice, and not
// in NPC_nFrame.
constexpr int kPortalMoveFrame = 19;
constexpr int kPortalFrames = 30;
/// A hero sent away who has not reached the door by then leaves where it stands.
constexpr int kSendAwayMaxFrames = 400;

/// Buffs of kind 0 that a night at the inn washes off.
constexpr int kRestDispelCount = 5;
/// The waiting hero's equipment: 2 columns of 4 slots.
constexpr int kEquipColumns = 2, kEquipRows = 4;

/// The chest roll: a bonus of a fifth of the opener's luck, and more for the class that picks locks.
constexpr int kChestLuckStat = static_cast<int>(Stat::Luck);
// Integer division: a luck of 23 adds 4 to the roll, and a luck below 5 adds nothing.
constexpr int kChestLuckDivisor = 5;
constexpr int kLockpickClass = 3;
constexpr int kLockpickBonus = 2;

/// The drop events of a chest's own data id (DropEvt kind 1).
constexpr int kDropOfNpc = 1;

/// The pages of the online screens that the market, money and guild services open.
constexpr int kMarketPageBuy = 0, kMarketPageSell = 3;
// Passed on in nGameSubState, which tells the opened screen its page.
constexpr int kGuildPageJoin = 0, kGuildPageMembers = 1, kGuildPageManage = 2;

/// The option selected in the talk list when the service opened, to be selected again on return.
int g_talkOption = 0;
/// Frames the hero sent away has walked.
int g_walkFrames = 0;

void backToField() {
    ChangeGameState(GAMESTATE_FIELD);
}

// The state is read back after the change, so the option is selected only when the talk screen has
// really been entered.
void backToTalk() {
    ChangeGameState(GAMESTATE_NPC_TALK);
    if (nGameState == GAMESTATE_NPC_TALK) Text_SetOptSIndex(g_talkOption);
}

/// The text box takes the key; cancel or OK that it does not use return to the field.
void textKeys(int key) {
    if (Text_PressKey(key) == 1) return;
    if (key == GameKey::Back || key == NPC_OkKey()) backToField();
}

void showInfo(Text text) {
    InfoMsg_Create(kInfoBand, InfoKind::kText, TextStr_strText[text], kNone, kNone, kNone);
}

// The hero-seal service.

bool onlineOnlySeal(int item) {
    // An index that is no item gives kNone, which matches neither id, so the answer is false.
    const int id = Item_IsIndex(item) ? itemPool[item].dataId() : kNone;
    return id == ItemId::HeroBadge || id == ItemId::HeroBadgeBox;
}

/// One seal is used up: a piece of a stack, or the whole item, whose record is then freed (out of
/// the bags it would be lost to the pool).
bool takeOneSeal(int seal) {
    // A stack of 3 becomes 2 and keeps its record. A count of 1 or less takes the item out of the
    // bags and frees it.
    const int pieces = Item_GetCumCount(seal);
    if (pieces > 1) {
        Item_SetCumCount(seal, pieces - 1);
        return true;
    }
    // The record is freed only after the bags have let go of the item; freeing it first could
    // leave a bag slot pointing at a free record.
    if (Inven_Remove(seal) != 1) return false;
    ItemMan_Dellocate(seal);
    return true;
}

// Uses the seal under the list cursor. The hero is created before the seal is taken, so a failed
// creation costs nothing and leaves the list open.
void useSeal() {
    if (!Array_nList.contains(Array_nIndex)) return;
    const int seal = Array_nList[Array_nIndex];
    if (Net_nState == NetState::Offline && onlineOnlySeal(seal)) {
        Msg_SetText(Text::SealNeedsOnline, MsgFormat::TouchToClose);
        return;
    }
    const int hero = Char_CreateHero(Save_nMainPlayer, seal);
    if (hero == kNone) return;
    // Set before the change to the Joined page, because NPC_ChangeState reads it to choose between
    // the named and the ordinary hero's text.
    Hero_nIndex = hero;
    if (!takeOneSeal(seal)) {
        backToField();
        return;
    }
    Net_AddCount();
    // While online, the slot just saved is backed up with the reason of a hero called by seal; a
    // save that failed left the old file, which must not go up in its place.
    if (Save_Do(SaveKind::kSave, SaveSlot_nIndex) != 0)
        SaveSelect_AutoUpload(SaveSlot_nIndex, BackupReason::NpcService);
    Save_SetAutoSaveType(2);
    NPC_ChangeState(SealPage::Joined);
}

// Back leaves from any page. The list page moves the cursor or uses a seal; the message pages hand
// their keys to the text box.
void sealKeys(int key) {
    if (key == GameKey::Back) {
        backToField();
        return;
    }
    if (NPC_nState != SealPage::List) {
        textKeys(key);
        return;
    }
    if (key == NPC_OkKey())
        useSeal();
    else
        Array_MoveIndex(key);
}

void equipmentKeys(int key) {
    if (key == GameKey::Back) {
        backToTalk();
        return;
    }
    // The cursor word packs more than the slot, so the slot is taken out, moved over the 2 by 4
    // grid and written back without disturbing the other bits.
    int slot = CursorWord::slot(Cursor_nInfo);
    if (Cursor_Move(key, slot, kEquipColumns, kEquipRows) != 1) return;
    uint32_t word = static_cast<uint32_t>(Cursor_nInfo);
    CursorWord::Slot::set(word, static_cast<uint32_t>(slot));
    Cursor_nInfo = static_cast<int>(word);
}

void skillKeys(int key) {
    if (key == GameKey::Back) {
        backToTalk();
        return;
    }
    if (Array_MoveIndex(key) != 1) return;
    // Empty entries hold no skill: step over them the same way.
    for (int tries = 1;
         tries < Array_nCount && Array_nList.contains(Array_nIndex) && Array_nList[Array_nIndex] == kNone;
         ++tries)
        Array_MoveIndex(key);
}

// Once a destination is chosen all keys are ignored, so neither a second choice nor a cancel can
// interrupt the journey that travel carries out.
void portalKeys(int key) {
    if (Party_nReturn != kNone) return;
    if (Text_PressKey(key) == 1) return;
    const bool ok = key == NPC_OkKey();
    // OK on a list without options closes it like Back, since there is no value to look up.
    if (key == GameKey::Back || (ok && Text_nOptCount <= 0)) {
        backToField();
        return;
    }
    if (!ok) return;
    // The option's value goes through NPCDlg_GetID to become the Portal row that travel reads.
    Party_nReturn = NPCDlg_GetID(TextOpt_GetValue(Text_nOptSIndex));
    g_nCurrentFrame = 0;
}

// Per-frame work.

void rest() {
    if (NPC_nFrame <= kRestFrames) return;
    for (const int row : nPlayerList) {
        if (row == kNone || charPool[row].has(CharState::Dead)) continue;
        Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
        Char_SetAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MaxMp));
        Char_Action_Dispell(row, row, kRestDispelCount, 0);
        Char_FreeEffect(row);
    }
    backToField();
    showInfo(Text::Rested);
    Key_SetActive();
}

// Dead members rise on frame 9 at the selected character's tile and facing, with full HP and MP.
// Without a valid selected character nobody is revived, but the service still ends on frame 17.
void revive() {
    if (NPC_nFrame == kReviveAtFrame && charPool.contains(pSelectedCharacter)) {
        const CharRecord& at = charPool[pSelectedCharacter];
        for (const int row : nPlayerList)
            if (row != kNone && charPool[row].has(CharState::Dead))
                Char_Revive(row, at.tileX, at.tileY, at.direction, Char_GetAttribute(row, Attr::MaxHp),
                            Char_GetAttribute(row, Attr::MaxMp));
    }
    if (NPC_nFrame <= kReviveFrames) return;
    backToField();
    Key_SetActive();
}

// The walk is over when another action has replaced it, when the hero stands on its destination,
// or when it has taken more than 400 frames. The frame limit keeps a blocked hero from holding the
// service open.
bool walkEnded(const CharRecord& hero) {
    return hero.currentAction != hero.actionSlots[ActSlot::kWalk] ||
           (hero.tileX == hero.destX && hero.tileY == hero.destY) || g_walkFrames > kSendAwayMaxFrames;
}

// Works in two steps: the hero walks to the door, then its cell and its character row are given
// up. Because NPC_ChangeState only sets the step, the removal happens on the next frame.
void sendAway() {
    const int row = Hero_nIndex;
    if (!charPool.contains(row) || charPool[row].isFree()) {
        backToField();
        Key_SetActive();
        return;
    }
    CharRecord& hero = charPool[row];
    if (NPC_nState == SendAwayStep::Walking) {
        // True on the first frame only in the normal course: once the walk action is set, the
        // start is not repeated and g_walkFrames goes on counting.
        if (hero.pathIndex == 0 && hero.currentAction != hero.actionSlots[ActSlot::kWalk]) {
            Map_SetObject(MapObject::kCharacter, row, hero.tileX, hero.tileY);
            hero.destX = Hero_nX[0];
            hero.destY = Hero_nY[0];
            Char_SetAction(row, hero.actionSlots[ActSlot::kWalk], kNone);
            g_walkFrames = 0;
        }
        Char_ProcessOneFrame(row);
        ++g_walkFrames;
        if (walkEnded(hero)) NPC_ChangeState(SendAwayStep::Gone);
    } else if (NPC_nState == SendAwayStep::Gone) {
        // The cell is cleared only if it still holds this hero; otherwise another character that
        // took the tile would vanish from the grid.
        if (Map_GetObjectIDWithType(hero.tileX, hero.tileY, MapObject::kCharacter) == row)
            Map_ResetObject(hero.tileX, hero.tileY);
        // Comes after the grid work, which needs the hero's tile and row number.
        CharMan_Dellocate(row);
        Hero_nIndex = kNone;
        backToField();
        Key_SetActive();
    }
}

// A level below 1 is raised to 1 before the dice are thrown. On top of the dice, a luck of 23
// gives 4 and the lockpicking class 2 more, 6 in all.
int chestRoll(int row) {
    const CharRecord& c = charPool[row];
    int roll = Dice_Play(1, c.level() > 0 ? c.level() : 1, 2) +
               Char_GetStatus(row, kChestLuckStat) / kChestLuckDivisor;
    if (c.heroClass == kLockpickClass) roll += kLockpickBonus;
    return roll;
}

void openChest(int slot, int becomes) {
    // The drop is rolled before the data id changes, because the closed chest's id selects what
    // falls out.
    DropEvt_OnEvent(kDropOfNpc, NPC_GetNPCData(slot), NPC_GetLevel(slot), NPC_GetTileX(slot),
                    NPC_GetTileY(slot));
    NPC_SetNPCData(slot, becomes);
    // The slot now shows another NPC, so the mark of the old one must not stay on it.
    NPC_InitState(slot);
    backToField();
}

// A locked chest costs a key for each try, whether or not the lock gives way. Chests with any
// other data id skip the key and the roll and open at once.
void chest() {
    const int slot = g_nSelectedNPC;
    if (!npcPool.contains(slot)) {
        backToField();
        return;
    }
    if (NPC_GetNPCData(slot) == NpcId::LockedChest) {
        DoPlaySound(SoundId::TreasureLock);
        if (Inven_GetItemCount(ItemId::ChestKey) < 1) {
            showInfo(Text::ChestNeedsKey);
            backToField();
            return;
        }
        Inven_RemoveItem(ItemId::ChestKey, 1);
        // The lock holds only when the chest's level is above the roll: against level 10 a roll of
        // 10 opens it and a 9 does not. A missing character counts as a failed try, with the key
        // already spent.
        if (!charPool.contains(pSelectedCharacter) || NPC_GetLevel(slot) > chestRoll(pSelectedCharacter)) {
            showInfo(Text::ChestLockHeld);
            backToField();
            return;
        }
        showInfo(Text::ChestUnlocked);
        openChest(slot, NpcId::OpenedChest);
        return;
    }
    openChest(slot, NpcId::OpenedChest);
}

void container() {
    DoPlaySound(SoundId::Well);
    if (!npcPool.contains(g_nSelectedNPC)) {
        backToField();
        return;
    }
    openChest(g_nSelectedNPC, NpcId::OpenedCoffer);
}

void onlineOnly(int page) {
    // Set before the state change, so the page is already in place when the new state is entered;
    // openOnlineScreen keeps the same order.
    nGameSubState = page;
    ChangeGameState(GAMESTATE_FROZEN);
    Msg_SetText(Text::OnlineOnlyService, MsgFormat::TouchToClose);
}

void openOnlineScreen(int state, int page) {
    nGameSubState = page;
    ChangeGameState(state);
}

// Idle until portalKeys has set a valid destination. The party moves on frame 19, matched exactly
// so that the map is loaded once, and control returns to the field after frame 30.
void travel() {
    if (Party_nReturn == kNone || !Portal.contains(Party_nReturn)) return;
    if (g_nCurrentFrame == kPortalMoveFrame)
        CharMan_MoveToMap(Portal_nMap[Party_nReturn], Portal_nX[Party_nReturn], Portal_nY[Party_nReturn]);
    if (g_nCurrentFrame > kPortalFrames) backToField();
}
}  // namespace

void NPC_ChangeState(int state) {
    NPC_nState = state;
    NPC_nFrame = 0;
    // State None marks the opening of a service of any kind, which is why this stands before the
    // test for the seal service. The option has to be kept now, as later pages may change the text
    // box.
    if (state == SealPage::None) g_talkOption = Text_nOptSIndex;
    if (NPC_nFuncType != NpcFunc::HeroSeal) return;
    Text page = Text::SealNone;
    switch (state) {
    case SealPage::NoSeal: page = Text::SealNone; break;
    case SealPage::PartyFull: page = Text::SealPartyFull; break;
    case SealPage::Joined: {
        // A hero index outside the player data is treated as unnamed instead of being looked up.
        const bool named =
            playerData.contains(Hero_nIndex) && PlayerInfo::NamedHero::get(playerData[Hero_nIndex].info);
        page = named ? Text::SealNamedHeroJoined : Text::SealHeroJoined;
        break;
    }
    // The list page and the other states have no text of their own, so the text box is left
    // untouched.
    default: return;
    }
    StrCpy(Text_strData, TextStr_strText[page]);
    Text_pstrData = &Text_strData;
    // The layout gets no text as an argument, so the string and the pointer must be set before it.
    NPC_LayOutPage(TextDisplay::Typewriter);
}

// An open description has the first claim on a key; the service sees only what it does not use.
// Services without keys of their own, such as the inn or a chest, fall through to the text box.
void NPC_PressKeyFunc(int key) {
    if (Desc_PressKey(key) == 1) return;
    switch (NPC_nFuncType) {
    case NpcFunc::ShopWeapons:
    case NpcFunc::ShopArmour:
    case NpcFunc::ShopConsumables:
    case NpcFunc::NetworkShop:
    case NpcFunc::Stall: Deal_PressKey(key); break;
    case NpcFunc::Crafting: Mix_PressKey(key); break;
    case NpcFunc::HeroSeal: sealKeys(key); break;
    case NpcFunc::HeroEquipment: equipmentKeys(key); break;
    case NpcFunc::HeroSkills: skillKeys(key); break;
    case NpcFunc::Portal: portalKeys(key); break;
    default: textKeys(key); break;
    }
}

void NPC_ProcessFunc() {
    // Returning before the count is raised makes a message box a true pause: a timed service goes
    // on from the same frame when the box closes.
    if (Msg_bSet) return;
    ++NPC_nFrame;
    switch (NPC_nFuncType) {
    case NpcFunc::Inn: rest(); break;
    case NpcFunc::Crafting: Mix_Process(); break;
    case NpcFunc::SendAway: sendAway(); break;
    case NpcFunc::Revive: revive(); break;
    case NpcFunc::OnlineOnlyA: onlineOnly(kMarketPageBuy); break;
    case NpcFunc::OnlineOnlyB: onlineOnly(kMarketPageSell); break;
    case NpcFunc::Chest: chest(); break;
    case NpcFunc::Container: container(); break;
    case NpcFunc::OnlineMoney: openOnlineScreen(GAMESTATE_NET_MONEY, 0); break;
    case NpcFunc::GuildFound: openOnlineScreen(GAMESTATE_GUILD, kGuildPageJoin); break;
    case NpcFunc::GuildMembers: openOnlineScreen(GAMESTATE_GUILD, kGuildPageMembers); break;
    case NpcFunc::GuildManage: openOnlineScreen(GAMESTATE_GUILD, kGuildPageManage); break;
    case NpcFunc::Portal: travel(); break;
    default: break;
    }
}

// Answers 1 only while a message box is up during the chest service; a container does not count as
// one.
int NPC_GetTypeOpenBox() {
    return Msg_bSet && NPC_nFuncType == NpcFunc::Chest ? 1 : 0;
}

// Party_nReturn must go back to kNone and not 0, because any other value makes portalKeys ignore
// its keys.
void NpcServices_Reset() {
    NPC_nState = NPC_nFrame = 0;
    g_selectHero_Recruit = 0;
    Party_nReturn = kNone;
    g_talkOption = 0;
    g_walkFrames = 0;
}
