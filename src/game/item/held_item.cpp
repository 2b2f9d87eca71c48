/*
 * Moves, splits, drops and applies items through one packed word, Cursor_nInfo, which names both a
 * place and the running mode. Cursor_PressKey tries cancel and the bag tabs first, then hands the
 * key to the step of the current mode. Picking up goes through Cursor_SetType, which splits off
 * the chosen pieces and empties the place when nothing stays behind. From then on Cursor_nMoveItem
 * alone names the carried item, so it has to be stored, returned or dropped before that variable
 * is cleared.
 */
#include "game/item/held_item.h"

#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/save/prefs.h"
#include "game/shell/frame.h"
#include "game/story/quests.h"
#include "game/ui/input_form.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "runtime/key_layout.h"

namespace {

constexpr int kCancelKey = 13;
constexpr int kPadOkKey = 20;
/// Enchanting beyond this level needs the game server.
constexpr int kOfflineEnchantLimit = 5;
constexpr Text kAlreadyFullyEnchanted = static_cast<Text>(228);
constexpr Text kEnchantNeedsServer = static_cast<Text>(198);
/// The list source that the NPC services offer their goods in.
constexpr int kServiceListSource = 2;

int mode() {
    return CursorWord::mode(Cursor_nInfo);
}

int source() {
    return CursorWord::source(Cursor_nInfo);
}

bool isKey(int key, KeyRole role) {
    return key == KeySet_nData[role];
}

// The pad key counts as OK only while a count is chosen and key layout 1 is set; placing, applying
// and the bag tabs pass false and ignore it.
bool isOk(int key, bool countMode) {
    return isKey(key, kKeyRoleOk) || (countMode && tSaveVariable[Pref::KeyLayout] == 1 && key == kPadOkKey);
}

bool onMoneySlot(int word) {
    return CursorWord::source(word) == CursorSource::Bag && CursorWord::bag(word) == 0 &&
           CursorWord::slot(word) == 0;
}

void setMode(int newMode) {
    uint32_t word = static_cast<uint32_t>(Cursor_nInfo);
    CursorWord::Mode::set(word, newMode);
    Cursor_nInfo = static_cast<int>(word);
}

/// Empties the place a cursor word names, for an item taken out whole.
void emptyPlace(int word) {
    const int bag = CursorWord::bag(word), slot = CursorWord::slot(word);
    switch (CursorWord::source(word)) {
    case CursorSource::Bag: Inven_SetItem(bag, slot, kNone); break;
    case CursorSource::Equipment:
        // The influence is taken off while the slot still names the item; after setEquipment the
        // lookup would give kNone.
        g_itemLinks.influenceFromItem(pSelectedCharacter, g_itemLinks.equipment(pSelectedCharacter, slot),
                                      slot, false);
        g_itemLinks.releaseWornPart(pSelectedCharacter, slot);
        g_itemLinks.setEquipment(pSelectedCharacter, slot, kNone);
        break;
    default: break;
    }
}

/// Takes the chosen pieces into the cursor's hand; false when nothing can be carried.
bool startCarry() {
    const int item = Cursor_GItem(Cursor_nInfo);
    // Only bag slots and worn items can be picked up; a bag item stays while its bag holds items.
    if (item == kNone || (source() != CursorSource::Bag && source() != CursorSource::Equipment)) return false;
    const int carried = Item_Divide(item, Cursor_nCount);
    if (carried == kNone) return false;
    // Getting the same item back means nothing stays behind, so its place is emptied. Otherwise
    // the hand holds a split-off part and the rest keeps the slot.
    if (carried == item) emptyPlace(Cursor_nInfo);
    Cursor_nSaveInfo = Cursor_nInfo;
    Cursor_nMoveItem = carried;
    return true;
}

/// Puts the carried item back where it came from; false when that place has been filled meanwhile.
bool returnCarried() {
    const int word = Cursor_nSaveInfo;
    const int bag = CursorWord::bag(word), slot = CursorWord::slot(word);
    const int item = Cursor_nMoveItem;
    if (CursorWord::source(word) == CursorSource::Equipment) {
        if (g_itemLinks.equipment(pSelectedCharacter, slot) != kNone) return false;
        g_itemLinks.setEquipment(pSelectedCharacter, slot, item);
        // Applies again the influence that emptyPlace took off when the item was picked up.
        g_itemLinks.influenceFromItem(pSelectedCharacter, item, slot, true);
        return true;
    }
    // The rest of a split stack (or the purse) still holds the slot; the pieces join it again.
    const int held = Inven_nItem[bag][slot];
    const bool joins = held != kNone && Item_GetItemData(held) == Item_GetItemData(item) &&
                       (Item_Check_Cumulate(item) || itemPool[item].isMoney());
    // A different item has to stop the return here, because Inven_SaveDirect would swap the two
    // and leave the wrong one in the hand.
    if (held != kNone && !joins) return false;
    const int leftOver = Inven_SaveDirect(item, bag, slot);
    if (leftOver == kNone) return true;
    // Pieces beyond the stack limit stay in the hand, and false keeps the carry running.
    Cursor_nMoveItem = leftOver;
    return false;
}

// The hand is cleared first: Cursor_SetType ends a running carry through Cursor_EndOperation,
// which would store the item a second time if Cursor_nMoveItem still named it.
void finishCarry() {
    Cursor_nMoveItem = kNone;
    Cursor_SetType(CursorMode::Point);
}

// The key is used up even when the carried item cannot go back; the carry then goes on. The count
// modes have nothing to return, since pieces are split only on OK.
int cancel() {
    if (mode() == CursorMode::Carry) {
        if (!returnCarried()) return 1;
        finishCarry();
        return 1;
    }
    Cursor_SetType(CursorMode::Point);
    return 1;
}

// A refused place still returns 1, so the OK key goes no further. Nothing can be put on the money
// slot by hand, and a slot has to lie within the size of its bag, which is 0 when there is no bag.
int placeCarried() {
    if (source() != CursorSource::Bag || onMoneySlot(Cursor_nInfo)) return 1;
    const int bag = CursorWord::bag(Cursor_nInfo), slot = CursorWord::slot(Cursor_nInfo);
    if (bag >= kBagCount || slot >= Get_BagMaxSize(bag)) return 1;
    const int former = Inven_nItem[bag][slot];
    const int leftOver = Inven_SaveDirect(Cursor_nMoveItem, bag, slot);
    if (leftOver == kNone) {
        finishCarry();
    } else {
        // The leftover is the rest of a stack or the item that lay here. Putting a sword on a
        // shield stores the sword and leaves the shield in the hand, and a later cancel then tries
        // this slot.
        Cursor_nMoveItem = leftOver;
        Cursor_nSaveInfo = Cursor_nInfo;
        // After a swap the former item lies in no slot, yet Inven_SetItem clears shortcuts only
        // when a slot becomes empty, so they are removed here. A merged stack keeps its slot and
        // its shortcuts.
        if (former != kNone && Inven_nItem[bag][slot] != former)
            g_itemLinks.removeShortcuts(pSelectedCharacter, former);
    }
    g_itemLinks.refreshDescription();
    return 1;
}

bool fits(int tool, int target) {
    const int id = Item_GetItemData(tool);
    if (id == ItemId::WeaponScroll || id == ItemId::GreatWeaponScroll) return Item_Check_Weapon(target);
    if (id == ItemId::ArmourScroll || id == ItemId::GreatArmourScroll) return Item_Check_Defense(target);
    if (ItemData_IsEtherStone(id)) return Item_Check_Equip(target);
    return false;
}

// Checks the pair and starts the effect; the enchanting itself is not done here. An unsuitable
// target also returns 1, so OK is used up and the mode goes on.
int applyTool() {
    const int tool = Cursor_nMoveItem;
    const int target = Cursor_GItem(Cursor_nInfo);
    if (target == kNone || !Item_IsIndex(tool) || !fits(tool, target)) return 1;
    if (ItemData_IsEtherStone(Item_GetItemData(tool))) {
        g_itemLinks.startItemEffect(tool, target);
        return 1;
    }
    if (Item_GetEnchantLevel(target) > kMaxEnchantLevel - 1)
        Msg_SetText(kAlreadyFullyEnchanted, MsgFormat::TouchToClose);
    else if (g_itemLinks.connectedToServer() || Item_GetEnchantLevel(target) < kOfflineEnchantLimit)
        g_itemLinks.startItemEffect(tool, target);
    else
        Msg_SetText(kEnchantNeedsServer, MsgFormat::TouchToClose);
    return 1;
}

// For the goods of an NPC service the stack limit is the bound, not the count of the list entry.
int largestCount(int item) {
    if (nGameState == GAMESTATE_NPC_FUNC && source() == kServiceListSource) return kMaxStack;
    return Item_GetCumCount(item);
}

// The count wraps at both ends: with 7 pieces, left from 1 gives 7 and right from 7 gives 1.
int stepCount(int key, int item) {
    const int largest = largestCount(item);
    if (isKey(key, kKeyRoleLeft)) {
        Cursor_nCount = Cursor_nCount <= 1 ? largest : Cursor_nCount - 1;
        return 1;
    }
    if (isKey(key, kKeyRoleRight)) {
        Cursor_nCount = Cursor_nCount >= largest ? 1 : Cursor_nCount + 1;
        return 1;
    }
    return 0;
}

// Money is typed in digits up to the value of the purse, while other items are stepped with the
// left and right keys.
int chooseCount(int key) {
    const int item = Cursor_GItem(Cursor_nInfo);
    const bool money = Item_IsIndex(item) && itemPool[item].isMoney();
    if (money && IForm_PressKeyNum(key, Cursor_nCount, Item_GetValue(item))) return 1;
    if (isOk(key, true)) {
        if (mode() == CursorMode::ChooseCarryCount) {
            // Entering Carry does the split with Cursor_nCount. If that fails, the mode stays at
            // choosing the count.
            Cursor_SetType(CursorMode::Carry);
            return 1;
        }
        if (mode() == CursorMode::ChooseDropCount) {
            Char_DropByCursor(pSelectedCharacter);
            Cursor_SetType(CursorMode::Point);
            if (money) g_itemLinks.refreshDescription();
            return 1;
        }
        // In ChooseTradeCount the OK key is reported as unused, so the calling screen can act on
        // it.
        return 0;
    }
    if (money || !Item_IsIndex(item)) return 0;
    return stepCount(key, item);
}

}  // namespace

