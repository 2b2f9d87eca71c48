// The keys of the open message box: each question's confirmed action, then the button, slot, list
// or field cursor, then closing.

#include <cstdint>
#include <string>

#include "build_settings.h"
#include "game/character/actions.h"
#include "game/character/ai.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/tables/items.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/item_use.h"
#include "game/online/backup_screens.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "game/story/events.h"
#include "game/story/npc_services.h"
#include "game/story/quests.h"
#include "game/touch/touch_router.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/description_box.h"
#include "game/ui/game_menu.h"
#include "game/ui/input_form.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/world/deaths.h"
#include "game/world/field_tick.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_tiles.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "runtime/key_layout.h"
#include "runtime/random.h"
#include "runtime/strings.h"
#include "runtime/text_input.h"
#include "services/store.h"

namespace {

constexpr int kClearKey = 13;

/// Game-server requests that confirmed boxes send.
namespace Request {
enum Id : int {
    GuildInfo = 2,
    OnlineItemUse = 15,
    TakeMailMoney = 24,
    BuyCashItem = 31,
    NpcPriceListBuy = 42,
    MarketTakeBack = 45,
    MarketBuy = 47,
    FoundGuild = 61,
    JoinGuild = 62,
    RemoveFromGuild = 63,
    FindGuild = 64,
    LeaveGuild = 65,
    GuildNotice = 66,
    FestivalCoinTrade = 74,
    ArenaEnter = 80,
    SiegeAttack = 84,
    SiegeDefend = 90,
};
}

/// Follow-up codes that the box hands on or rewrites.
namespace FollowUp {
enum Id : int {
    StoreSlot = 1000,
    StoreMissingSlot = 1002,
    ConnectForLogin = 1003,
    ConnectToField = 1004,
    ReturnToTown = 1007,
    LeaveToField = 2000,
    LeaveToLogin = 2003,
    SpecialWarp = 2017,
    HomePage = 3000,
    LastWebPage = 3002,
};
}

/// The store's pop-up opened from a question: its first entry, and the list that sells a revival.
constexpr int kStoreTop = 0;
constexpr int kStoreRevivalList = -266;

constexpr int kSkillResetEffect = 17;
constexpr int kFestivalTradeArgument = 2;
constexpr int kNameBytes = 8;
constexpr int kNoticeBytes = 100;
constexpr int kEntryBytes = 100;
constexpr int kPlayerMarket = 17;
constexpr int kPriceListFirst = 15, kPriceListLast = 16;
constexpr int kBagItemFirst = ItemId::Satchel3, kBagItemLast = ItemId::Satchel16;
/// The NPC service that keeps its own screen open behind the bags-full notice.
constexpr int kBlacksmithService = 5;

/// The hidden skill of each class is the class's bit above the twelve open-skill bits.
constexpr int kHiddenSkillBit[6] = {12 + 5, 12 + 11, 12 + 11, 12 + 4, 12 + 11, 12 + 4};

// One key press read against the open box. `ok` and `clear` depend on the key alone, while `yes`
// and `no` also depend on the cursor, so the two are never both true.
struct Answer {
    int key = 0;
    bool ok = false;
    bool clear = false;
    bool yes = false;
    bool no = false;
    bool left = false;
    bool right = false;
};

/// A text id's own handling; true when the call ends with it.
using Action = bool (*)(const Answer&);

int selectedRow() {
    return nSelectedCharacter;
}

int heldItem() {
    return Cursor_GItem(Cursor_nInfo);
}

/// Refuses with a follow-up message in place of the question.
bool refuse(Text text) {
    // The true stops MsgBox_PressKey, whose closing step would otherwise wipe out the new message
    // on the same key press.
    Msg_SetText(text, MsgFormat::TouchToClose);
    return true;
}

// Slot row

void swapWithPartySlot(int chosen) {
    const int hero = selectedRow();
    const int oldPlace = getSelectedSlot();
    // The member in the chosen place must move before it is overwritten. If hero 7 stands in place
    // 0 and picks place 2, held by hero 4, place 0 gets 4 and place 2 gets 7. A hero from outside
    // the three places simply replaces the member.
    if (oldPlace >= 0 && oldPlace < 3) nPlayerList[oldPlace] = nPlayerList[chosen];
    nPlayerList[chosen] = hero;
    SetSelectedCharIndex(hero);
}

void storeShortcut(int slot) {
    const int hero = selectedRow();
    if (hero < 0 || hero >= kPlayerRows) return;
    // The same slot row serves for setting and clearing; only the text id tells them apart.
    if (Msg_nTextID == static_cast<int>(Text::ClearShortcutSlot)) {
        playerData[hero].shortcuts[slot] = SCKeyWord::kEmpty;
        return;
    }
    if (nGameState == GAMESTATE_MENU && nGameSubState == MenuPage::Skills) {
        const int entry = Array_nList.contains(Array_nIndex) ? Array_nList[Array_nIndex] : kNone;
        // An empty skill cell leaves the shortcut as it was, though the caller still closes the
        // box.
        if (entry == kNone) return;
        const int action = static_cast<int>(SkillEntry::Action::get(static_cast<uint32_t>(entry)));
        // The shortcut gets what Char_SearchAction finds for this hero, not the action number
        // packed in the list entry.
        Player_PutSCKey(hero, slot, SCKeyKind::Action, Char_SearchAction(hero, action));
    } else {
        Player_PutSCKey(hero, slot, SCKeyKind::Item, heldItem());
    }
}

bool slotRow(const Answer& a) {
    const int slots = Msg_SlotCount();
    // Three slots mean the choice of a party place; any other number means the shortcut slots.
    if (slots == 3) {
        // A member's key both moves the cursor to that place and confirms it, so no separate OK is
        // needed.
        for (int member = 0; member < 3; ++member)
            if (a.key == KeySet_nData[kKeyRoleMember0 + member]) Msg_nCursor = member;
        const bool chosen = a.ok || a.key == KeySet_nData[kKeyRoleMember0] ||
                            a.key == KeySet_nData[kKeyRoleMember0 + 1] ||
                            a.key == KeySet_nData[kKeyRoleMember0 + 2];
        if (chosen) {
            swapWithPartySlot(Msg_nCursor);
            Msg_InitBox();
            return true;
        }
    } else {
        const int named = SCKey_GetIndexFromKey(a.key);
        // A shortcut's own key names its slot and stores at once, just as OK does for the slot
        // under the cursor.
        if (named != kNone) Msg_nCursor = named;
        if (a.ok || named != kNone) {
            storeShortcut(Msg_nCursor);
            Msg_InitBox();
            return true;
        }
    }
    if (a.left || a.right) {
        // Left adds slots - 1 instead of subtracting 1, which keeps the value from going negative:
        // from slot 0 of 3, (0 + 2) % 3 = 2.
        Msg_nCursor = (Msg_nCursor + (a.left ? slots - 1 : 1)) % slots;
        return true;
    }
    return false;
}

// Buying and selling

/// Buying in the player market only asks the server; true when the call ends here.
bool buyInPlayerMarket() {
    const int item = heldItem();
    if (!Item_IsIndex(item)) return false;
    const int data = itemPool[item].dataId();
    // Multiplied in 64 bits, so a high price times a large count cannot overflow and slip under
    // the check below.
    const int64_t cost = int64_t{NetDeal_GetPrice(data)} * Cursor_nCount;
    if (cost > Net_nResource) return refuse(Text::NotEnoughGems);
    Net_nDataInfo[0] = data;
    // Bags are not sold through the market: the question stays until it is declined.
    if (data >= kBagItemFirst && data <= kBagItemLast) return true;
    // Net_Send receives only the request code and 0, so the item kind, the cost and the cursor
    // word are put in globals before it is called.
    Cursor_nInfo_Net = Cursor_nInfo;
    Net_nDataInfo[1] = static_cast<int>(cost);
    Net_Send(Request::MarketBuy, 0);
    return false;
}

/// Buying from an ordinary shop. Nothing changes unless the bought pieces have a record and room.
bool buyFromShop() {
    const int item = heldItem();
    if (!Item_IsIndex(item)) return false;
    const int64_t cost = int64_t{Item_GetPrice(item)} * Cursor_nCount;
    if (Inven_GetMoney() < cost) return refuse(Text::NotEnoughMoney);
    // Stock with the fix mark is a single piece that itself goes to the player; other stock is
    // copied and stays on sale.
    const bool keptStock = itemPool[item].fix();
    // Room is checked before the copy is made and before any money moves, so a refusal leaves the
    // purse, the bags and the shop's list as they were.
    if (Inven_CheckSave(item, Cursor_nCount) == InvenPos::kNone) return refuse(Text::NoRoom);
    const int bought = keptStock ? item : ItemMan_Copy(item);
    if (bought == kNone) return refuse(Text::NoRoom);
    if (keptStock) {
        const int shopSlot = CursorWord::slot(Cursor_nInfo);
        // The piece itself is leaving, so its cell in the shop list must be emptied or the same
        // item would sit in both places.
        if (Array_nList.contains(shopSlot)) Array_nList[shopSlot] = kNone;
    }
    // The price is taken before the shop-stock mark is cleared, as the shop has always charged.
    Inven_AddMoney(-Item_GetPrice(bought) * Cursor_nCount);
    Item_SetCumCount(bought, Cursor_nCount);
    Item_SetStall(bought, 0);
    Item_SetFix(bought, 0);
    const int pos = Inven_SaveItem(bought);
    // The purchase may land in another bag than the one the cursor points at. Only the bag part of
    // the cursor word is then rewritten; the rest stays.
    if (pos != InvenPos::kNone && InvenPos::bag(pos) != CursorWord::bag(Cursor_nInfo)) {
        auto word = static_cast<uint32_t>(Cursor_nInfo);
        CursorWord::Bag::set(word, InvenPos::bag(pos));
        Cursor_nInfo = static_cast<int>(word);
    }
    return false;
}

bool buy(const Answer& a) {
    if (!a.yes) return false;
    // The open NPC service decides who handles the purchase: 17 is the player market, 15 and 16
    // are price lists, and anything else is an ordinary shop.
    if (NPC_nFuncType == kPlayerMarket) return buyInPlayerMarket();
    if (NPC_nFuncType >= kPriceListFirst && NPC_nFuncType <= kPriceListLast) {
        // An index outside the list reads as price 0, which passes the money check.
        const int price = ArrTemp_nList.contains(Array_nIndex) ? ArrTemp_nList[Array_nIndex] : 0;
        if (Inven_GetMoney() < price) return refuse(Text::NotEnoughMoney);
        // Money is only compared here, not taken.
        Net_Send(Request::NpcPriceListBuy, 0);
        return false;
    }
    return buyFromShop();
}

bool sell(const Answer& a) {
    if (!a.yes) return false;
    const int item = heldItem();
    // Selling part of a stack splits it, while selling the whole gives back the same item. Only in
    // the second case is the bag slot cleared, so the rest of a split stack stays where it is.
    const int part = Item_Divide(item, Cursor_nCount);
    if (part == kNone) return false;
    if (part == item) Inven_SetItem(CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo), kNone);
    // Told before the part is released further down, because the quest code is handed the item's
    // index.
    Quest_OnEventDrop(part);
    const int64_t gain = int64_t{Item_GetDealPrice(part)} * Cursor_nCount;
    // The size is tested first, so the narrowing to int happens only for a gain of at most
    // kMaxMoney.
    if (gain > kMaxMoney || Inven_CheckOverflow2(static_cast<int>(gain))) {
        // The part has already left its slot or stack by now, so a refused sale has to put it back
        // into the bags.
        g_nReturn = Inven_SaveItem(part);
        return refuse(Text::NoBagPlace);
    }
    Inven_AddMoney(static_cast<int>(gain));
    ItemMan_Dellocate(part);
    return false;
}

