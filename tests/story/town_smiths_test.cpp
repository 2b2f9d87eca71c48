#include <filesystem>
#include <set>

#include "character/combat_fixture.h"
#include "game/data/tables/items.h"
#include "game/item/item_creation.h"
#include "game/item/item_rules.h"
#include "game/save/prefs.h"
#include "game/story/shop_bands.h"
#include "game/story/shops.h"
#include "game/ui/list_widget.h"
#include "game/world/game_state.h"
#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/fixture.h"

namespace {

/// The shipped tables in the game's own shops: what each town's smith puts on the shelves.
class TownSmithsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        pack::Problems problems;
        const pack::Content content = pack::readContent(
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems);
        ASSERT_TRUE(problems.empty());
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        ASSERT_TRUE(problems.empty());
        ASSERT_TRUE(pack::loadIntoArena(content, bundle));
        CharMan_Init();
        tSaveVariable[Pref::GameMode] = 7;
    }

    /// The kinds on the shelf of one tab, on a first visit (no stock kept from an earlier one).
    static std::set<int> shelf(int map, int itemClass) {
        ItemMan_Init();
        Map_nID = map;
        Deal_MakeArray(itemClass);
        std::set<int> kinds;
        for (int i = 0; i < Array_nCount; ++i) kinds.insert(Item_GetItemData(Array_nList[i]));
        Deal_FreeGoods();
        return kinds;
    }
};

// Each smith sells, on every tab, each plain piece of its band and nothing outside it: the bands
// that pack checks the tables against are the game's.
TEST_F(TownSmithsTest, EveryTabHoldsThePlainPiecesOfItsBand) {
    constexpr int kSpecial = 0x04 | 0x10 | 0x20;
    for (const ShopBand& band : kShopBands) {
        for (int c = 0; c < ItemClass.rows; ++c) {
            if (!(ItemClass_nType[c] & 0x30) || c == 6 || c == 18) continue;
            SCOPED_TRACE(testing::Message() << "map " << band.map << ", class " << c);
            const std::set<int> kinds = shelf(band.map, c);
            for (const int id : kinds) {
                EXPECT_GE(ItemData_nLevelLimit[id], band.low) << "item " << id;
                EXPECT_LE(ItemData_nLevelLimit[id], band.high) << "item " << id;
            }
            for (int id = 0; id < ItemData.rows; ++id) {
                const int level = ItemData_nLevelLimit[id];
                if (ItemData_nClass[id] != c || (ItemData_nType[id] & kSpecial) || level < band.low ||
                    level > band.high)
                    continue;
                EXPECT_TRUE(kinds.contains(id)) << "item " << id << " of level " << level;
            }
        }
    }
}

}  // namespace
