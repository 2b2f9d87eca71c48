/*
 * Plays two long random sessions against the inventory code and balances the books after every
 * step. A step counts the pieces of each kind, performs one random action through the cursor or
 * the character calls, then recounts and compares; each fixture has its own holders(), totals()
 * and expectSound() for this. The cursor mode carries over between steps, so an item taken up in
 * one step is dealt with in a later one. The second session runs on edited shipped tables and
 * keeps a ledger, expected, which craft() and use() adjust for pieces that are meant to vanish or
 * appear.
 */
#include <map>
#include <set>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/equipment.h"
#include "game/character/movement.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/ids/items.h"
#include "game/item/crafting.h"
#include "game/item/held_item.h"
#include "game/item/item_creation.h"
#include "game/item/item_use.h"
#include "game/shell/frame.h"
#include "game/ui/recipes.h"
#include "game/ui/widgets.h"
#include "item_fixture.h"
#include "runtime/key_layout.h"
#include "shipped_tables.h"

// Random moves, splits, merges, drops and pick-ups, wearing, crafting and use, with bags and the pool
// filling up, must keep every piece and every coin somewhere, and no item in two places; a hero who
// takes everything off is the hero he was before he put anything on.

namespace item_test {
namespace {

// Used as both column and row. The hero stands on this tile, so what he drops lands where the
// pick-up action looks for it.
constexpr int kTile = 5;

class ItemRun : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        KeySet_Create(0);
        world().heroX = world().heroY = kTile;
        fitBags(5000);
        Bag_nItem[1] = make(Satchel9, 1, 6);
        // Six potion stacks of 7, 16, 25, 34, 43 and 52 pieces, so that merges and splits meet
        // many different sizes.
        for (int i = 0; i < 6; ++i) Inven_SaveItem(make(Potion, 7 + 9 * i));
        for (int i = 0; i < 4; ++i) Inven_SaveItem(make(i % 2 ? Sword : Armour));
        for (int i = 0; i < 5; ++i) Inven_SaveItem(make(Material, 20 + i));
    }

    /// Every item index and the places that hold it.
    static std::map<int, int> holders() {
        // The value counts the places that hold an index: 1 is sound, 2 or more means that two
        // places share one record. An index held nowhere has no entry at all.
        std::map<int, int> seen;
        Inven_ForEach([&](int, int, int item) { ++seen[item]; });
        for (int bag = 0; bag < kBagCount; ++bag)
            if (Bag_nItem[bag] != kNone) ++seen[Bag_nItem[bag]];
        for (int entry : ItemMap_nInfo)
            if (entry != ItemMapEntry::kFree) ++seen[ItemMapEntry::item(entry)];
        // Cursor_nMoveItem counts only in Carry mode; in other modes its value is ignored here.
        if (Cursor_GetMode() == CursorMode::Carry) ++seen[Cursor_nMoveItem];
        return seen;
    }

    /// Pieces of each kind, money as its amount.
    static std::map<int, long long> totals() {
        // Each index is added once, however many places hold it, so a shared record does not raise
        // the sum. That is why expectSound() checks the places separately.
        std::map<int, long long> sum;
        for (const auto& [item, places] : holders()) {
            const int id = Item_GetItemData(item);
            sum[id] += id == Money ? Item_GetValue(item) : Item_GetCumCount(item);
        }
        // A kind whose sum is zero must look the same as a kind that is absent, because the maps
        // are compared entry by entry.
        std::erase_if(sum, [](const auto& kind) { return kind.second == 0; });
        return sum;
    }

    // The places are checked before the sums, so a shared or freed record is reported by its index
    // rather than as a difference in totals.
    static void expectSound(const std::map<int, long long>& before, int step) {
        for (const auto& [item, places] : holders()) {
            ASSERT_EQ(places, 1) << "item " << item << " in two places at step " << step;
            ASSERT_FALSE(itemPool[item].isFree()) << "a free record is held at step " << step;
        }
        ASSERT_EQ(totals(), before) << "step " << step;
    }

    // Rand leaves out its upper bound, so one call in six picks the material bag and the rest pick
    // bag 0 or 1. The slot may be empty, and the cursor mode is kept because the word is rebuilt
    // around the current one.
    static void pointAtRandomSlot() {
        const int bag = Rand(0, 6) == 0 ? kMaterialBag : Rand(0, 2);
        Cursor_nInfo =
            CursorWord::make(Cursor_GetMode(), CursorSource::Bag, bag, Rand(0, Get_BagMaxSize(bag)));
    }
};

