#pragma once

// The GL state that the 2-D drawing layers change around every draw, kept here so that
// consecutive draws of the same state reach the driver as one.
//
// The drawing layers set their state through these calls. While no draw waits, each call goes to GL
// at once. Once a draw of triangles or lines has been queued, state calls only record what
// is asked; the next draw joins the queued one when the asked state is the same as the state the
// queued draw was made under, and otherwise the queued draw is issued first and the asked state
// then applied. The pixels are those of drawing one by one: GL draws the triangles and lines of one
// call in order, each line on its own, and a strip of four corners becomes its two triangles in the
// strip's own order and turn.
//
// Code that talks to GL directly must call `sync` before it and `forget` after it, if it changes
// any of the state kept here.

#include <GLES/gl.h>

#include <array>
#include <cstddef>

namespace host::gl {

inline constexpr size_t kKeptCapabilities = 6, kKeptClientArrays = 4;

/// The state kept here. The capabilities are texturing of unit 0, blending, lighting, the depth
/// test, face culling and the scissor test, in that order; the client arrays the vertex, texture
/// coordinate, colour and normal arrays.
struct State {
    std::array<bool, kKeptCapabilities> capabilities{};
    std::array<bool, kKeptClientArrays> clientArrays{};
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
    std::array<GLfixed, 4> color{0x10000, 0x10000, 0x10000, 0x10000};
    GLuint texture = 0;
    std::array<GLint, 4> scissorBox{};
    GLenum envMode = GL_MODULATE;
    GLenum shadeModel = GL_SMOOTH;

    bool operator==(const State&) const = default;
};

/// The state as the drawing layers have asked for it.
const State& askedState();

/// The capabilities kept here: texturing of unit 0, blending, lighting, the depth test, face
/// culling and the scissor test. Others go to GL at once, after `sync`.
bool kept(GLenum capability);
void setEnabled(GLenum capability, bool on);
bool enabled(GLenum capability);
void blendFunc(GLenum source, GLenum destination);
void color(GLfixed r, GLfixed g, GLfixed b, GLfixed a);
/// The current colour as the drawing layers asked for it.
void currentColor(GLfixed out[4]);
/// Binds a texture to unit 0.
void bindTexture(GLuint texture);
GLuint boundTexture();
void scissor(GLint x, GLint y, GLsizei width, GLsizei height);
void texEnvMode(GLenum mode);
void shadeModel(GLenum mode);
void setClientState(GLenum array, bool on);

/// Whether `draw` takes `count` corners of `mode`: GL_TRIANGLES, GL_LINES, or a GL_TRIANGLE_STRIP of
/// four corners.
bool queues(GLenum mode, int count);
/// Queues a draw (x, y pairs and texture s, t pairs, 16.16) under the state asked now. Triangles
/// and strips join one another; lines join lines.
void draw(GLenum mode, const GLfixed* corners, const GLfixed* texels, int count);

/// Issues the queued draw, if any.
void flush();
/// Issues the queued draw and applies all asked state, so that GL holds what was asked.
void sync();
/// Reads the kept state back from GL, after code that changed it directly.
void forget();
/// Drops what is kept and queued for `context` (an SDL GL context), which is about to be deleted.
void forgetContext(void* context);
/// The current SDL GL context, asked of SDL once after each `contextsChanged`: the state calls
/// come by the thousand a frame, and contexts change only when a display opens or closes.
void* currentContext();
/// Called after a GL context is made, made current, or deleted, or a window that held one closes.
void contextsChanged();

/// Headless runs that nobody watches may drop their draws: everything up to the draw call still
/// runs (state, vertex arrays, textures), and only the call that would rasterise is left out. A
/// driver that discards draws itself keeps every buffer and texture it is given after they are
/// deleted, which grows without end over hours of play.
void discardDraws(bool on);
bool discardingDraws();
/// glDrawArrays, unless draws are discarded.
void drawArrays(GLenum mode, GLint first, GLsizei count);

/// Draws that reached GL and draws asked for, since the counts were last cleared.
struct DrawCounts {
    int issued = 0;
    int asked = 0;
};
/// Counts a draw that went to GL directly.
void countDirectDraw();
DrawCounts drawCounts();
void clearDrawCounts();

}  // namespace host::gl