// Text entry

/// Opens the text entry for the box's field. The handset's own entry hook does nothing here, so the
/// view's text field is opened too; what is typed comes back into Msg_strInput.
void openTextEntry(Text prompt, int hintLength) {
    TEdit_bActive = 1;
    if (hintLength > 0) {
        MakeStr1(strTemp2, TextStr_strText[Text::LengthHint], hintLength);
        // The hint is built in strTemp2 and joined to the prompt in a local string, so strTemp1 is
        // written once with the finished text.
        std::string both(MediaText(TextStr_strText[prompt]));
        both += MediaText(strTemp2);
        StrCpy2(strTemp1, both.c_str());
    } else {
        StrCpy(strTemp1, TextStr_strText[prompt]);
    }
    StrInput2(strTemp1, &Msg_strInput, kEntryBytes, 0);
    textFieldOpen(TextField::WideName);
}

/// The entered text's checks: 1 empty, 2 too long, 0 fine.
int checkEntry(int maxBytes) {
    const int length = StrLen(Msg_strInput);
    if (length == 0) return 1;
    // A text of exactly maxBytes is still accepted.
    return length > maxBytes ? 2 : 0;
}

/// A field box whose OK on the field opens the entry and whose OK on choice 1 checks the text and
/// sends `request`.
bool fieldRequest(const Answer& a, Text prompt, int hint, int maxBytes, Text empty, Text tooLong,
                  int request) {
    if (!a.ok) return false;
    // Choice 0 is the field itself and choice 1 confirms. OK on the remaining choice returns
    // false, so the general code closes the box.
    if (Msg_nCursor == 0) {
        openTextEntry(prompt, hint);
        return true;
    }
    if (Msg_nCursor != 1) return false;
    switch (checkEntry(maxBytes)) {
    case 1: return refuse(empty);
    case 2: return refuse(tooLong);
    // Returns true after sending, so the box stays open instead of closing on this key press.
    default: Net_Send(request, 0); return true;
    }
}

