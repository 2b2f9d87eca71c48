/*
 * Checks how save data is written and read through one shared cursor. Data_Init sets its position
 * and clears the overrun mark, puts and gets move it on by their width, and the Direct calls take
 * an offset of their own and leave it where it was. Item records are built on the same cursor, so
 * after each record it must stand exactly at the next one. The tests call Data_Init before each
 * pass over the buffer, and again before reading back.
 */
#include "game/save/serialiser.h"

#include <gtest/gtest.h>

#include <vector>

#include "../item/item_fixture.h"
#include "game/item/item_pool.h"
#include "game/item/map_items.h"
#include "runtime/strings.h"

namespace {

using item_test::ItemTest;

struct WireCase {
    int value;
    int width;
    std::vector<uint8_t> bytes;
    int readBack;
};

// Values too wide for the field lose their upper bytes: 300 in one byte is 300 - 256 = 44, or
// 0x2C. One and two bytes read back without a sign, so -2 becomes 65534, while four bytes restore
// it.
TEST(Serialiser, IntegersAreBigEndianAndNarrowWidthsReadUnsigned) {
    const WireCase cases[] = {
        {-1, 1, {0xFF}, 255},
        {-1, 2, {0xFF, 0xFF}, 65535},
        {-1, 4, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {300, 1, {0x2C}, 0x2C},
        {-2, 2, {0xFF, 0xFE}, 65534},
        {0x12345678, 4, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
        {235, 4, {0, 0, 0, 235}, 235},
    };
    for (const WireCase& c : cases) {
        std::vector<uint8_t> buffer(c.width);
        Data_Init(0);
        Data_PutInt(buffer, c.value, c.width);
        EXPECT_EQ(buffer, c.bytes) << c.value << " in " << c.width;
        EXPECT_EQ(Data_nIndex, c.width);
        EXPECT_EQ(Data_nSize, c.width);
        Data_Init(0);
        EXPECT_EQ(Data_GetInt(buffer, c.width), c.readBack) << c.value << " in " << c.width;
        EXPECT_FALSE(Data_bOverrun);
    }
}

TEST(Serialiser, DirectAccessLeavesTheCursorAndStaysInsideTheBuffer) {
    std::vector<uint8_t> buffer(6);
    Data_Init(2);
    Data_PutInt(buffer, 7, 2);
    // The arguments after the buffer are offset, value and width, so this puts 4 into the first
    // two bytes, ahead of where the cursor began.
    Data_PutIntDirect(buffer, 0, 4, 2);
    EXPECT_EQ(Data_nIndex, 4);
    EXPECT_EQ(Data_nSize, 4);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 4, 0, 7, 0, 0}));
    EXPECT_FALSE(Data_bOverrun);

    // Past the end a write is dropped and a read answers 0, and both are remembered.
    Data_PutIntDirect(buffer, 4, -1, 4);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 4, 0, 7, 0, 0}));
    EXPECT_TRUE(Data_bOverrun);
    Data_Init(5);
    EXPECT_EQ(Data_GetInt(buffer, 2), 0);
    EXPECT_TRUE(Data_bOverrun);
    Data_Init(0);
    EXPECT_FALSE(Data_bOverrun);
}

class ItemRecords : public ItemTest {
protected:
    /// An item with n options, each option i holding id i + 1 and value 10 * i.
    static int withOptions(int n) {
        const int item = make(item_test::Sword, 1, 120);
        Item_SetOptionCount(item, n);
        for (int i = 0; i < n; ++i) {
            itemPool[item].setOptionId(i, i + 1);
            itemPool[item].setOptionValue(i, 10 * i);
        }
        return item;
    }
    std::vector<uint8_t> buffer = std::vector<uint8_t>(64);
};

TEST_F(ItemRecords, StringsAreEndedAndMayBeEmpty) {
    const std::vector<uint8_t> text{'h', 'e', 'r', 'o'};
    Data_Init(1);
    // Takes three bytes from offset 1 and leaves the text in Data_binData, with the cursor still
    // at 1.
    Data_GetStrDirect(text, 1, 3);
    EXPECT_EQ(MediaText(Data_binData), "ero");
    EXPECT_EQ(Data_nIndex, 1);
    Data_GetStrDirect(text, 0, 0);
    EXPECT_EQ(MediaText(Data_binData), "");
}

// Two options share a word, so a record is 8 bytes plus 4 for each pair begun: five options need
// three words and give 8 + 12 = 20.
TEST_F(ItemRecords, RecordLengthFollowsTheOptionPairs) {
    const struct {
        int options;
        int bytes;
    } cases[] = {{0, 8}, {1, 12}, {2, 12}, {3, 16}, {4, 16}, {5, 20}, {6, 20}};
    for (const auto& c : cases) {
        const int item = withOptions(c.options);
        const ItemRecord& r = itemPool[item];
        std::vector<uint8_t> expected;
        // Built before the item is freed, because r refers to its pool slot. All five words are
        // laid out and then cut to the expected length.
        for (uint32_t word : {r.head, r.body, r.optionWords[0], r.optionWords[1], r.optionWords[2]})
            for (int shift = 24; shift >= 0; shift -= 8)
                expected.push_back(static_cast<uint8_t>(word >> shift));
        expected.resize(static_cast<size_t>(c.bytes));
        Data_Init(0);
        EXPECT_EQ(Data_SaveItem(buffer, item), c.bytes) << c.options;
        EXPECT_EQ(Data_nIndex, c.bytes);
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + c.bytes), expected) << c.options;
        ItemMan_Dellocate(item);
        Data_Init(0);
        const int loaded = Data_LoadItem(buffer);
        EXPECT_NE(loaded, kNone) << c.options;
        EXPECT_EQ(Data_nIndex, c.bytes) << c.options;
        ItemMan_Dellocate(loaded);
    }
}

