/*
 * Builds the goods of the class shops, the consumables shop and the stall, and handles the keys of
 * trading and of the crafting grid. Both screens keep pool item indices in Array_nList, so only
 * one of them can be open at a time. For a shop, Deal_MakeArrayInit settles the tab,
 * Deal_MakeArray fills the list and Deal_PressKey moves the cursor or puts a question; listed
 * goods must go through Deal_FreeGoods before the list is rebuilt. For crafting, Mix_Open empties
 * the grid, Mix_PressKey fills it and asks, Mix_Process finishes the craft after the animation,
 * and leaving hands back what is still in the grid.
 */
#include "game/story/shops.h"

#include <algorithm>
#include <cstdint>

#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/data/ids/items.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/items.h"
#include "game/item/crafting.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/item/map_items.h"
// The rename holds only for text read between the define and the undef, so the include has to stay
// between them; moved out, it would bring in its names as OptionKind.
#define OptionKind ItemOptionKind
#include "game/item/item_rules.h"
#undef OptionKind
#include "game/online/backup_screens.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/save/prefs.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/game_keys.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/story/npc_services.h"
#include "game/story/quests.h"
#include "game/story/shop_bands.h"
#include "game/touch/scroll_object.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/input_form.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/field_tick.h"
#include "game/world/game_state.h"
#include "game/world/spawner.h"
#include "runtime/key_layout.h"
#include "runtime/random.h"

// Holds an item class or one of the DealTab values. It outlives a visit, so a class shop can
// reopen on the tab last used there.
int Deal_nTab = DealTab::kFirstVisit;

