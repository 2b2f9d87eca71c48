#include "game/world/game_state.h"

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/equipment.h"
#include "game/character/experience.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/combat/action_objects.h"
#include "game/data/ids/items.h"
#include "game/data/ids/services.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/item/crafting.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/item/item_use.h"
#include "game/item/map_items.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/overlay/overlay.h"
#include "game/save/prefs.h"
#include "game/save/save_game.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "game/story/dialogue_procs.h"
#include "game/story/event_script.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/story/quests.h"
#include "game/story/shops.h"
#include "game/touch/scroll_object.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/game_menu.h"
#include "game/ui/info_popup.h"
#include "game/ui/list_builders.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/camera.h"
#include "game/world/deaths.h"
#include "game/world/game_screen.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "game/world/map_search.h"
#include "game/world/mini_map.h"
#include "game/world/quest_state.h"
#include "game/world/spawner.h"
#include "game/world/world_map.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "runtime/clock.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/strings.h"

int nGameState = kNoGameState;
int Map_nID = -1;
int Map_nRepaint = 0;
int Evt_nEvent = -1;
int pSelectedCharacter = -1;
int Pause_nTime = 0;
int g_nSelectedNPC = -1;
int State_nParam = 0;
int NPC_nFuncType = 0;
int Deal_nInvenType = 0;

