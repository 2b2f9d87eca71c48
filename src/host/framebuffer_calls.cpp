/*
 * Looks up the OES framebuffer entry points by name through SDL and stores them in the struct's
 * pointers, which stay null until `load` has run with a GL context current.
 */
#include "host/framebuffer_calls.h"

#include <SDL.h>

namespace host {
namespace {

template <class F>
bool fetch(F* function, const char* name) {
    *function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return *function != nullptr;
}

}  // namespace

bool FramebufferCalls::load() {
    // The chain stops at the first name that gives null, so after a false answer the later
    // pointers keep the values they had.
    return fetch(&genFramebuffers, "glGenFramebuffersOES") &&
           fetch(&deleteFramebuffers, "glDeleteFramebuffersOES") &&
           fetch(&bindFramebuffer, "glBindFramebufferOES") &&
           fetch(&genRenderbuffers, "glGenRenderbuffersOES") &&
           fetch(&deleteRenderbuffers, "glDeleteRenderbuffersOES") &&
           fetch(&bindRenderbuffer, "glBindRenderbufferOES") &&
           fetch(&renderbufferStorage, "glRenderbufferStorageOES") &&
           fetch(&framebufferRenderbuffer, "glFramebufferRenderbufferOES") &&
           fetch(&framebufferTexture2D, "glFramebufferTexture2DOES") &&
           fetch(&checkFramebufferStatus, "glCheckFramebufferStatusOES");
}

}  // namespace host
