/*
 * Draws coloured boxes from vertex arrays passed through ArrayUpload and reads single pixels back
 * to see that each draw used its own corners. A drawing test opens a display, sets a projection of
 * one unit a pixel and calls drawBox, which adds the array, binds the buffer, sets the pointer and
 * draws, in that order. Other tests follow the current context as displays open and close, and
 * check the byte count of arrays with and without a stride.
 */
#include "host/gl_arrays.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/display.h"
#include "host/gl_state.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::unique_ptr<host::Display> openDisplay() {
    std::string error;
    auto display = host::Display::open({.mode = host::VideoMode::Offscreen}, &error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is noted here
    // and callers assert on the null result.
    EXPECT_TRUE(display) << error;
    if (display) display->bindTarget();
    return display;
}

// Device pixels of the portrait target, origin bottom left, one unit a pixel.
void setDeviceProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, host::kTargetWidth, 0, host::kTargetHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    // drawBox supplies positions only. An array left enabled here would make GL read colours or
    // other data through a pointer that was not set for this draw.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Triangles that cover the box, `strips` strips of it side by side, two triangles each.
std::vector<GLfloat> boxTriangles(float x, float y, float w, float h, int strips) {
    std::vector<GLfloat> v;
    for (int i = 0; i < strips; ++i) {
        // A strip's right edge comes from the same formula as the next one's left edge, so
        // neighbours meet exactly and leave no gap.
        const float x0 = x + w * static_cast<float>(i) / static_cast<float>(strips);
        const float x1 = x + w * static_cast<float>(i + 1) / static_cast<float>(strips);
        v.insert(v.end(), {x0, y, x1, y, x0, y + h, x1, y, x1, y + h, x0, y + h});
    }
    return v;
}

void drawBox(const std::vector<GLfloat>& triangles, float r, float g, float b) {
    glColor4f(r, g, b, 1);
    host::ArrayUpload upload;
    // The result is what glVertexPointer takes while the buffer is bound. glVertexPointer
    // remembers the buffer bound at the time of the call, so bind has to come before it.
    const void* at = upload.add(triangles.data(), triangles.size() * sizeof(GLfloat));
    upload.bind();
    glVertexPointer(2, GL_FLOAT, 0, at);
    // Two floats make a corner, so a single strip of 12 floats draws 6 corners.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 2));
}

Rgb devicePixel(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

TEST(ArrayUpload, EachDrawKeepsItsOwnVerticesThoughTheBufferIsRewritten) {
    auto display = openDisplay();
    ASSERT_TRUE(display);
    setDeviceProjection();
    drawBox(boxTriangles(0, 0, 100, 100, 1), 1, 0, 0);
    drawBox(boxTriangles(200, 0, 100, 100, 1), 0, 1, 0);
    // Arrays of many corners go another way than those of a few; each way serves several draws.
    drawBox(boxTriangles(0, 200, 150, 200, 2000), 0, 0, 1);
    drawBox(boxTriangles(150, 200, 150, 200, 20), 1, 0, 1);
    drawBox(boxTriangles(120, 120, 40, 40, 1), 1, 1, 1);
    // All five boxes are drawn before the first pixel is read, so corners overwritten by a later
    // upload would show as a missing or misplaced box.
    glFinish();
    EXPECT_EQ(devicePixel(50, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(devicePixel(250, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(devicePixel(150, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(devicePixel(10, 210), (Rgb{0, 0, 255}));
    EXPECT_EQ(devicePixel(140, 390), (Rgb{0, 0, 255}));
    EXPECT_EQ(devicePixel(160, 210), (Rgb{255, 0, 255}));
    EXPECT_EQ(devicePixel(140, 140), (Rgb{255, 255, 255}));
}

TEST(ArrayUpload, ANewContextDrawsWithABufferOfItsOwn) {
    // Buffer names belong to a context, and each round destroys the display of the round before. A
    // buffer name kept from the old context would fail from the second round on.
    for (int round = 0; round < 3; ++round) {
        auto display = openDisplay();
        ASSERT_TRUE(display);
        setDeviceProjection();
        drawBox(boxTriangles(10, 10, 50, 50, 1), 0, 1, 0);
        glFinish();
        EXPECT_EQ(devicePixel(30, 30), (Rgb{0, 255, 0})) << "display " << round;
        EXPECT_EQ(devicePixel(100, 100), (Rgb{0, 0, 0})) << "display " << round;
    }
}

TEST(GlContext, TheKeptContextFollowsDisplaysOpeningAndClosing) {
    auto first = openDisplay();
    ASSERT_TRUE(first);
    void* firstContext = host::gl::currentContext();
    EXPECT_NE(firstContext, nullptr);
    void* secondContext = nullptr;
    {
        auto second = openDisplay();
        ASSERT_TRUE(second);
        secondContext = host::gl::currentContext();
        EXPECT_NE(secondContext, nullptr);
        EXPECT_NE(secondContext, firstContext);
    }
    // The second display was destroyed at the end of the block; its context pointer is only
    // compared here, not followed.
    EXPECT_NE(host::gl::currentContext(), secondContext) << "a deleted context is current no more";
}

TEST(ArrayUpload, SpanOfAnArrayCountsItsStride) {
    // Two values of four bytes for four corners make 32. With a stride, the last element counts
    // only its own size: 2 * 12 + 2 * 2 = 28. No elements need 0 bytes.
    EXPECT_EQ(host::arrayBytes(2, GL_FIXED, 0, 4), 32u);
    EXPECT_EQ(host::arrayBytes(2, GL_SHORT, 12, 3), 28u);  // two steps and one element
    EXPECT_EQ(host::arrayBytes(4, GL_UNSIGNED_BYTE, 0, 1), 4u);
    EXPECT_EQ(host::arrayBytes(2, GL_FLOAT, 0, 0), 0u);
}

}  // namespace
