/*
 * Turns presses, moves and releases on the equipment page into cursor moves and item transfers. A
 * press puts Cursor_nInfo on the touched cell and, if an item lies there, notes that cell in
 * Equip_Select_Cursor. Moves may switch the shown bag, which changes Cursor_nInfo, while
 * Equip_Select_Cursor stays on the cell the item came from. The release takes the source from
 * Equip_Select_Cursor and the target from the hit table or the x position, makes the transfer,
 * then returns the cursor to Point mode and clears the drag. Cells hold item indexes, so a merge
 * leaves one index to be freed.
 */
#include "game/overlay/equip_drag.h"

#include "game/character/equipment.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/ids/items.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/maps.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/item_use.h"
#include "game/online/connection.h"
#include "game/overlay/overlay.h"
#include "game/overlay/tab_input.h"
#include "game/shell/sound_cues.h"
#include "game/ui/description_box.h"
#include "game/ui/info_popup.h"
#include "game/ui/item_popup.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"

// Packs mode, source, bag and slot; the item itself is looked up from the cell when it is needed.
int Equip_Select_Cursor = kNone;
int Equip_Select_Type = DragSource::None;
uint8_t EquipDragMode = 0;
int Equip_Select_Posx = 0;
int Equip_Select_Posy = 0;

namespace {

// A worn item comes off when released right of x 220, and a bag item is worn when released left of
// x 200. Between them neither happens: a worn item let go at x 210 stays on.
constexpr int kEquipSide = 220;
constexpr int kWearSide = 200;
// This bag has its own view and its own range of hit numbers, so the code for bags 0 to 3 turns it
// away.
constexpr int kBagFour = 4;
constexpr int kItemShortcutSlot = 4;
constexpr int kEnchantLimit = 30;
// Tested with "greater than", unlike the limit above: offline, an item at level 4 still takes a
// scroll and one at level 5 is refused.
constexpr int kOfflineEnchantLimit = 4;

bool inRange(int e, int first, int last) {
    return e >= first && e <= last;
}

// Keeps the current mode, so that switching the shown bag in mid-drag does not lose the Apply
// mode.
int cursorWord(int source, int bag, int slot) {
    return CursorWord::make(CursorWord::mode(Cursor_nInfo), source, bag, slot);
}

// Array_nIndex repeats the slot of the cursor word, so the two are written together.
void setCursor(int source, int bag, int slot) {
    Cursor_nInfo = cursorWord(source, bag, slot);
    Array_nIndex = slot;
}

void setCursorMode(int mode) {
    Cursor_nInfo = CursorWord::make(mode, CursorWord::source(Cursor_nInfo), CursorWord::bag(Cursor_nInfo),
                                    CursorWord::slot(Cursor_nInfo));
}

// The shown bag is the bag field of Cursor_nInfo. Code that moves the cursor to an equipment slot
// therefore passes the shown bag along, or the list would change under the player.
int shownList() {
    return CursorWord::bag(Cursor_nInfo);
}

void describeOn(bool force) {
    const int item = Cursor_GItem(Cursor_nInfo);
    // Must be worked out before Desc_bOn is set, or a box that was off would count as already
    // showing this item and get no repaint.
    const bool same = Desc_bOn && item == Desc_nDataID;
    Desc_bOn = 1;
    if (force || !same) Desc_SetRepaint(1);
}

void describeOff() {
    Desc_bOn = 0;
    Desc_SetRepaint(0);
}

void setUpDrag(int type, int x, int y) {
    Equip_Select_Cursor = Cursor_nInfo;
    Equip_Select_Type = type;
    Equip_Select_Posx = x;
    Equip_Select_Posy = y;
}

/// Opens bag cell b: described when it is the shown bag (not bag 0), else shown.
void openBagCell(int b) {
    setCursor(CursorSource::BagTab, shownList(), b);
    if (b == shownList() && b != 0) {
        describeOn(false);
    } else {
        // Writing b into the bag field is what switches the shown list. Bag 0 comes here even when
        // it is already shown, which puts the cursor on its slot 0 with the description off.
        Cursor_nInfo = cursorWord(CursorSource::BagTab, b, b);
        describeOff();
    }
}

int itemAt(int bag, int slot) {
    // A bag or slot out of range answers kNone, the same as an empty cell.
    if (bag < 0 || bag >= Inven_nItem.size() || slot < 0 || slot >= kBagSlots) return kNone;
    return Inven_nItem[bag][slot];
}

// Both items must exist, since their records are read by index; callers rule out kNone first.
bool sameStackable(int a, int b) {
    return Item_Check_Cumulate(a) && Item_Check_Cumulate(b) && itemPool[a].dataId() == itemPool[b].dataId();
}

/// Puts `mover` into the target cell (bag, t), merging with or swapping against what is there.
/// Answers the item that now stands for the mover: the merged stack, or the mover itself.
int moveOrMerge(int fromBag, int fromSlot, int mover, int bag, int t) {
    const int target = itemAt(bag, t);
    if (target == kNone || target == mover) {
        // The source is emptied before the target is written because both may be the same cell;
        // the other order would erase the item.
        Inven_SetItem(fromBag, fromSlot, kNone);
        Inven_SetItem(bag, t, mover);
        return mover;
    }
    // The limit is exclusive: 30 and 20 make 50 and merge, while 30 and 21 make 51 and fall
    // through to the swap.
    if (sameStackable(mover, target) && Item_GetCumCount(mover) + Item_GetCumCount(target) < kMergeLimit) {
        Item_SetCumCount(target, Item_GetCumCount(mover) + Item_GetCumCount(target));
        Inven_SetItem(fromBag, fromSlot, kNone);
        // The mover's record is in no cell now but still allocated. The caller sees an answer
        // other than the mover and must free it.
        return target;
    }
    Inven_SetItem(fromBag, fromSlot, target);
    Inven_SetItem(bag, t, mover);
    return mover;
}

// An empty target puts kNone into the source cell, so the swap then works as a plain move.
bool swapInBag(int fromBag, int fromSlot, int mover, int bag, int t) {
    const int target = itemAt(bag, t);
    Inven_SetItem(fromBag, fromSlot, target);
    Inven_SetItem(bag, t, mover);
    return true;
}

bool mapBarsEnhancing() {
    // The id is checked before it is used as an index; a negative map id bars nothing.
    return Map_nID >= 0 && MapInfo_nNotSave[Map_nID] != 0;
}

/// An enhancement item dropped on `target`: the item-use effect, a refusal, or a plain swap.
void dropEnhancement(int fromBag, int fromSlot, int mover, int bag, int t) {
    // Comes before the look at the target, so on such a map even a drop that would have been a
    // plain swap is refused.
    if (mapBarsEnhancing()) {
        Msg_SetText(Text::NotOnThisMap, MsgFormat::TouchToClose);
        return;
    }
    const int target = itemAt(bag, t);
    const int id = itemPool[mover].dataId();
    const bool weaponScroll = id == ItemId::WeaponScroll || id == ItemId::GreatWeaponScroll;
    const bool armourScroll = id == ItemId::ArmourScroll || id == ItemId::GreatArmourScroll;
    if (weaponScroll || armourScroll) {
        // A scroll on an empty cell or on the wrong kind of item is moved like an ordinary item,
        // without a message.
        const bool fits =
            target != kNone && (weaponScroll ? Item_Check_Weapon(target) : Item_Check_Defense(target));
        if (!fits) {
            swapInBag(fromBag, fromSlot, mover, bag, t);
            return;
        }
        const int enchant = itemPool[target].enchantLevel();
        if (enchant >= kEnchantLimit) {
            Msg_SetText(Text::LimitReached, MsgFormat::TouchToClose);
        } else if (Net_nState == NetState::Offline && enchant > kOfflineEnchantLimit) {
            Msg_SetText(Text::NeedsOnline, MsgFormat::TouchToClose);
            if (armourScroll) DoPlaySound(SoundId::Not);
        } else {
            ItemEff_Set(0);
        }
        return;
    }
    // What is left here are the ether stones, which take any equippable target and have no level
    // check at this point.
    if (target != kNone && Item_Check_Equip(target))
        ItemEff_Set(0);
    else
        swapInBag(fromBag, fromSlot, mover, bag, t);
}

void dropFromEquipment(int x) {
    if (x <= kEquipSide) return;
    const int slot = CursorWord::slot(Equip_Select_Cursor);
    // Room is checked first, so a refusal leaves the item worn and just shows the message.
    if (Inven_CheckEmptySlot(1, 0)) {
        Char_UnwearToInven(pSelectedCharacter, slot, kNone, kNone);
        BTN_Anicnt = 0;
        BTN_Press = 0;
        BTN_Cursor = kNone;
        DoPlaySound(SoundId::MenuMove);
        describeOff();
    } else {
        Msg_SetText(Text::NoRoom, MsgFormat::TouchToClose);
    }
}

void dropFromBagFour(int e) {
    if (!inRange(e, EquipHit::FirstBagFourSlot, EquipHit::LastBagFourSlot)) return;
    const int fromBag = CursorWord::bag(Equip_Select_Cursor),
              fromSlot = CursorWord::slot(Equip_Select_Cursor);
    const int mover = itemAt(fromBag, fromSlot);
    if (mover == kNone) return;
    // Hit numbers of this view start at FirstBagFourSlot, so they are turned into a slot before
    // the check against the bag's size.
    const int t = e - EquipHit::FirstBagFourSlot;
    if (t >= Get_BagMaxSize(kBagFour)) return;
    const int merged = moveOrMerge(fromBag, fromSlot, mover, kBagFour, t);
    // Freed once the stack's count has been raised and the source cell emptied, so no cell is left
    // holding the freed index.
    if (merged != mover) ItemMan_Dellocate(mover);
    setCursor(CursorSource::Bag, kBagFour, t);
}

/// The item shortcut of every party member, noted before bag slots are emptied.
struct NotedShortcuts {
    int item[kPartySize];
};
// Party places without a hero and heroes without an item shortcut are noted as kNone, which no
// real mover can match later.
NotedShortcuts noteItemShortcuts() {
    NotedShortcuts noted{};
    for (int i = 0; i < kPartySize; ++i) {
        noted.item[i] = kNone;
        const int row = nPlayerList[i];
        if (row == kNone) continue;
        const uint32_t word = playerData[row].shortcuts[kItemShortcutSlot];
        if (word != SCKeyWord::kEmpty) noted.item[i] = SCKeyWord::Id::get(word);
    }
    return noted;
}

// Shortcuts that named the mover are put back to name what now stands for it. If item 12 merged
// into item 7, a noted 12 becomes 7; after a move or swap the same index is written again.
void restoreItemShortcuts(const NotedShortcuts& noted, int mover, int now) {
    for (int i = 0; i < kPartySize; ++i) {
        const int row = nPlayerList[i];
        if (row == kNone || noted.item[i] != mover) continue;
        Player_PutSCKey(row, kItemShortcutSlot, SCKeyKind::Item, now);
    }
}

void dropOnBagSlot(int e, int fromBag, int fromSlot, int mover, bool enhancing) {
    const int list = shownList();
    // Here the hit number itself serves as the slot. Slots beyond the size of the fitted bag are
    // refused, as is a view that shows bag four.
    if (list < 0 || list > 3 || e >= Get_BagMaxSize(list)) {
        describeOff();
        return;
    }
    const NotedShortcuts noted = noteItemShortcuts();
    const int target = itemAt(list, e);
    // Money must keep its cell, so nothing may be swapped into it.
    if (mover == kNone || (target != kNone && itemPool[target].isMoney())) {
        describeOff();
        return;
    }
    int now = mover;
    // A press and release on one cell arrives here with target and mover equal, and the bags stay
    // as they are.
    if (target != mover) {
        if (target == kNone) {
            // Stacking is tried before enhancing, so a scroll dropped on a stackable one of its
            // own kind merges or swaps and is not applied.
            moveOrMerge(fromBag, fromSlot, mover, list, e);
        } else if (sameStackable(mover, target)) {
            now = moveOrMerge(fromBag, fromSlot, mover, list, e);
            if (now != mover) {
                Desc_bOn = 1;
                Desc_bRepaint = 1;
            }
        } else if (enhancing) {
            dropEnhancement(fromBag, fromSlot, mover, list, e);
        } else {
            swapInBag(fromBag, fromSlot, mover, list, e);
        }
    }
    restoreItemShortcuts(noted, mover, now);
    // The merged record is empty now; the shortcuts already name the stack it went into.
    if (now != mover) ItemMan_Dellocate(mover);
    Desc_bRepaint = 1;
    setCursor(CursorSource::Bag, list, e);
}

void dropOnBagCell(int e, int fromBag, int fromSlot, int mover) {
    const int bag = e - EquipHit::FirstBagCell;
    const int id = mover == kNone ? kNone : itemPool[mover].dataId();
    // An item in the satchel range goes into a free bag cell; a cell that already has a bag
    // refuses it, and the item stays where it was.
    if (id >= ItemId::Satchel3 && id <= ItemId::Satchel16 && Bag_GetItem(bag) == kNone) {
        // The bag cell takes over the item's index, which therefore leaves the inventory slot but
        // is not freed.
        Bag_nItem[bag] = mover;
        Bag_Clear(bag);
        Inven_SetItem(fromBag, fromSlot, kNone);
        curBag = e;
        openBagCell(bag);
        DoPlaySound(SoundId::MenuOP2);
    }
    describeOff();
}

void dropOnEquipmentSide(int e, int fromBag, int fromSlot, int mover, bool enhancing) {
    if (enhancing) {
        // A worn item can't be enhanced in place. Over an empty equipment slot nothing happens and
        // no message appears.
        if (inRange(e, EquipHit::FirstEquipSlot, EquipHit::LastEquipSlot) &&
            charPool[pSelectedCharacter].equipment[e - EquipHit::FirstEquipSlot] != kNone) {
            Msg_SetText(Text::TakeOffFirst, MsgFormat::TouchToClose);
            DoPlaySound(SoundId::Not);
        }
    } else if (Char_WearFromInven(pSelectedCharacter, fromBag, fromSlot)) {
        const CharRecord& c = charPool[pSelectedCharacter];
        // The wearing call is not told a slot, so the one that received the item is searched for
        // and the cursor is put there.
        for (int slot = 0; slot < Equip::kSlots; ++slot)
            if (c.equipment[slot] == mover) setCursor(CursorSource::Equipment, shownList(), slot);
        DoPlaySound(SoundId::MenuOP2);
    } else {
        DoPlaySound(SoundId::Not);
    }
    describeOff();
}

void dropFromBags(int x, int e) {
    const int fromBag = CursorWord::bag(Equip_Select_Cursor),
              fromSlot = CursorWord::slot(Equip_Select_Cursor);
    const int mover = itemAt(fromBag, fromSlot);
    // The mode comes from the noted source word, which the first move changed to Apply for an
    // enhancement item. Without a move in between, the release counts as an ordinary drop.
    const bool enhancing = CursorWord::mode(Equip_Select_Cursor) == CursorMode::Apply;
    if (inRange(e, EquipHit::FirstBagSlot, EquipHit::LastBagSlot))
        dropOnBagSlot(e, fromBag, fromSlot, mover, enhancing);
    else if (inRange(e, EquipHit::FirstBagCell, EquipHit::LastBagCell))
        dropOnBagCell(e, fromBag, fromSlot, mover);
    else if (x < kWearSide)
        dropOnEquipmentSide(e, fromBag, fromSlot, mover, enhancing);
    else
        describeOff();
}

}  // namespace