bool findGuild(const Answer& a) {
    if (!a.ok) return false;
    if (Msg_nCursor == 0) {
        openTextEntry(Text::GuildNamePrompt, 0);
        return true;
    }
    if (Msg_nCursor != 1) return false;
    // Only an empty text is refused; unlike the other guild fields, the search has no upper
    // length.
    if (StrLen(Msg_strInput) == 0) return refuse(Text::SearchEmpty);
    Net_Send(Request::FindGuild, 0);
    return true;
}

bool guildNotice(const Answer& a) {
    return fieldRequest(a, Text::TextPrompt, 50, kNoticeBytes, Text::NoticeEmpty, Text::NoticeTooLong,
                        Request::GuildNotice);
}

bool foundGuild(const Answer& a) {
    return fieldRequest(a, Text::NewGuildNamePrompt, 4, kNameBytes, Text::GuildNameEmpty,
                        Text::GuildNameTooLong, Request::FoundGuild);
}

bool nameHero(const Answer& a) {
    if (!a.ok) return false;
    if (Msg_nCursor == 0) {
        openTextEntry(Text::TextPrompt, 4);
        return true;
    }
    if (Msg_nCursor != 1) return false;
    switch (checkEntry(kNameBytes)) {
    case 1: return refuse(Text::HeroNameEmpty);
    case 2: return refuse(Text::HeroNameTooLong);
    default: break;
    }
    // If Hero_nIndex has no name row, the name is dropped and the game still moves on.
    if (Hero_strName.contains(Hero_nIndex)) StrCpy(Hero_strName[Hero_nIndex], Msg_strInput);
    // Closed first: the field takes no touch once the game is back behind an invisible box.
    Msg_InitBox();
    ChangeGameState(GAMESTATE_NPC_FUNC);
    return true;
}

