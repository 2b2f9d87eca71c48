#include "game/world/field_tick.h"

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/character_update.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/combat/action_objects.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/overlay/overlay.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/story/dialogue_procs.h"
#include "game/story/event_script.h"
#include "game/story/events.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/game_menu.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/camera.h"
#include "game/world/game_over.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "game/world/mini_map.h"
#include "game/world/spawner.h"
#include "game/world/world_map.h"
#include "runtime/clock.h"
#include "runtime/key_layout.h"

int Key_bActive = 0;
int S_bKeyPressed = 0;
int Time_nAttrRegen = 0;
int g_DoubleTouch = 0;
int g_targetAniFrame = -1;

namespace {

/// The world map opened from the field, as the mini-map button opens it.
constexpr int kMiniMapWorldMap = 2;
/// Game-menu pages opened from the field: by the menu key, and by itself after a long idle spell.
constexpr int kMenuFromKey = MenuPage::Skills;
constexpr int kMenuAuto = MenuPage::Hero;
/// The shortcut state of a potion still cooling down.
constexpr int kPotionCooling = SCKeyState::kCoolingDown;

/// The game menu is the menu overlay: opened by the menu key, the menu button or an idle spell, it
/// shows its view, through which alone the player can close it again.
void openMenuOverlay(int page) {
    if (GetUIViewOpen()) return;
    VP_UIsuspend(1);
    ChangeGameState(GAMESTATE_MENU);
    Menu_Init(page);
    SetUIViewOpen(1);
}

bool isRole(int key, int role) {
    return key == KeySet_nData[role];
}

bool isMoveKey(int key) {
    return isRole(key, kKeyRoleLeft) || isRole(key, kKeyRoleRight) || isRole(key, kKeyRoleUp) ||
           isRole(key, kKeyRoleDown);
}

bool onOnlineMatchMap() {
    return Map_nID == MapId::Arena || Map_nID == MapId::Siege || Map_nID == MapId::SiegeKeep;
}

/// The menu and the world map open from the field only while someone stands and no match is on.
bool mayLeaveField() {
    return Party_IsDeadAll(1) == 0 && !onOnlineMatchMap();
}

void pressField(int key) {
    for (int member = 0; member < 3; ++member) {
        if (isRole(key, kKeyRoleMember0 + member)) {
            SetSelectedCharacter(member);
            S_bKeyPressed = 0;
            return;
        }
    }
    if (isRole(key, kKeyRoleGameMenu)) {
        if (mayLeaveField()) openMenuOverlay(kMenuFromKey);
        return;
    }
    if (isRole(key, kKeyRoleWorldMap)) {
        if (mayLeaveField()) {
            g_MinimapState = kMiniMapWorldMap;
            ChangeGameState(GAMESTATE_WORLDMAP);
        }
        return;
    }
    S_bKeyPressed = 1;
    S_nKeyCode = key;
}

/// The list entry whose quest the description shows.
int listedQuest() {
    return Array_nIndex >= 0 && Array_nIndex < Array_nCount ? Array_nList[Array_nIndex] : -1;
}

/// Keys of the in-game states other than the field. Answers false when the key was used up so
/// that the description box must not see it.
bool pressState(int key) {
    switch (nGameState) {
    case GAMESTATE_CREATE: Create_PressKey(key); break;
    case GAMESTATE_MENU: Menu_PressKey(key); break;
    case GAMESTATE_NPC_TALK: NPC_PressKey(key); break;
    case GAMESTATE_NPC_QUEST:
        NPC_PressKeyQuest(key, NPCDlg_GetID(State_nParam), NPCDlg_GetParam(State_nParam));
        break;
    case GAMESTATE_TEXT_PAGE:
        if (Text_PressKey(key) == 1) return false;
        if (key == GameKey::Back || isRole(key, kKeyRoleOk)) ChangeGameState(GAMESTATE_FIELD);
        break;
    case GAMESTATE_NPC_FUNC: NPC_PressKeyFunc(key); break;
    case GAMESTATE_DLGPROC: DlgProc_PressKey(key); break;
    case GAMESTATE_QUEST_DESC: NPC_PressKeyQuest(key, listedQuest(), 1); break;
    case GAMESTATE_GAMEOVER: GameOver_PressKey(key); break;
    case GAMESTATE_EVENT: Evt_PressKey(key); break;
    case GAMESTATE_MAIL: Mail_PressKey(key); break;
    case GAMESTATE_NET_INVEN: NetInven_PressKey(key); break;
    case GAMESTATE_TRADE: NetDeal_PressKey(key); break;
    case GAMESTATE_REGISTER: Register_PressKey(key); break;
    case GAMESTATE_LOGIN: Login_PressKey(key); break;
    case GAMESTATE_CASTLE: Castle_PressKey(key); break;
    case GAMESTATE_NET_MONEY: NetMoney_PressKey(key); break;
    case GAMESTATE_GUILD: Guild_PressKey(key); break;
    case GAMESTATE_CASH_SHOP: CashItem_PressKey(key); break;
    case GAMESTATE_WORLDMAP:
        if (key == GameKey::Back) WorldMap_Close();
        break;
    default: break;
    }
    return true;
}

/// A request to the game server is on its way or being closed.
bool requestUnderWay() {
    return Net_nState != NetState::Offline && Net_nState != NetState::Idle;
}

/// Field play opens the game menu by itself after a long spell without keys; that frame ends early.
bool autoMenuDue() {
    if (Net_nState != NetState::Offline || Key_nAutoHunt >= g_nCurrentTime) return false;
    openMenuOverlay(kMenuAuto);
    return true;
}

void fieldStep() {
    if (Gen_nCheckTime < g_nCurrentTime) {
        Gen_Process();
        Gen_nCheckTime = g_nCurrentTime + kSpawnerPeriodMs;
    }
    ProcessCharacter();
    ActObjMan_Process();
}

bool isPotion(int itemDataId) {
    return itemDataId >= ItemId::HealthPotionSmall && itemDataId <= ItemId::RestorativeLarge;
}

/// The ready state each shortcut of the controlled hero shows; written only when it changes.
void refreshShortcutStates(int row) {
    for (uint32_t& word : playerData[row].shortcuts) {
        if (word == SCKeyWord::kEmpty) continue;
        const int id = SCKeyWord::Id::get(word);
        int state = SCKeyState::kReady;
        if (SCKeyWord::Kind::get(word) != SCKeyKind::Action) {
            if (itemPool.contains(id) && isPotion(itemPool[id].dataId()) && g_nCurrentTime < Potion_nTime)
                state = kPotionCooling;
        } else {
            state = Char_CheckDoAction(row, id, g_nCurrentTime);
        }
        if (static_cast<int>(SCKeyWord::State::get(word)) != state) SCKeyWord::State::set(word, state);
    }
}

/// Every character standing in the processing window, other than the controlled hero, takes its
/// turn once; one that covers several tiles carries this frame's stamp after its first.
void processWindow(int hero) {
    for (int y = Process_nBeginTileY; y <= Process_nEndTileY; ++y) {
        for (int x = Process_nBeginTileX; x <= Process_nEndTileX; ++x) {
            const int row = Map_GetObjectIDWithType(x, y, MapObject::kCharacter);
            if (row == -1 || row == hero || !charPool.contains(row)) continue;
            if (charPool[row].processStamp == CharMan_nProcess) continue;
            Char_ProcessOneFrame(row);
            charPool[row].processStamp = CharMan_nProcess;
        }
    }
}

}  // namespace