bool IsEnhancementItem(int dataId) {
    return dataId == ItemId::WeaponScroll || dataId == ItemId::ArmourScroll ||
           dataId == ItemId::GreatWeaponScroll || dataId == ItemId::GreatArmourScroll ||
           (dataId >= ItemId::EtherStone1 && dataId <= ItemId::EtherStone4);
}

void InitDragUIViewEquip() {
    Equip_Select_Cursor = kNone;
    Equip_Select_Type = DragSource::None;
    EquipDragMode = 0;
}

// Handles the press. It moves nothing; it selects, describes and prepares a drag that the move and
// release handlers continue.
void __keyPressedTouchEquit(int x, int y) {
    if (Popup_nType != PopupType::Closed) return;
    const int e = __keyButton(&g_uiView, HitTable::Equipment, x, y);
    const int source = CursorWord::source(Cursor_nInfo);
    setCursorMode(CursorMode::Point);
    const bool onEquipment = inRange(e, EquipHit::FirstEquipSlot, EquipHit::LastEquipSlot);
    // While a description is displayed, a press on the other side of the page is ignored:
    // equipment while a bag item is selected, the rest while a worn item is selected.
    if (Desc_bOn && Desc_bDisplay) {
        if ((source == CursorSource::Bag || source == CursorSource::BagTab) && onEquipment) return;
        if (source == CursorSource::Equipment && !onEquipment) return;
    }
    if (Msg_bSet) return;
    if (inRange(e, EquipHit::FirstBagCell, EquipHit::LastBagCell)) {
        // A cell without a bag can't be opened, and leaving here keeps curBag on the bag in use.
        if (Bag_GetItem(e - EquipHit::FirstBagCell) == kNone) return;
        curBag = e;
    }
    const int list = shownList();
    if (inRange(e, EquipHit::FirstBagSlot, EquipHit::LastBagSlot) && list >= 0 && list <= 3) {
        if (e >= Get_BagMaxSize(list)) return;
        setCursor(CursorSource::Bag, list, e);
        // An empty slot still takes the cursor and is passed to describeOn, but no drag is set up.
        if (itemAt(list, e) != kNone) {
            if (list == 0 && e == 0)
                InitDragUIViewEquip();  // the money item is described but never dragged
            else
                setUpDrag(DragSource::Bags, x, y);
        }
    } else if (inRange(e, EquipHit::FirstBagFourSlot, EquipHit::LastBagFourSlot) && list == kBagFour) {
        setCursor(CursorSource::Bag, kBagFour, e - EquipHit::FirstBagFourSlot);
        if (itemAt(kBagFour, e - EquipHit::FirstBagFourSlot) != kNone) setUpDrag(DragSource::BagFour, x, y);
    } else if (onEquipment) {
        setCursor(CursorSource::Equipment, list, e - EquipHit::FirstEquipSlot);
        if (pSelectedCharacter != kNone &&
            charPool[pSelectedCharacter].equipment[e - EquipHit::FirstEquipSlot] != kNone)
            setUpDrag(DragSource::Equipment, x, y);
    } else if (e == EquipHit::BagsButton && list == kBagFour) {
        g_uiView.equipmentView = EquipView::Bags;
        setCursor(CursorSource::Bag, 0, 0);
        curBag = kFirstBagCell;
        describeOn(true);
        DoPlaySound(SoundId::MenuMove);
        return;
    } else if (e == EquipHit::BagFourButton && list != kBagFour) {
        g_uiView.equipmentView = EquipView::BagFour;
        setCursor(CursorSource::Bag, kBagFour, 0);
        describeOn(true);
        DoPlaySound(SoundId::MenuMove);
        return;
    } else if (inRange(e, EquipHit::FirstBagCell, EquipHit::LastBagCell)) {
        openBagCell(curBag - kFirstBagCell);
        DoPlaySound(SoundId::MenuMove);
        return;
    } else {
        return;
    }
    describeOn(false);
    DoPlaySound(SoundId::MenuMove);
}

