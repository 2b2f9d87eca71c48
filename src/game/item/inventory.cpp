/*
 * Keeps the bags, their slots and the purse, all as indices into the item pool. An item enters by
 * finding a position first and then saving to it, which fills the slot, merges stacks or money, or
 * swaps with what lies there. The size of a bag comes from the bag item, and the searches for
 * room, counting and removal by kind visit only slots within that size. Merging frees the incoming
 * pool item, so its index must not be used after a save that leaves nothing over.
 */
#include "game/item/inventory.h"

#include <cstdint>

#include "game/item/held_item.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/story/quests.h"

namespace {

/// Player rows whose shortcuts may name an item.
constexpr int kPlayerRows = 6;
/// Classes whose gain a quest may wait for.
constexpr int kQuestItemClass = 22;

bool isMaterial(int item) {
    return Item_GetClass(item) == ItemClassId::Material;
}

bool sameStack(int a, int b) {
    return Item_GetItemData(a) == Item_GetItemData(b) && Item_Check_Cumulate(a);
}

/// Calls visit(bag, slot) over the usable slots of the bags an item of that kind goes to.
template <class F>
bool forSlotsFor(bool material, F&& visit) {
    // Material goes to its own bag alone and other items only to the bags before it. A true from
    // visit ends the whole walk.
    const int first = material ? kMaterialBag : 0;
    const int last = material ? kMaterialBag : kMaterialBag - 1;
    for (int bag = first; bag <= last; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot)
            if (visit(bag, slot)) return true;
    return false;
}

template <class F>
bool forUsableSlots(F&& visit) {
    for (int bag = 0; bag < kBagCount; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot)
            if (visit(bag, slot)) return true;
    return false;
}

int moneyItem() {
    return Inven_nItem[0][0];
}

int64_t clampMoney(int64_t amount) {
    return amount < 0 ? 0 : (amount > kMaxMoney ? kMaxMoney : amount);
}

/// Merges one stack into another as far as the stack limit allows; what is left over.
int mergeStacks(int carried, int held) {
    // With a slot three short of the limit and five pieces carried, the slot fills up and two stay
    // in the hand. With a slot already full, it takes the five and the hand gets the full stack.
    const int sum = Item_GetCumCount(carried) + Item_GetCumCount(held);
    if (sum <= kMaxStack) {
        Item_SetCumCount(held, sum);
        ItemMan_Dellocate(carried);
        return kNone;
    }
    if (Item_GetCumCount(held) >= kMaxStack) {
        // A full stack trades places in count only: the slot takes the carried pieces.
        const int heldCount = Item_GetCumCount(held);
        Item_SetCumCount(held, Item_GetCumCount(carried));
        Item_SetCumCount(carried, heldCount);
    } else {
        Item_SetCumCount(held, kMaxStack);
        Item_SetCumCount(carried, sum - kMaxStack);
    }
    return carried;
}

}  // namespace

Pool<Pool<int, kBagSlots>, kBagCount> Inven_nItem =
    Pool<Pool<int, kBagSlots>, kBagCount>::filled(Pool<int, kBagSlots>::filled(kNone));
// The bag items themselves, one for each bag; the value of a bag item is its number of slots.
Pool<int, kBagCount> Bag_nItem = Pool<int, kBagCount>::filled(kNone);

// Slot 0 of bag 0 gives kMoney whatever lies there, so Inven_Remove also checks that the item is
// money.
int InvenPos::make(int bag, int slot) {
    uint32_t word = ~0u;
    Bag::set(word, bag);
    Slot::set(word, slot);
    return bag == 0 && slot == 0 ? kMoney : static_cast<int>(word);
}

// Only the indices are cleared; the items they named are not released to the pool.
void Inven_Init() {
    Bag_nItem.fill(kNone);
    for (int bag = 0; bag < kBagCount; ++bag) Bag_Clear(bag);
}

int Bag_GetItem(int bag) {
    return bag >= 0 && bag < kBagCount ? Bag_nItem[bag] : kNone;
}

int Bag_GetEmptySlot() {
    for (int bag = 0; bag < kBagCount; ++bag)
        if (Bag_nItem[bag] == kNone) return bag;
    return kNone;
}

// A missing bag has size 0, so loops over its slots do nothing. The clamp to kBagSlots keeps them
// inside the array whatever value the bag item has.
int Get_BagMaxSize(int bag) {
    const int item = Bag_GetItem(bag);
    if (!Item_IsIndex(item)) return 0;
    const int size = Item_GetValue(item);
    return size < 0 ? 0 : (size > kBagSlots ? kBagSlots : size);
}

// Slot 0 of bag 0 counts too, so a bag holding nothing but the purse is not empty. A missing bag
// is.
int Bag_IsEmpty(int bag) {
    for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot)
        if (Inven_nItem[bag][slot] != kNone) return 0;
    return 1;
}

void Bag_Clear(int bag) {
    Inven_nItem[bag].fill(kNone);
}

