/*
 * Opens an SDL window, or an offscreen one, with an OpenGL ES 1.1 context and gives the game a
 * fixed-size framebuffer to draw in. That target is portrait while the window is landscape, so
 * presenting draws it as one turned, whole-number-scaled quad, lets an overlay draw on top and
 * swaps. Pointer positions and screenshots go through the same turn or scale in the other
 * direction. Queued draws are flushed with gl::sync before the framebuffer is switched or read,
 * and presenting puts the game's GL state back afterwards.
 */
#include "host/display.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/framebuffer_calls.h"
#include "host/gl_arrays.h"
#include "host/gl_state.h"
#include "host/png.h"
#include "host/target_copy.h"

namespace host {

namespace {
constexpr const char* kRasterThreads = "4";
}  // namespace

// Completes a type nested in Display, so code that creates or destroys a Display's function table
// has to be compiled where this is visible.
struct Display::Gl : FramebufferCalls {};

// The largest whole scale at which the picture fits both ways: 1920 x 1080 allows 4 across and 3
// down, so 3. A window smaller than the picture still gets 1. The inner max keeps the clamp's
// bounds in order when maxScale is below 1.
int fittingScale(int width, int height, int maxScale) {
    const int scale = std::min(width / kLogicalWidth, height / kLogicalHeight);
    return std::clamp(scale, 1, std::max(1, maxScale));
}

namespace {

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Matches whole names only: "GL_OES_texture" found inside "GL_OES_texture_npot" is followed by an
// underscore, so the search goes on. Needs a current context, as the extension string is null
// without one.
bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name))
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// Everything `present` changes, so that the game's drawing state survives it.
struct SavedState {
    GLint framebuffer = 0, viewport[4] = {}, matrixMode = 0, activeTexture = 0, clientTexture = 0;
    GLint texture = 0, envMode = 0;
    GLboolean scissor = 0, blend = 0, texture2D = 0, texture2DUnit1 = 0, lighting = 0, depthTest = 0,
              cull = 0;
    GLboolean vertexArray = 0, texCoordArray = 0, colorArray = 0, normalArray = 0, depthMask = 0;
    GLfloat color[4] = {}, clearColor[4] = {};
    GLint vertexSize = 0, vertexType = 0, vertexStride = 0, texSize = 0, texType = 0, texStride = 0;
    void* vertexPointer = nullptr;
    void* texPointer = nullptr;

    // Reads the selected texture units before switching them, then leaves unit 1 without texturing
    // and unit 0 active for both server and client state. The texture binding, environment and
    // coordinate array saved below are those of unit 0.
    void save() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientTexture);
        // Texturing left on in unit 1 would be blended into the picture drawn with unit 0.
        glActiveTexture(GL_TEXTURE1);
        texture2DUnit1 = glIsEnabled(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        blend = glIsEnabled(GL_BLEND);
        texture2D = glIsEnabled(GL_TEXTURE_2D);
        lighting = glIsEnabled(GL_LIGHTING);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
        texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
        colorArray = glIsEnabled(GL_COLOR_ARRAY);
        normalArray = glIsEnabled(GL_NORMAL_ARRAY);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetFloatv(GL_CURRENT_COLOR, color);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &vertexSize);
        glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &vertexType);
        glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &vertexStride);
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &vertexPointer);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &texSize);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &texType);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &texStride);
        glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &texPointer);
    }

    static void setEnabled(GLenum capability, GLboolean on) {
        on ? glEnable(capability) : glDisable(capability);
    }
    static void setArray(GLenum array, GLboolean on) {
        on ? glEnableClientState(array) : glDisableClientState(array);
    }

    // Expects unit 0 to be active still, since the texture calls act on the selected unit. The
    // selected units and the matrix mode come last because the calls before them depend on, or
    // change, what is selected. The bind function is passed in because it is an extension entry
    // point loaded at run time.
    void restore(PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer) const {
        bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glVertexPointer(vertexSize, static_cast<GLenum>(vertexType), vertexStride, vertexPointer);
        glTexCoordPointer(texSize, static_cast<GLenum>(texType), texStride, texPointer);
        setArray(GL_VERTEX_ARRAY, vertexArray);
        setArray(GL_TEXTURE_COORD_ARRAY, texCoordArray);
        setArray(GL_COLOR_ARRAY, colorArray);
        setArray(GL_NORMAL_ARRAY, normalArray);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
        setEnabled(GL_SCISSOR_TEST, scissor);
        setEnabled(GL_BLEND, blend);
        setEnabled(GL_TEXTURE_2D, texture2D);
        setEnabled(GL_LIGHTING, lighting);
        setEnabled(GL_DEPTH_TEST, depthTest);
        setEnabled(GL_CULL_FACE, cull);
        glDepthMask(depthMask);
        glColor4f(color[0], color[1], color[2], color[3]);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glActiveTexture(GL_TEXTURE1);
        setEnabled(GL_TEXTURE_2D, texture2DUnit1);
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glClientActiveTexture(static_cast<GLenum>(clientTexture));
        glMatrixMode(static_cast<GLenum>(matrixMode));
    }
};