// Questions answered with yes

template <int RequestId>
bool requestOnYes(const Answer& a) {
    if (!a.yes) return false;
    // The box is left standing after the request, because true skips the closing step.
    Net_Send(RequestId, 0);
    return true;
}

bool craft(const Answer& a) {
    if (a.yes) {
        // The NPC screen is switched first; the false below then lets the general code close the
        // question.
        NPC_ChangeState(1);
        Key_ResetActive();
    }
    return false;
}

bool sendHeroAway(const Answer& a) {
    if (a.yes) {
        nGameState = GAMESTATE_NPC_FUNC;
        NPC_ChangeState(5);
        Key_ResetActive();
    }
    return false;
}

bool leaveParty(const Answer& a) {
    if (a.yes) {
        // Only the party slot is cleared here; switching to the hero page leaves the page of the
        // member who has gone.
        Party_Remove(getSelectedSlot());
        nGameSubState = MenuPage::Hero;
    }
    return false;
}

bool takeBackFromMarket(const Answer& a) {
    if (!a.yes) return false;
    // One free place is required before the server is asked, so an item is not requested that the
    // bags could not take.
    if (Inven_CheckEmptySlot(1, 0) != 1) return refuse(Text::NoRoom);
    Net_Send(Request::MarketTakeBack, 0);
    return false;
}

bool startNewGame(const Answer& a) {
    if (a.yes) SetCurrentState(ShellState::Game, GAMESTATE_CREATE);
    return false;
}

// Ignores the answer, so any key on this notice drops the slot cursor, even one that leaves the
// box open.
bool emptySlotToLoad(const Answer&) {
    gSaveSlotCursor = kNone;
    return false;
}

void openWebPage(int followUp) {
    if (followUp == FollowUp::HomePage) {
        // Another text holds the row the other pages use; the home page comes from the build.
        if (BuildSettings::kHomePage[0] != '\0') {
            StrCpy2(strTemp1, BuildSettings::kHomePage);
            BackToBrowser(strTemp1);
        }
        return;
    }
    // The follow-up code is an offset into the address phrases: 3001 takes the phrase one after
    // FirstWebAddress.
    BackToBrowser(WV_CONST_STRING[static_cast<int>(Phrase::FirstWebAddress) + followUp - FollowUp::HomePage]);
}