namespace {

namespace Service {
// These values are compared with NPC_nFuncType as well as with the argument of Deal_MakeArrayInit,
// so they must stay equal to the ids of the NPC functions.
enum Id : int {
    ClassShop = 0,
    SecondClassShop = 1,
    Consumables = 2,
    Crafting = 5,
    NetworkShop = 17,
    Stall = 20
};
}

/// Bits of the one-byte shop group of an item class that mark the classes of each class shop, and
/// the tab each opens on when its kept tab is none of its classes.
constexpr int kClassShopGroup = 0x20;
constexpr int kSecondClassShopGroup = 0x10;
constexpr int kClassShopFirstTab = 9;
constexpr int kSecondClassShopFirstTab = 1;
/// Classes that never get a tab of their own.
constexpr int kNoTabClassA = 6;
constexpr int kNoTabClassB = 18;
/// Consumables of this class are sold in the consumables shop but never at the stall.
constexpr int kStallExcludedClass = 23;
constexpr int kConsumableCategory = 12;
/// The stall fills up to this many goods with equipment.
constexpr int kStallGoods = 12;
constexpr int kStallDropLevel = 100;
constexpr int kUniqueOdds = 1000;
constexpr int kOptionChancePercent = 30;
// Cursor sources: the left area, be it goods or crafting grid, is 2 and the bag is 0.
// Inven_MoveCursor gets the same numbers that source() is later compared with.
constexpr int kGoodsSource = 2;
constexpr int kBagSource = 0;
constexpr int kCancelKey = GameKey::Back;
constexpr int kCraftKey = GameKey::Hash;
/// The OK key of the handset layout, which the crafting screen takes in layout 1 too.
constexpr int kHandsetOkKey = GameKey::Ok;
constexpr int kLevelStat = 6;
/// Requests to the game server.
constexpr int kCraftReport = 6;
/// The auto-save kind of a crafted item.
constexpr int kCraftAutoSave = 3;
/// Usage events of crafting.
constexpr int kAnalyticsCategory = 7;
constexpr int kCraftSucceeded = 16;
constexpr int kCraftOtherwise = 17;

bool isClass(int c) {
    return c >= 0 && c < kItemClassCount;
}
// Anything that is no class gets group 0, which has neither shop bit, so Deal_MakeArrayInit
// replaces such a tab with the shop's first one.
int shopGroup(int c) {
    return isClass(c) ? ItemClass_nType[c] : 0;
}
int classOfData(int id) {
    return ItemData_nClass[id];
}
bool soldInShops(int id) {
    return ItemData_HasFlag(id, ItemKindFlag::Shop);
}
bool isConsumable(int id) {
    const int c = classOfData(id);
    return isClass(c) && ItemClass_nCategory[c] == kConsumableCategory;
}

// The goods list.
/// Set while the NPC scroll object drags a goods list that this module built.
bool g_goodsScroll = false;

// Forgets the entries without freeing the items behind them. Whoever still owns listed goods calls
// Deal_FreeGoods instead.
void clearGoods() {
    Array_nList.fill(kNone);
    Array_nCount = 0;
    g_goodsScroll = false;
}

// Rows that do not fit the view, and so the furthest first row: 7 rows in a view of 4 give 3, and
// a list that fits gives 0.
int hiddenGoodsRows() {
    return std::max(Array_nHeight - Array_nViewHeight, 0);
}

/// Keys that moved the shown rows take the scroll along.
void keepScrollOnShownRows() {
    if (g_goodsScroll) g_pNPCKey->__SetPosition(g_pNPCKey, -Array_nBeginY * kGoodsRowPitch);
}
bool goodsFull() {
    return Array_nCount >= kListEntries;
}
// A full list drops the item silently, so callers that must not lose one check goodsFull first.
void list(int item) {
    if (!goodsFull()) Array_nList[Array_nCount++] = item;
}
bool listed(int item) {
    for (int i = 0; i < Array_nCount; ++i)
        if (Array_nList[i] == item) return true;
    return false;
}
/// Makes a good at its level limit and lists it; false when the pool or the list is full.
bool makeGood(int id, int options, bool stall, bool kept) {
    // Checked before the item is produced; otherwise a full list would leave an item in the pool
    // that no entry refers to.
    if (goodsFull()) return false;
    const int item = ItemMan_Produce(id, options, ItemData_nLevelLimit[id]);
    if (item == kNone) return false;
    Item_SetStall(item, stall ? 1 : 0);
    Item_SetFix(item, kept ? 1 : 0);
    list(item);
    return true;
}

bool keptStock(int item) {
    return itemPool[item].fix();
}
// Looks through the whole pool, not one class: a single kept item of any kind makes buildClass
// reuse stock.
bool anyKeptStock() {
    for (int i = 0; i < kItemPoolSize; ++i)
        if (!itemPool[i].isFree() && keptStock(i)) return true;
    return false;
}
int keptStockOf(int id) {
    for (int i = 0; i < kItemPoolSize; ++i)
        if (!itemPool[i].isFree() && keptStock(i) && itemPool[i].dataId() == id && !listed(i)) return i;
    return kNone;
}

// Both limits are included: map 189 sells levels 10 to 50, so 9 and 51 fail. A map without a row
// fits nothing.
bool bandFits(int level) {
    for (const ShopBand& band : kShopBands)
        if (band.map == Map_nID) return level >= band.low && level <= band.high;
    return false;
}

int mainHeroLevel() {
    // Without a valid main hero the stall's equipment is made for level 1.
    return charPool.contains(Save_nMainPlayer) ? Char_GetStatus(Save_nMainPlayer, kLevelStat) : 1;
}

/// Two dice of -2..2; as many options as their sum's size, one for a sum of 0.
int stallOptionCount() {
    // Dice of -2 and -1 add up to -3 and give 3 options, while 2 and -2 cancel out and give 1, so
    // the result is from 1 to 4.
    const int sum = Dice_Play(-2, 2, 2);
    return sum == 0 ? 1 : Abs(sum);
}

// Consumables are made anew on each build, but equipment is marked as kept and found again in the
// pool by the next one. New equipment is rolled only when no kept piece is found; one remaining
// piece is enough to prevent it.
void buildStall() {
    for (int id = 0; id < kItemDataCount; ++id) {
        if (!isConsumable(id) || !soldInShops(id) || classOfData(id) == kStallExcludedClass) continue;
        // A failure means there is no more room, so trying the remaining ids would be pointless.
        if (!makeGood(id, 0, true, false)) break;
    }
    bool keptFound = false;
    for (int i = 0; i < kItemPoolSize; ++i) {
        // Both marks are needed. The consumables made above carry only the stall mark and would
        // otherwise be listed twice, and kept goods of the class shops carry only the other one.
        if (itemPool[i].isFree() || !itemPool[i].stall() || !itemPool[i].fix()) continue;
        list(i);
        keptFound = true;
    }
    if (keptFound) return;
    for (int roll = 0; roll < 2; ++roll) {
        const int drop = Drop_GetItemEtc(kStallDropLevel);
        if (drop == kNone) continue;
        const int id = Item_GetItemData(drop);
        // Such a consumable is already on the shelf from the first loop, so the extra piece is
        // returned to the pool instead of staying there unlisted.
        if (isConsumable(id) && soldInShops(id) && classOfData(id) != kStallExcludedClass) {
            ItemMan_Dellocate(drop);
            continue;
        }
        Item_SetStall(drop, 1);
        Item_SetFix(drop, 1);
        list(drop);
    }
    // Consumables count towards the 12 as well: with 5 of them and 2 drops listed, 5 more pieces
    // are made. With 12 or more already listed, none are.
    while (Array_nCount < kStallGoods) {
        const int level = mainHeroLevel();
        const int item = Rand(0, kUniqueOdds) == 1 ? ItemMan_MakeUnique(level)
                                                   : ItemMan_MakeEquip(kNone, level, stallOptionCount());
        // When no item can be made the count stops growing, so without this exit the loop would
        // never end.
        if (item == kNone) break;
        Item_SetStall(item, 1);
        Item_SetFix(item, 1);
        list(item);
    }
}

// These goods are never marked as kept, so the shelf is made afresh each time. Unlike the stall it
// also offers kStallExcludedClass.
void buildConsumables() {
    for (int id = 0; id < kItemDataCount; ++id) {
        if (!isConsumable(id) || !soldInShops(id)) continue;
        if (!makeGood(id, 0, false, false)) break;
    }
}

void buildClass(int itemClass) {
    // Decided once, before the loop, because goods made below may be marked as kept and would turn
    // reuse on halfway through the first build.
    const bool reuse = anyKeptStock();
    for (int id = 0; id < kItemDataCount; ++id) {
        if (classOfData(id) != itemClass || !soldInShops(id)) continue;
        if (reuse) {
            const int kept = keptStockOf(id);
            // A kept piece is shown whatever its level; the map's band only limits goods that are
            // newly made.
            if (kept != kNone) {
                list(kept);
                continue;
            }
        }
        if (!bandFits(ItemData_nLevelLimit[id])) continue;
        int options = 0;
        // Options are rolled only while no kept stock exists. On a reusing build, ids without a
        // kept piece come back plain, so rebuilding the shelf cannot be used to roll again.
        if (!reuse && Rand(0, 100) < kOptionChancePercent) options = Rand(1, 3);
        // Only goods that got options are kept; plain ones can be made again identically from
        // their id.
        if (!makeGood(id, options, false, options > 0)) break;
    }
}

int nextClassInGroup(int itemClass, int step) {
    if (!isClass(itemClass)) return itemClass;
    // The whole group byte has to match, not just one shop bit, so stepping stays among classes
    // with exactly the same group.
    const int group = shopGroup(itemClass);
    int c = itemClass;
    for (int n = 0; n < kItemClassCount; ++n) {
        // Adding the class count keeps the remainder from going negative: a step of -1 from class
        // 0 lands on the last class. When no other class qualifies, the walk comes round and the
        // tab stays as it was.
        c = (c + step + kItemClassCount) % kItemClassCount;
        if (c == itemClass) break;
        if (shopGroup(c) == group && c != kNoTabClassA && c != kNoTabClassB) return c;
    }
    return itemClass;
}

// Keys.
int heldItem() {
    return Cursor_GItem(Cursor_nInfo);
}
int source() {
    return CursorWord::source(Cursor_nInfo);
}
bool choosingCount() {
    return Cursor_GetMode() == CursorMode::ChooseTradeCount;
}
// The divide box and the cursor mode stand for one state and change together; ask, putInGrid and
// syncDivideBox close it again.
void openCountChoice() {
    Divide_bOn = 1;
    Cursor_SetType(CursorMode::ChooseTradeCount);
}
// Ends a count choice before the question is answered, so the divide box does not stay open beside
// it.
void ask(Text question) {
    Msg_SetText(question, MsgFormat::YesNo);
    if (choosingCount()) Cursor_SetType(CursorMode::Point);
    Divide_bOn = 0;
}
void refuse(Text text) {
    Msg_SetText(text, MsgFormat::TouchToClose);
}
bool isOk(int key) {
    return key == KeySet_nData[kKeyRoleOk];
}
/// A count choice ended by a key the cursor took (cancel) closes the divide box as well.
void syncDivideBox() {
    if (!choosingCount()) Divide_bOn = 0;
}

/// The cursor's own keys, then its moves over the left area and the bag; true when one used the key.
bool cursorTook(int key, int leftColumns, int leftRows, int leftRowOffset) {
    // The cursor gets every key first, so a cancel that ends a count choice is used up here and
    // does not also close the whole screen.
    if (Cursor_PressKey(key) == 1) return true;
    // While a count is chosen the cursor stays on the item the count is for.
    if (choosingCount()) return false;
    return Inven_MoveCursor(key, kGoodsSource, leftRowOffset, leftColumns, leftRows, kBagSource,
                            Inven_GetWidth(), Inven_GetHeight()) == 1;
}

void changeTab(int step) {
    // The goods are freed while the list still names them, since Deal_MakeArray only clears the
    // entries.
    Deal_FreeGoods();
    Deal_nTab = step > 0 ? GetNextItemClass(Deal_nTab) : GetPrevItemClass(Deal_nTab);
    Deal_MakeArray(Deal_nTab);
    Desc_SetRepaint(1);
}

// A stack takes two presses: for 5 pieces the first OK opens the count choice and the second asks.
// A single piece goes straight to the question with a count of 1. The network shop buys nothing
// from the player.
void sellKey(int item) {
    if (NPC_nFuncType == Service::NetworkShop) return;
    if (!Item_Check_Sell(item)) {
        refuse(Text::CannotSell);
    } else if (Item_Check_Cumulate(item) && Item_GetCumCount(item) > 1) {
        if (choosingCount())
            ask(Text::SellQuestion);
        else
            openCountChoice();
    } else {
        Cursor_nCount = 1;
        ask(Text::SellQuestion);
    }
}

void buyKey(int item) {
    // A kept good is sold as one piece even if its kind stacks, so it never opens the count
    // choice.
    const bool stacking = Item_Check_Cumulate(item) && !keptStock(item);
    const int count = stacking && choosingCount() ? Cursor_nCount : 1;
    // Room is checked on each press: for one piece before the count choice opens, then for the
    // chosen count before the question is put.
    if (Inven_CheckSave(item, count) == InvenPos::kNone) {
        refuse(Text::NoRoom);
    } else if (stacking) {
        if (choosingCount())
            ask(Text::BuyQuestion);
        else
            openCountChoice();
    } else {
        Cursor_nCount = 1;
        ask(Text::BuyQuestion);
    }
}

void okKey() {
    const int item = heldItem();
    if (!Item_IsIndex(item)) return;
    // Tested before the source, so a token can be neither sold nor bought.
    if (Item_GetClass(item) == ItemClassId::Token) {
        refuse(Text::CannotDrop);
        return;
    }
    if (source() == kBagSource)
        sellKey(item);
    else if (source() == kGoodsSource)
        buyKey(item);
}

// Crafting.
bool gridEmpty() {
    // While crafting, the first kMixGridCells entries of Array_nList are the grid.
    for (int cell = 0; cell < kMixGridCells; ++cell)
        if (Array_nList[cell] != kNone) return false;
    return true;
}
bool connected() {
    return Net_nState == NetState::Idle;
}
bool reportedCraft(int item) {
    if (!Item_IsIndex(item)) return false;
    const int id = Item_GetItemData(item);
    return itemPool[item].chaos() || id == ItemId::RewardSeal || id == ItemId::HeroBadge;
}
/// Tells the server of a crafted item. No reply is awaited: the client is idle again at once, or
/// the busy box would hold every key until the reply deadline.
void report(int item, int argument) {
    // Net_nItem names the item only for the length of the send and is cleared straight after it.
    Net_nItem = item;
    Net_Send(kCraftReport, argument);
    Net_nItem = kNone;
    // An offline state is left alone; forcing it to idle would make connected() report a
    // connection that does not exist.
    if (Net_nState != NetState::Offline) Net_nState = NetState::Idle;
}
/// Counts the connection event and saves the slot, as every lasting change of the bags does.
bool saveCraft() {
    Net_AddCount();
    Save_SetAutoSaveType(kCraftAutoSave);
    return Save_Do(SaveKind::kSave, SaveSlot_nIndex) == 1;
}

// Each cell is emptied once its item has gone to the bag or the ground, so no item is held in two
// places.
void returnGrid() {
    for (int cell = 0; cell < kMixGridCells; ++cell) {
        const int item = Array_nList[cell];
        if (item == kNone) continue;
        // Pieces merged from two stacks may find no room; they are put down rather than lost.
        if (Inven_SaveItem(item) == InvenPos::kNone) Char_DropItem(pSelectedCharacter, item);
        Array_nList[cell] = kNone;
    }
}

void closeCrafting() {
    // The grid is emptied before the save, so the pieces are back in the bags when the slot is
    // written. Mix_nResult is set only after a successful craft; without one, leaving saves and
    // reports nothing.
    returnGrid();
    if (Mix_nResult != kNone) {
        const bool saved = saveCraft();
        if (saved && connected() && reportedCraft(Mix_nResult)) report(Mix_nResult, 1);
    }
    Mix_nResult = kNone;
    ChangeGameState(GAMESTATE_FIELD);
}

// Only puts the question, and refuses beforehand when the grid is empty or no bag slot is free.
// The pieces are used up later, in finishCraft.
void craftKey() {
    if (gridEmpty())
        refuse(Text::CraftGridEmpty);
    else if (!Inven_CheckEmptySlot(1, 0))
        refuse(Text::BagsFull);
    else
        Msg_SetText(Text::CraftQuestion, MsgFormat::YesNo);
}

// A divisible stack takes two presses here too: the first opens the count choice, the second moves
// the chosen pieces.
void putInGrid() {
    if (choosingCount()) {
        Mix_SetFromInven();
        Cursor_SetType(CursorMode::Point);
        Divide_bOn = 0;
    } else if (Item_CheckDivide(heldItem())) {
        openCountChoice();
    } else {
        // Set explicitly because an earlier choice may have left another count behind.
        Cursor_nCount = 1;
        Mix_SetFromInven();
    }
}

void takeFromGrid() {
    const int cell = CursorWord::slot(Cursor_nInfo);
    // The cursor's slot can lie beyond the grid, while the list has more entries than the grid has
    // cells.
    if (cell >= kMixGridCells) return;
    const int item = Array_nList[cell];
    if (item == kNone) return;
    // A piece that finds no room stays in the grid.
    if (Inven_SaveItem(item) != InvenPos::kNone) Array_nList[cell] = kNone;
}

struct MixOutcome {
    int sound;
    Text message;
};
// The default case takes everything else for a crafted item, so a new failure code needs a case of
// its own or it would be announced as a success.
MixOutcome outcomeOf(int result) {
    switch (result) {
    case MixResult::NoRecipe: return {SoundId::MixFail, Text::CraftFailed};
    case MixResult::NeedsServer: return {SoundId::Not, Text::NeedsOnline};
    case MixResult::CannotImprove: return {SoundId::Not, Text::LimitReached};
    default: return {SoundId::MixSuc, Text::Crafted};
    }
}

void finishCraft() {
    const int result = Mix_MakeItem();
    const MixOutcome outcome = outcomeOf(result);
    DoPlaySound(outcome.sound);
    Msg_SetText(outcome.message, MsgFormat::TouchToClose);
    // A result of 0 or more is the index of the new item; the failure codes lie below it.
    if (result >= 0) {
        if (!saveCraft()) {
            Analytics_Event(kAnalyticsCategory, kCraftOtherwise);
        } else {
            // Set only after the save went through. It is what makes closeCrafting save again and
            // send its second report, with argument 1 where this one sends 0.
            Mix_nResult = result;
            if (connected()) {
                if (reportedCraft(result)) report(result, 0);
                SaveSelect_AutoUpload(SaveSlot_nIndex, BackupReason::Crafting);
                Analytics_Event(kAnalyticsCategory, kCraftSucceeded);
            }
        }
    } else if (connected()) {
        Analytics_Event(kAnalyticsCategory, kCraftOtherwise);
    }
    // Leaving the animating state keeps Mix_Process from crafting again on the next frame.
    NPC_ChangeState(MixState::Idle);
    Key_SetActive();
}

}  // namespace

