/*
 * Builds, draws and runs the small menu of commands for a skill or an item. PMenu_CreateSkill or
 * PMenu_CreateItem collects the commands that apply and PMenu_Create sizes and places the menu;
 * PMenu_Draw shows it, and PMenu_PressKey or PMenu_PressPoint picks a line. The choice goes to
 * run(), which calls one action function for each kind of command. Those functions take their
 * target from shared state, the cursor word Cursor_nInfo for items and the list position
 * Array_nIndex for skills, so both must still point at the same thing when the command runs.
 */
#include "game/ui/popup_menu.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/ai.h"
#include "game/character/equipment.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/item_use.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/story/quests.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_builders.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/recipes.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/screen.h"

// Also the open flag: the menu is open exactly while this is above zero.
int PMenu_nCount = 0;
// Each entry is a command and a row of the text table at once: run() switches on it and PMenu_Draw
// prints the text with that number.
Pool<int, kPopupMenuCommands> PMenu_nData{};
int PMenu_nCursor = 0;
int PMenu_nX = 0;
int PMenu_nY = 0;
int PMenu_nW = 0;
int PMenu_nH = 0;

namespace {

/// Pages of the game menu (nGameSubState in the menu state) that the commands know.
constexpr int kSkillsPage = 4;
constexpr int kPartySettingsPage = 12;
constexpr int kMailServerRequest = 23;
constexpr int kServerItemRequest = 15;
/// A party counter above these stops stat stones, offline or at all.
constexpr int kStatStoneOfflineCounter = 4;
constexpr int kStatStoneCounter = 39;
/// The same bit of an item's kind marks the items that may sit on the item shortcut.
constexpr ItemKindFlag::Id kShortcutFlag = ItemKindFlag::FixedValue;
constexpr uint32_t kHighlightRgb = 0xC0FF00;
constexpr int kMenuPadding = 5;
constexpr int kMenuLineGap = 2;

int hero() {
    return pSelectedCharacter;
}

/// Cool-downs run on the clock that stands still in menus.
int pauseTime() {
    return Pause_nTime;
}

/// 1 when a quest takes the item: deliver 0 only asks, 1 hands it over.
int questTakes(int item, int deliver) {
    return Quest_OnEvent(QuestEvent::DeliveryUsed, item, deliver);
}

void refuse(Text text) {
    Msg_SetText(text, MsgFormat::TouchToClose);
}

bool mapForbidsSaving() {
    return MapInfo_nNotSave[Map_nID] != 0;
}

bool offline() {
    return Net_nState == 0;
}

bool owns(int dataId) {
    return Inven_FindItem(dataId) != kNone;
}

// Both ends count, so the item tests below rely on the ids of a family following each other
// without strangers between.
bool between(int value, int low, int high) {
    return value >= low && value <= high;
}

bool isLuckBox(int d) {
    return between(d, ItemId::LuckBox1, ItemId::LuckBox5);
}
bool isFittableBag(int d) {
    return between(d, ItemId::Satchel3, ItemId::Satchel12);
}
bool isPotion(int d) {
    return between(d, ItemId::HealthPotionSmall, ItemId::RestorativeLarge);
}
bool isScroll(int d) {
    return d == ItemId::WeaponScroll || d == ItemId::ArmourScroll || d == ItemId::GreatWeaponScroll ||
           d == ItemId::GreatArmourScroll;
}
bool isCollectionScroll(int d) {
    return d == ItemId::CollectionScroll1 || d == ItemId::CollectionScroll2;
}

int heldItem() {
    return Cursor_GItem(Cursor_nInfo);
}

// The list entry under the cursor, or kNone when the index lies outside the list.
int selectedListEntry() {
    return Array_nList.contains(Array_nIndex) ? Array_nList[Array_nIndex] : kNone;
}

// Replaces only the bag field of the cursor word; the source and slot it holds stay as they are.
void setShownBag(int bag) {
    uint32_t word = static_cast<uint32_t>(Cursor_nInfo);
    CursorWord::Bag::set(word, bag);
    Cursor_nInfo = static_cast<int>(word);
}

// The actions, one for each kind of command.

void useSkill() {
    // The list entry holds an action id, while the check and the action itself work on the hero's
    // own record of it, so the record is looked up first. Every result other than ready leaves the
    // game state alone and only shows a message.
    const int entry = selectedListEntry();
    if (entry == kNone) return;
    const int record = Char_SearchAction(hero(), SkillEntry::Action::get(static_cast<uint32_t>(entry)));
    const int result = Char_CheckDoAction(hero(), record, pauseTime());
    switch (result) {
    case SCKeyState::kReady:
        ChangeGameState(GAMESTATE_FIELD);
        Char_DoAction(hero(), record);
        return;
    case 0: refuse(Text::NotEnoughMp); return;
    case 1: refuse(Text::SkillNotReady); return;
    case 2: refuse(Text::NeedsShield); return;
    default: refuse(Text::CannotUseNow); return;
    }
}

void useSelected() {
    // The same command serves skills and items; the open page tells which of them is meant.
    if (nGameState == GAMESTATE_MENU && nGameSubState == kSkillsPage)
        useSkill();
    else
        Inven_UseItem();
}

void dropHeld() {
    const int item = heldItem();
    if (item == kNone) return;
    // Tokens cannot be dropped, with the fallen hero's token as the one exception.
    if (Item_GetClass(item) == ItemClassId::Token && Item_GetItemData(item) != ItemId::FallenHeroToken) {
        refuse(Text::CannotDrop);
    } else if (Item_CheckDivide(item)) {
        // A stack that can be divided is not dropped yet: the cursor first switches to choosing
        // how many.
        Cursor_SetType(CursorMode::ChooseDropCount);
    } else {
        Char_DropByCursor(hero());
    }
}

void wearHeld() {
    if (Char_WearFromInven(hero(), CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo)))
        Desc_SetRepaint(1);
}

