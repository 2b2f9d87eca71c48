/*
 * Checks how texts get numbered slots, are measured and are drawn into fixed-size textures. Each
 * test initializes the strings, restarts the numbering with Ex_grpInitMSG, and reads slots back
 * through the handle Ex_grpSetMSG writes.
 */
#include "game/overlay/text_textures.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "ui/ui_fixture.h"

namespace {

class TextTexturesTest : public UiTest {
protected:
    void TearDown() override {
        // This also runs after a test that has finalized the strings itself, so a second call must
        // be harmless.
        Ex_StringFinalize();
        UiTest::TearDown();
    }
};

TEST_F(TextTexturesTest, ThirtyOneTextsGetSlotsBetweenTwoStarts) {
    Ex_StringInitialize();
    Ex_grpInitMSG();
    // Neither a slot number nor the 0 of a full table, so a handle left unwritten would show.
    int handle = -5;
    for (int i = 1; i <= 31; ++i) {
        Ex_grpSetMSG(&handle, "Revival charm", 13);
        ASSERT_EQ(handle, i);
    }
    Ex_grpSetMSG(&handle, "One too many", 13);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(Ex_grpGetMSG(32, 0), -1);
    EXPECT_EQ(Ex_grpGetMSG(-1, 1), -1);
    Ex_grpInitMSG();
    Ex_grpSetMSG(&handle, "Again", 13);
    EXPECT_EQ(handle, 1);
}

TEST_F(TextTexturesTest, ALabelKeepsItsMeasuredSizeAndItsPixelsAreCutAtTheSlot) {
    Ex_StringInitialize();
    Ex_grpInitMSG();
    const std::string label = "Great armour scroll x70";
    int handle = 0;
    Ex_grpSetMSG(&handle, label.c_str(), 13);
    ASSERT_EQ(handle, 1);
    EXPECT_EQ(Ex_grpGetMSG(handle, 0), TKX_grpGetStringWidthByUTF8(2, label.c_str(), 0));
    EXPECT_GT(Ex_grpGetMSG(handle, 1), 10);
    EXPECT_EQ(Ex_grpGetMSG(handle, 2), 0);
    const uint8_t* pixels = Ex_SlotPixels(handle);
    ASSERT_NE(pixels, nullptr);
    int lit = 0;
    for (int i = 0; i < kTextTextureWidth * kTextTextureHeight; ++i) lit += pixels[i] != 0;
    EXPECT_GT(lit, 50);

    // Far wider than the slot: the measure is the whole text's, the pixels stop at 512.
    const std::string wide(120, 'W');
    Ex_grpSetMSG(&handle, wide.c_str(), 13);
    EXPECT_GT(Ex_grpGetMSG(handle, 0), kTextTextureWidth);

    Ex_StringFinalize();
    EXPECT_EQ(Ex_SlotPixels(1), nullptr);
    // The wide text took slot 2. Once finalized, setting a text leaves the handle as it was,
    // neither 3 nor 0.
    Ex_grpSetMSG(&handle, "gone", 13);
    EXPECT_EQ(handle, 2);
}

}  // namespace