void OnTimeOutGame() {
    OnKeyPressGamePlay();
    switch (nGameState) {
    case GAMESTATE_CREATE: Create_Process(); break;
    case GAMESTATE_FIELD:
        if (autoMenuDue()) {
            SetTimer(nTimerGap);
            return;
        }
        // An event found by a map scan or a load starts on the next field frame.
        if (Evt_nEvent != -1) {
            ChangeGameState(GAMESTATE_EVENT);
            break;
        }
        fieldStep();
        break;
    case GAMESTATE_NPC_FUNC: NPC_ProcessFunc(); break;
    case GAMESTATE_GAMEOVER: GameOver_Process(); break;
    case GAMESTATE_EVENT:
        if (Msg_bSet != 1) Evt_Process();
        break;
    default: break;
    }
    if (InfoMsg_bOn == 1) InfoMsg_ProcessAll();
    DrawGamePlay();
    ++g_npcstateAniCount;
}

void OnKeyPressGamePlay() {
    if (bKeyReleased == 0 && (nGameState == GAMESTATE_FIELD || nGameState == GAMESTATE_WORLDMAP) &&
        isMoveKey(nKeyCode))
        bKeyPressed = 1;
    if (bKeyPressed != 1) return;
    bKeyPressed = 0;
    const int key = nKeyCode;
    if (nGameState == GAMESTATE_FIELD) {
        pressField(key);
        return;
    }
    if (requestUnderWay()) return;
    if (PMenu_IsOn()) {
        PMenu_PressKey(key);
    } else if (Msg_bSet == 1) {
        MsgBox_PressKey(key);
    } else if (pressState(key)) {
        Desc_PressKey(key);
    }
}

void ProcessCharacter() {
    if (Focus_bMove == 1) Focus_Move();
    if (Time_nAttrRegen < g_nCurrentTime) {
        Time_bAttrRegen = 1;
        Time_nAttrRegen = g_nCurrentTime + kAttrRegenMs;
    }
    const int hero = pSelectedCharacter;
    if (charPool.contains(hero) && !charPool[hero].isFree()) {
        refreshShortcutStates(hero);
        Char_ProcessOneFrame(hero);
    }
    processWindow(hero);
    ++CharMan_nProcess;
    Time_bAttrRegen = 0;
}

void Key_SetActive() {
    Key_bActive = 1;
}

void Key_ResetActive() {
    Key_bActive = 0;
    Key_Clear();
}

void Key_Clear() {
    bKeyPressed = 0;
    bKeyReleased = 1;
    S_bKeyPressed = 0;
    swData = -1;
    g_DoubleTouch = 0;
    g_targetAniFrame = -1;
}

void FieldTick_Reset() {
    Key_bActive = 0;
    S_bKeyPressed = 0;
    Time_nAttrRegen = 0;
    g_DoubleTouch = 0;
    g_targetAniFrame = -1;
}
