#pragma once

// A real GL ES 1.1 context without a window on any screen, set up as the game starts its screen:
// a 320 x 480 portrait target turned to the 480 x 320 landscape.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/gl_state.h"
#include "host/png.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/pact.h"
#include "platform/text.h"

namespace gl_testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class GlTest : public ::testing::Test, public GlView {
protected:
    void SetUp() override {
        std::string error;
        display = host::Display::open({.mode = host::VideoMode::Offscreen}, &error);
        ASSERT_TRUE(display) << error;
        display->bindTarget();
        objView = this;
        static const PactAllocator hooks{
            .allocate = [](size_t size) { return TK_knlCalloc(size); },
            .release = [](void* block) { TK_knlFree(block); },
            .address = [](void* handle) { return TK_GETDPTR(handle); },
        };
        TKX_WIPI_Initialize(320, 480);
        ASSERT_EQ(pactInitialize(&hooks, 320, 480, 0), 0);
        pactSetRotateView(1);
        TKX_WIPI_DeviceRotate(1);
        TK_grpInitContext(&gc);
        TKX_grpBegin();
        fill(0, 0, 480, 320, 0x000000);
        // The fill waits to be joined by draws of its state; issued, it leaves GL holding the state
        // the drawing layers asked for, as the tests that read GL expect.
        host::gl::sync();
    }

    void TearDown() override {
        TKX_grpEnd();
        TKX_WIPI_Finalize();
        pactReset();
        TK_grpReset();
        objView = nullptr;
        display.reset();
    }

    // GlView
    void flushLCD() override { ++presents; }
    void textInputOpen(int kind) override { openedKind = kind; }
    void textInputClose() override { openedKind = -1; }
    std::string textInputGetUTF8() override { return "typed"; }
    int textInputGetLength() override { return 5; }

    void fill(int x, int y, int w, int h, int color) {
        GrpContext plain;
        TK_grpInitContext(&plain);
        TK_grpSetContext(&plain, kGrpKeyColor, color);
        TK_grpFillRect(TK_grpGetScreenFrameBuffer(), x, y, w, h, &plain);
    }

    /// The logical picture now, with pending text drawn first.
    std::vector<uint8_t> picture() {
        TKX_grpEnd();
        std::vector<uint8_t> rgb = display->readLogicalRgb();
        TKX_grpBegin();
        return rgb;
    }

    static Rgb at(const std::vector<uint8_t>& rgb, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * host::kLogicalWidth + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    Rgb pixel(int x, int y) { return at(picture(), x, y); }

    /// Lets a developer look at what a test drew: set VELMOR_UI_SHOTS to a folder.
    void keepShot(const std::string& name) {
        const char* folder = std::getenv("VELMOR_UI_SHOTS");
        if (!folder) return;
        const std::vector<uint8_t> rgb = picture();
        std::string error;
        host::writePng(std::string(folder) + "/" + name + ".png", host::kLogicalWidth, host::kLogicalHeight,
                       3, rgb.data(), &error);
    }

    std::unique_ptr<host::Display> display;
    GrpContext gc;
    int presents = 0;
    int openedKind = -1;
};

}  // namespace gl_testing