// A class shop keeps the last tab if that class carries its bit: coming from the other shop on a
// class without 0x10, the second shop opens on tab 1. The consumables shop and the stall have one
// fixed tab each.
void Deal_MakeArrayInit(int type) {
    switch (type) {
    case Service::ClassShop:
        if (!(shopGroup(Deal_nTab) & kClassShopGroup)) Deal_nTab = kClassShopFirstTab;
        break;
    case Service::SecondClassShop:
        if (!(shopGroup(Deal_nTab) & kSecondClassShopGroup)) Deal_nTab = kSecondClassShopFirstTab;
        break;
    case Service::Consumables: Deal_nTab = DealTab::kConsumables; break;
    case Service::Stall: Deal_nTab = DealTab::kStall; break;
    // Other types build no goods here and leave the list as it is.
    default: return;
    }
    Deal_MakeArray(Deal_nTab);
}

void Deal_MakeArray(int tab) {
    clearGoods();
    if (tab == DealTab::kStall)
        buildStall();
    else if (tab == DealTab::kConsumables)
        buildConsumables();
    else if (isClass(tab))
        buildClass(tab);
    // The 3 and 4 agree with the columns and rows that Deal_PressKey gives the cursor; change them
    // together. The scroll is set up afterwards because it reads the height stored by this call.
    Array_SetInfo(ListType::Items, Array_nCount, 3, 4, 1, 3);
    Deal_SetGoodsScroll();
}

