#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"

namespace {

KeyStateView where;

class KeyLayout : public ::testing::Test {
protected:
    void SetUp() override {
        KeySet_setStateReader([] { return where; });
    }
    void TearDown() override {
        KeySet_setStateReader(nullptr);
        KeySet_Create(0);
    }
};

TEST_F(KeyLayout, MenusSeeTheLayoutsKeyForBothKeysOfADirection) {
    constexpr int kUp = 18, kLeft = 16, kOk = 20;
    struct Case {
        KeyStateView where;
        int layout, key, seen;
    };
    const Case cases[] = {
        {{8, 2, 0}, 0, kUp, kUp},                            // field play passes every key
        {{8, 2, 0}, 1, kUp, kUp}, {{3, 0, 0}, 0, kUp, kUp},  // main menu
        {{3, 0, 0}, 1, kUp, 2},   {{3, 0, 0}, 0, 4, kLeft},
        {{3, 0, 0}, 1, kOk, 5},   {{3, 0, 0}, 1, 7, 7},  // not a direction
        {{8, 0, 0}, 1, 8, 8},                            // character creation: 8 is layout 1's down
        {{8, 23, 0}, 0, 2, kUp},                         // cash-item shop
        {{8, 3, 10}, 0, 6, 17},                          // game menu pages 6, 10 and 11
        {{8, 3, 5}, 0, 6, 6},
    };
    for (const Case& c : cases) {
        where = c.where;
        KeySet_Create(c.layout);
        EXPECT_EQ(KeySet_Redefine(c.key), c.seen)
            << "state " << c.where.state << "/" << c.where.gameState << "/" << c.where.gameSubState
            << " layout " << c.layout << " key " << c.key;
    }
}

TEST_F(KeyLayout, LayoutsFillBothTables) {
    KeySet_Create(0);
    EXPECT_EQ(KeySet_nData[kKeyRoleShortcut0], 4);
    EXPECT_EQ(KeySet_nData[kKeyRoleGameMenu], 11);
    EXPECT_EQ(KeySet_nImg[6], 0);
    KeySet_Create(7);  // any layout but 0 is layout 1
    EXPECT_EQ(KeySet_nData[kKeyRoleMember0 + 1], 20);
    EXPECT_EQ(KeySet_nImg[2], 16);
    EXPECT_EQ(KeySet_nImg[8], 12);
}

TEST(Marquee, RunsOutLeftComesInFromTheRightAndRestsAgain) {
    ASSERT_TRUE(WV_initializeMediaDataFrom({}, 4096));
    MediaHandle text;
    ASSERT_EQ(SetMediaSize(text, 8), 1);
    std::memcpy(WV_GETDPTR(text), "Wolf", 5);
    const int width = GetStrWidth(text);
    ASSERT_GT(width, 0);

    constexpr int kBox = 100, kSpeed = 3, kDelay = 2;
    Scroll_Set(kSpeed, kDelay);
    std::vector<int> offsets, phases;
    for (int frame = 0; frame < 200; ++frame) {
        Scroll_Process(text, kBox);
        offsets.push_back(ScrollOffset::get(Scroll_nInfo));
        phases.push_back(ScrollPhase::get(Scroll_nInfo));
    }
    // Resting for the delay, then out to the left by the speed until the whole text has gone.
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 0);
    EXPECT_EQ(offsets[2], kSpeed);
    const int outFrames = (width + kSpeed - 1) / kSpeed;
    EXPECT_EQ(phases[1 + outFrames], 0);
    EXPECT_GE(offsets[1 + outFrames], width);
    // Then in from the box's right edge.
    EXPECT_EQ(phases[2 + outFrames], 1);
    EXPECT_EQ(offsets[2 + outFrames], kBox);
    EXPECT_EQ(offsets[3 + outFrames], kBox - kSpeed);
    // Until it is back at the start, where it rests again.
    const int inFrames = (kBox - 1) / kSpeed;  // steps while the offset is above the speed
    const int back = 3 + outFrames + inFrames;
    EXPECT_EQ(phases[back], 0);
    EXPECT_EQ(offsets[back], 0);
    EXPECT_EQ(offsets[back + 1], 0);
    EXPECT_EQ(offsets[back + kDelay + 1], kSpeed);
    WV_releaseMediaData();
}

}  // namespace
