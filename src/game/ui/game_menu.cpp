/*
 * Routes key presses in the in-game menu to the page named by nGameSubState and opens those pages.
 * Menu_Init enters a page and prepares its cursor or list; Menu_PressKey then offers each key to
 * the party-member selection on hero pages before handing it to the page's handler. Handlers work
 * on shared state: the packed word Cursor_nInfo for equipment and bag cells, and the Array list
 * and index for skills, quests, equipment choices and system entries. The clear key leads from the
 * main pages to the tab bar and from there back to the field.
 */
#include "game/ui/game_menu.h"

#include <cstdint>

#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/tables/maps.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_use.h"
#include "game/online/connection.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/ui/description_box.h"
#include "game/ui/info_popup.h"
#include "game/ui/input_form.h"
#include "game/ui/list_builders.h"
#include "game/ui/list_widget.h"
#include "game/ui/menu_backdrop.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "runtime/key_layout.h"

// The tab number is also a MenuPage value: the tab bar passes it straight to Menu_Init, so tab
// order and page ids must stay in step.
int Menu_nTab = 0;

namespace {

// Matched against the key as delivered, except in systemKeys, which matches the redefined key.
constexpr int kClearKey = 13;
constexpr int kPartyPlaces = 3;
// Follower modes run from 0 to 2; partySettingsKeys wraps within that range.
constexpr int kFollowerModes = 3;
/// The save kind that the menu's save records.
constexpr int kMenuSaveKind = 4;
/// The option cursor of the options page; values above its last entry start over.
constexpr int kOptionCursor = 1;
constexpr int kLastOption = 2;
/// The help page and the menu backdrops of the help and options pages.
constexpr int kFirstHelpPage = 0;
constexpr int kHelpBackdrop = 4, kOptionsBackdrop = 3;
/// The follow-up that asks the server for the system page's online entry.
constexpr int kSystemPageOnline = 30;
constexpr int kLeaveToLogin = 2003;
/// Where the party page's command pop-up opens, from the described cell.
constexpr int kPartyPopupDx = 31, kPartyPopupDy = 12;
/// The quest title marquee restarts with this speed and delay.
constexpr int kMarqueeSpeed = 3, kMarqueeDelay = 10;

// Goes through the current key layout, so OK is recognised by its role and not by a fixed code.
bool isOk(int key) {
    return KeySet_Redefine(key) == KeySet_nData[kKeyRoleOk];
}

/// The party place a party key names, or -1.
int partyKeyPlace(int key) {
    for (int place = 0; place < kPartyPlaces; ++place)
        if (key == KeySet_nData[kKeyRoleMember0 + place]) return place;
    return kNone;
}

int hero() {
    return nSelectedCharacter;
}

// Yields kNone when the selected index has no character in the pool, so callers need no check of
// their own.
int heroClass() {
    return charPool.contains(hero()) ? charPool[hero()].heroClass : kNone;
}

// A map id outside MapInfo counts as not barred; the contains test also keeps the flag lookup in
// range.
bool savingBarred() {
    return MapInfo.contains(Map_nID) && MapInfo_nNotSave[Map_nID] != 0;
}

bool online() {
    return Net_nState != NetState::Offline;
}

// Replaces three fields of the packed cursor word on an unsigned copy and stores it back once;
// whatever other bits the word holds stay as they were.
void setCursorField(int source, int bag, int slot) {
    auto word = static_cast<uint32_t>(Cursor_nInfo);
    CursorWord::Source::set(word, source);
    CursorWord::Bag::set(word, bag);
    CursorWord::Slot::set(word, slot);
    Cursor_nInfo = static_cast<int>(word);
}

void setCursorSlot(int slot) {
    auto word = static_cast<uint32_t>(Cursor_nInfo);
    CursorWord::Slot::set(word, slot);
    Cursor_nInfo = static_cast<int>(word);
}

void openTabBar() {
    Menu_Init(MenuPage::TabBar);
}

/// A party key on a hero page; true when the key was one.
bool selectByPartyKey(int key) {
    // While a drop count is being chosen, party keys are not taken here and go on to itemKeys,
    // where Cursor_PressKey sees them first.
    if (nGameSubState == MenuPage::Items && Cursor_GetMode() == CursorMode::ChooseDropCount) return false;
    const int place = partyKeyPlace(key);
    if (place == kNone) return false;
    const int before = hero();
    SetSelectedCharIndex(nPlayerList[place]);
    if (hero() != before) {
        if (nGameSubState != MenuPage::Items || CursorWord::source(Cursor_nInfo) != CursorSource::Bag)
            Desc_SetRepaint(1);
        // The skill list is built for one hero, so it is rebuilt on a change; otherwise listEntry
        // would still return the previous hero's skills.
        if (nGameSubState == MenuPage::Skills) Skill_MakeArray(hero(), ListType::Skills);
    }
    // The key is used up even if that member was already selected, so the page handler does not
    // see it.
    return true;
}

void equipmentKeys(int key) {
    // The slot is moved in a local because it lives inside the packed word; setCursorSlot writes
    // it back only when the move was accepted.
    int slot = CursorWord::slot(Cursor_nInfo);
    if (Cursor_Move(key, slot, 2, 4) == 1) {
        setCursorSlot(slot);
        return;
    }
    if (key == kClearKey) {
        openTabBar();
    } else if (isOk(key)) {
        Equip_MakeArray(hero(), heroClass(), slot);
        nGameSubState = MenuPage::EquipChoice;
        Desc_SetRepaint(1);
    }
}

// The order sets the priority: an active cursor mode takes the key first, then an open pop-up,
// then cell movement. Clear therefore reaches the tab bar only when neither of the first two wants
// it.
void itemKeys(int key) {
    if (Cursor_PressKey(key) == 1) return;
    if (Popup_nType != PopupType::Closed) {
        Popup_PressKey(key);
        return;
    }
    if (Inven_MoveCursor(key, CursorSource::Equipment, 0, 2, 4, CursorSource::Bag, Inven_GetWidth(),
                         Inven_GetHeight()) == 1)
        return;
    if (key == kClearKey)
        openTabBar();
    else if (isOk(key) && CursorWord::source(Cursor_nInfo) != CursorSource::BagSwitch)
        PMenu_CreateItem();
}

void partyKeys(int key) {
    if (key == kClearKey) {
        openTabBar();
        return;
    }
    if (isOk(key)) {
        PMenu_Init();
        PMenu_Add(MenuCommand::PartySettings);
        PMenu_Add(MenuCommand::PartyPlace);
        if (Party_CheckRemove(hero())) PMenu_Add(MenuCommand::LeaveParty);
        PMenu_Create(Desc_nDataX + kPartyPopupDx, Desc_nDataY + kPartyPopupDy);
        return;
    }
    const KeyDirection d = KeySet_Direction(key);
    if (d != KeyDirection::Left && d != KeyDirection::Right) return;
    // Left is a step of +2 modulo 3, which equals -1 without going negative: from place 0 it
    // reaches 2, then 1.
    const int step = d == KeyDirection::Left ? kPartyPlaces - 1 : 1;
    int place = nSelectedCharIndex;
    // Two tries cover both other places. Empty ones are passed over, and with no other member the
    // selection stays put.
    for (int tries = 0; tries < 2; ++tries) {
        place = ((place + step) % kPartyPlaces + kPartyPlaces) % kPartyPlaces;
        if (nPlayerList[place] != kNone) {
            SetSelectedCharIndex(nPlayerList[place]);
            return;
        }
    }
}

// kNone stands both for a cursor outside the list and for an empty entry.
int listEntry() {
    return Array_nList.contains(Array_nIndex) ? Array_nList[Array_nIndex] : kNone;
}

/// Moves the skill cursor, passing over empty cells in the direction moved; a grid with no skill in
/// the cursor's path stops after one full round.
bool moveOverSkills(int key) {
    if (Array_MoveIndex(key) != 1) return false;
    const int cells = Array_nWidth * Array_nHeight;
    // The first move is already made, so at most cells - 1 follow: a grid of 8 cells gets 8 moves
    // in total, which ends the loop even if each entry is empty.
    for (int steps = 1; steps < cells && listEntry() == kNone; ++steps) Array_MoveIndex(key);
    return true;
}

void skillKeys(int key) {
    if (moveOverSkills(key)) return;
    if (key == kClearKey) {
        // Makes the tab bar open on the skills tab whatever tab was stored before; the other pages
        // leave Menu_nTab alone.
        Menu_nTab = MenuPage::Skills;
        openTabBar();
    } else if (isOk(key) && listEntry() != kNone) {
        PMenu_CreateSkill(static_cast<uint32_t>(listEntry()));
    }
}

void questKeys(int key) {
    if (key == kClearKey) {
        openTabBar();
        return;
    }
    if (isOk(key)) {
        if (Array_nIndex != kNone && listEntry() != kNone) ChangeGameState(GAMESTATE_QUEST_DESC);
        return;
    }
    if (Array_nIndex == kNone) return;
    const int before = Array_nIndex;
    // The index is compared as well, so a key that was handled but left the cursor on the same
    // quest does not restart the title.
    if (Array_MoveIndex(key) == 1 && Array_nIndex != before) Scroll_Set(kMarqueeSpeed, kMarqueeDelay);
}

void saveFromMenu() {
    if (savingBarred()) {
        Msg_SetText(Text::CannotSaveHere, MsgFormat::TouchToClose);
        return;
    }
    // The kind is set before Save_Do runs, so that it is in place for the save being made.
    Save_SetAutoSaveType(kMenuSaveKind);
    Msg_SetText(Save_Do(0, SaveSlot_nIndex) == 1 ? Text::GameSaved : Text::SaveOrLoadFailed,
                MsgFormat::TouchToClose);
}

// Offline, only the question is shown. Online, the follow-up task is stored along with it.
void askToQuit() {
    if (!online()) {
        Msg_SetText(Text::QuitToTitleQuestion, MsgFormat::YesNo);
        return;
    }
    Net_nNextTask = kLeaveToLogin;
    Msg_SetText(Text::LeaveOnline, MsgFormat::YesNo);
}

void systemEntry(int entry) {
    switch (entry) {
    case SystemEntry::Save: saveFromMenu(); break;
    case SystemEntry::Help:
        UI_DrawMenuBack(kHelpBackdrop);
        Help_SetIndex(kFirstHelpPage);
        nGameSubState = MenuPage::Help;
        break;
    case SystemEntry::Options:
        UI_DrawMenuBack(kOptionsBackdrop);
        nGameSubState = MenuPage::Options;
        if (nMenuIndex[kOptionCursor] > kLastOption) nMenuIndex[kOptionCursor] = 0;
        break;
    // Offline, the request is parked as the next task behind a connect question; online, the same
    // code is sent at once, with the page number back at 0.
    case SystemEntry::Online:
        if (!online()) {
            Net_nNextTask = kSystemPageOnline;
            Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
        } else {
            Net_nPage = 0;
            Net_Send(kSystemPageOnline, 0);
        }
        break;
    case SystemEntry::Quit: askToQuit(); break;
    default: break;
    }
}

void systemKeys(int key) {
    // The key is redefined once here and that value serves movement, clear and OK, so isOk, which
    // would redefine it again, is not used.
    const int k = KeySet_Redefine(key);
    if (Array_MoveIndex(k) == 1) return;
    if (k == kClearKey)
        openTabBar();
    else if (k == KeySet_nData[kKeyRoleOk])
        systemEntry(Array_nIndex);
}

void tabBarKeys(int key) {
    if (key == kClearKey) {
        ChangeGameState(GAMESTATE_FIELD);
        return;
    }
    if (isOk(key)) {
        Menu_Init(Menu_nTab);
        return;
    }
    const KeyDirection d = KeySet_Direction(key);
    if (d != KeyDirection::Left && d != KeyDirection::Right) return;
    // Adding kMenuTabs - 1 for Left keeps the sum non-negative: from tab 0 it wraps to the last
    // tab.
    Menu_nTab = (Menu_nTab + (d == KeyDirection::Left ? kMenuTabs - 1 : 1)) % kMenuTabs;
    Menu_CreateName(Menu_nTab);
}

void backToEquipment() {
    Desc_SetRepaint(1);
    nGameSubState = MenuPage::Equipment;
}

void equipChoiceKeys(int key) {
    if (Array_MoveIndex(key) == 1) return;
    if (key == kClearKey) {
        backToEquipment();
        return;
    }
    if (!isOk(key)) return;
    const int slot = CursorWord::slot(Cursor_nInfo);
    const int item = listEntry();
    // An empty entry means taking the worn item off. It does nothing if the slot is bare, and room
    // in the bag is checked before the item leaves the hero.
    if (item == kNone) {
        const bool worn = charPool.contains(hero()) && charPool[hero()].equipment.contains(slot) &&
                          charPool[hero()].equipment[slot] != kNone;
        if (!worn) return;
        if (Inven_CheckEmptySlot(1, 0) != 1) {
            Msg_SetText(Text::NoRoom, MsgFormat::TouchToClose);
            return;
        }
        Char_UnwearToInven(hero(), slot, kNone, kNone);
        backToEquipment();
        return;
    }
    // The list holds items, not places, so the item's current bag and slot are looked up when it
    // is chosen.
    const int pos = Inven_GetCursorInfo(item);
    if (pos == InvenPos::kNone) return;
    // The page closes only if the item was put on; after a refusal the list stays open for another
    // choice.
    if (Char_WearFromInven(hero(), InvenPos::bag(pos), InvenPos::slot(pos))) backToEquipment();
}

void partySettingsKeys(int key) {
    if (key == kClearKey || isOk(key)) {
        nGameSubState = MenuPage::Party;
        return;
    }
    const KeyDirection d = KeySet_Direction(key);
    if (d == KeyDirection::Up || d == KeyDirection::Down) {
        // There are two rows, so Up and Down both switch to the other one.
        Msg_nCursor = Msg_nCursor == 0 ? 1 : 0;
        return;
    }
    // The hero index is checked against kPlayerRows before it is used on playerData.
    if ((d != KeyDirection::Left && d != KeyDirection::Right) || hero() < 0 || hero() >= kPlayerRows) return;
    uint32_t& info = playerData[hero()].info;
    if (Msg_nCursor == 0) {
        const int step = d == KeyDirection::Left ? kFollowerModes - 1 : 1;
        // Left adds 2 modulo 3, so mode 0 goes to 2 and mode 2 to 1; Right takes mode 2 back to 0.
        PlayerInfo::FollowerMode::set(info, (PlayerInfo::FollowerMode::get(info) + step) % kFollowerModes);
    } else {
        PlayerInfo::AssistSwitch::set(info, !PlayerInfo::AssistSwitch::get(info));
    }
}

// Pages on which party keys change the hero. The equipment choice is left out, so its list, built
// for one hero and slot, keeps matching the selection.
bool isHeroPage(int page) {
    return page == MenuPage::Hero || page == MenuPage::Equipment || page == MenuPage::Items ||
           page == MenuPage::Skills;
}

}  // namespace