// Kind 1 counts in the material bag, any other kind in the bags before it. Counting stops once n
// free slots are found, and n of 0 or less is always met.
int Inven_CheckEmptySlot(int n, int kind) {
    if (n <= 0) return 1;
    int free = 0;
    forSlotsFor(kind == 1, [&](int bag, int slot) {
        if (Inven_nItem[bag][slot] == kNone) ++free;
        return free >= n;
    });
    return free >= n ? 1 : 0;
}

// A stack that can take the whole item wins over an empty slot, even one found earlier. Five
// pieces pass by a stack with room for three, since nothing is divided here.
int Inven_FindSlotForSave(int item) {
    if (!Item_IsIndex(item)) return InvenPos::kNone;
    if (itemPool[item].isMoney()) return InvenPos::kMoney;
    int empty = InvenPos::kNone;
    int stack = InvenPos::kNone;
    forSlotsFor(isMaterial(item), [&](int bag, int slot) {
        const int held = Inven_nItem[bag][slot];
        if (held == kNone) {
            if (empty == InvenPos::kNone) empty = InvenPos::make(bag, slot);
            return false;
        }
        if (held != item && sameStack(held, item) &&
            Item_GetCumCount(held) + Item_GetCumCount(item) <= kMaxStack) {
            stack = InvenPos::make(bag, slot);
            return true;
        }
        return false;
    });
    return stack != InvenPos::kNone ? stack : empty;
}

// Asks whether n pieces of this kind would fit, using a temporary copy so that the real count
// stays untouched. The copy needs a free pool entry; without one the answer is kNone. For items
// that do not stack, n is ignored.
int Inven_CheckSave(int item, int n) {
    if (!Item_IsIndex(item)) return InvenPos::kNone;
    if (!Item_Check_Cumulate(item)) return Inven_FindSlotForSave(item);
    const int trial = ItemMan_Copy(item);
    if (trial == kNone) return InvenPos::kNone;
    Item_SetCumCount(trial, n);
    const int pos = Inven_FindSlotForSave(trial);
    ItemMan_Dellocate(trial);
    return pos;
}

void Inven_SetItem(int bag, int slot, int item) {
    const int former = Inven_nItem[bag][slot];
    Inven_nItem[bag][slot] = item;
    // Shortcuts go only when a slot becomes empty. When one item replaces another, the caller has
    // to deal with the shortcuts of the former one.
    if (item != kNone || former == kNone) return;
    for (int row = 0; row < kPlayerRows; ++row) g_itemLinks.removeShortcuts(row, former);
}

// Returns what the caller still has to hold: kNone when all was taken in, the rest of a stack, or
// the item swapped out. Bag and slot are not checked here, and no quest is told of the gain.
int Inven_SaveDirect(int item, int bag, int slot) {
    if (!Item_IsIndex(item)) return kNone;
    const int held = Inven_nItem[bag][slot];
    if (held == kNone) {
        Inven_SetItem(bag, slot, item);
        return kNone;
    }
    if (held == item) return kNone;
    const bool carriedMoney = itemPool[item].isMoney();
    if (carriedMoney && itemPool[held].isMoney()) {
        // Added in 64 bits so that two large amounts cannot overflow before the limit is applied;
        // anything above kMaxMoney is lost.
        Item_SetValue(held, static_cast<int>(
                                clampMoney(static_cast<int64_t>(Item_GetValue(held)) + Item_GetValue(item))));
        ItemMan_Dellocate(item);
        return kNone;
    }
    if (sameStack(held, item)) return mergeStacks(item, held);
    // The purse never leaves its slot.
    if (bag == 0 && slot == 0) return item;
    Inven_SetItem(bag, slot, item);
    return held;
}

int Inven_SaveItem(int item) {
    const int pos = Inven_FindSlotForSave(item);
    if (pos == InvenPos::kNone) return InvenPos::kNone;
    // Kind, count and class are read before saving, because a merge frees the item.
    const int id = Item_GetItemData(item);
    const int count = Item_GetCumCount(item);
    const int itemClass = Item_GetClass(item);
    Inven_SaveDirect(item, InvenPos::bag(pos), InvenPos::slot(pos));
    if (itemClass == ItemClassId::Material || itemClass == kQuestItemClass)
        Quest_OnEvent(QuestEvent::ItemsGained, id, count);
    return pos;
}

int Inven_GetCursorInfo(int item) {
    // Empty slots hold kNone as well, so without this test the first empty slot would count as a
    // match.
    if (item == kNone) return InvenPos::kNone;
    for (int bag = 0; bag < kBagCount; ++bag)
        for (int slot = 0; slot < kBagSlots; ++slot)
            if (Inven_nItem[bag][slot] == item) return InvenPos::make(bag, slot);
    return InvenPos::kNone;
}

// Frees the item as well as its slot, unlike Inven_Remove. The purse is only set to 0 and keeps
// its place.
int Inven_RemoveDirect(int bag, int slot) {
    const int item = Inven_nItem[bag][slot];
    if (item == kNone) return kNone;
    if (bag == 0 && slot == 0 && itemPool[item].isMoney()) {
        Item_SetValue(item, 0);
        return 1;
    }
    Inven_SetItem(bag, slot, kNone);
    ItemMan_Dellocate(item);
    return 1;
}