namespace {

/// The NPC that turns every talk away (its face serves the online gate).
constexpr int kSilentNpc = 6;
/// The quest that asks for a companion to be recruited.
constexpr int kRecruitQuest = 14;
/// The tile a creation hero stands on.
constexpr int kTile = 32;
/// How long an info message that outlived the pause stays after the return.
constexpr int kInfoGraceMs = 800;
/// The rows of the class-action table, scanned for a new hero's class.
constexpr int kClassActRows = 12;
/// The shortcut slot the starting potions go to.
constexpr int kPotionShortcut = 4;
constexpr int kStartingPotions = 3;
/// A saved item shortcut names its bag and slot as bag x 32 + slot; 255 means no bag.
constexpr int kSavedBagShift = 5;
constexpr int kSavedSlotMask = 31;

constexpr int kNetTaskOnlineGate = 1004;
/// The line a hero says on joining the party.
constexpr int kTextJoined = 12;
constexpr int kDisconnectLoadFailed = 2010;

/// Game-server commands sent from the service entries.
constexpr int kCmdStorageList = 17;
constexpr int kCmdSiegeInfo = 83;

// ---------------------------------------------------------------------------------------------
// Leaving and entering the field

void freeInfoSlot(int slot) {
    infomsgPool[slot].packed = -1;
}

void resetNpcScroll() {
    if (g_pNPCKey) g_pNPCKey->__Finalize(g_pNPCKey);
}

void leaveField(int newState) {
    for (int slot = 0; slot < kInfoSlots; ++slot) freeInfoSlot(slot);
    Pause_Begin();
    if (newState == GAMESTATE_MENU) Hero_nIndex = pSelectedCharacter;
}

void enterField(int old) {
    freeInfoSlot(kInfoBalloon);
    if (old != GAMESTATE_EVENT && charPool.contains(pSelectedCharacter)) {
        const CharRecord& hero = charPool[pSelectedCharacter];
        if (Map_GetItem(hero.tileX, hero.tileY))
            InfoMsg_Create(kInfoBalloon, InfoKind::kItems, MediaHandle{}, hero.tileX, hero.tileY,
                           InfoAnchor::kTile);
    }
    g_nSelectedNPC = -1;
    Map_nRepaint = 0;
    Pause_End();
    resetNpcScroll();
    // The field never runs under the menu's view. It may be left open by a way out of the menu
    // that passes another state first (a service that is only online shows its notice, and OK on
    // that returns here); open over the field it would keep the menu key and button from opening
    // the menu again, while nothing of it shows.
    if (GetUIViewOpen()) SetUIViewOpen(0);
    if (old == GAMESTATE_MENU) SetSelectedCharIndex(Hero_nIndex);
}

// ---------------------------------------------------------------------------------------------
// Entry actions. Each answers true when the state stays as it was (a nested change may already
// have moved it on), false when the new state is to be recorded.

bool enterCreate() {
    Create_Init();
    Char_SetLocation(Create_nClass, kCreationTileX, kCreationTileY);
    return false;
}

bool enterStart() {
    if (InitGame(1) == 1) {
        nGameState = GAMESTATE_FIELD;
        ChangeGameState(GAMESTATE_FIELD);
        return true;
    }
    if (Net_nState != 0) {
        Net_Disconnect(kDisconnectLoadFailed);
    } else {
        SetCurrentState(ShellState::MainMenu, kNoGameState);
        Msg_SetText(Text::SaveOrLoadFailed, MsgFormat::TouchToClose);
    }
    return true;
}

bool enterMenu() {
    DoStopSound(SoundId::Not);
    Menu_Init(MenuPage::TabBar);
    return false;
}

/// The talk list of the selected NPC; a single choice or a lone gossip line opens its page at once.
bool enterNpcTalk() {
    int next = -1;
    if (NPC_MakeDlgList(g_nSelectedNPC) == 0) {
        const int line = Gossip_GetDlg(g_nSelectedNPC);
        if (line == -1) return true;
        State_nParam = NPCDlg_Set(TalkOption::Gossip, 0, line);
        next = GAMESTATE_TEXT_PAGE;
    } else if (Text_bOptOn == 0) {
        switch (NPCDlg_GetType(State_nParam)) {
        case TalkOption::Quest: next = GAMESTATE_NPC_QUEST; break;
        case TalkOption::TextPage:
        case TalkOption::Notice: next = GAMESTATE_TEXT_PAGE; break;
        case TalkOption::Service: next = GAMESTATE_NPC_FUNC; break;
        case TalkOption::Dialogue: next = GAMESTATE_DLGPROC; break;
        default: break;
        }
    }
    DoPlaySound(SoundId::MenuOP2);
    if (next != -1) {
        ChangeGameState(next);
        return true;
    }
    resetNpcScroll();
    NPC_ChangeState(0);
    UI_SetCoord(184, 184, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    Text_SetType(2, UI_nW + 80, UI_nH / (GetFontHeight() + 5), 2, 1, 0);
    Text_SetString();
    return false;
}

bool enterNpcPage() {
    NPC_MakeDlg(State_nParam);
    return false;
}

bool refuse(Text text) {
    Msg_SetText(text, MsgFormat::TouchToClose);
    return true;
}
bool ask(Text text) {
    Msg_SetText(text, MsgFormat::YesNo);
    return true;
}

/// Pays a party price; false (with the message) when the money does not reach it.
bool pay(int priceKind) {
    const int price = Party_GetPrice(priceKind);
    if (Inven_GetMoney() < price) return false;
    Inven_AddMoney(-price);
    Key_ResetActive();
    return true;
}

bool inGuild() {
    return (static_cast<uint32_t>(Net_nGuildInfo) >> 31) != 0;
}

/// The waiting hero in Hero_nIndex joins the party and steps into the field.
bool joinParty() {
    const int row = Hero_nIndex;
    if (Party_GetCount() > 2) return refuse(Text::PartyFull);
    if (StrLen(Hero_strName[row]) == 0) {
        StrCpy(Msg_strInput, Class_strName[charPool[row].heroClass]);
        Msg_SetText(Text::NamePrompt, MsgFormat::TextField);
        return true;
    }
    if (Party_Add(row) != 1) return true;
    Map_SetObject(MapObject::kCharacter, row, charPool[row].tileX, charPool[row].tileY);
    ChangeGameState(GAMESTATE_FIELD);
    InfoMsg_Create(kInfoBalloon, InfoKind::kText, TextStr_strText[kTextJoined], row, 0,
                   InfoAnchor::kCharacter);
    if (QuestWord::State::get(Quest_nData[kRecruitQuest]) == QuestState::Running)
        QuestWord::State::set(Quest_nData[kRecruitQuest], QuestState::GoalReached);
    const int face = CharImg_GetHeroIndex(row);
    CharFaceImg_Load(row, face == -1 ? charPool[row].heroClass : face);
    return true;
}

bool enterService() {
    freeInfoSlot(kInfoBalloon);
    NPC_ChangeState(0);
    // The cursor starts on bag 0, slot 0 of the service's screen, with no source.
    uint32_t& cursor = reinterpret_cast<uint32_t&>(Cursor_nInfo);
    CursorWord::Slot::set(cursor, 0);
    CursorWord::Bag::set(cursor, 0);
    CursorWord::Source::set(cursor, 0);
    Deal_nInvenType = 0;
    NPC_nFuncType = NPCDlg_GetID(State_nParam);
    switch (NPC_nFuncType) {
    case NpcFunc::ShopWeapons:
    case NpcFunc::ShopArmour:
    case NpcFunc::ShopConsumables:
    case NpcFunc::Stall:
        Text_bPageCompleted = 1;
        InitButtonTouchState();
        Desc_bOn = 0;
        Deal_MakeArrayInit(NPC_nFuncType);
        return false;
    case NpcFunc::Inn:
        if (Inven_GetMoney() < Party_GetPrice(0)) return refuse(Text::NotEnoughMoney);
        pay(0);
        return false;
    case NpcFunc::HeroSeal:
        Seal_MakeArray();
        g_selectHero_Recruit = 0;
        if (Array_nCount == 0)
            NPC_ChangeState(SealPage::NoSeal);
        else
            NPC_ChangeState(CharMan_GetPlayerCount() < kPlayerRows ? SealPage::List : SealPage::PartyFull);
        return false;
    case NpcFunc::Crafting:
        // The animation's pictures are loaded outside the drawing under way.
        TKX_grpEnd();
        Mix_Open();
        TKX_grpBegin();
        return false;
    case NpcFunc::HeroEquipment:
        nGameSubState = 1;
        CursorWord::Slot::set(reinterpret_cast<uint32_t&>(Cursor_nInfo), 0);
        CursorWord::Source::set(reinterpret_cast<uint32_t&>(Cursor_nInfo), 1);
        return false;
    case NpcFunc::HeroSkills:
        nGameSubState = 4;
        Skill_MakeArray(Hero_nIndex, 2);
        return false;
    case NpcFunc::Recruit: return joinParty();
    case NpcFunc::SendAway: return ask(Text::SendHeroAwayQuestion);
    case NpcFunc::Revive:
        if (Party_GetDeadCount() < 1) return refuse(Text::NobodyToRevive);
        if (Inven_GetMoney() < Party_GetPrice(1)) return refuse(Text::NotEnoughMoney);
        pay(1);
        return false;
    case NpcFunc::ServerStorage:
        Array_nCount = 0;
        Net_nPage = 0;
        Net_nType = 0;
        Net_Send(kCmdStorageList, 0);
        return true;
    case NpcFunc::OnlineService: return ask(Text::GemPurchaseQuestion);
    case NpcFunc::MarketBuy:
    case NpcFunc::MarketSell:
        nGameSubState = NPC_nFuncType == NpcFunc::MarketBuy ? 0 : 3;
        ChangeGameState(GAMESTATE_TRADE);
        return true;
    case NpcFunc::NetworkShop:
        g_NetworkShopTab = 0;
        NetDeal_MakeShop();
        Desc_bOn = 0;
        Desc_SetRepaint(0);
        return false;
    case NpcFunc::Arena: return ask(Text::ArenaFeeQuestion);
    case NpcFunc::SiegeAttack:
    case NpcFunc::SiegeDefend:
        Array_Init();
        nGameState = GAMESTATE_FROZEN;
        if (!inGuild()) {
            Msg_SetText(Text::NeedsGuild, MsgFormat::TouchToClose);
        } else {
            Net_nType = NPC_nFuncType == NpcFunc::SiegeAttack ? 1 : 2;
            Net_Send(kCmdSiegeInfo, 0);
        }
        return true;
    case NpcFunc::GuildFound:
        if (inGuild()) return refuse(Text::AlreadyInGuild);
        return false;
    case NpcFunc::TradeIn:
        if (Inven_FindItem(ItemId::FestivalCoin) != -1) return ask(Text::FestivalCoinQuestion);
        return refuse(Text::NeedsFestivalCoin);
    case NpcFunc::Portal:
        Party_nReturn = -1;
        Portal_MakeText();
        return false;
    case NpcFunc::SiegeStatus:
        Net_nType = 3;
        Net_Send(kCmdSiegeInfo, 0);
        return true;
    case NpcFunc::OnlineGate: Net_nNextTask = kNetTaskOnlineGate; return ask(Text::ConnectQuestion);
    default: return NPC_nFuncType >= kNpcFuncCount;
    }
}

bool enterQuestDescription() {
    if (Array_nIndex != -1) Quest_SetDesc(Array_nList[Array_nIndex], 1, 1);
    UI_nCursor = 0;
    return false;
}

bool enterWorldMap() {
    g_nWorldMapOpenTick = 0;
    const int place = PartyInfo::WorldMapPlace::get(Party_nInfo);
    g_nWorldMapPos = g_nWorldMapMyPos = place;
    // Until a listed map has been loaded the party is on no place of the world map.
    g_nWorldMapName = place >= 0 && place < kWorldPlaces ? static_cast<int>(MiniMap_nMap[place]) : -1;
    return false;
}

bool runEntry(int newState) {
    switch (newState) {
    case GAMESTATE_CREATE: return enterCreate();
    case GAMESTATE_START: return enterStart();
    case GAMESTATE_MENU: return enterMenu();
    case GAMESTATE_NPC_TALK: return enterNpcTalk();
    case GAMESTATE_NPC_QUEST:
    case GAMESTATE_TEXT_PAGE:
    case GAMESTATE_DLGPROC: return enterNpcPage();
    case GAMESTATE_NPC_FUNC: return enterService();
    case GAMESTATE_QUEST_DESC: return enterQuestDescription();
    case GAMESTATE_GAMEOVER: DoPlaySound(SoundId::GameOver); return false;
    case GAMESTATE_EVENT: Evt_Begin(); return false;
    case GAMESTATE_MAIL: Mail_Init(nGameSubState); return false;
    case GAMESTATE_TRADE: NetDeal_Init(); return false;
    case GAMESTATE_REGISTER: StrCpy(Net_strUser, Symbol_strText[static_cast<int>(Sym::Empty)]); return false;
    case GAMESTATE_LOGIN:
        nGameSubState = 0;
        Msg_SetText(Text::GuildWelcome, MsgFormat::TouchToClose);
        return false;
    case GAMESTATE_CASTLE: UI_nCursor = 0; return false;
    case GAMESTATE_NET_MONEY: NetMoney_Init(); return false;
    case GAMESTATE_GUILD: Guild_Init(nGameSubState); return false;
    case GAMESTATE_WORLDMAP: return enterWorldMap();
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// InitGame

void resetGameWorld() {
    InitializeUIView();
    Cursor_nInfo = 0;
    Cursor_nSaveInfo = 0;
    Cursor_nMoveItem = -1;
    Cursor_nCount = 0;
    g_nMonster = -1;
    Save_nConnectCnt = 0;
    Save_nLastmailIndex = -1;
    Talk_nInfo = -1;

    PMenu_Init();
    Effect_Init();
    DlgProc_Init();
    InfoMsg_Init();
    ItemEff_nInfo.fill(-1);
    CharImg_InitGame();
    StrCpy(Text_strData, Symbol_strText[static_cast<int>(Sym::Empty)]);
    Text_pstrData = &Text_strData;

    CharMan_Init();
    // The grid of the last map still names the characters just freed.
    Map_InitObject();
    Party_Init();
    ItemMan_Init();
    Inven_Init();
    ActMan_Init();
    NPCMan_Init();
    QuestMan_Init();
    ItemMap_Init();
    Evt_nState.fill(0);
    Evt_bSkip = 0;
    Evt_nEvent = -1;
    NPCLoc_Init();
    Focus_Init();
    // Nothing of the last game may show in the next: its spawn points, target frame, mini-map
    // picture and world-map cursor. The map load that follows builds them anew.
    Spawner_Reset();
    Deaths_Reset();
    MiniMap_Reset();
    WorldMap_Reset();
    // The skill marks time their blink by the tick counter that the game screen reads.
    g_prevSkilTime = GetTick(0);
}

/// A saved item shortcut holds a bag position; it is bound to the item now lying there, or cleared
/// when the position is empty or lies outside the bags.
void bindItemShortcuts() {
    for (int row = 0; row < kPlayerRows; ++row) {
        if (charPool[row].isFree()) continue;
        for (int slot = 0; slot < kShortcutSlots; ++slot) {
            uint32_t& word = playerData[row].shortcuts[slot];
            if (word == SCKeyWord::kEmpty || SCKeyWord::Kind::get(word) != SCKeyKind::Item) continue;
            const int pos = SCKeyWord::Id::get(word);
            const int bag = pos >> kSavedBagShift, cell = pos & kSavedSlotMask;
            const int item = bag < kBagCount && cell < kBagSlots ? Inven_nItem[bag][cell] : -1;
            if (item == -1)
                word = SCKeyWord::kEmpty;
            else
                Player_PutSCKey(row, slot, SCKeyKind::Item, item);
        }
    }
}

/// Members who are in play but were saved without a tile stand near the controlled hero.
void placeUnplacedMembers() {
    if (!charPool.contains(pSelectedCharacter)) return;
    const CharRecord& hero = charPool[pSelectedCharacter];
    for (int slot = 0; slot < 3; ++slot) {
        const int row = nPlayerList[slot];
        if (row == -1 || charPool[row].isFree()) continue;
        if (charPool[row].has(CharState::Dead) || charPool[row].tileX != -1) continue;
        int x = 0, y = 0;
        if (Map_FindBestLoc(hero.tileX, hero.tileY, 2, x, y)) Char_SetLocation(row, x, y);
    }
}

bool loadGame() {
    if (Save_Do(SaveKind::kLoad, SaveSlot_nIndex) == 0) return false;
    if (Map_nID == 0) Map_LoadHero();
    bindItemShortcuts();
    QuestGen_Load();
    NPCLoc_Load();
    placeUnplacedMembers();
    Evt_nEvent = Evt_CheckAll();
    g_SkillFlag = 1;
    return true;
}

bool newGame() {
    Map_nID = -1;
    ItemMan_Init();
    const int row = CharMan_CreatePlayer(Create_nClass, Create_nStatus, 1, true, -1, -1);
    if (row == -1) return false;
    const int heroClass = charPool[row].heroClass;
    for (int k = 0; k < kClassActRows; ++k)
        if (ClassAct_nClass[k] == heroClass) Char_AddAction(row, ClassAct_nActData[k], 1, 1);
    CharRecord& hero = charPool[row];
    hero.avatarParts.fill(-1);
    for (int id : Class_BaseItem[heroClass].records) {
        const int item = ItemMan_Produce(id, 0, 0);
        // An item the hero cannot put on would lie nowhere and be lost at the first save.
        if (item != -1 && !Char_WearItem(row, item, true)) ItemMan_Dellocate(item);
    }
    Save_nMainPlayer = row;
    Party_Set(row, 0);
    SetSelectedCharacter(0);
    Bag_nItem[0] = ItemMan_Produce(ItemId::Satchel12, 0, 1);
    Bag_nItem[kMaterialBag] = ItemMan_Produce(ItemId::Satchel12, 0, 1);
    Inven_SetItem(0, InvenPos::kMoney, ItemMan_Produce(ItemId::Money, 0, 1));
    plazaNewGameReward();
    ItemMan_ProduceSave(ItemId::HealthPotionSmall, 0, 0, kStartingPotions);
    const int potions = Inven_FindItem(ItemId::HealthPotionSmall);
    if (potions != -1) Player_PutSCKey(row, kPotionShortcut, SCKeyKind::Item, potions);
    for (int k = 0; k < Equip::kSlots; ++k)
        if (hero.equipment[k] != -1) Char_InfluenceFromItem(row, hero.equipment[k], k, true);
    Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
    Char_SetAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MaxMp));
    hero.experience = 0;
    hero.skillPoints = 0;
    return true;
}

void readyForPlay() {
    S_bKeyPressed = 0;
    Time_nAttrRegen = 0;
    Menu_nTab = 0;
    Map_nRepaint = 0;
    Deal_nTab = 1;
    for (int slot = 0; slot < kNpcPoolSize; ++slot)
        if (NPC_GetNPCData(slot) != 255) NPC_InitState(slot);
    Msg_InitBox();
    Hero_nIndex = -1;
    Popup_nType = -1;
    KeySet_Create(tSaveVariable[Pref::KeyLayout]);
    g_MinimapState = 0;
}

}  // namespace

void ChangeGameState(int newState) {
    const int old = nGameState;
    g_SaveLCD = 0;
    if (newState == GAMESTATE_NPC_TALK && g_nSelectedNPC != -1 && NPC_GetObjectType(g_nSelectedNPC) == 0 &&
        NPC_GetNPCData(g_nSelectedNPC) == kSilentNpc)
        return;
    if (old == GAMESTATE_FIELD && newState != GAMESTATE_FIELD) leaveField(newState);
    if (old != GAMESTATE_FIELD && newState == GAMESTATE_FIELD) enterField(old);
    if (old == GAMESTATE_NPC_FUNC && NPC_nFuncType == NpcFunc::Crafting) FreeMixEffectResource();
    Desc_SetRepaint(1);
    if (runEntry(newState)) return;
    nGameState = newState;
    g_nCurrentFrame = 0;
}

int InitGame(int mode) {
    resetGameWorld();
    if (mode == 1 ? !loadGame() : !newGame()) return 0;
    readyForPlay();
    return 1;
}

int SetSelectedCharacter(int slot) {
    if (slot < 0 || slot > 2) return 0;
    const int row = nPlayerList[slot];
    if (row == -1 || !charPool.contains(row)) return 0;
    CharRecord& hero = charPool[row];
    if (hero.has(CharState::Dead) || hero.kind != CharKind::Player) return 0;
    nSelectedCharacter = row;
    pSelectedCharacter = row;
    nSelectedCharIndex = slot;
    if (hero.tileX != -1 && nGameState != GAMESTATE_MENU) {
        const int tx = hero.tileX * kTile + kTile / 2, ty = hero.tileY * kTile + kTile / 2;
        if (hero.currentAction == hero.actionSlots[ActSlot::kWalk]) {
            if (Focus_bMove == 1) Focus_ResetMove();
            Char_SetAction(row, hero.actionSlots[ActSlot::kStand], -1);
            S_bKeyPressed = 0;
            bKeyReleased = 1;
            Map_nRepaint = 0;
            Focus_SetLocation(tx, ty);
        } else {
            Focus_SetMoveByCnt(Focus_nX, Focus_nY, tx, ty, 2);
        }
        Target_CheckChanged(hero.target);
    }
    Desc_SetRepaint(1);
    return 1;
}

void SetSelectedCharIndex(int row) {
    for (int slot = 0; slot < 3; ++slot) {
        if (nPlayerList[slot] == row) {
            SetSelectedCharacter(slot);
            return;
        }
    }
}

void SetNextSelectedCharacter() {
    for (int step = 1; step <= 3; ++step)
        if (SetSelectedCharacter((nSelectedCharIndex + step) % 3) == 1) return;
}

void NetQuest_Check(int quest) {
    if (quest < 0 || quest >= kQuestCount) return;
    if (QuestWord::State::get(Quest_nData[quest]) != QuestState::Running) return;
    ItemMan_ProduceSave(QuestC_nOption[QuestData_nCBegin[quest]], 0, 0, 1);
    Save_Do(SaveKind::kSave, SaveSlot_nIndex);
}

void Pause_Begin() {
    Pause_nTime = g_nCurrentTime;
}

void Pause_End() {
    const int away =
        static_cast<int>(static_cast<uint32_t>(g_nCurrentTime) - static_cast<uint32_t>(Pause_nTime));
    for (int row = 0; row < kCharPoolSize; ++row)
        if (!charPool[row].isFree()) Char_AddPauseTime(row, away);
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        InfoMsg& msg = infomsgPool[slot];
        if (msg.packed != -1 && msg.endTime < g_nCurrentTime + kInfoGraceMs)
            msg.endTime = g_nCurrentTime + kInfoGraceMs;
    }
    ActObjMan_AddPauseTime(away);
    Time_nAttrRegen += away;
    Gen_nCheckTime += away;
}

int Sys_GetCurrentTime() {
    g_nCurrentFrame = g_nCurrentFrame == 0x7FFFFFFF ? 0 : g_nCurrentFrame + 1;
    return GetTick(0);
}

void Event_Skip() {
    // A movie has ended: pass over it and the captions after it.
    Evt_bSkip = 1;
    Evt_Process();
}

void GameState_Reset() {
    nGameState = kNoGameState;
    Map_nRepaint = 0;
    Evt_nEvent = -1;
    pSelectedCharacter = -1;
    Pause_nTime = 0;
    g_nSelectedNPC = -1;
    State_nParam = 0;
    NPC_nFuncType = 0;
    Deal_nInvenType = 0;
}
