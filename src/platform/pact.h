#pragma once

// The fixed-point 2-D renderer: a thin layer over the 16.16 calls of OpenGL ES 1.1 that mirrors
// the enables it changes in one attribute word, adds a constant-alpha option for a draw, keeps
// its own attribute stack and sets up the turned orthographic projection of the device.

#include <GLES/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>

/// How the renderer gets memory. Handles are plain addresses here, so `address` may return its
/// argument.
struct PactAllocator {
    void* (*allocate)(size_t bytes) = nullptr;
    void (*release)(void* handle) = nullptr;
    void* (*address)(void* handle) = nullptr;
};

/// Capabilities and shade models that GL lacks; the renderer keeps them in its attribute word.
inline constexpr GLenum kPactConstantAlpha = 0x0BE3;
inline constexpr GLenum kPactToonShade = 0x1D02;

/// Blend modes of `pactModeBlend` (not the numbering of the graphics context).
enum PactBlend : int {
    kPactBlendNone = 0,
    kPactBlendAdditive = 1,  // source alpha, one
    kPactBlendAlpha = 2,     // source alpha, one minus source alpha
    kPactBlendAlphaToo = 4,  // the same as 2
};

/// The attribute word: which GL enables the renderer believes are on.
namespace PactAttr {
inline constexpr uint32_t kBlendModeMask = 0x7;
inline constexpr uint32_t kCullFace = 1u << 3;
inline constexpr uint32_t kConstantAlpha = 1u << 4;
inline constexpr uint32_t kBlend = 1u << 5;
inline constexpr uint32_t kTexture2D = 1u << 6;
inline constexpr uint32_t kColorArray = 1u << 7;
inline constexpr uint32_t kLighting = 1u << 8;
inline constexpr uint32_t kDepthTest = 1u << 9;
inline constexpr uint32_t kToonShade = 1u << 10;
inline constexpr uint32_t kFlatShade = 1u << 11;
inline constexpr uint32_t kSmoothShade = 1u << 12;
inline constexpr uint32_t kShadeMask = kToonShade | kFlatShade | kSmoothShade;
inline constexpr uint32_t kOrthoSet = 1u << 28;
inline constexpr uint32_t kOrthoCleared = 1u << 29;
}  // namespace PactAttr

struct PactViewport {
    int x = 0, y = 0, width = 0, height = 0;
    int halfWidth = 0, halfHeight = 0;
};

/// Everything the renderer keeps besides its stack. Read by tests and by the graphics calls.
struct PactState {
    uint32_t attributes = 0;
    uint16_t alpha = 0;      // alpha of the last colour, 0-31
    uint16_t faceColor = 0;  // the last colour as RGB565
    uint16_t toonLevel = 0;
    uint16_t colorKey = 0;
    uint32_t flatLight = 0;
    PactViewport viewport;
    int destWidth = 0, destHeight = 0;
    PactAllocator allocator;
    GLuint shadowRampTexture = 0;
    void* toonCoords = nullptr;  // handle of count x 2 fixed values
    int toonCapacity = 0;
};

inline constexpr int kPactStackDepth = 256;

extern PactState g_pactState;
extern GLuint g_curTexID;
extern int g_rotateViewType;
extern int g_totalPolygon;
/// A quarter turn of sine in 4096 steps, 16.16, capped at 65535.
extern const std::array<uint16_t, 4096> g_st3600;

/// Depth of the attribute stack, 0-256.
int pactAttribDepth();
/// Forgets all renderer state (not the GL objects); for a new game in the same process.
void pactReset();

// Set-up and frame
int pactInitialize(const PactAllocator* hooks, int width, int height, int screenId);
void pactViewport(int x, int y, int width, int height);
void pactSetRotateView(int view);
void pact2DBegin(int ignored = 0);
void pact2DEnd();
void pactOrthox(GLfixed left, GLfixed right, GLfixed bottom, GLfixed top, GLfixed zNear, GLfixed zFar);
void pactFlush();

// State
void pactEnable(GLenum capability);
void pactDisable(GLenum capability);
void pactEnableClientState(GLenum array);
void pactDisableClientState(GLenum array);
void pactShadeModel(GLenum mode);
void pactModeBlend(int mode);
void pactColor4x(GLfixed r, GLfixed g, GLfixed b, GLfixed a);
void pactBindTexture(GLenum target, GLuint texture);
void pactPushAttrib(int ignored = 0);
void pactPopAttrib(int ignored = 0);

// Drawing
void pactDrawArrays(GLenum mode, GLint first, GLsizei count);

// Arithmetic
GLfixed pactSin16(int angle);
uint32_t pactSqrtx(uint64_t value);

// Passed to GL unchanged
void pactTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void pactVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void pactMatrixMode(GLenum mode);
void pactLoadIdentity();
void pactPushMatrix();
void pactPopMatrix();
void pactLoadMatrixx(const GLfixed* m);
void pactTranslatex(GLfixed x, GLfixed y, GLfixed z);
void pactRotatex(GLfixed angle, GLfixed x, GLfixed y, GLfixed z);
void pactScalex(GLfixed x, GLfixed y, GLfixed z);
void pactGenTextures(GLsizei n, GLuint* textures);
void pactDeleteTextures(GLsizei n, const GLuint* textures);
void pactTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void* pixels);
void pactCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                        GLsizei height, GLint border);
void pactCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                           GLsizei width, GLsizei height);
void pactTexParameterx(GLenum target, GLenum name, GLfixed value);
void pactGetFixedv(GLenum name, GLfixed* values);
