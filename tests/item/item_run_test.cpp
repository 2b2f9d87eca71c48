#include <map>
#include <set>

#include "game/item/held_item.h"
#include "game/shell/frame.h"
#include "item_fixture.h"
#include "runtime/key_layout.h"

// Random moves, splits, merges, drops and pick-ups, with bags and the pool filling up, must keep every
// piece and every coin somewhere, and no item in two places.

namespace item_test {
namespace {

constexpr int kTile = 5;

class ItemRun : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        KeySet_Create(0);
        world().heroX = world().heroY = kTile;
        fitBags(5000);
        Bag_nItem[1] = make(Satchel9, 1, 6);
        for (int i = 0; i < 6; ++i) Inven_SaveItem(make(Potion, 7 + 9 * i));
        for (int i = 0; i < 4; ++i) Inven_SaveItem(make(i % 2 ? Sword : Armour));
        for (int i = 0; i < 5; ++i) Inven_SaveItem(make(Material, 20 + i));
    }

    /// Every item index and the places that hold it.
    static std::map<int, int> holders() {
        std::map<int, int> seen;
        Inven_ForEach([&](int, int, int item) { ++seen[item]; });
        for (int bag = 0; bag < kBagCount; ++bag)
            if (Bag_nItem[bag] != kNone) ++seen[Bag_nItem[bag]];
        for (int entry : ItemMap_nInfo)
            if (entry != ItemMapEntry::kFree) ++seen[ItemMapEntry::item(entry)];
        if (Cursor_GetMode() == CursorMode::Carry) ++seen[Cursor_nMoveItem];
        return seen;
    }

    /// Pieces of each kind, money as its amount.
    static std::map<int, long long> totals() {
        std::map<int, long long> sum;
        for (const auto& [item, places] : holders()) {
            const int id = Item_GetItemData(item);
            sum[id] += id == Money ? Item_GetValue(item) : Item_GetCumCount(item);
        }
        std::erase_if(sum, [](const auto& kind) { return kind.second == 0; });
        return sum;
    }

    static void expectSound(const std::map<int, long long>& before, int step) {
        for (const auto& [item, places] : holders()) {
            ASSERT_EQ(places, 1) << "item " << item << " in two places at step " << step;
            ASSERT_FALSE(itemPool[item].isFree()) << "a free record is held at step " << step;
        }
        ASSERT_EQ(totals(), before) << "step " << step;
    }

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
        const auto before = totals();
        const int action = Rand(0, 10);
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
            if (Cursor_GetMode() != CursorMode::Carry) Cursor_SetType(CursorMode::Point);
        } else if (action < 6 && ItemMap_GetCount(kTile, kTile) < kMapItemCount) {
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
                const int taken = Inven_RemoveItem(id, Rand(1, 30));
                ASSERT_EQ(Inven_GetItemCount(id), pieces - taken);
                expected[id] -= taken;
            } else if (ItemMan_Allocate() != kNone && ItemMap_GetCount(kTile, kTile) < kMapItemCount) {
                const int granted = Rand(1, 40);
                ItemMan_ProduceSave(id, 0, 1, granted);
                expected[id] += granted;
            }
            std::erase_if(expected, [](const auto& kind) { return kind.second == 0; });
            expectSound(expected, step);
            continue;
        }
        expectSound(before, step);
    }
}

}  // namespace
}  // namespace item_test