// Mode, source, bag and slot in one word; 0 means pointing at slot 0 of bag 0.
int Cursor_nInfo = 0;
int Cursor_nCount = 0;
int Cursor_nMoveItem = kNone;
int Cursor_nSaveInfo = 0;
int Cursor_nPdata = 0;
int Cursor_nInfo_Net = 0;

int CursorWord::make(int mode, int source, int bag, int slot) {
    uint32_t word = 0;
    Mode::set(word, mode);
    Source::set(word, source);
    Bag::set(word, bag);
    Slot::set(word, slot);
    return static_cast<int>(word);
}

void Cursor_Init() {
    Cursor_nInfo = 0;
    Cursor_nCount = 0;
    Cursor_nMoveItem = kNone;
    Cursor_nSaveInfo = 0;
    Cursor_nPdata = 0;
}

int Cursor_GetMode() {
    return mode();
}

// On a bag tab the slot field is the number of the bag, and the result is the bag item itself. A
// bag slot is checked against the array bounds, not against the size of its bag.
int Cursor_GItem(int word) {
    const int bag = CursorWord::bag(word), slot = CursorWord::slot(word);
    switch (CursorWord::source(word)) {
    case CursorSource::Bag: return bag < kBagCount && slot < kBagSlots ? Inven_nItem[bag][slot] : kNone;
    case CursorSource::Equipment: return g_itemLinks.equipment(pSelectedCharacter, slot);
    case CursorSource::BagTab: return Bag_GetItem(slot);
    case kServiceListSource: return Array_nList.contains(slot) ? Array_nList[slot] : kNone;
    default: return kNone;
    }
}