bool connectQuestion(const Answer& a) {
    if (a.yes) {
        // Follow-ups 3000 to 3002 open a web page instead of connecting, and the box stays open
        // behind it.
        if (Net_nNextTask >= FollowUp::HomePage && Net_nNextTask <= FollowUp::LastWebPage) {
            openWebPage(Net_nNextTask);
            return true;
        }
        DoStopSound(0);
        // Closed by hand, since returning true skips the general closing.
        Msg_InitBox();
        Net_Connect(Net_nNextTask);
        Analytics_Event(2, 6);
        return true;
    }
    if (a.no || a.clear) {
        // Declining one of these two leads back to the field; other declined connections are only
        // reported.
        if (Net_nNextTask == FollowUp::ConnectToField || Net_nNextTask == FollowUp::ReturnToTown)
            ChangeGameState(GAMESTATE_FIELD);
        else
            Analytics_Event(2, 9);
    }
    return false;
}

bool leavePartyPage(const Answer& a) {
    if (a.yes) nGameSubState = MenuPage::Hero;
    return false;
}

bool backToNpcTalk(const Answer& a) {
    // A notice offers no choice, so OK and clear both lead on.
    if (a.ok || a.clear) ChangeGameState(GAMESTATE_NPC_TALK);
    return false;
}

bool backToField(const Answer& a) {
    if (a.ok || a.clear) ChangeGameState(GAMESTATE_FIELD);
    return false;
}

bool backToFieldOnYes(const Answer& a) {
    if (a.yes) ChangeGameState(GAMESTATE_FIELD);
    return false;
}

bool takeMailMoney(const Answer& a) {
    if (!a.yes) return false;
    // The overflow is checked before the request goes out, so a sum that would not fit is not
    // asked for.
    if (Inven_CheckOverflow(Net_nItem)) return refuse(Text::NoBagPlace);
    Net_Send(Request::TakeMailMoney, 0);
    return false;
}

int arenaFee() {
    const int level = charPool.contains(Save_nMainPlayer) ? charPool[Save_nMainPlayer].level() : 0;
    // Integer division makes the fee rise every ten levels: level 37 pays 3 * 3 * 20 = 180. Below
    // level 10 the product is 0, and the line after raises it to 1.
    const int fee = (level / 10) * (level / 10) * 20;
    return fee < 1 ? 1 : fee;
}

bool payArenaFee(const Answer& a) {
    if (!a.yes) return false;
    const int fee = arenaFee();
    // Checked before the combat is set up, so a refusal leaves neither a started combat nor a
    // lower purse.
    if (Inven_GetMoney() < fee) return refuse(Text::NotEnoughMoney);
    StrCpy(Net_strUser, Symbol_strText[Sym::Empty]);
    Net_InitCombat();
    Inven_AddMoney(-fee);
    Analytics_Event(12, 26);
    return true;
}

template <int RequestId>
bool siege(const Answer& a) {
    if (a.yes) {
        // The gems are only compared with the cost here; nothing is deducted on this side before
        // the request.
        if (Net_nResource < kSiegeCost) return refuse(Text::NotEnoughGems);
        Net_nPage = 0;
        Net_Send(RequestId, 0);
        return false;
    }
    if (a.no || a.clear) ChangeGameState(GAMESTATE_FIELD);
    return false;
}

bool questRewards(const Answer& a) {
    if (!a.ok && !a.clear) return false;
    // Reads Msg_nCursor before Msg_InitBox runs below.
    InfoMsg_Create(1, 0, Msg_nCursor, 2, 0, 0);
    // A running event carries on by itself once the box closes. Otherwise a newly due event is
    // looked for first, and the field comes back only when there is none.
    if (nGameState == GAMESTATE_EVENT) return false;
    Msg_InitBox();
    Evt_nEvent = Evt_CheckAll();
    ChangeGameState(Evt_nEvent != kNone ? GAMESTATE_EVENT : GAMESTATE_FIELD);
    return false;
}

bool gemPurchase(const Answer& a) {
    if (!a.yes) return false;
    if (Net_nResource < kGemPurchaseCost) return refuse(Text::NotEnoughGems);
    Net_Send(Request::OnlineItemUse, 0);
    return false;
}

