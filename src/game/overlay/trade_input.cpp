// Presses on the trading screen of the NPC services: shops, crafting, the network shop and the
// server storage.

#include "game/data/ids/sounds.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/online/online_screens.h"
#include "game/overlay/overlay.h"
#include "game/overlay/tab_input.h"
#include "game/shell/game_keys.h"
#include "game/shell/sound_cues.h"
#include "game/story/npc_services.h"
#include "game/story/shops.h"
#include "game/touch/scroll_object.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"

namespace {

bool inRange(int e, int first, int last) {
    return e >= first && e <= last;
}

bool crafting() {
    return NPC_nFuncType == NpcFunc::Crafting;
}

/// Touches that would move the cursor to the other side while an item is described wait until the
/// description is dismissed.
bool blockedByDescription(int source, int e) {
    if (!(Desc_bOn && Desc_bDisplay)) return false;
    const bool listSide = inRange(e, DealHit::FirstGoods, DealHit::LastGoods) || e == DealHit::PrevTab ||
                          e == DealHit::NextTab ||
                          inRange(e, DealHit::FirstCraftCell, DealHit::LastCraftCell);
    // From a bag tab only the goods cells wait. From the list everything outside the list side
    // waits, including the Craft button and a touch that hits nothing. From a bag slot the whole
    // list side waits.
    switch (source) {
    case CursorSource::BagTab: return inRange(e, DealHit::FirstGoods, DealHit::LastGoods);
    case CursorSource::List: return !listSide;
    case CursorSource::Bag: return listSide;
    default: return false;
    }
}

void moveCursor(int source, int bag, int slot) {
    // Only the mode survives from the old word, so callers must pass the bag again even when it
    // stays the same.
    Cursor_nInfo = CursorWord::make(CursorWord::mode(Cursor_nInfo), source, bag, slot);
}

/// The goods cell under a press that may yet become a drag of the list; -1 when none.
int g_pressedGoodsCell = kNone;

/// Turns the description on and rebuilds it unless it already shows the item under the cursor.
void describeCursor() {
    const int item = Cursor_GItem(Cursor_nInfo);
    // Has to be tested before Desc_bOn is set: a description that was off counts as different even
    // for the same item.
    const bool same = Desc_bOn && item == Desc_nDataID;
    Desc_bOn = 1;
    if (!same || nGameState == GAMESTATE_NET_INVEN) Desc_SetRepaint(1);
}

void describeOff() {
    Desc_bOn = 0;
    Desc_SetRepaint(0);
}

void pressBagSlot(int e, int list) {
    // Entries count from 16, so entry 20 is slot 4. In a bag of 4 slots only entries 16-19 pass,
    // and the rest are ignored without a sound.
    if (list < 0 || list > 3 || e - DealHit::FirstBagSlot >= Get_BagMaxSize(list)) return;
    Array_nIndex = e - DealHit::FirstBagSlot;
    moveCursor(CursorSource::Bag, list, e - DealHit::FirstBagSlot);
    const int item = Cursor_GItem(Cursor_nInfo);
    // The kNone test comes first because the item is used as an index into itemPool.
    if (item != kNone && itemPool[item].isMoney() && NPC_nFuncType == NpcFunc::NetworkShop)
        describeOff();
    else
        describeCursor();
    Divide_bOn = 0;
    DoPlaySound(SoundId::MenuMove);
}

void pressTabArrow(int e) {
    const bool previous = e == DealHit::PrevTab;
    // The game state outranks NPC_nFuncType: in this state the arrows act as left and right keys
    // whatever service is set.
    if (nGameState == GAMESTATE_NET_INVEN) {
        NetInven_PressKey(previous ? GameKey::Left : GameKey::Right);
    } else if (NPC_nFuncType == NpcFunc::ShopWeapons || NPC_nFuncType == NpcFunc::ShopArmour) {
        Deal_nTab = previous ? GetPrevItemClass(Deal_nTab) : GetNextItemClass(Deal_nTab);
        // The old goods are freed before the array is built for the class now in Deal_nTab.
        Deal_FreeGoods();
        Deal_MakeArray(Deal_nTab);
        describeOff();
        // describeOff has just cleared the repaint request, so this must come after it.
        Desc_SetRepaint(1);
    } else if (NPC_nFuncType == NpcFunc::NetworkShop) {
        g_NetworkShopTab = g_NetworkShopTab ? 0 : 1;
        // The slot counted within the goods of the tab being left, so a cursor in the list returns
        // to 0. A cursor elsewhere keeps its place.
        if (CursorWord::source(Cursor_nInfo) == CursorSource::List)
            moveCursor(CursorSource::List, CursorWord::bag(Cursor_nInfo), 0);
        Deal_FreeGoods();
        NetDeal_MakeShop();
        describeOff();
        Desc_SetRepaint(1);
    }
    DoPlaySound(SoundId::MenuMove);
}

/// The cursor moves to the good shown in a cell, which is described.
void chooseGoods(int list, int cell) {
    // The cursor holds an entry of the goods, not a cell of the screen, so the cell is translated
    // first.
    moveCursor(CursorSource::List, list, Deal_GoodsEntryAt(cell));
    describeCursor();
    Divide_bOn = 0;
    DoPlaySound(SoundId::MenuMove);
}

}  // namespace