TEST_F(ItemRecords, NoItemAndMoneyTakeTheirShortForms) {
    Data_Init(0);
    EXPECT_EQ(Data_SaveItem(buffer, kNone), 4);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 4), (std::vector<uint8_t>(4, 0xFF)));
    Data_Init(0);
    EXPECT_EQ(Data_LoadItem(buffer), kNone);
    EXPECT_EQ(Data_nIndex, 4);

    // Money's body word is its amount, whatever its top bits look like.
    const int money = make(item_test::Money, 1, 0);
    // In another item the top three bits of this word are the option count, and here they would
    // read as 7. No option words may follow, so the record stays at 8 bytes.
    itemPool[money].setRawValue(static_cast<int>(0xE0000005u));
    Data_Init(0);
    EXPECT_EQ(Data_SaveItem(buffer, money), 8);
}

TEST_F(ItemRecords, AFullPoolStillConsumesTheWholeRecord) {
    const int item = withOptions(5);
    Data_Init(0);
    const int first = Data_SaveItem(buffer, item);
    Data_SaveItem(buffer, kNone);
    // Takes every slot that is left, so the load has nowhere to put its item. The record of 20
    // bytes must be passed over all the same, or the next read would start in the middle of it.
    for (int i = ItemMan_Allocate(); i != kNone; i = ItemMan_Allocate()) itemPool[i].setDataId(0);
    Data_Init(0);
    EXPECT_EQ(Data_LoadItem(buffer), kNone);
    EXPECT_EQ(Data_nIndex, first);
    EXPECT_EQ(Data_LoadItem(buffer), kNone);
    EXPECT_EQ(Data_nIndex, first + 4);
}

TEST_F(ItemRecords, ACountOfSevenReadsFourWordsAndKeepsThree) {
    // head, body with option count 7, four option words, then a marker the next read must find.
    const int item = withOptions(0);
    Data_Init(0);
    Data_PutInt(buffer, static_cast<int>(itemPool[item].head), 4);
    // The top three bits hold the option count, and 7 is more than the six options an item has
    // room for. Seven options begin four pairs, so the record takes 8 + 16 = 24 bytes and the
    // marker ends at 28.
    Data_PutInt(buffer, static_cast<int>(itemPool[item].body | 0xE0000000u), 4);
    for (int w = 0; w < 4; ++w) Data_PutInt(buffer, 0x11111111 * (w + 1), 4);
    Data_PutInt(buffer, -1, 4);
    ItemMan_Dellocate(item);

    Data_Init(0);
    const int loaded = Data_LoadItem(buffer);
    EXPECT_EQ(Data_nIndex, 24);
    EXPECT_NE(loaded, kNone);
    EXPECT_EQ(Data_LoadItem(buffer), kNone);
    EXPECT_EQ(Data_nIndex, 28);
    EXPECT_FALSE(Data_bOverrun);
}

// Only a shop's goods carry its marks, and kept stock is freed when the map is left: a save (or a
// server's copy of one) that has them on a bag's item must not hand that item to the next map's
// clean-up while the bag still names it.
TEST_F(ItemRecords, ALoadedItemIsNeverAShopsStock) {
    const int item = withOptions(2);
    Item_SetEnchantLevel(item, 3);
    Item_SetFix(item, 1);
    Item_SetStall(item, 1);
    // A copy, because the slot is freed before the loaded item is compared with it.
    const ItemRecord saved = itemPool[item];
    Data_Init(0);
    Data_SaveItem(buffer, item);
    ItemMan_Dellocate(item);

    Data_Init(0);
    const int loaded = Data_LoadItem(buffer);
    ASSERT_NE(loaded, kNone);
    EXPECT_FALSE(itemPool[loaded].fix());
    EXPECT_FALSE(itemPool[loaded].stall());
    EXPECT_EQ(itemPool[loaded].dataId(), saved.dataId());
    EXPECT_EQ(itemPool[loaded].enchantLevel(), 3);
    const int keptBefore = ItemMan_CountUsed();
    // Frees the stock kept for the map, so an item that still carried the marks would lower the
    // count.
    ItemMap_Clear();
    EXPECT_EQ(ItemMan_CountUsed(), keptBefore) << "leaving the map keeps the loaded item";
}

TEST_F(ItemRecords, ARecordCutShortTakesNoItem) {
    const int item = withOptions(4);
    Data_Init(0);
    const int bytes = Data_SaveItem(buffer, item);
    const int used = ItemMan_CountUsed();
    Data_Init(0);
    // Four options make 16 bytes and the reader gets 15. The count must stay as it was, so no slot
    // may remain taken for the unfinished item.
    EXPECT_EQ(Data_LoadItem(std::span<const uint8_t>(buffer).first(bytes - 1)), kNone);
    EXPECT_TRUE(Data_bOverrun);
    EXPECT_EQ(ItemMan_CountUsed(), used);
}

}  // namespace