TEST_F(ItemRun, NothingIsLostOrDuplicated) {
    const int ok = KeySet_nData[kKeyRoleOk];
    std::vector<int> filler;
    for (int step = 0; step < 4000; ++step) {
        // Taken before the action, since moving, splitting, dropping and picking up must all lead
        // back to these same sums.
        const auto before = totals();
        const int action = Rand(0, 10);
        // A carried item must be dealt with before any other action can start. Of the ten values,
        // 0-5 press the ok key, 6-7 press key 13 and 8-9 end the operation.
        if (Cursor_GetMode() == CursorMode::Carry) {
            pointAtRandomSlot();
            if (action < 6)
                Cursor_PressKey(ok);
            else if (action < 8)
                Cursor_PressKey(13);
            else
                Cursor_EndOperation();
        } else if (action < 4) {
            pointAtRandomSlot();
            Cursor_SetType(CursorMode::ChooseCarryCount);
            Cursor_nCount = Rand(1, 60);
            Cursor_PressKey(ok);
            // An empty slot, for one, gives nothing to carry. Without this reset the next step
            // would start in the count-choosing mode.
            if (Cursor_GetMode() != CursorMode::Carry) Cursor_SetType(CursorMode::Point);
        } else if (action < 6 && ItemMap_GetCount(kTile, kTile) < kMapItemCount) {
            // A drop on a full map destroys the oldest item there, which would count as a loss.
            // When the tile is full, actions 4 and 5 fall through to the pick-up branch and make
            // room.
            pointAtRandomSlot();
            Cursor_SetType(CursorMode::ChooseDropCount);
            Cursor_nCount = Rand(1, 60);
            Cursor_PressKey(ok);
            Cursor_SetType(CursorMode::Point);
        } else if (action < 8) {
            Char_PickItemAll(0, kTile, kTile);
        } else if (action < 9) {
            // Fill the pool up, or give back what was taken.
            if (filler.empty()) {
                for (int item; (item = ItemMan_Allocate()) != kNone;) {
                    // These records lie in no bag, on no tile and not on the cursor, so holders()
                    // does not see them and the totals stay as they were. Only the supply of free
                    // records changes, and the steps that follow must cope until this action comes
                    // round again.
                    Item_SetItemData(item, Sword);
                    filler.push_back(item);
                }
            } else {
                for (int item : filler) ItemMan_Dellocate(item);
                filler.clear();
            }
        } else {
            // Quests take pieces and grant new ones; both must add up exactly.
            const int id = Rand(0, 2) ? Potion : Material;
            const int pieces = Inven_GetItemCount(id);
            auto expected = before;
            if (Rand(0, 2)) {
                // The call may take fewer pieces than asked. The test relies on the number it
                // reports: the count in the bags must fall by exactly that, and the ledger is
                // lowered by the same number.
                const int taken = Inven_RemoveItem(id, Rand(1, 30));
                ASSERT_EQ(Inven_GetItemCount(id), pieces - taken);
                // A grant needs a free record, and a place on the tile in case the bags have no
                // room. Without both, the expected gain could not be relied on, so the step then
                // changes nothing.
                expected[id] -= taken;
            } else if (ItemMan_Allocate() != kNone && ItemMap_GetCount(kTile, kTile) < kMapItemCount) {
                const int granted = Rand(1, 40);
                ItemMan_ProduceSave(id, 0, 1, granted);
                expected[id] += granted;
            }
            // Taking the last piece leaves a zero entry here, while totals() leaves such a kind
            // out.
            std::erase_if(expected, [](const auto& kind) { return kind.second == 0; });
            expectSound(expected, step);
            continue;
        }
        expectSound(before, step);
    }
}