/// Puts the main menu's pictures, cursors and keys back for a return to it.
void prepareMainMenu() {
    KeySet_Create(0);
    nMenuIndex.fill(0);
    // Loaded only when the pointer is empty, so a picture still in memory is not loaded a second
    // time.
    if (!gMainMenuBackimg) Load_PNGImage("i_05.png", &gMainMenuBackimg, 1);
    if (!gBackBox) Load_PNGImage("022.png", &gBackBox, 1);
    CharImg_InitGame();
    Parts_Init();
    MapTile_Init();
}

bool quitToTitle(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    // The menu's pictures and keys are made ready while the game state is still current; the
    // switch to the main menu comes last.
    prepareMainMenu();
    CharFaceImg_Release();
    CharIllustImg_Release();
    StopSoundEx(1, Sound_nBGM_Ambi);
    SetCurrentState(ShellState::MainMenu, kNoGameState);
    return true;
}

bool bagsFull(const Answer& a) {
    if (!a.ok) return false;
    Msg_InitBox();
    // The blacksmith's screen stays open behind the notice; from any other service or state the
    // game returns to the field.
    if (nGameState == GAMESTATE_NPC_FUNC && NPC_nFuncType == kBlacksmithService) return true;
    ChangeGameState(GAMESTATE_FIELD);
    return true;
}

bool resetSkills(const Answer& a) {
    if (!a.yes) return false;
    const int hero = selectedRow();
    Char_InitSkill(hero);
    Char_AddEffect(hero, hero, kSkillResetEffect, 0);
    ChangeGameState(GAMESTATE_FIELD);
    Desc_SetRepaint(1);
    // The item is used up only after a yes, once the skills have been reset.
    Item_Consume(heldItem());
    return false;
}

/// Teaches the hero an action at level 1, or one level above the level it knows; 1 when learned.
bool learnAction(int hero, int action) {
    const int known = Char_SearchAction(hero, action);
    // A skill known at level 3 is asked for at level 4, and an unknown one at level 1. The upper
    // limit is not tested here; the result of Char_AddAction decides.
    const int level = known != kNone && actPool.contains(known) ? actPool[known].level + 1 : 1;
    g_nReturn = Char_AddAction(hero, action, level, 0);
    return g_nReturn != kNone;
}

bool readSkillBook(const Answer& a) {
    if (!a.yes) return false;
    const int item = heldItem();
    // The book's value is the number of the action it teaches.
    const bool learned = Item_IsIndex(item) && learnAction(selectedRow(), Item_GetValue(item));
    Desc_SetRepaint(1);
    // A book that taught nothing stays in the bag.
    if (learned) Item_Consume(item);
    return false;
}

bool learnHiddenSkill(const Answer& a) {
    if (!a.yes) return false;
    const int hero = selectedRow();
    const bool learned = hero >= 0 && hero < kPlayerRows && learnAction(hero, g_hiddenSkillIndex);
    if (learned) {
        // Clears the class's hidden-skill bit only after the skill was learned; for class 0 that
        // is bit 12 + 5 = 17. A class outside 0 to 5 keeps its word unchanged.
        const int heroClass = charPool[hero].heroClass;
        if (heroClass >= 0 && heroClass < 6)
            playerData[hero].info &= ~(uint32_t{1} << kHiddenSkillBit[heroClass]);
    }
    Desc_SetRepaint(1);
    if (learned) Item_Consume(heldItem());
    return false;
}

bool enterArena(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    Net_Send(Request::ArenaEnter, 0);
    return true;
}

bool leaveOnlinePlay(const Answer& a) {
    // Yes, no and clear each close the box and end the press here; other keys go on to move the
    // cursor between the buttons.
    if (a.yes) {
        Msg_InitBox();
        prepareMainMenu();
        // Net_nNextTask is passed on as it stands, so it must still hold the follow-up that came
        // with the question.
        Net_Disconnect(Net_nNextTask);
        SetSaveDisconnection();
        return true;
    }
    if (a.no || a.clear) {
        Msg_InitBox();
        if (nGameState == GAMESTATE_REGISTER) {
            // Leaving the registration is refused: its follow-up connects again instead.
            if (Net_nNextTask == FollowUp::LeaveToLogin) Net_nNextTask = FollowUp::ConnectForLogin;
            if (Net_nNextTask == FollowUp::LeaveToField) Net_nNextTask = FollowUp::ConnectToField;
        }
        return true;
    }
    return false;
}

bool guildWelcome(const Answer& a) {
    if (a.ok || a.clear) Net_Send(Request::GuildInfo, 0);
    return false;
}