void __keyPressedMoveEquit(int x, int y) {
    // Without an item noted by the press, the movement is ignored and EquipDragMode stays 0.
    if (Equip_Select_Cursor == kNone) return;
    if (Desc_bOn) describeOff();
    switch (Equip_Select_Type) {
    case DragSource::Equipment:
        if (x > kEquipSide) describeOff();
        EquipDragMode = 1;
        break;
    case DragSource::BagFour: EquipDragMode = 1; break;
    case DragSource::Bags: {
        const int item = Cursor_GItem(Equip_Select_Cursor);
        // The Apply test makes this happen once per drag; later moves find the mode already set.
        if (CursorWord::mode(Equip_Select_Cursor) != CursorMode::Apply && item != kNone &&
            IsEnhancementItem(itemPool[item].dataId())) {
            Cursor_nMoveItem = item;
            Cursor_SetType(CursorMode::Apply);
            // The noted word needs the new mode too, because the release decides from it whether
            // to enhance or to move.
            Equip_Select_Cursor =
                CursorWord::make(CursorMode::Apply, CursorWord::source(Equip_Select_Cursor),
                                 CursorWord::bag(Equip_Select_Cursor), CursorWord::slot(Equip_Select_Cursor));
        }
        const int e = __keyButton(&g_uiView, HitTable::Equipment, x, y);
        // Passing over a fitted bag opens it, so that an item can be dropped into a bag that was
        // not shown when the drag began.
        if (inRange(e, EquipHit::FirstBagCell, EquipHit::LastBagCell) &&
            Bag_GetItem(e - EquipHit::FirstBagCell) != kNone) {
            curBag = e;
            openBagCell(e - EquipHit::FirstBagCell);
        }
        EquipDragMode = 1;
        break;
    }
    default: break;
    }
    Equip_Select_Posx = x;
    Equip_Select_Posy = y;
}

// Does not look at EquipDragMode: a press without movement is handled as a drop too, and usually
// lands on its own cell.
void __keyPressedReleseEquit(int x, int y) {
    if (Equip_Select_Cursor == kNone) {
        InitDragUIViewEquip();
        return;
    }
    const int e = __keyButton(&g_uiView, HitTable::Equipment, x, y);
    switch (Equip_Select_Type) {
    case DragSource::Equipment: dropFromEquipment(x); break;
    case DragSource::BagFour: dropFromBagFour(e); break;
    case DragSource::Bags: dropFromBags(x, e); break;
    default: break;
    }
    // Runs after the drop, because the handlers keep the cursor's mode when they move it;
    // otherwise Apply would outlast the drag.
    setCursorMode(CursorMode::Point);
    InitDragUIViewEquip();
}

void EquipDrag_Reset() {
    InitDragUIViewEquip();
    Equip_Select_Posx = 0;
    Equip_Select_Posy = 0;
}