void takeOffHeld() {
    if (Inven_CheckEmptySlot(1, 0))
        Char_UnwearToInven(hero(), CursorWord::slot(Cursor_nInfo), kNone, kNone);
    else
        refuse(Text::NoRoom);
}

void learnSkill() {
    const int entry = selectedListEntry();
    if (entry == kNone || !Char_PutSkillPoint(hero(), static_cast<uint32_t>(entry))) return;
    // The list is built anew after the point is spent, and the cursor is put back on the cell it
    // had before.
    const int cell = Array_nIndex;
    Skill_MakeArray(hero(), ListType::Skills);
    Array_nIndex = cell;
    Desc_SetRepaint(1);
}

void learnRecipe() {
    const int item = heldItem();
    if (item == kNone) return;
    // The item is spent only when the recipe was really inserted; any other result leaves it in
    // the bag.
    if (Recipe_Insert(Item_GetValue(item)) != 1) return;
    // The recipe is used up: free its record as well, or the pool loses it for good.
    if (Inven_Remove(item)) ItemMan_Dellocate(item);
}

void openInfoPopup(int type) {
    Popup_Create(type);
}

void openBox(int dataId, int command) {
    // The map is checked before the connection, so a forbidden map gives its own message even when
    // offline. Without a connection only the first two luck boxes open.
    if (mapForbidsSaving()) {
        refuse(Text::NotOnThisMap);
    } else if (offline() && dataId != ItemId::LuckBox1 && dataId != ItemId::LuckBox2) {
        refuse(Text::NeedsOnline);
    } else {
        // The effect learns from the command which extra item the opening spends.
        const int kind =
            dataId == ItemId::HeroBadgeBox ? ItemEffectKind::HeroBadgeBox : ItemEffectKind::LuckBox;
        ItemEff_Set(kind, command);
    }
}

void openHeld(int command) {
    // On the mail screen the command becomes a request to the server, and the item under the
    // cursor is not looked at.
    if (nGameState == GAMESTATE_MAIL) {
        Net_Send(kMailServerRequest, 0);
        return;
    }
    const int item = heldItem();
    if (item == kNone) return;
    const int d = Item_GetItemData(item);
    if (isFittableBag(d))
        setShownBag(CursorWord::slot(Cursor_nInfo));
    else if (d == ItemId::RecipeBook)
        openInfoPopup(0);
    else if (isLuckBox(d) || d == ItemId::HeroBadgeBox)
        openBox(d, command);
    else if (isCollectionScroll(d))
        openInfoPopup(1);
}

void pickUpHeld() {
    const int item = heldItem();
    if (item == kNone) return;
    // Money asks for an amount even when its count is 1; other items ask only from two pieces up.
    if (Item_GetCumCount(item) > 1 || Item_GetItemData(item) == ItemId::Money) {
        Cursor_SetType(CursorMode::ChooseCarryCount);
    } else {
        Cursor_nCount = 1;
        Cursor_SetType(CursorMode::Carry);
    }
}

void fitBag() {
    const int item = heldItem();
    if (item == kNone) return;
    const int place = Bag_GetEmptySlot();
    if (place == kNone) {
        refuse(Text::NoBagPlace);
        return;
    }
    // The item record itself moves: the bag place takes it over and the inventory slot it came
    // from is emptied, so that it is not held in two places.
    Bag_nItem[place] = item;
    Bag_Clear(place);
    Inven_SetItem(CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo), kNone);
}