bool buyCashItem(const Answer& a) {
    if (!a.yes) return false;
    const int entry = Array_nList.contains(Array_nIndex) ? Array_nList[Array_nIndex] : kNone;
    const int value = ArrTemp_nList.contains(Array_nIndex) ? ArrTemp_nList[Array_nIndex] : 0;
    // An empty cell or an unknown kind buys nothing, and the test also guards the item tables read
    // below.
    if (!ItemData.contains(entry)) return false;
    const bool single = (ItemData_nType[entry] & 1) != 0;
    if (Inven_CheckEmptySlot(single ? 1 : value, 0) != 1) return refuse(Text::NoRoom);
    // The kind, name and price go into the Net_ globals before the request is sent.
    Net_nItem = entry;
    StrCpy(Net_strMsg, ItemData_strName[entry]);
    Net_nPrice = value;
    Net_Send(Request::BuyCashItem, 0);
    return false;
}

template <int FollowUpCode, int Wanted>
bool connectWithSlot(const Answer& a) {
    if (!a.yes) return false;
    // The slot is settled before connecting. The two template arguments belong together: the
    // follow-up code, and which sort of slot Save_FindSlot looks for.
    SaveSlot_nIndex = Save_FindSlot(0, Wanted);
    StrCpy(Net_strMsg, Symbol_strText[Sym::Empty]);
    DoStopSound(0);
    Msg_InitBox();
    Net_Connect(FollowUpCode);
    return true;
}

bool tradeFestivalCoins(const Answer& a) {
    if (!a.yes) return false;
    Net_nItem = Inven_FindItem(ItemId::FestivalCoin);
    // Rand gives a rate in hundredths, and multiplying before dividing keeps the fraction until
    // the end: 40 coins at 150 give 150 * 40 / 100 = 60.
    Net_nPrice = Rand(100, 231) * Inven_GetItemCount(ItemId::FestivalCoin) / 100;
    Net_Send(Request::FestivalCoinTrade, kFestivalTradeArgument);
    return false;
}

bool leaveForSpecialWarp(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    Net_Disconnect(FollowUp::SpecialWarp);
    return true;
}

bool buyRevival(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    OpenInAppStore(kStoreTop);
    return true;
}

bool openStore(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    OpenInAppStore(kStoreRevivalList);
    // The state changes after the store has been opened and the box closed.
    ChangeGameState(GAMESTATE_UIVIEW_POPUP);
    return true;
}

template <int Kind>
bool backup(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    SetSaveConnection(Kind);
    return true;
}

bool tipsBoard(const Answer& a) {
    if (!a.yes) return false;
    // Yes is answered like the store's questions: the box closes before the board would open.
    Msg_InitBox();
    GotoTipsBoard();
    return true;
}

// Pairs a text id with its handler. Each handler shares the Action signature, so template versions
// such as siege fit in the table beside plain functions.
struct MessageAction {
    int text;
    Action run;
};

constexpr int id(Text text) {
    return static_cast<int>(text);
}

// The texts whose keys do something of their own; every other text only moves its cursor and closes.
const MessageAction kActions[] = {
    {id(Text::ChooseShortcutSlot), slotRow},
    {id(Text::ClearShortcutSlot), slotRow},
    {id(Text::BuyQuestion), buy},
    {id(Text::SellQuestion), sell},
    {id(Text::CraftQuestion), craft},
    {id(Text::SendHeroAwayQuestion), sendHeroAway},
    {id(Text::LeavePartyQuestion), leaveParty},
    {id(Text::MarketTakeQuestion), takeBackFromMarket},
    {id(Text::NewGameOverSlot), startNewGame},
    {id(Text::EmptySlotToLoad), emptySlotToLoad},
    {id(Text::ConnectQuestion), connectQuestion},
    {id(Text::PartyNotInTown), leavePartyPage},
    {id(Text::GuildSearchField), findGuild},
    {id(Text::GuildLeaveQuestion), requestOnYes<Request::LeaveGuild>},
    {id(Text::GuildDisbandQuestion), requestOnYes<Request::LeaveGuild>},
    {id(Text::GuildNoticeField), guildNotice},
    {id(Text::GuildFoundField), foundGuild},
    {id(Text::GuildJoinQuestion), requestOnYes<Request::JoinGuild>},
    {id(Text::GuildRemoveQuestion), requestOnYes<Request::RemoveFromGuild>},
    {id(Text::ServerRefused), backToNpcTalk},
    {id(Text::MailMoneyQuestion), takeMailMoney},
    {id(Text::ArenaFeeQuestion), payArenaFee},
    {id(Text::SiegeAttackQuestion), siege<Request::SiegeAttack>},
    {id(Text::SiegeDefendQuestion), siege<Request::SiegeDefend>},
    {id(Text::NeedsGuild), backToField},
    {id(Text::QuestRewards), questRewards},
    {id(Text::GemPurchaseQuestion), gemPurchase},
    {id(Text::NamePrompt), nameHero},
    {id(Text::QuitToTitleQuestion), quitToTitle},
    {id(Text::BagsFull), bagsFull},
    {id(Text::SkillResetQuestion), resetSkills},
    {id(Text::SkillBookQuestion), readSkillBook},
    {id(Text::ArenaResult), backToFieldOnYes},
    {id(Text::ArenaReady), enterArena},
    {id(Text::LeaveOnline), leaveOnlinePlay},
    {id(Text::GuildWelcome), guildWelcome},
    {id(Text::CashItemQuestion), buyCashItem},
    {id(Text::KeepGameOnServerQuestion), connectWithSlot<FollowUp::StoreSlot, 1>},
    {id(Text::NewGameOnServerQuestion), connectWithSlot<FollowUp::StoreMissingSlot, 0>},
    {id(Text::FestivalCoinQuestion), tradeFestivalCoins},
    {id(Text::LeaveForWarp), leaveForSpecialWarp},
    {id(Text::BuyRevivalQuestion), buyRevival},
    {id(Text::OpenStoreQuestion), openStore},
    {id(Text::BackupSaveQuestion), backup<BackupKind::Save>},
    {id(Text::BackupInquiryQuestion), backup<BackupKind::Inquiry>},
    {id(Text::BackupLoadQuestion), backup<BackupKind::Load>},
    {id(Text::TipsQuestion), tipsBoard},
    {id(kHiddenSkillText), learnHiddenSkill},
};