// Enters a page from its starting state. The equipment choice is opened by setting nGameSubState
// directly, which keeps the chosen slot that this function would put back to 0 for the equipment
// page.
void Menu_Init(int page) {
    nGameSubState = page;
    Desc_SetRepaint(1);
    if (page != MenuPage::TabBar) Talk_nInfo = kNone;
    switch (page) {
    case MenuPage::Equipment:
        setCursorField(CursorSource::Equipment, CursorWord::bag(Cursor_nInfo), 0);
        break;
    case MenuPage::Items:
        // Menu_PressKey ignores keys on the items page while this word is set, so it is cleared on
        // entry.
        ItemEff_nInfo[ItemEffSlot::Word] = ItemEffWord::kNone;
        Cursor_SetType();
        setCursorField(CursorSource::Bag, 0, 0);
        break;
    case MenuPage::Skills: Skill_MakeArray(hero(), ListType::Skills); break;
    case MenuPage::Quests: Quest_MakeArray(); break;
    case MenuPage::TabBar: Menu_CreateName(Menu_nTab); break;
    default: break;
    }
}

void Menu_PressKey(int key) {
    // The page is read once, so a handler that switches pages does not cause the same key to act
    // on the new one.
    const int page = nGameSubState;
    if (isHeroPage(page)) {
        if (page == MenuPage::Items && ItemEff_nInfo[ItemEffSlot::Word] != ItemEffWord::kNone) return;
        if (selectByPartyKey(key)) return;
    }
    switch (page) {
    case MenuPage::Hero:
        if (key == kClearKey) openTabBar();
        break;
    case MenuPage::Equipment: equipmentKeys(key); break;
    case MenuPage::Items: itemKeys(key); break;
    case MenuPage::Party: partyKeys(key); break;
    case MenuPage::Skills: skillKeys(key); break;
    case MenuPage::Quests: questKeys(key); break;
    case MenuPage::System: systemKeys(key); break;
    case MenuPage::TabBar: tabBarKeys(key); break;
    case MenuPage::EquipChoice: equipChoiceKeys(key); break;
    case MenuPage::Help: OnKeyPressHelp(); break;
    case MenuPage::PartySettings: partySettingsKeys(key); break;
    default: break;
    }
}

// Returns 1 only for the online entry on a map that bars saving, after showing the message; every
// other case returns 0, including a failed save.
int SystemMenuSelect(int entry) {
    switch (entry) {
    case SystemEntry::Save:
        if (savingBarred()) {
            Msg_SetText(Text::CannotSaveHere, MsgFormat::TouchToClose);
        } else if (Save_Do(0, SaveSlot_nIndex) == 1) {
            Msg_SetText(Text::GameSaved, MsgFormat::TouchToClose);
            Analytics_Event(9, 20);
        } else {
            Msg_SetText(Text::SaveOrConnectFailed, MsgFormat::TouchToClose);
        }
        return 0;
    case SystemEntry::Quit: askToQuit(); return 0;
    case SystemEntry::Online:
        if (!savingBarred()) return 0;
        Msg_SetText(Text::CheckBarredHere, MsgFormat::TouchToClose);
        return 1;
    default: return 0;
    }
}

void GameMenu_Reset() {
    Menu_nTab = 0;
}