void removeBag() {
    const int place = CursorWord::slot(Cursor_nInfo);
    if (!Bag_nItem.contains(place)) return;
    if (!Bag_IsEmpty(place)) {
        refuse(Text::BagNotEmpty);
        return;
    }
    const int bagItem = Bag_nItem[place];
    // The place is given up before the bag is stored as an item. If no slot is found the bag goes
    // back to its place, so a refused removal changes nothing.
    Bag_nItem[place] = kNone;
    const int pos = Inven_SaveItem(bagItem);
    if (pos == kNone) {
        Bag_nItem[place] = bagItem;
        refuse(Text::NoRoom);
        return;
    }
    // Shows the bag in which the removed one landed, as the place it had no longer holds a bag.
    setShownBag(InvenPos::bag(pos));
}

void openPartySettings() {
    Msg_nCursor = 0;
    nGameSubState = kPartySettingsPage;
}

void run(int command) {
    switch (command) {
    case MenuCommand::Use:
    case MenuCommand::UseWithPackage: useSelected(); break;
    case MenuCommand::Drop: dropHeld(); break;
    case MenuCommand::Wear: wearHeld(); break;
    case MenuCommand::TakeOff: takeOffHeld(); break;
    case MenuCommand::SetShortcut:
    // Both commands open the same slot row; the page that is open decides whether it shows party
    // places or shortcut slots.
    case MenuCommand::PartyPlace: Msg_SetText(Text::ChooseShortcutSlot, MsgFormat::SlotRow); break;
    case MenuCommand::ClearShortcut: Msg_SetText(Text::ClearShortcutSlot, MsgFormat::SlotRow); break;
    case MenuCommand::LearnSkill: learnSkill(); break;
    case MenuCommand::LearnRecipe: learnRecipe(); break;
    case MenuCommand::Open:
    case MenuCommand::OpenWithPackage:
    case MenuCommand::OpenWithWeaponScroll:
    case MenuCommand::OpenWithArmourScroll: openHeld(command); break;
    case MenuCommand::PickUp: pickUpHeld(); break;
    case MenuCommand::FitBag: fitBag(); break;
    case MenuCommand::RemoveBag: removeBag(); break;
    case MenuCommand::PartySettings: openPartySettings(); break;
    case MenuCommand::LeaveParty: Msg_SetText(Text::LeavePartyQuestion, MsgFormat::YesNo); break;
    default: break;
    }
}

// The item menu, in the order its commands are offered.

void addMainItemCommands(int item, int source) {
    // The branches exclude each other, so the first kind that fits decides. A luck box, for
    // example, gets Open, and one more line for each of the two great scrolls that the player
    // owns.
    const int d = Item_GetItemData(item);
    if (Item_Check_Equip(item)) {
        PMenu_Add(source != CursorSource::Bag ? MenuCommand::TakeOff : MenuCommand::Wear);
    } else if (Item_GetClass(item) == ItemClassId::Material) {
        // Asks with 0, so nothing is handed over while the menu is built; the delivery itself
        // happens in Inven_UseItem.
        if (questTakes(item, 0) == 1) PMenu_Add(MenuCommand::Use);
        if (isCollectionScroll(d)) PMenu_Add(MenuCommand::Open);
    } else if (ItemData_HasFlag(d, ItemKindFlag::UsedUp)) {
        PMenu_Add(MenuCommand::Use);
        if (isScroll(d) && owns(ItemId::TreasurePackage)) PMenu_Add(MenuCommand::UseWithPackage);
    } else if (isFittableBag(d)) {
        PMenu_Add(MenuCommand::FitBag);
    } else if (d == ItemId::RecipeBook || isLuckBox(d) || d == ItemId::HeroBadgeBox) {
        PMenu_Add(MenuCommand::Open);
        if (isLuckBox(d) && owns(ItemId::GreatWeaponScroll)) PMenu_Add(MenuCommand::OpenWithWeaponScroll);
        if (isLuckBox(d) && owns(ItemId::GreatArmourScroll)) PMenu_Add(MenuCommand::OpenWithArmourScroll);
        if (d == ItemId::HeroBadgeBox && owns(ItemId::TreasurePackage))
            PMenu_Add(MenuCommand::OpenWithPackage);
    } else if (d == ItemId::Recipe) {
        PMenu_Add(MenuCommand::LearnRecipe);
    }
}