Action actionOf(int textId) {
    // The first match wins, so a text listed twice would only ever use its earlier row. No match
    // gives null, and the key then only moves the cursor or closes the box.
    for (const MessageAction& entry : kActions)
        if (entry.text == textId) return entry.run;
    return nullptr;
}

Answer answerOf(int key) {
    // The key is translated first, and the comparisons below as well as the handlers work on the
    // translated value.
    const int k = KeySet_Redefine(key);
    Answer a;
    a.key = k;
    a.ok = k == KeySet_nData[kKeyRoleOk];
    a.clear = k == kClearKey;
    a.left = k == KeySet_nData[kKeyRoleLeft];
    a.right = k == KeySet_nData[kKeyRoleRight];
    // Boxes of these two formats count OK as yes wherever the cursor stands, so a cursor left over
    // from another use cannot turn it into a no.
    const bool firstButton =
        Msg_nCursor == 0 || Msg_nFormat == MsgFormat::TouchToClose || Msg_nFormat == MsgFormat::ServerNotice;
    a.yes = a.ok && firstButton;
    // OK on choice 2, the third place of a text field box, is neither yes nor no.
    a.no = a.ok && !firstButton && Msg_nCursor == 1;
    return a;
}

bool moveCursor(int key) {
    // The number is how many places the cursor has: two buttons, or the field and two buttons.
    // List boxes move the shared grid's own cursor instead.
    switch (Msg_nFormat) {
    case MsgFormat::YesNo: return IForm_PressKeyDir(key, Msg_nCursor, 2) == 1;
    case MsgFormat::TextField: return IForm_PressKeyDir(key, Msg_nCursor, 3) == 1;
    case MsgFormat::List: return Array_MoveIndex(key) == 1;
    default: return false;
    }
}

}  // namespace

// The text's own action runs first, and its true ends the press. After false the cursor may move,
// and only OK or clear that moved nothing closes the box, so an action that wants its box closed
// can simply return false.
void MsgBox_PressKey(int key) {
    const Answer a = answerOf(key);
    if (const Action action = actionOf(Msg_nTextID); action && action(a)) return;
    // A frozen game is released as soon as its box is answered, before the box itself closes.
    if (nState == ShellState::Game && nGameState == GAMESTATE_FROZEN && (a.ok || a.clear))
        ChangeGameState(GAMESTATE_FIELD);
    if (moveCursor(key)) return;
    // Any other key that moved nothing leaves the box open.
    if (!a.ok && !a.clear) return;
    Msg_InitBox();
    // A pending switch to the field waits until the box closes here, and the flag is then cleared
    // so that it takes effect once. Actions that return true skip it, and it stays pending.
    if (ForceStateChange == kForcedToField) {
        nGameState = GAMESTATE_FIELD;
        ForceStateChange = 0;
    }
}
