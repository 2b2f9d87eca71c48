#include "host/gl_arrays.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace host {
namespace {

// One staging area serves every upload; draws never overlap.
std::vector<uint8_t>& staging() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

size_t componentBytes(GLenum type) {
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    default: return 4;  // GL_FIXED, GL_FLOAT
    }
}

}  // namespace

size_t arrayBytes(GLint size, GLenum type, GLsizei stride, int vertices) {
    if (vertices <= 0 || size <= 0) return 0;
    const size_t element = static_cast<size_t>(size) * componentBytes(type);
    const size_t step = stride > 0 ? static_cast<size_t>(stride) : element;
    return step * static_cast<size_t>(vertices - 1) + element;
}

ArrayUpload::~ArrayUpload() {
    if (buffer_ == 0) return;
    // Deleting the buffer clears the array bindings that name it; the driver keeps its storage
    // until the draws that read it are done.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer_);
}

const void* ArrayUpload::add(const void* data, size_t bytes) {
    std::vector<uint8_t>& area = staging();
    if (used_ == 0) area.clear();
    const size_t offset = (used_ + 3) & ~size_t{3};
    area.resize(offset + bytes);
    if (bytes > 0) std::memcpy(area.data() + offset, data, bytes);
    used_ = offset + bytes;
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}

void ArrayUpload::bind() {
    if (buffer_ == 0) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(used_), staging().data(), GL_DYNAMIC_DRAW);
}

void drawTexturedStrip(const GLfloat (&corners)[8], const GLfloat (&texels)[8]) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    ArrayUpload upload;
    const void* cornerData = upload.add(corners, sizeof corners);
    const void* texelData = upload.add(texels, sizeof texels);
    upload.bind();
    glVertexPointer(2, GL_FLOAT, 0, cornerData);
    glTexCoordPointer(2, GL_FLOAT, 0, texelData);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace host