// The same run with a knight of the shipped tables who wears, takes off, crafts and uses what the
// bags hold. Four recipes are added, since the tables name none yet.
constexpr int kRawEther = 327, kEmberDust = 325;
// An unused material row has count 0. The count has to mark it, not the id, because 0 is also the
// id of a real item kind.
struct AddedRecipe {
    int number, result, resultCount;
    int materials[4][2];  // data id, count
};
// The number is the MixInfo row that is overwritten. The money count is in thousands: craft()
// turns the 1 into a cursor count of 1000. kAnyWearable is matched by a test for equippable items
// instead of by id.
constexpr AddedRecipe kRecipes[] = {
    {0, ItemId::EtherStone1, 1, {{kRawEther, 3}, {ItemId::Money, 1}}},
    {4, kChaosResult, 1, {{kAnyWearable, 1}, {ItemId::MagicDust, 2}}},
    {5, kEmberDust, 2, {{kRawEther, 2}, {ItemId::Money, 1}}},
    {16, ItemId::HealthPotion, 1, {{ItemId::HealthPotionSmall, 3}}},
};

// Sets up each module itself on the shipped tables, where ItemRun relies on ItemTest. Worn gear
// and the crafting grid join the places that can hold an item.
class HeroRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The recipes are written while the tables load. All four material columns are set, the
        // zero ones included, so nothing from the shipped row is left in an unused column.
        ASSERT_TRUE(loadShippedTables([](pack::Content& content) {
            const char* materials[] = {"nMaterial1", "nMaterial2", "nMaterial3", "nMaterial4"};
            const char* counts[] = {"nCount1", "nCount2", "nCount3", "nCount4"};
            for (const AddedRecipe& r : kRecipes) {
                pack::edit(content, {{MixInfo, r.number, "nResult", r.result},
                                     {MixInfo, r.number, "nResultCnt", r.resultCount},
                                     {MixInfo, r.number, "nLevel", 1}});
                for (int k = 0; k < 4; ++k)
                    pack::edit(content, {{MixInfo, r.number, materials[k], r.materials[k][0]},
                                         {MixInfo, r.number, counts[k], r.materials[k][1]}});
            }
        }));
        KeySet_Create(0);
        CharMan_Init();
        ItemMan_Init();
        Inven_Init();
        ItemMap_Init();
        Cursor_Init();
        ActMan_Init();
        Effect_Init();
        ItemLinks_Reset();
        MapGrid_Reset();
        // holders() reads this grid, so an entry that is not kNone would be counted as a held
        // item.
        Array_nList.fill(kNone);
        // use() tells from this word whether applying an item started a sparkle, so it has to
        // begin at kNone.
        ItemEff_nInfo.fill(ItemEffWord::kNone);
        // The run saves nothing: a used item's save counts as made.
        g_itemLinks.saveAfterUse = [] { return true; };
        tSaveVariable[Pref::GameMode] = 7;
        Map_nID = 1;
        nGameState = 2;
        nGameSubState = 0;
        // Fixes the rolled options of the gear as well as the sequence of actions, which keeps the
        // minimum counts at the end of the run repeatable.
        RandSeed(99);
        Party_nRecipeBook.fill(0);
        for (const AddedRecipe& r : kRecipes) Recipe_SetActive(r.number);

        Pool<int, kStatCount> stats{};
        stats.fill(12);
        hero = CharMan_CreatePlayer(0, stats, 15, false, kNone, kNone);
        ASSERT_NE(hero, kNone);
        nPlayerList.fill(kNone);
        nPlayerList[0] = hero;
        pSelectedCharacter = nSelectedCharacter = Hero_nIndex = Save_nMainPlayer = hero;
        Char_SetLocation(hero, kTile, kTile);
        // The reference for expectBare(). It has to be read before the first piece of gear is put
        // on.
        for (int a = 0; a < kAttrCount; ++a) bare[a] = Char_GetAttribute(hero, static_cast<Attr>(a));

        // The bags come first, because the Inven_SaveItem calls below need somewhere to store
        // their items.
        Bag_nItem[0] = ItemMan_Produce(ItemId::Satchel16, 0, 0);
        Bag_nItem[1] = ItemMan_Produce(ItemId::Satchel9, 0, 0);
        Bag_nItem[kMaterialBag] = ItemMan_Produce(ItemId::Satchel16, 0, 0);
        Inven_nItem[0][0] = ItemMan_Produce(ItemId::Money, 20000, 1);
        // A knight's gear of levels 1-13, with rolled options so that taking it off has much to undo.
        for (int id : {0, 3, 4, 50, 53, 115, 118, 119, 130, 133, 140, 143})
            ASSERT_NE(Inven_SaveItem(ItemMan_Produce(id, 3, 13)), kNone);
        ItemMan_ProduceSave(ItemId::HealthPotionSmall, 0, 0, 20);
        ItemMan_ProduceSave(ItemId::ManaPotionSmall, 0, 0, 8);
        ItemMan_ProduceSave(kRawEther, 0, 1, 30);
        ItemMan_ProduceSave(ItemId::MagicDust, 0, 1, 6);
        ItemMan_ProduceSave(ItemId::WeaponScroll, 0, 0, 4);
        ItemMan_ProduceSave(ItemId::GreatArmourScroll, 0, 0, 3);
        for (int id : {ItemId::EtherStone1, ItemId::EtherStone2, ItemId::EtherStone3, ItemId::EtherStone4,
                       ItemId::LuckBox1, ItemId::LuckBox2})
            ASSERT_NE(Inven_SaveItem(ItemMan_Produce(id, 0, 10)), kNone);
    }

    int hero = kNone;
    Pool<int, kAttrCount> bare{};
    // Counted inside craft() and use(), and read at the end of the test to show that some attempts
    // really succeeded.
    int crafted = 0, applied = 0;

    /// Every item index and the places that hold it: bags, bag items, the map, the carried item,
    /// the hero's equipment and the crafting grid.
    std::map<int, int> holders() const {
        std::map<int, int> seen;
        Inven_ForEach([&](int, int, int item) { ++seen[item]; });
        for (int bag = 0; bag < kBagCount; ++bag)
            if (Bag_nItem[bag] != kNone) ++seen[Bag_nItem[bag]];
        for (int entry : ItemMap_nInfo)
            if (entry != ItemMapEntry::kFree) ++seen[ItemMapEntry::item(entry)];
        if (Cursor_GetMode() == CursorMode::Carry) ++seen[Cursor_nMoveItem];
        // A worn item has left the bags, so without this loop every successful wear would look
        // like a loss.
        for (int slot = 0; slot < Equip::kSlots; ++slot)
            if (charPool[hero].equipment[slot] != kNone) ++seen[charPool[hero].equipment[slot]];
        for (int entry = 0; entry < kCraftingGridSize; ++entry)
            if (Array_nList[entry] != kNone) ++seen[Array_nList[entry]];
        return seen;
    }

    std::map<int, long long> totals() const {
        std::map<int, long long> sum;
        for (const auto& [item, places] : holders()) {
            const int id = Item_GetItemData(item);
            sum[id] += id == ItemId::Money ? Item_GetValue(item) : Item_GetCumCount(item);
        }
        std::erase_if(sum, [](const auto& kind) { return kind.second == 0; });
        return sum;
    }

    void expectSound(const std::map<int, long long>& expected, int step) const {
        for (const auto& [item, places] : holders()) {
            ASSERT_EQ(places, 1) << "item " << item << " in two places at step " << step;
            ASSERT_FALSE(itemPool[item].isFree()) << "a free record is held at step " << step;
        }
        ASSERT_EQ(totals(), expected) << "step " << step;
    }

    // Counts over the whole map, not one tile. The run checks it before actions that may have to
    // lay an item down, so that no older item is pushed out.
    static int freeMapEntries() {
        int free = 0;
        for (int entry : ItemMap_nInfo) free += entry == ItemMapEntry::kFree;
        return free;
    }

    static int freeRecords() {
        int free = 0;
        for (const ItemRecord& r : itemPool) free += r.isFree();
        return free;
    }

    // Changes only where the cursor points; the mode it is in goes into the new word unchanged.
    void pointAt(int source, int bag, int slot) const {
        Cursor_nInfo = CursorWord::make(Cursor_GetMode(), source, bag, slot);
    }

    void pointAtRandomSlot() const {
        const int bag = Rand(0, 6) == 0 ? kMaterialBag : Rand(0, 2);
        pointAt(CursorSource::Bag, bag, Rand(0, Get_BagMaxSize(bag)));
    }

    /// A random bag slot of bags 0-1 holding an item, or false.
    static bool randomHeld(int& bag, int& slot) {
        // Gives up after 20 misses, so false does not prove that the bags are empty. bag and slot
        // are overwritten even then. The material bag is searched too, and the money slot is
        // passed over.
        for (int tries = 0; tries < 20; ++tries) {
            bag = Rand(0, 6) == 0 ? kMaterialBag : Rand(0, 2);
            slot = Rand(0, Get_BagMaxSize(bag));
            if (Inven_nItem[bag][slot] != kNone && !(bag == 0 && slot == InvenPos::kMoney)) return true;
        }
        return false;
    }

    /// Runs the item-use sparkle to its end, a game frame a call.
    static void runSparkle() {
        // The effect moves on by frames, so the counter has to advance before each draw. The limit
        // of 40 keeps an effect that never finishes from hanging the test.
        for (int frame = 0; frame < 40 && ItemEff_nInfo[ItemEffSlot::Word] != ItemEffWord::kNone; ++frame) {
            ++g_nCurrentFrame;
            ItemEff_Draw(0, 0);
        }
    }

    void takeEverythingOff() const {
        for (int slot = 0; slot < Equip::kSlots; ++slot) Char_UnwearToInven(hero, slot, -1, -1);
    }

    // Hp and Mp are left out because use() sets them to 1 or to their maximum at random, which has
    // nothing to do with gear.
    void expectBare(int step) const {
        for (int a = 0; a < kAttrCount; ++a) {
            if (a == static_cast<int>(Attr::Hp) || a == static_cast<int>(Attr::Mp)) continue;
            ASSERT_EQ(Char_GetAttribute(hero, static_cast<Attr>(a)), bare[a])
                << "attribute " << a << " after taking everything off at step " << step;
        }
    }

    /// Puts a recipe's materials into the grid, sometimes with a wrong count, and crafts; the grid
    /// goes back into the bags afterwards as the crafting service's closing does.
    void craft(std::map<int, long long>& expected) {
        // Materials that are not found are left out and the craft is tried all the same, so
        // incomplete grids are exercised as well.
        const AddedRecipe& r = kRecipes[Rand(0, 4)];
        for (const auto& [id, count] : r.materials) {
            if (count == 0) continue;
            int bag = 0, slot = 0;
            bool found = false;
            Inven_ForEach([&](int b, int s, int item) {
                // Inven_ForEach goes on to the end, so the flag makes the first match stand.
                if (found) return;
                const bool fits = id == kAnyWearable ? Item_Check_Equip(item) : Item_GetItemData(item) == id;
                if (fits) bag = b, slot = s, found = true;
            });
            if (!found) continue;
            pointAt(CursorSource::Bag, bag, slot);
            const int item = Inven_nItem[bag][slot];
            // One time in five a material other than money gets one piece too many, for example 4
            // raw ether where the recipe names 3. An item that cannot be divided is then set back
            // to a count of 1.
            Cursor_nCount = id == ItemId::Money ? count * 1000 : Rand(0, 5) == 0 ? count + 1 : count;
            if (!Item_CheckDivide(item)) Cursor_nCount = 1;
            Mix_SetFromInven();
        }
        // Recorded before the craft, because afterwards the materials may be gone and could no
        // longer be counted.
        std::map<int, long long> grid;
        for (int entry = 0; entry < kCraftingGridSize; ++entry)
            if (const int item = Array_nList[entry]; item != kNone)
                grid[Item_GetItemData(item)] +=
                    Item_GetItemData(item) == ItemId::Money ? Item_GetValue(item) : Item_GetCumCount(item);
        const int made = Mix_MakeItem();
        crafted += made >= 0;
        // On success everything recorded from the grid is written off and the product is added: 3
        // raw ether with 1000 coins become one EtherStone1. A negative result leaves the ledger
        // alone, so a refused craft must not cost a single piece.
        if (made >= 0 && r.result != kChaosResult) {
            for (const auto& [id, pieces] : grid) expected[id] -= pieces;
            expected[Item_GetItemData(made)] += Item_GetCumCount(made);
        }
        for (int entry = 0; entry < kCraftingGridSize; ++entry) {
            const int item = Array_nList[entry];
            if (item == kNone) continue;
            // The entry is emptied before the item moves on, so that the grid and a bag never both
            // hold it. What the bags refuse is dropped, which is why the caller asks for free map
            // entries first.
            Array_nList[entry] = kNone;
            if (Inven_SaveItem(item) == kNone) Char_DropItem(hero, item);
        }
    }

    /// Uses the item in a slot as the bag screen's use command does; answers whether a sparkle
    /// then runs on that slot.
    bool use(int bag, int slot, std::map<int, long long>& expected) {
        const int item = Inven_nItem[bag][slot];
        const int id = Item_GetItemData(item);
        pointAt(CursorSource::Bag, bag, slot);
        // A box only has its effect started here. The caller runs the sparkle and settles the
        // ledger, since what comes out is random.
        if (id >= ItemId::LuckBox1 && id <= ItemId::LuckBox5) {
            ItemEff_Set(ItemEffectKind::LuckBox);
            return true;
        }
        if (!Item_Check_Consume(item) || id == ItemId::StatStone) return false;
        // Potions heal only the hurt.
        Char_SetAttribute(hero, Attr::Hp, Rand(0, 2) ? 1 : Char_GetAttribute(hero, Attr::MaxHp));
        Char_SetAttribute(hero, Attr::Mp, Rand(0, 2) ? 1 : Char_GetAttribute(hero, Attr::MaxMp));
        const int before = Item_GetCumCount(item);
        Item_Use(item);
        if (Cursor_GetMode() != CursorMode::Apply) {
            // A freed record, or one that now holds another kind, counts as none left. A stack
            // going from 5 to 4 and a last piece going from 1 to nothing both give a difference of
            // 1.
            const int after =
                itemPool[item].isFree() || Item_GetItemData(item) != id ? 0 : Item_GetCumCount(item);
            // EXPECT is needed here, because ASSERT returns without a value and this method
            // answers a bool.
            EXPECT_LE(before - after, 1) << "using item " << id << " took more than one piece";
            expected[id] -= before - after;
            return false;
        }
        // Apply the scroll or stone to a random piece of gear, worn or in the bags.
        if (Rand(0, 2)) {
            pointAt(CursorSource::Equipment, 0, Rand(0, Equip::kSlots));
        } else {
            int b = 0, s = 0;
            // If no other item is found, the cursor stays on the item being used and it is applied
            // to itself.
            if (randomHeld(b, s)) pointAt(CursorSource::Bag, b, s);
        }
        Cursor_PressKey(KeySet_nData[kKeyRoleOk]);
        // No sparkle means that the target was refused. Key 13 is pressed and the ledger stays as
        // it is, so a refusal must not use up the scroll or stone.
        if (ItemEff_nInfo[ItemEffSlot::Word] == ItemEffWord::kNone) {
            Cursor_PressKey(13);
            return false;
        }
        runSparkle();
        // The count can be read only after the sparkle, and only if the record still holds the
        // same kind; otherwise the whole former count is taken as spent.
        const bool gone = itemPool[item].isFree() || Item_GetItemData(item) != id;
        const int spent = gone ? before : before - Item_GetCumCount(item);
        EXPECT_LE(spent, 1) << "applying item " << id << " took more than one piece";
        applied += spent;
        expected[id] -= spent;
        return false;
    }
};