void addCommonItemCommands(int item, int source) {
    const int d = Item_GetItemData(item);
    // The recipe book cannot be dropped, and materials only if they stack.
    if (d != ItemId::RecipeBook &&
        (Item_GetClass(item) != ItemClassId::Material || ItemData_HasFlag(d, ItemKindFlag::Stacks)))
        PMenu_Add(MenuCommand::Drop);
    if (source == CursorSource::Bag && d != ItemId::Money) PMenu_Add(MenuCommand::PickUp);
    if (ItemData_HasFlag(d, kShortcutFlag)) {
        PMenu_Add(MenuCommand::SetShortcut);
        // Offered only when the item already sits on one of the hero's shortcuts.
        if (Player_FindSCKey(hero(), SCKeyKind::Item, item) != kNone) PMenu_Add(MenuCommand::ClearShortcut);
    }
}

}  // namespace

int PMenu_IsOn() {
    return PMenu_nCount > 0 ? 1 : 0;
}

// Closes the menu. The commands, cursor and position keep their old values, which do no harm
// because PMenu_Create sets the cursor and position again.
void PMenu_Init() {
    PMenu_nCount = 0;
    PMenu_nW = 0;
    PMenu_nH = 0;
}

void PMenu_Add(int textId) {
    // A full menu ignores further commands, so the order of the calls decides which ones are kept.
    if (PMenu_nCount >= kPopupMenuCommands) return;
    PMenu_nData[PMenu_nCount++] = textId;
}

void PMenu_Create(int x, int y) {
    if (PMenu_nCount == 0) return;
    // The widths depend on the font, so it has to be the one PMenu_Draw writes with.
    SetFont(kFontMedium);
    int widest = 0;
    for (int i = 0; i < PMenu_nCount; ++i)
        widest = std::max(widest, GetStrWidth(TextStr_strText[PMenu_nData[i]]));
    PMenu_nW = widest + 2 * kMenuPadding;
    // Each line brings its gap, the last one too, so 8 more makes a padding of 5 above and below.
    // Three lines of a font 12 high give 14 * 3 + 8 = 50: the text starts at 5 and ends at 45.
    PMenu_nH = (GetFontHeight() + kMenuLineGap) * PMenu_nCount + 8;
    if (x + PMenu_nW > SCREEN_WIDTH) x = SCREEN_WIDTH - PMenu_nW;
    if (y + PMenu_nH > SCREEN_HEIGHT) y = SCREEN_HEIGHT - PMenu_nH;
    // Comes after the push back from the right and bottom edges, so a menu larger than the screen
    // starts at the left or top edge and runs out on the far side.
    PMenu_nX = std::max(x, 0);
    PMenu_nY = std::max(y, 0);
    PMenu_nCursor = 0;
}

void PMenu_Draw() {
    if (!PMenu_IsOn()) return;
    UI_DrawPopupMenu(PMenu_nX, PMenu_nY, PMenu_nW, PMenu_nH);
    SetFontType(kFontMedium, Palette::Readable, 4, kAlignLeft);
    const int lineHeight = GetFontHeight() + kMenuLineGap;
    UI_nX = PMenu_nX + kMenuPadding;
    UI_nY = PMenu_nY + kMenuPadding;
    for (int i = 0; i < PMenu_nCount; ++i, UI_nY += lineHeight) {
        const MediaHandle label = TextStr_strText[PMenu_nData[i]];
        if (i == PMenu_nCursor) {
            SetColorRGB(kHighlightRgb >> 16, kHighlightRgb >> 8 & 0xFF, kHighlightRgb & 0xFF);
            FillRect(UI_nX - 1, UI_nY - 1, UI_nX - 1 + GetStrWidth(label), UI_nY - 1 + GetFontHeight());
            // The highlight changed the drawing colour, so the text style is set again before the
            // label is written.
            SetFontType(kFontMedium, Palette::Readable, 4, kAlignLeft);
        }
        DrawStr(UI_nX, UI_nY, label);
    }
}

void PMenu_PressKey(int key) {
    if (!PMenu_IsOn()) return;
    if (key == GameKey::Back) {
        PMenu_Init();
    } else if (key == KeySet_nData[kKeyRoleUp]) {
        // The count is added first so that the remainder does not turn negative: with four
        // commands, up from 0 gives (0 + 4 - 1) % 4 = 3, the last line.
        PMenu_nCursor = (PMenu_nCursor + PMenu_nCount - 1) % PMenu_nCount;
    } else if (key == KeySet_nData[kKeyRoleDown]) {
        PMenu_nCursor = (PMenu_nCursor + 1) % PMenu_nCount;
    } else if (key == KeySet_nData[kKeyRoleOk]) {
        // Closed first, so that what the command opens is not hidden behind the menu.
        const int command = PMenu_nData[PMenu_nCursor];
        PMenu_Init();
        run(command);
    }
}