int GetNextItemClass(int itemClass) {
    return nextClassInGroup(itemClass, 1);
}

int GetPrevItemClass(int itemClass) {
    return nextClassInGroup(itemClass, -1);
}

void Deal_FreeGoods() {
    ItemMan_DellocateArr(Array_nList.data(), Array_nCount);
    clearGoods();
}

// The scroll object is initialised even when the list fits, so nothing of an earlier list's
// position remains. Its travel covers just the hidden rows: 3 of them make it 3 row pitches long.
void Deal_SetGoodsScroll() {
    ScrollObject* scroll = g_pNPCKey;
    g_goodsScroll = scroll != nullptr && hiddenGoodsRows() > 0;
    if (scroll == nullptr) return;
    scroll->__Initialize(scroll);
    if (!g_goodsScroll) return;
    scroll->__SetEnable(scroll, 1);
    scroll->__SetViewSize(scroll, hiddenGoodsRows() * kGoodsRowPitch);
}

bool Deal_GoodsScroll() {
    return g_goodsScroll;
}

// Dragging up makes the position negative. With a pitch of 30, for example, a position of -50
// gives (50 + 15) / 30, which is row 2.
void Deal_FollowGoodsScroll() {
    if (!g_goodsScroll) return;
    ScrollObject* scroll = g_pNPCKey;
    scroll->__Update(scroll);
    // The rows follow the content to the nearest whole row; past either end they stay at it.
    const int row = (-scroll->__GetPosition(scroll) + kGoodsRowPitch / 2) / kGoodsRowPitch;
    Array_nBeginY = std::clamp(row, 0, hiddenGoodsRows());
}