// Leaves the mode selected, so matrix calls that follow act on the matrix just pushed.
void pushIdentity(GLenum mode) {
    glMatrixMode(mode);
    glPushMatrix();
    glLoadIdentity();
}

void popMatrix(GLenum mode) {
    glMatrixMode(mode);
    glPopMatrix();
}

}  // namespace

// When starting fails, the half-built display is destroyed on return, and its destructor releases
// whatever had been made. The local reason lets start write its message without checking whether
// the caller wants one.
std::unique_ptr<Display> Display::open(const DisplayOptions& options, std::string* error) {
    std::unique_ptr<Display> display(new Display);
    std::string reason;
    if (!display->start(options, &reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return display;
}

bool Display::start(const DisplayOptions& options, std::string* error) {
    offscreen_ =
        options.mode == VideoMode::Offscreen || (options.mode == VideoMode::Automatic && !hasDisplay());
    // Checked before SDL is touched, so a refused window leaves the video subsystem as it was.
    if (options.mode == VideoMode::Window && !hasDisplay()) {
        *error = "no display: set DISPLAY or WAYLAND_DISPLAY to show the game";
        return false;
    }
    // Must be set before video starts, which is when the driver is picked. The override priority
    // wins over a driver named in the environment.
    if (offscreen_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // False for later displays in the same process, which reuse the running video subsystem and
    // loaded driver.
    const bool startingVideo = !SDL_WasInit(SDL_INIT_VIDEO);
    // The software rasteriser splits every frame among a thread per core. A picture of 480 x 320
    // gives each of many threads a few bins only, and waking them all several times a frame costs
    // more than they save; a few do the work for less. A number the user set stays.
    if (startingVideo) setenv("LP_NUM_THREADS", kRasterThreads, 0);
    if (startingVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // The window needs neither depth nor alpha: it only receives the finished picture, and the
    // target has a depth buffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Video and the GL driver stay loaded for the process: unloading the driver with the last
    // window would strand what it keeps for itself, and a test process opens many windows. The
    // attributes above must come first, or a desktop GL library is loaded.
    if (startingVideo && SDL_GL_LoadLibrary(nullptr) != 0) {
        *error = std::string("no OpenGL ES driver: ") + SDL_GetError();
        return false;
    }

    SDL_Rect usable{0, 0, kLogicalWidth, kLogicalHeight};
    // The rectangle is set again on failure, so an unknown screen size leads to a scale of 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kLogicalWidth, kLogicalHeight};
    // Offscreen there is no screen to fit, so the requested scale is used, but never less than 1.
    const int scale = offscreen_ ? std::max(1, options.offscreenScale)
                                 : fittingScale(usable.w, usable.h, options.maxOpeningScale);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kLogicalWidth * scale, kLogicalHeight * scale,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        *error = std::string("cannot open a window with OpenGL ES 1.1: ") + SDL_GetError();
        return false;
    }
    // Below this size even scale 1 would cut the picture off.
    SDL_SetWindowMinimumSize(window_, kLogicalWidth, kLogicalHeight);
    context_ = SDL_GL_CreateContext(window_);
    gl::contextsChanged();
    if (!context_) {
        *error = std::string("no OpenGL ES 1.1 context: ") + SDL_GetError();
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Compares the 16 characters up to "1.1" and ignores the driver's own text behind them. The
    // request for ES 1.1 is only a request, so what was really obtained is checked.
    if (!version || std::strncmp(version, "OpenGL ES-CM 1.1", 16) != 0) {
        *error = std::string("no OpenGL ES 1.1: the driver offers ") + (version ? version : "nothing");
        return false;
    }
    // Offscreen presents do not wait for a screen refresh; in a window each swap is asked to wait
    // for one.
    SDL_GL_SetSwapInterval(offscreen_ ? 0 : 1);
    return createTarget(error);
}

// Builds the framebuffer the game draws to: a colour texture, which can later be drawn to the
// window, and a depth renderbuffer. It stays bound on success, so drawing can start at once.
bool Display::createTarget(std::string* error) {
    // Plain ES 1.1 has no framebuffer objects and wants texture sides that are powers of two,
    // which 320 and 480 are not.
    for (const char* extension : {"GL_OES_framebuffer_object", "GL_OES_texture_npot"}) {
        if (!hasExtension(extension)) {
            *error = std::string("OpenGL ES 1.1 lacks ") + extension;
            return false;
        }
    }
    gl_ = std::make_unique<Gl>();
    if (!gl_->load()) {
        *error = "OpenGL ES 1.1 lacks the framebuffer functions";
        return false;
    }
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTargetWidth, kTargetHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete. Nearest also keeps pixels sharp at whole scales.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));

    gl_->genRenderbuffers(1, &depthRenderbuffer_);
    gl_->bindRenderbuffer(GL_RENDERBUFFER_OES, depthRenderbuffer_);
    // The extension requires all attachments to have the same size, so this has to change together
    // with the texture.
    gl_->renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, kTargetWidth, kTargetHeight);
    gl_->genFramebuffers(1, &framebuffer_);
    gl_->bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    gl_->framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, colorTexture_, 0);
    gl_->framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                 depthRenderbuffer_);
    const GLenum status = gl_->checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        char text[80];
        SDL_snprintf(text, sizeof text, "failed to make complete framebuffer object %x", status);
        *error = text;
        return false;
    }
    glViewport(0, 0, kTargetWidth, kTargetHeight);
    glClearColor(0, 0, 0, 1);
    // The texture was created without data, so its contents are undefined until this clear.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Announced only once the framebuffer is known to be complete.
    setDrawingTarget(framebuffer_, colorTexture_, kTargetWidth, kTargetHeight);
    return true;
}

