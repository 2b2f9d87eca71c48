/*
 * Keeps a record of one drawing target per GL context and copies that target's pixels to a texture
 * and back with glCopyTexSubImage2D. A take() reads the bound target into the copy's own texture;
 * a put() binds the copy's framebuffer, whose attachment is that texture, and reads it into the
 * target's colour texture. Both demand that boundTarget() finds the target bound as registered. A
 * copy is tied to a context and a target id, so it stops counting as held once that target is
 * replaced or forgotten.
 */
#include "host/target_copy.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "host/framebuffer_calls.h"
#include "host/gl_state.h"

namespace host {
namespace {

FramebufferCalls& calls() {
    static FramebufferCalls functions;
    return functions;
}

/// Fetches the calls once a context can give them all.
bool loadCalls() {
    // A failed load leaves this false, so the next take() tries again; after a success the
    // functions are not loaded a second time.
    static bool loaded = false;
    if (!loaded) loaded = calls().load();
    return loaded;
}

struct DrawingTarget {
    void* context = nullptr;
    uint64_t id = 0;  // new for every target made, so that a copy never outlives its target
    GLuint framebuffer = 0, colorTexture = 0;
    int width = 0, height = 0;
};

// currentTarget() hands out pointers into this vector. Registering or forgetting a target moves
// its elements, so such a pointer must not be kept across either call.
std::vector<DrawingTarget>& targets() {
    static std::vector<DrawingTarget> all;
    return all;
}

const DrawingTarget* currentTarget() {
    void* context = gl::currentContext();
    for (const DrawingTarget& target : targets())
        if (target.context == context) return &target;
    return nullptr;
}

/// The current target, when it is bound with a viewport over all of it and the first texture
/// unit active.
const DrawingTarget* boundTarget() {
    const DrawingTarget* target = currentTarget();
    if (!target) return nullptr;
    GLint framebuffer = 0, viewport[4] = {}, unit = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
    if (static_cast<GLuint>(framebuffer) != target->framebuffer) return nullptr;
    glGetIntegerv(GL_VIEWPORT, viewport);
    // For a 480 x 320 target the viewport must be exactly 0, 0, 480, 320; a smaller or shifted one
    // gives null.
    if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != target->width || viewport[3] != target->height)
        return nullptr;
    // The copying code binds and restores GL_TEXTURE_2D on whichever unit is active without
    // selecting one, so it relies on this check.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    return unit == GL_TEXTURE0 ? target : nullptr;
}

/// Copies the bound framebuffer's pixels into `texture`, leaving the texture binding as it was;
/// false when GL refused.
bool copyBoundInto(GLuint texture, int width, int height) {
    // GL keeps errors until they are read. Old ones are emptied first, or the check after the copy
    // would blame it for an earlier call.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    // This call only fills existing storage: the texture must already have a level 0 of at least
    // width x height, or GL raises an error and the result is false.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    const bool copied = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return copied;
}

}  // namespace

void setDrawingTarget(uint32_t framebuffer, uint32_t colorTexture, int width, int height) {
    static uint64_t made = 0;
    void* context = gl::currentContext();
    // The old entry goes first, so a context has at most one target. If target 1 is remade as
    // target 2, a copy that remembers 1 no longer matches.
    std::erase_if(targets(), [context](const DrawingTarget& target) { return target.context == context; });
    targets().push_back({context, ++made, framebuffer, colorTexture, width, height});
}

void forgetDrawingTarget(void* context) {
    std::erase_if(targets(), [context](const DrawingTarget& target) { return target.context == context; });
}

TargetCopy::~TargetCopy() {
    drop();
}

bool TargetCopy::targetBound() {
    return boundTarget() != nullptr;
}

bool TargetCopy::held() const {
    const DrawingTarget* target = currentTarget();
    return taken_ && target && target->context == context_ && target->id == target_;
}

void TargetCopy::drop() {
    // The texture and framebuffer go with their context; they are deleted here only while it is
    // current and its target still the one they were made for.
    const DrawingTarget* target = currentTarget();
    // Names are only meaningful in their own context; deleting them under another could destroy
    // unrelated objects with the same numbers. Otherwise the fields are just cleared.
    if ((texture_ || framebuffer_) && target && target->context == context_ && target->id == target_) {
        gl::sync();
        // The name is nonzero only after take() has got past loadCalls(), so the function is
        // loaded by then.
        if (framebuffer_) calls().deleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
    }
    context_ = nullptr;
    target_ = 0;
    texture_ = framebuffer_ = 0;
    taken_ = false;
}

bool TargetCopy::take() {
    gl::sync();
    const DrawingTarget* target = boundTarget();
    if (!target || gl::discardingDraws() || !loadCalls()) {
        // An earlier copy stops being held too, but its texture stays for the next successful
        // take().
        taken_ = false;
        return false;
    }
    if (context_ != target->context || target_ != target->id) {
        drop();
        context_ = target->context;
        target_ = target->id;
    }
    // Made on the first take for a target; later takes reuse the texture and only copy.
    if (!texture_) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target->width, target->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps, and this texture has level 0 only.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        calls().genFramebuffers(1, &framebuffer_);
        calls().bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
        calls().framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture_,
                                     0);
        const bool complete =
            calls().checkFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
        // The target must be bound again before the copy below, which would otherwise read the
        // new, still unfilled texture.
        calls().bindFramebuffer(GL_FRAMEBUFFER_OES, target->framebuffer);
        if (!complete) {
            drop();
            return false;
        }
    }
    taken_ = copyBoundInto(texture_, target->width, target->height);
    return taken_;
}

bool TargetCopy::put() {
    gl::sync();
    const DrawingTarget* target = boundTarget();
    if (!target || !held() || gl::discardingDraws()) return false;
    // The copy reads from the bound framebuffer, so binding this one turns the direction round.
    // The target's colour texture is then written while it is not attached to the framebuffer
    // being read.
    calls().bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    const bool copied = copyBoundInto(target->colorTexture, target->width, target->height);
    calls().bindFramebuffer(GL_FRAMEBUFFER_OES, target->framebuffer);
    return copied;
}

}  // namespace host