int Inven_Remove(int item) {
    const int pos = Inven_GetCursorInfo(item);
    if (pos == InvenPos::kNone) return 0;
    if (pos == InvenPos::kMoney && itemPool[item].isMoney()) {
        Item_SetValue(item, 0);
        return 1;
    }
    // The item is taken out of its slot but stays in the pool, so the caller still holds it.
    Inven_SetItem(InvenPos::bag(pos), InvenPos::slot(pos), kNone);
    return 1;
}

// Takes up to n pieces across all bags and returns how many were really taken, which is fewer than
// n when the bags hold less; -1 takes all.
int Inven_RemoveItem(int id, int n) {
    if (id == kMoneyItemData) {
        const int money = Inven_GetMoney();
        const int taken = (n == -1 || n > money) ? money : (n < 0 ? 0 : n);
        Inven_AddMoney(-taken);
        return taken;
    }
    int removed = 0;
    forUsableSlots([&](int bag, int slot) {
        const int item = Inven_nItem[bag][slot];
        if (item == kNone || Item_GetItemData(item) != id) return false;
        if (n == -1) {
            removed += Item_Check_Cumulate(item) ? Item_GetCumCount(item) : 1;
            Inven_RemoveDirect(bag, slot);
            return false;
        }
        const int count = Item_Check_Cumulate(item) ? Item_GetCumCount(item) : 1;
        // Taking 5 from stacks of 3 and 4 removes the first and leaves 4 - (5 - 3) = 2 in the
        // second. A stack needed in full goes on to Inven_RemoveDirect, so none is left with a
        // count of 0.
        if (Item_Check_Cumulate(item) && n - removed < count) {
            Item_SetCumCount(item, count - (n - removed));
            removed = n;
            return true;
        }
        removed += count;
        Inven_RemoveDirect(bag, slot);
        return removed >= n;
    });
    return removed;
}

int Inven_GetItemCount(int id) {
    if (id == kMoneyItemData) return Inven_GetMoney();
    int count = 0;
    forUsableSlots([&](int bag, int slot) {
        const int item = Inven_nItem[bag][slot];
        if (item != kNone && Item_GetItemData(item) == id)
            count += Item_Check_Cumulate(item) ? Item_GetCumCount(item) : 1;
        return false;
    });
    return count;
}

int Inven_FindItem(int id) {
    int found = kNone;
    forUsableSlots([&](int bag, int slot) {
        const int item = Inven_nItem[bag][slot];
        if (item != kNone && Item_GetItemData(item) == id) found = item;
        return found != kNone;
    });
    return found;
}

// Gives the position of the first match, where Inven_FindItem gives the item.
int Inven_FindItemByVal(int id, int value) {
    int found = InvenPos::kNone;
    forUsableSlots([&](int bag, int slot) {
        const int item = Inven_nItem[bag][slot];
        if (item != kNone && Item_GetItemData(item) == id && Item_GetValue(item) == value)
            found = InvenPos::make(bag, slot);
        return found != InvenPos::kNone;
    });
    return found;
}

int Inven_GetMoney() {
    const int item = moneyItem();
    return Item_IsIndex(item) && itemPool[item].isMoney() ? Item_GetValue(item) : 0;
}

void Inven_AddMoney(int delta) {
    int item = moneyItem();
    if (!Item_IsIndex(item)) {
        // A purse is made on demand, so that money is never added to nothing.
        item = ItemMan_Allocate();
        // With the pool full no purse can be made, and the amount is dropped without notice to the
        // caller.
        if (item == kNone) return;
        Item_SetItemData(item, kMoneyItemData);
        Inven_nItem[0][0] = item;
    }
    // The total is held between 0 and kMaxMoney: taking 250 from 100 leaves 0, so callers have to
    // check the price beforehand.
    Item_SetValue(item, static_cast<int>(clampMoney(static_cast<int64_t>(Inven_GetMoney()) + delta)));
}

int Inven_CheckOverflow(int item) {
    if (!Item_IsIndex(item) || !itemPool[item].isMoney()) return 0;
    return Inven_CheckOverflow2(Item_GetValue(item));
}

// Returns 1 unless the new total lies between 1 and kMaxMoney. With 500 held, -499 passes, while
// -500 is reported because it would leave 0.
int Inven_CheckOverflow2(int amount) {
    const int64_t sum = static_cast<int64_t>(amount) + Inven_GetMoney();
    return sum < 1 || sum > kMaxMoney ? 1 : 0;
}

int Inven_GetWidth() {
    return CursorWord::bag(Cursor_nInfo) == kMaterialBag ? 4 : 3;
}

// Rows of three: a bag of 12 slots is 4 high. The material bag is a fixed grid of 4 by 4, whatever
// its size.
int Inven_GetHeight() {
    const int bag = CursorWord::bag(Cursor_nInfo);
    return bag == kMaterialBag ? 4 : Get_BagMaxSize(bag) / 3;
}