int Cursor_SetType(int newMode) {
    // A carried item is stored or dropped before another mode begins. For Point,
    // Cursor_EndOperation has already set the mode, so nothing is left to do.
    if (newMode != CursorMode::Carry && mode() == CursorMode::Carry && Item_IsIndex(Cursor_nMoveItem)) {
        Cursor_EndOperation();
        if (newMode == CursorMode::Point) return newMode;
    }
    if (newMode == CursorMode::Carry && !startCarry()) return -1;
    if (newMode >= CursorMode::ChooseCarryCount && newMode <= CursorMode::ChooseTradeCount) {
        const int item = Cursor_GItem(Cursor_nInfo);
        // A stack of 12 starts at 12, so pressing OK at once takes it whole. Money starts at 0
        // because its amount is typed.
        Cursor_nCount = Item_IsIndex(item) && !itemPool[item].isMoney() ? Item_GetCumCount(item) : 0;
    }
    setMode(newMode);
    return newMode;
}

int Cursor_SetType() {
    return Cursor_SetType(CursorMode::Point);
}

void Cursor_EndOperation() {
    if (mode() == CursorMode::Carry && Item_IsIndex(Cursor_nMoveItem)) {
        // Inven_SaveItem accepts only a place that takes the item whole, so it is either stored or
        // dropped, never divided between the two.
        if (Inven_SaveItem(Cursor_nMoveItem) == InvenPos::kNone)
            Char_DropItem(pSelectedCharacter, Cursor_nMoveItem);
    }
    Cursor_nMoveItem = kNone;
    // Sets the mode directly, since Cursor_SetType itself calls this function.
    setMode(CursorMode::Point);
}