// Also runs after a failed start, so each part is checked before it is released. GL objects go
// while the context still exists, and the context goes before its window. SDL video itself is left
// running.
Display::~Display() {
    if (context_) {
        // The function table is missing when an extension was lacking, and may have gaps when
        // loading it failed.
        if (gl_ && gl_->deleteFramebuffers) {
            gl_->bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
            gl_->deleteFramebuffers(1, &framebuffer_);
            gl_->deleteRenderbuffers(1, &depthRenderbuffer_);
        }
        // Zero means that start failed before the texture was made.
        if (colorTexture_) glDeleteTextures(1, &colorTexture_);
        forgetDrawingTarget(context_);
        forgetArrayBuffer(context_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    gl::contextsChanged();
}

void Display::windowSize(int* width, int* height) const {
    // Gives pixels, which outnumber the window's own units on a high-density screen.
    SDL_GL_GetDrawableSize(window_, width, height);
}

// Centres the picture in whole pixels: a 1000 x 700 window gives scale 2 and an origin of (1000 -
// 960) / 2 = 20 and (700 - 640) / 2 = 30. In a window smaller than the picture the origin is
// negative and the edges are cut off evenly.
LogicalTransform Display::transform() const {
    int width = 0, height = 0;
    windowSize(&width, &height);
    LogicalTransform transform;
    transform.scale = fittingScale(width, height, 1 << 12);
    transform.originX = (width - kLogicalWidth * transform.scale) / 2;
    transform.originY = (height - kLogicalHeight * transform.scale) / 2;
    return transform;
}

// Goes from window units to pixels, then to logical units. With 500 units across 1000 pixels, x =
// 110 becomes pixel 220, and at origin 20 and scale 2 logical 100. Both outputs are written even
// for a point outside the picture, held to its nearest edge; the result tells whether the point
// was inside.
bool Display::windowToLogical(int windowX, int windowY, int* logicalX, int* logicalY) const {
    int pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    windowSize(&pixelsWide, &pixelsHigh);
    // The product is taken in 64 bits so that it cannot overflow, and a window reporting no width
    // is treated as one pixel per unit.
    const int64_t pixelX = pointsWide > 0 ? int64_t{windowX} * pixelsWide / pointsWide : windowX;
    const int64_t pixelY = pointsHigh > 0 ? int64_t{windowY} * pixelsHigh / pointsHigh : windowY;
    const LogicalTransform t = transform();
    // Plain division rounds towards zero, so a point one pixel left of the picture would give -1 /
    // 2 = 0 and count as inside. This gives -1.
    const auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int64_t x = floorDiv(pixelX - t.originX, t.scale);
    const int64_t y = floorDiv(pixelY - t.originY, t.scale);
    *logicalX = static_cast<int>(std::clamp<int64_t>(x, 0, kLogicalWidth - 1));
    *logicalY = static_cast<int>(std::clamp<int64_t>(y, 0, kLogicalHeight - 1));
    return x >= 0 && x < kLogicalWidth && y >= 0 && y < kLogicalHeight;
}

void Display::bindTarget() {
    // Waiting draws have to reach the framebuffer they were meant for before another is bound.
    gl::sync();
    gl_->bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    glViewport(0, 0, kTargetWidth, kTargetHeight);
}

// Shows the target in the window and leaves the target's contents unchanged. The game's
// framebuffer, matrices and saved state are back in place on return, so it can go on drawing as if
// nothing had happened.
void Display::present(const Overlay& overlay) {
    // Draws that wait for their state to change go to the target first; what is drawn here
    // changes GL directly, so the kept state is read back afterwards.
    gl::sync();
    // Taken after the sync, since flushing waiting draws may itself change GL state.
    SavedState saved;
    saved.save();
    int width = 0, height = 0;
    windowSize(&width, &height);
    const LogicalTransform t = transform();

    gl_->bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    glViewport(0, 0, width, height);
    // A scissor left on by the game would limit the clear below as well as the quad.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Only the bars beside a picture that does not fill the window need clearing: the picture
    // covers the rest.
    const bool filled = t.originX == 0 && t.originY == 0 && kLogicalWidth * t.scale == width &&
                        kLogicalHeight * t.scale == height;
    if (!filled) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Each push needs a free place on its stack, and ES 1.1 promises only two for texture and for
    // projection. Projection comes last so that the next call sets that matrix.
    pushIdentity(GL_TEXTURE);
    pushIdentity(GL_MODELVIEW);
    pushIdentity(GL_PROJECTION);
    // Coordinates become window pixels with y running down, the same space as the transform handed
    // to the overlay.
    glOrthof(0, static_cast<GLfloat>(width), static_cast<GLfloat>(height), 0, -1, 1);

    // The portrait target seen from the landscape window: its right column is the picture's
    // top row, and its top row the picture's left column.
    const auto x0 = static_cast<GLfloat>(t.originX), y0 = static_cast<GLfloat>(t.originY);
    const GLfloat x1 = x0 + static_cast<GLfloat>(kLogicalWidth * t.scale);
    const GLfloat y1 = y0 + static_cast<GLfloat>(kLogicalHeight * t.scale);
    // Strip order is top left, bottom left, top right, bottom right. The texels pair with it: the
    // picture's top left takes the target's corner (1, 1), and its bottom left takes (0, 1).
    const GLfloat corners[] = {x0, y0, x0, y1, x1, y0, x1, y1};
    const GLfloat texels[] = {1, 1, 0, 1, 1, 0, 0, 0};
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    // Shows the texture's colours as they are, whatever current colour the game has set.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawTexturedStrip(corners, texels);
    glDisable(GL_TEXTURE_2D);

    // The overlay starts with pixel coordinates, blending and texturing off. It must leave unit 0
    // selected and the matrix stacks balanced for the steps below, and put back any state that
    // SavedState does not hold.
    if (overlay) overlay(width, height, t);
    SDL_GL_SwapWindow(window_);
    ++presented_;

    // Popped before the restore, because the texture stack belongs to the active unit, which the
    // restore may change, and because each pop changes the matrix mode.
    popMatrix(GL_PROJECTION);
    popMatrix(GL_MODELVIEW);
    popMatrix(GL_TEXTURE);
    saved.restore(gl_->bindFramebuffer);
    gl::forget();
}

void Display::finish() {
    // glFinish waits only for commands GL has been given, so draws still held back are issued
    // first.
    gl::sync();
    glFinish();
}

// Reads the game's target, not the window, so the result has the logical size and no overlay or
// scaling. The framebuffer binding and pack alignment are put back afterwards.
std::vector<uint8_t> Display::readLogicalRgb() const {
    gl::sync();
    GLint previous = 0, alignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    gl_->bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    // Rows of four-byte pixels are multiples of 4, so this alignment adds no padding and the index
    // arithmetic below holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uint8_t> device(size_t{kTargetWidth} * kTargetHeight * 4);
    glReadPixels(0, 0, kTargetWidth, kTargetHeight, GL_RGBA, GL_UNSIGNED_BYTE, device.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    gl_->bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));

    // Logical (x, y) is device (319 - y, 479 - x), rows counted from the bottom.
    std::vector<uint8_t> picture(size_t{kLogicalWidth} * kLogicalHeight * 3);
    for (int y = 0; y < kLogicalHeight; ++y) {
        for (int x = 0; x < kLogicalWidth; ++x) {
            // Logical (10, 20) is row 479 - 10 = 469 and column 319 - 20 = 299, so byte (469 * 320
            // + 299) * 4 = 601516. It goes to (20 * 480 + 10) * 3 = 28830.
            const uint8_t* from =
                &device[(size_t(kTargetHeight - 1 - x) * kTargetWidth + (kTargetWidth - 1 - y)) * 4];
            // Copies red, green and blue and leaves the alpha byte behind.
            std::memcpy(&picture[(size_t(y) * kLogicalWidth + x) * 3], from, 3);
        }
    }
    return picture;
}

bool Display::screenshot(const std::string& path, std::string* error) const {
    const std::vector<uint8_t> picture = readLogicalRgb();
    // The 3 is the bytes per pixel, matching the packed rows built by readLogicalRgb.
    return writePng(path, kLogicalWidth, kLogicalHeight, 3, picture.data(), error);
}

}  // namespace host
