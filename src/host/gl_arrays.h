#pragma once

// Vertex data for one draw, handed to GL in a buffer object of its own.
//
// GL ES also takes vertex arrays straight from client memory, but a driver may keep such a
// pointer as if it were one of its own buffers: the driver that discards draws (used for headless
// timing) writes through it, into the caller's stack or heap. Every draw of the game and the host
// therefore copies its arrays into a fresh buffer object first.
//
//     host::ArrayUpload upload;
//     const void* at = upload.add(vertices, sizeof vertices);
//     upload.bind();
//     glVertexPointer(2, GL_FIXED, 0, at);   // an offset into the bound buffer
//     glDrawArrays(...);
//     // the destructor unbinds the buffer and lets it go once the draw is done with it

#include <GLES/gl.h>

#include <cstddef>

namespace host {

/// Bytes that `vertices` vertices of an array span, as glVertexPointer and its kin read them.
size_t arrayBytes(GLint size, GLenum type, GLsizei stride, int vertices);

class ArrayUpload {
public:
    ArrayUpload() = default;
    ~ArrayUpload();
    ArrayUpload(const ArrayUpload&) = delete;
    ArrayUpload& operator=(const ArrayUpload&) = delete;

    /// Copies `bytes` of `data`; answers the pointer to give GL for them once `bind` has run.
    const void* add(const void* data, size_t bytes);
    /// Puts the copied arrays into a new buffer object and binds it as the array buffer.
    void bind();

private:
    GLuint buffer_ = 0;
    size_t used_ = 0;
};

/// Draws the bound texture over a strip of four corners (x, y pairs) with their four texels, with
/// only the vertex and texture arrays enabled.
void drawTexturedStrip(const GLfloat (&corners)[8], const GLfloat (&texels)[8]);

}  // namespace host