int Cursor_PressKey(int key) {
    const int current = mode();
    if (key == kCancelKey && current != CursorMode::Point) return cancel();
    if (isOk(key, false) && source() == CursorSource::BagTab &&
        Bag_GetItem(CursorWord::slot(Cursor_nInfo)) != kNone) {
        const bool screenOwnsKey =
            nGameState == GAMESTATE_MENU && nGameSubState == 2 && current == CursorMode::Point;
        if (screenOwnsKey) return 0;
        // Only the bag field changes. Mode and carried item stay, so an item can be taken from one
        // bag to another in a single carry.
        uint32_t word = static_cast<uint32_t>(Cursor_nInfo);
        CursorWord::Bag::set(word, CursorWord::slot(Cursor_nInfo));
        Cursor_nInfo = static_cast<int>(word);
        return 1;
    }
    switch (current) {
    case CursorMode::Carry: return isOk(key, false) ? placeCarried() : 0;
    case CursorMode::Apply: return isOk(key, false) ? applyTool() : 0;
    case CursorMode::ChooseCarryCount:
    case CursorMode::ChooseDropCount:
    case CursorMode::ChooseTradeCount: return chooseCount(key);
    default: return 0;
    }
}

// The item is looked up on the selected character but a worn one is taken off `row`, so for
// equipment both have to be the same hero. The mode is left for the caller to reset.
int Char_DropByCursor(int row) {
    const int item = Cursor_GItem(Cursor_nInfo);
    if (item == kNone) return -1;
    int dropped = item;
    if (source() == CursorSource::Bag) {
        if (Item_CheckDivide(item)) {
            dropped = Item_Divide(item, Cursor_nCount);
            if (dropped == kNone) return -1;
        }
        // A whole item leaves its slot before it goes to the map; otherwise bag and map would both
        // name it.
        if (dropped == item)
            Inven_SetItem(CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo), kNone);
        Quest_OnEventDrop(dropped);
    } else if (source() == CursorSource::Equipment) {
        const int slot = CursorWord::slot(Cursor_nInfo);
        g_itemLinks.influenceFromItem(row, item, slot, false);
        g_itemLinks.releaseWornPart(row, slot);
        g_itemLinks.setEquipment(row, slot, kNone);
    } else {
        return -1;
    }
    Char_DropItem(g_itemLinks.controlledHero(), dropped);
    return dropped;
}