TEST_F(HeroRun, WearingCraftingAndUseKeepEveryPieceAndTakingOffRestoresTheHero) {
    const int ok = KeySet_nData[kKeyRoleOk];
    std::vector<int> poolFiller;
    int wears = 0, crafts = 0, uses = 0, boxes = 0, bareChecks = 0;
    for (int step = 0; step < 3000; ++step) {
        // Unlike before in the first run, this copy is changed along the way by crafting, use,
        // boxes and potion grants.
        auto expected = totals();
        // A branch whose map condition fails passes its action on. With 2 free entries, action 2
        // skips the drop and picks up the tile instead, which frees entries again. Action 13 does
        // nothing, so that step only checks the state.
        const int action = Rand(0, 14);
        if (Cursor_GetMode() == CursorMode::Carry) {
            pointAtRandomSlot();
            if (action < 9)
                Cursor_PressKey(ok);
            else
                Cursor_PressKey(13);
        } else if (action < 2) {
            pointAtRandomSlot();
            Cursor_SetType(CursorMode::ChooseCarryCount);
            Cursor_nCount = Rand(1, 60);
            Cursor_PressKey(ok);
            if (Cursor_GetMode() != CursorMode::Carry) Cursor_SetType(CursorMode::Point);
        } else if (action < 3 && freeMapEntries() > 2) {
            pointAtRandomSlot();
            Cursor_SetType(CursorMode::ChooseDropCount);
            Cursor_nCount = Rand(1, 60);
            Cursor_PressKey(ok);
            Cursor_SetType(CursorMode::Point);
        } else if (action < 4) {
            Char_PickItemAll(hero, kTile, kTile);
        } else if (action < 6 && freeMapEntries() > 2) {
            int bag = 0, slot = 0;
            if (randomHeld(bag, slot) && Char_WearFromInven(hero, bag, slot)) ++wears;
        } else if (action < 7 && freeMapEntries() > 1) {
            Char_UnwearToInven(hero, Rand(0, Equip::kSlots), -1, -1);
        } else if (action < 8 && freeMapEntries() > 4) {
            craft(expected);
            ++crafts;
        } else if (action < 10 && freeMapEntries() > 2) {
            int bag = 0, slot = 0;
            if (randomHeld(bag, slot)) {
                ++uses;
                const int item = Inven_nItem[bag][slot];
                const int id = Item_GetItemData(item);
                if (use(bag, slot, expected)) {
                    // A luck box gives one find in its place (or money), or nothing with no record left.
                    runSparkle();
                    ++boxes;
                    expected[id] -= 1;
                    std::erase_if(expected, [](const auto& kind) { return kind.second == 0; });
                    auto now = totals();
                    int gainedKind = kNone;
                    for (const auto& [kind, pieces] : now) {
                        // The kind is looked up first so that reading the ledger does not add a
                        // zero entry to it.
                        const long long delta = pieces - (expected.contains(kind) ? expected[kind] : 0);
                        ASSERT_GE(delta, 0) << "a box took item " << kind << " at step " << step;
                        if (delta == 0) continue;
                        ASSERT_EQ(gainedKind, kNone) << "a box gave two kinds at step " << step;
                        gainedKind = kind;
                        if (kind != ItemId::Money) {
                            ASSERT_EQ(delta, 1) << "step " << step;
                        }
                    }
                    // The loop above visits only kinds that still exist, so a kind that has
                    // vanished completely would go unnoticed without this one.
                    for (const auto& [kind, pieces] : expected)
                        ASSERT_TRUE(now.contains(kind)) << "a box took item " << kind << " at step " << step;
                    // The find is random, so the recount becomes the ledger once it has passed.
                    // For this step expectSound() then mainly tests the places.
                    expected = now;
                }
                // Using an item may leave another mode behind; the next step has to start from
                // Point.
                Cursor_SetType(CursorMode::Point);
            }
        } else if (action < 11) {
            if (poolFiller.empty()) {
                for (int item; (item = ItemMan_Allocate()) != kNone;) {
                    Item_SetItemData(item, 0);
                    poolFiller.push_back(item);
                }
            } else {
                for (int item : poolFiller) ItemMan_Dellocate(item);
                poolFiller.clear();
            }
        } else if (action < 12 && freeMapEntries() > 1) {
            // Fill the bags up with single potions, or give a quest its potions back.
            if (Rand(0, 2)) {
                for (int n = 0; n < 40 && Inven_CheckEmptySlot(1, 0); ++n) {
                    const int potion = ItemMan_Produce(ItemId::HealthPotionSmall, 0, 0);
                    if (potion == kNone) break;
                    if (Inven_SaveItem(potion) == kNone) {
                        // A potion that was not stored is held nowhere, so it has to be freed here
                        // or its record would stay taken for the rest of the run.
                        ItemMan_Dellocate(potion);
                        break;
                    }
                    expected[ItemId::HealthPotionSmall] += 1;
                }
            } else {
                expected[ItemId::HealthPotionSmall] -=
                    Inven_RemoveItem(ItemId::HealthPotionSmall, Rand(1, 30));
            }
        } else if (action < 13 && freeMapEntries() >= Equip::kSlots) {
            // The condition asks for one free map entry per equipment slot, enough for every piece
            // even if the bags are full.
            takeEverythingOff();
            expectBare(step);
            ++bareChecks;
        }
        std::erase_if(expected, [](const auto& kind) { return kind.second == 0; });
        expectSound(expected, step);
        // A failed ASSERT in a helper leaves only that helper, so the loop must stop itself
        // instead of carrying on from a broken state.
        if (HasFatalFailure()) return;
    }
    // The run did what it is for.
    EXPECT_GT(wears, 40);
    // crafts counts attempts and crafted counts successes. The floors catch a run that passes only
    // because its actions were nearly always refused.
    EXPECT_GT(crafts, 50);
    EXPECT_GT(crafted, 5);
    EXPECT_GT(applied, 3);
    EXPECT_GT(uses, 100);
    EXPECT_GT(boxes, 0);
    EXPECT_GT(bareChecks, 20);
}

}  // namespace
}  // namespace item_test
