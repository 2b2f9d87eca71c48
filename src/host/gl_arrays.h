#pragma once

// Vertex data for one draw, handed to GL in a buffer object, never as client memory.
//
// GL ES also takes vertex arrays straight from client memory, but a driver may keep such a
// pointer as if it were one of its own buffers: the driver that discards draws (used for headless
// timing) writes through it, into the caller's stack or heap. Every draw of the game and the host
// therefore copies its arrays into the context's array buffer first.
//
//     host::ArrayUpload upload;
//     const void* at = upload.add(vertices, sizeof vertices);
//     upload.bind();
//     glVertexPointer(2, GL_FIXED, 0, at);   // an offset into the bound buffer
//     glDrawArrays(...);
//
// Each context keeps its array buffers for all its draws, rewritten by every upload: a fresh
// buffer object a draw cost the driver an allocation, page faults and a release each time. The
// buffer stays bound after the draw.

#include <GLES/gl.h>

#include <cstddef>

namespace host {

/// Bytes that `vertices` vertices of an array span, as glVertexPointer and its kin read them.
size_t arrayBytes(GLint size, GLenum type, GLsizei stride, int vertices);

class ArrayUpload {
public:
    ArrayUpload() = default;
    ArrayUpload(const ArrayUpload&) = delete;
    ArrayUpload& operator=(const ArrayUpload&) = delete;

    /// Copies `bytes` of `data`; answers the pointer to give GL for them once `bind` has run.
    const void* add(const void* data, size_t bytes);
    /// Writes the copied arrays into an array buffer of the current context and binds it.
    void bind();

private:
    size_t used_ = 0;
};

/// Forgets the array buffers of `context` (an SDL GL context), which is about to be deleted with
/// them; a new context at the same address then gets buffers of its own.
void forgetArrayBuffer(void* context);

/// Draws the bound texture over a strip of four corners (x, y pairs) with their four texels, with
/// only the vertex and texture arrays enabled.
void drawTexturedStrip(const GLfloat (&corners)[8], const GLfloat (&texels)[8]);

}  // namespace host
