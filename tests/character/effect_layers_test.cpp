#include <GLES/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "game/character/character_drawing.h"
#include "game/character/effect_drawing.h"
#include "game/data/image_packs.h"
#include "host/display.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/pact.h"
#include "runtime/draw.h"
#include "runtime/lzss.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "support/offscreen_screen.h"

namespace {

// The knight's slash on a real screen: which layer draws it, and where it lands when mirrored.
class EffectLayerTest : public CombatTest {
protected:
    static void SetUpTestSuite() { openOffscreenScreen(display); }

    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_TRUE(display);
        Bytes font(kFontDataSize, 0);
        ASSERT_EQ(WV_initializeScreenBufferFrom(lzssEncode(font)), 1);
        ResetClip();
        // The slash's three facings, told apart by their shade.
        for (int facing = 0; facing < 3; ++facing) imgEffect_Act[facing] = square(kShades[facing]);
        hero = fighter(1, 5, 5);
        CharRecord& h = charPool[hero];
        h.currentAction = h.actionSlots[ActSlot::kDefaultAttack];
        h.frameCounter = 3;  // the knight's slash shows its first image on the third frame
        h.screenX = kX;
        h.screenY = kY;
        clear();
    }

    void TearDown() override {
        imgEffect_Act.fill(MediaHandle{});
        WV_resetScreenState();
        CombatTest::TearDown();
    }

    /// A 4 x 4 opaque square of one grey, its hot spot at its top left.
    static MediaHandle square(uint8_t shade) {
        Bytes bytes = {10, 4, 4, 0, 0, 0, 1, shade, shade, shade};
        bytes.resize(bytes.size() + 16, 0);
        MediaHandle block;
        EXPECT_EQ(SetMediaSize(block, static_cast<int>(bytes.size())), 1);
        MemCpyMedia2(block, 0, bytes.data(), 0, static_cast<int>(bytes.size()), MediaCopy::Bytes);
        return block;
    }

    static void clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        TKX_grpBegin();
    }

    /// The grey at a point after the layer was drawn, 0 for black.
    int shadeAfter(int layer, int x, int y) {
        clear();
        Char_DrawEffectDefault(hero, layer);
        TKX_grpEnd();
        const std::vector<uint8_t> rgb = display->readLogicalRgb();
        return rgb[(static_cast<size_t>(y) * 480 + x) * 3];
    }

    static bool near(int a, int b) { return std::abs(a - b) <= 8; }

    static constexpr int kX = 100, kY = 100;
    static constexpr uint8_t kShades[3] = {80, 160, 240};
    static inline host::Display* display = nullptr;
    int hero = kNone;
};

TEST_F(EffectLayerTest, FacingUpTheEffectIsBehindTheBodyOtherwiseInFront) {
    charPool[hero].direction = Direction::kDown;
    EXPECT_PRED2(near, shadeAfter(EffectLayer::kInFront, kX + 1, kY + 1), kShades[0]);
    EXPECT_EQ(shadeAfter(EffectLayer::kBehind, kX + 1, kY + 1), 0);

    charPool[hero].direction = Direction::kUp;
    EXPECT_EQ(shadeAfter(EffectLayer::kInFront, kX + 1, kY + 1), 0);
    EXPECT_PRED2(near, shadeAfter(EffectLayer::kBehind, kX + 1, kY + 1), kShades[2]);
}

TEST_F(EffectLayerTest, FacingRightShowsTheLeftImageMirroredOneTileOn) {
    charPool[hero].direction = Direction::kRight;
    // Mirrored about its hot spot, the square ends where the tile does.
    EXPECT_PRED2(near, shadeAfter(EffectLayer::kInFront, kX + 32 - 2, kY + 1), kShades[1]);
    EXPECT_EQ(shadeAfter(EffectLayer::kInFront, kX + 1, kY + 1), 0);
    EXPECT_EQ(shadeAfter(EffectLayer::kInFront, kX + 32 + 1, kY + 1), 0);
}

TEST_F(EffectLayerTest, FramesWithoutAnImageDrawNothing) {
    charPool[hero].direction = Direction::kDown;
    charPool[hero].frameCounter = 1;  // before the slash
    EXPECT_EQ(shadeAfter(EffectLayer::kInFront, kX + 1, kY + 1), 0);
    charPool[hero].frameCounter = 12;  // past the slash
    EXPECT_EQ(shadeAfter(EffectLayer::kInFront, kX + 1, kY + 1), 0);
}

TEST_F(EffectLayerTest, LinkGaugeWithoutATotalOrTimeLeftIsEmpty) {
    // A controlled monster on the hero's side: its controller has no link time, or the link is
    // already over. Either way the gauge is empty and stays inside its frame.
    struct Case {
        int linkValue, endsIn;
    };
    for (const Case c : {Case{0, 500}, Case{1, -500}}) {
        const int ally = monster(1, 6, 5);
        CharRecord& a = charPool[ally];
        a.side = Side::kPlayer;
        a.screenX = kX;
        a.screenY = kY;
        a.states.set(CharState::Controlled);
        LinkWord::ControlPartner::set(a.link, hero);
        Char_SetAttribute(hero, Attr::ControlLinkValue, c.linkValue);
        a.stateEnds[static_cast<int>(CharState::Controlled)] = g_nCurrentTime + c.endsIn;
        clear();
        Char_DrawInfoBar(ally, 0, 0);
        TKX_grpEnd();
        // No image geometry: the second gauge starts 8 pixels right of the body and 26 above it.
        const std::vector<uint8_t> rgb = display->readLogicalRgb();
        const size_t gauge = (static_cast<size_t>(kY - 26) * 480 + kX + 8) * 3;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_PRED2(near, rgb[gauge + channel], 255) << "empty white, link value " << c.linkValue;
        const size_t leftOfBar = (static_cast<size_t>(kY - 26) * 480 + kX + 3) * 3;
        EXPECT_EQ(rgb[leftOfBar], 0) << "nothing left of the bar, link value " << c.linkValue;
        CharMan_Dellocate(ally);
    }
}

}  // namespace