bool movedNPCFunc(int y) {
    if (g_pressedGoodsCell == kNone) return false;
    g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Move, y);
    return true;
}

bool releasedNPCFunc(int y) {
    if (g_pressedGoodsCell == kNone) return false;
    const int cell = g_pressedGoodsCell;
    // Cleared up front, so the press is over whether it ends as a choice or as a drag.
    g_pressedGoodsCell = kNone;
    // The scroll object comes first in the condition so that it sees every release, even if the
    // list no longer scrolls. Only an answer of 1 counts as a choice.
    if (g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Release, y) == 1 && Deal_GoodsScroll())
        chooseGoods(CursorWord::bag(Cursor_nInfo), cell);
    return true;
}

void keyPressedNPCFunc(int x, int y) {
    // Done before the early returns, so even a refused press drops one that was still held.
    g_pressedGoodsCell = kNone;
    if (NPC_nState == MixState::Animating) return;
    const int e = __keyButton2(3, x, y);
    const int source = CursorWord::source(Cursor_nInfo);
    if (blockedByDescription(source, e)) return;
    if (Msg_bSet) return;
    if (inRange(e, DealHit::FirstBagCell, DealHit::LastBagCell)) {
        // An empty bag cell is turned away before curBag or the description changes.
        if (Bag_GetItem(e - DealHit::FirstBagCell) == kNone) return;
        curBag = e;
        describeOff();
    }
    const int list = CursorWord::bag(Cursor_nInfo);
    // Read after curBag may have changed, so for a press on a bag cell b is the bag just pressed,
    // while list is still the cursor's bag from before.
    const int b = curBag - kFirstBagCell;
    if (inRange(e, DealHit::FirstBagSlot, DealHit::LastBagSlot)) {
        pressBagSlot(e, list);
    } else if (inRange(e, DealHit::FirstGoods, DealHit::LastGoods)) {
        if (crafting()) return;
        if (Deal_GoodsScroll()) {
            // More goods than the screen holds: the finger may drag them, so the choice waits for
            // a release that did not move.
            g_pressedGoodsCell = e;
            g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Press, y);
            return;
        }
        chooseGoods(list, e);
    } else if (inRange(e, DealHit::FirstBagCell, DealHit::LastBagCell)) {
        moveCursor(CursorSource::BagTab, list, b);
        // With the cursor in bag 1, pressing bag 1 describes the bag itself, while pressing bag 2
        // moves the cursor there and leaves the description off. Bag 0 is never described, and
        // crafting describes none. As describeOff ran above, describeCursor rebuilds here every
        // time.
        if (b == list && b != 0) {
            if (!crafting()) describeCursor();
        } else {
            moveCursor(CursorSource::BagTab, b, b);
            describeOff();
        }
        Divide_bOn = 0;
        DoPlaySound(SoundId::MenuMove);
    } else if (e == DealHit::PrevTab || e == DealHit::NextTab) {
        pressTabArrow(e);
    } else if (inRange(e, DealHit::FirstCraftCell, DealHit::LastCraftCell)) {
        if (!crafting()) return;
        // Craft cells do not scroll, so the cell is the slot itself: entry 32 is slot 2.
        moveCursor(CursorSource::List, list, e - DealHit::FirstCraftCell);
        describeCursor();
        Divide_bOn = 0;
        DoPlaySound(SoundId::MenuMove);
    } else if (e == DealHit::Craft && crafting() && !Desc_bDisplay) {
        DoPlaySound(SoundId::MenuMove);
        NPC_PressKeyFunc(GameKey::Hash);
    }
}
