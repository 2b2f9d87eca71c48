/*
 * Opens an offscreen display and checks the picture's whole path: drawn in the portrait target,
 * read back as a landscape picture, scaled into the window, mapped back from window points and
 * saved as a PNG. The fixture opens the display and binds its target, so a test body can draw at
 * once with fillDevice in device pixels and look up results with at in logical ones. The two
 * systems differ by a quarter turn, 320 x 480 against 480 x 320, and the expected corners follow
 * from that. Opening without a display and the choice of scale are tested apart from the fixture.
 */
#include "host/display.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/png.h"

namespace {

struct Rgb {
    int r, g, b;
    // Lets EXPECT_EQ compare a whole pixel at once.
    bool operator==(const Rgb&) const = default;
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Twice the picture's size, so that the present below scales.
        display = host::Display::open({.mode = host::VideoMode::Offscreen, .offscreenScale = 2}, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use display
        // without checking it again.
        ASSERT_TRUE(display) << error;
        display->bindTarget();
    }

    // Fills a box of the portrait target, in its own pixels (origin bottom left).
    static void fillDevice(int x, int y, int w, int h, float r, float g, float b) {
        // glClear ignores the viewport but honours the scissor box, which is what confines the
        // colour to the rectangle. The test is switched off again so that later clears reach the
        // whole target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    static Rgb at(const std::vector<uint8_t>& rgb, int width, int x, int y) {
        // Rows come top first, three bytes a pixel without padding: (479, 0) in a picture 480 wide
        // starts at byte 1437. Nothing checks the range, so callers assert the size first.
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    std::unique_ptr<host::Display> display;
};

TEST(DisplayScale, LargestWholeMultipleThatFits) {
    struct Case {
        int width, height, max, scale;
    };
    // Both sides must fit: 959 x 640 would allow 2 by height, but 959 / 480 gives 1. At 3840 x
    // 2160 with a limit of 8 the width allows 8 and the height 6, so 6 wins. A window smaller than
    // the picture still gets 1, not 0.
    for (const Case& c :
         {Case{480, 320, 3, 1}, Case{959, 640, 3, 1}, Case{960, 640, 3, 2}, Case{1920, 1080, 3, 3},
          Case{3840, 2160, 3, 3}, Case{3840, 2160, 8, 6}, Case{300, 200, 3, 1}}) {
        EXPECT_EQ(host::fittingScale(c.width, c.height, c.max), c.scale) << c.width << " x " << c.height;
    }
}

TEST(DisplayStart, AWindowWithoutADisplayFailsWithOneLine) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    // The environment is shared by the whole process, so the old values are kept here and put back
    // for the tests that follow.
    std::string saved[2];
    for (int i = 0; i < 2; ++i) {
        if (const char* value = std::getenv(names[i])) saved[i] = value;
        unsetenv(names[i]);
    }
    std::string error;
    EXPECT_EQ(host::Display::open({.mode = host::VideoMode::Window}, &error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    for (int i = 0; i < 2; ++i)
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
}

TEST(DisplayStart, AnOffscreenWindowOpensAtThePicturesSizeUnlessAsked) {
    // 0 stands for no wish and opens at 480 x 320 just as 1 does; 2 gives 960 x 640.
    for (const int asked : {0, 1, 2}) {
        std::string error;
        auto display =
            host::Display::open({.mode = host::VideoMode::Offscreen, .offscreenScale = asked}, &error);
        ASSERT_TRUE(display) << error;
        int width = 0, height = 0;
        display->windowSize(&width, &height);
        const int scale = asked < 1 ? 1 : asked;
        EXPECT_EQ(width, 480 * scale);
        EXPECT_EQ(height, 320 * scale);
    }
}

TEST_F(DisplayTest, LogicalPixelIsTheTurnedDevicePixel) {
    fillDevice(0, 0, 320, 480, 0, 0, 0);
    // Logical (x, y) is device (319 - y, 479 - x): the device's top right corner is the logical
    // top left, and its bottom right the logical top right.
    fillDevice(319, 479, 1, 1, 1, 0, 0);
    // Device (319, 0) gives logical y = 319 - 319 = 0 and x = 479 - 0 = 479 once the axes are
    // swapped, the top right corner.
    fillDevice(319, 0, 1, 1, 0, 1, 0);
    fillDevice(0, 479, 1, 1, 0, 0, 1);
    const std::vector<uint8_t> picture = display->readLogicalRgb();
    ASSERT_EQ(picture.size(), 480u * 320u * 3u);
    EXPECT_EQ(at(picture, 480, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(picture, 480, 479, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(picture, 480, 0, 319), (Rgb{0, 0, 255}));
    // The neighbour of the red corner stays black, so a single device pixel fills exactly one
    // logical pixel.
    EXPECT_EQ(at(picture, 480, 1, 0), (Rgb{0, 0, 0}));
}

TEST_F(DisplayTest, PresentScalesWithBarsAndRestoresState) {
    SDL_Window* window = display->window();
    ASSERT_NE(window, nullptr);
    fillDevice(0, 0, 320, 480, 0, 0, 1);
    fillDevice(319, 479, 1, 1, 1, 1, 1);  // logical top left

    int width = 0, height = 0;
    display->windowSize(&width, &height);
    const host::LogicalTransform t = display->transform();
    // The limit of 4096 is far above what the window allows, so the window's size alone decides
    // the scale.
    EXPECT_EQ(t.scale, host::fittingScale(width, height, 1 << 12));

    // These values differ from GL's defaults on purpose, so that state which present merely reset
    // would be noticed below. A 3 x 4 scissor box left on would also clip the picture to a few
    // pixels.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glScissor(1, 2, 3, 4);
    glViewport(5, 6, 70, 80);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    std::vector<uint8_t> window_pixels;
    // The window's pixels are read inside the callback, because after present the offscreen target
    // is bound again and glReadPixels would read that instead.
    display->present([&](int w, int h, const host::LogicalTransform& transform) {
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        EXPECT_EQ(transform.scale, t.scale);
        window_pixels.resize(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window_pixels.data());
    });
    ASSERT_FALSE(window_pixels.empty());
    // Window rows come bottom first; the picture's top left block of scale x scale is white.
    const auto windowPixel = [&](int x, int yFromTop) {
        // glReadPixels starts at the bottom row: in a window 640 high, the top row is row 639 of
        // the buffer.
        const size_t i = (static_cast<size_t>(height - 1 - yFromTop) * width + x) * 4;
        return Rgb{window_pixels[i], window_pixels[i + 1], window_pixels[i + 2]};
    };
    const int s = t.scale;
    EXPECT_EQ(windowPixel(t.originX, t.originY), (Rgb{255, 255, 255}));
    EXPECT_EQ(windowPixel(t.originX + s - 1, t.originY + s - 1), (Rgb{255, 255, 255}));
    // At scale 2 the white block covers offsets 0 and 1, and offset 2 must be pure blue. Any
    // smoothing between pixels would mix the two colours here.
    EXPECT_EQ(windowPixel(t.originX + s, t.originY), (Rgb{0, 0, 255}));
    EXPECT_EQ(windowPixel(t.originX + 480 * s - 1, t.originY + 320 * s - 1), (Rgb{0, 0, 255}));

    GLint viewport[4] = {}, scissor[4] = {}, framebuffer = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ((std::vector<GLint>(viewport, viewport + 4)), (std::vector<GLint>{5, 6, 70, 80}));
    EXPECT_EQ((std::vector<GLint>(scissor, scissor + 4)), (std::vector<GLint>{1, 2, 3, 4}));
    // Framebuffer 0 is the window's own, so another number means an offscreen target is bound
    // again.
    EXPECT_NE(framebuffer, 0);
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    // The target still holds the picture.
    EXPECT_EQ(at(display->readLogicalRgb(), 480, 0, 0), (Rgb{255, 255, 255}));
}

TEST_F(DisplayTest, WindowPointsMapThroughTheBars) {
    const host::LogicalTransform t = display->transform();
    int x = -1, y = -1;
    EXPECT_TRUE(display->windowToLogical(t.originX, t.originY, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The last window column of the last logical column: at scale 2 the offset is 479 * 2 + 1 =
    // 959, which must round down to 479.
    EXPECT_TRUE(
        display->windowToLogical(t.originX + 479 * t.scale + t.scale - 1, t.originY + 319 * t.scale, &x, &y));
    EXPECT_EQ(x, 479);
    EXPECT_EQ(y, 319);
    // There is a left bar only when the window is wider than the scaled picture. A point in it is
    // refused, yet x is still written with the nearest column, 0 in place of the earlier 479.
    if (t.originX > 0) {
        EXPECT_FALSE(display->windowToLogical(t.originX - 1, t.originY, &x, &y));
        EXPECT_EQ(x, 0);
    }
}

TEST_F(DisplayTest, ScreenshotWritesTheLogicalPicture) {
    fillDevice(0, 0, 320, 480, 1, 0, 0);
    const std::string path = ::testing::TempDir() + "/shot.png";
    std::string error;
    ASSERT_TRUE(display->screenshot(path, &error)) << error;
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    host::RgbaPicture picture;
    ASSERT_TRUE(host::decodePng(bytes.data(), bytes.size(), &picture, &error)) << error;
    EXPECT_EQ(picture.width, 480);
    EXPECT_EQ(picture.height, 320);
    // The decoded picture has four bytes a pixel, so index 3 is the alpha of the first pixel,
    // which must be opaque.
    EXPECT_EQ(picture.pixels[0], 255);
    EXPECT_EQ(picture.pixels[1], 0);
    EXPECT_EQ(picture.pixels[3], 255);
}

}  // namespace