// Turns a cell of the view into a list index. With 3 columns, first row 2 and no sideways offset,
// cell 4 is (2 + 1) * 3 + 1 = 10. At least one column is assumed, so an unset view cannot divide
// by zero.
int Deal_GoodsEntryAt(int cell) {
    const int columns = std::max(Array_nViewWidth, 1);
    return (Array_nBeginY + cell / columns) * Array_nWidth + Array_nBeginX + cell % columns;
}

// Keys used by the cursor stop here, after the scroll and the divide box have been brought in line
// with it. Tabs change on 1 and 3 in the class shops only, and leaving frees the goods before the
// field takes over.
void Deal_PressKey(int key) {
    if (cursorTook(key, 3, 4, Array_nBeginY)) {
        keepScrollOnShownRows();
        syncDivideBox();
        return;
    }
    const int type = NPC_nFuncType;
    if (key == kCancelKey) {
        Deal_FreeGoods();
        ChangeGameState(GAMESTATE_FIELD);
    } else if ((key == GameKey::Digit1 || key == GameKey::Digit3) &&
               (type == Service::ClassShop || type == Service::SecondClassShop)) {
        changeTab(key == GameKey::Digit3 ? 1 : -1);
    } else if (isOk(key)) {
        okKey();
    }
}

void Mix_Open() {
    // The grid shares the list with the shops, so a scroll left from a shop must not move its
    // rows.
    g_goodsScroll = false;
    Text_bPageCompleted = 1;
    LoadMixEffectResource();
    Array_nList.fill(kNone);
    Array_nCount = kMixGridCells;
    Array_SetInfo(ListType::Items, kMixGridCells, 2, 2, 1, 2);
    // A result left from an earlier visit would make closing save and report it once more.
    Mix_nResult = kNone;
    Desc_bOn = 0;
    Desc_SetRepaint(0);
}

void Mix_PressKey(int key) {
    // The left area is the grid of 2 by 2 cells, which never scrolls, hence the row offset of 0.
    if (cursorTook(key, 2, 2, 0)) {
        syncDivideBox();
        return;
    }
    if (key == kCancelKey) {
        closeCrafting();
    } else if (key == kCraftKey) {
        craftKey();
    } else if (isOk(key) || (key == kHandsetOkKey && tSaveVariable[Pref::KeyLayout] == 1)) {
        if (source() == kBagSource && Item_IsIndex(heldItem()))
            putInGrid();
        else if (source() == kGoodsSource)
            takeFromGrid();
    }
}

// The craft itself happens once the animation has run past its last frame, so the pieces stay in
// the grid while it plays. The sound starts on frame 1 alone.
void Mix_Process() {
    if (NPC_nState != MixState::Animating) return;
    if (NPC_nFrame == 1) DoPlaySound(SoundId::ItemMixLong);
    if (NPC_nFrame > kMixLastFrame) finishCraft();
}

// Resets only the remembered tab; goods still listed are not freed here.
void Shops_Reset() {
    Deal_nTab = DealTab::kFirstVisit;
}