int PMenu_PressPoint(int x, int y) {
    if (!PMenu_IsOn()) return 0;
    SetFont(kFontMedium);
    const int lineHeight = GetFontHeight() + kMenuLineGap;
    const int line = (y - PMenu_nY - kMenuPadding) / lineHeight;
    const bool inside = x >= PMenu_nX && x < PMenu_nX + PMenu_nW && y >= PMenu_nY + kMenuPadding;
    if (!inside || line >= PMenu_nCount) {
        // A touch beside the lines closes the menu and still counts as used, so it does not reach
        // what lies underneath.
        PMenu_Init();
        return 1;
    }
    PMenu_nCursor = line;
    // Goes on as the OK key, so that touch and keys run a command in the same way.
    PMenu_PressKey(KeySet_nData[kKeyRoleOk]);
    return 1;
}

void PMenu_CreateSkill(uint32_t entry) {
    PMenu_Init();
    if (entry == static_cast<uint32_t>(kNone)) return;
    const int act = SkillEntry::Action::get(entry);
    PMenu_Add(MenuCommand::LearnSkill);
    const bool passive = ActData_nPassive[act] != 0;
    // Passive skills and those not yet learned can only be given a point; there is nothing to use
    // or to put on a shortcut.
    if (!passive && SkillEntry::Learned::get(entry)) {
        PMenu_Add(MenuCommand::Use);
        PMenu_Add(MenuCommand::SetShortcut);
        // Shortcuts are searched by the hero's action record, not by the action id in the entry.
        const int record = Char_SearchAction(hero(), act);
        if (record != kNone && Player_FindSCKey(hero(), SCKeyKind::Action, record) != kNone)
            PMenu_Add(MenuCommand::ClearShortcut);
    }
    PMenu_Create(Desc_nDataX + 22, Desc_nDataY);
}

void PMenu_CreateItem() {
    PMenu_Init();
    const int item = heldItem();
    if (item == kNone) return;
    const int source = CursorWord::source(Cursor_nInfo);
    if (source == CursorSource::BagTab) {
        const int place = CursorWord::slot(Cursor_nInfo);
        // Touching the tab of another bag only shows that bag. The menu with its remove command
        // comes when the tab is already the shown one, and place 0 does not offer it.
        if (place != CursorWord::bag(Cursor_nInfo) || place == 0) {
            setShownBag(place);
            return;
        }
        PMenu_Add(MenuCommand::RemoveBag);
    } else {
        addMainItemCommands(item, source);
        addCommonItemCommands(item, source);
    }
    PMenu_Create(Desc_nDataX + 40, Desc_nDataY);
}

void Inven_UseItem() {
    // Decides by item which conditions apply before use. Materials go to the quests, server
    // tickets to the server, and what passes its checks goes to Item_Use.
    const int item = heldItem();
    if (item == kNone) return;
    const int d = Item_GetItemData(item);
    if (Item_GetClass(item) == ItemClassId::Material) {
        questTakes(item, 1);
    } else if (d == ItemId::ServerTicket) {
        if (offline())
            refuse(Text::NeedsOnline);
        else if (mapForbidsSaving())
            refuse(Text::NotOnThisMap);
        else {
            // Stored before the request is sent, so that the item it concerns is already known.
            Net_nItem = item;
            Net_Send(kServerItemRequest, 1);
        }
    } else if (d == ItemId::StatStone) {
        // Up to a counter of 4 the stone works offline, from 5 to 39 it needs a connection, and
        // from 40 on it is refused. The limit is tested first, so at 40 an offline player is told
        // about the limit and not about the connection.
        const int counter = PartyInfo::Counter::get(Party_nInfo);
        if (mapForbidsSaving())
            refuse(Text::NotOnThisMap);
        else if (counter > kStatStoneCounter)
            refuse(Text::LimitReached);
        else if (counter > kStatStoneOfflineCounter && offline())
            refuse(Text::NeedsOnline);
        else
            Item_Use(item);
    } else if (isPotion(d) && Potion_nTime > pauseTime()) {
        refuse(Text::CannotUseNow);
    } else {
        Item_Use(item);
    }
}

void PopupMenu_Reset() {
    // Clears the count and size; the lines after it reset what closing the menu leaves in place.
    PMenu_Init();
    PMenu_nData.fill(0);
    PMenu_nCursor = 0;
    PMenu_nX = PMenu_nY = 0;
}
