#include "host/gl_arrays.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/gl_state.h"

namespace host {
namespace {

// One staging area serves every upload; draws never overlap.
std::vector<uint8_t>& staging() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

// The array buffers of each live context. Most draws are a few corners: they rewrite part of a
// small buffer that keeps its storage. Larger arrays replace the whole storage of a buffer of their
// own. (The driver that discards draws queues a partial rewrite of at most 320 bytes, and fails on
// a larger one of a buffer that an earlier draw read.)
constexpr size_t kSmallArrays = 320;

struct ContextBuffers {
    void* context = nullptr;
    GLuint small = 0;
    GLuint large = 0;
};

std::vector<ContextBuffers>& contextBuffers() {
    static std::vector<ContextBuffers> buffers;
    return buffers;
}

ContextBuffers& buffersOfCurrentContext() {
    void* context = gl::currentContext();
    std::vector<ContextBuffers>& buffers = contextBuffers();
    for (ContextBuffers& entry : buffers)
        if (entry.context == context) return entry;
    ContextBuffers& made = buffers.emplace_back();
    made.context = context;
    GLuint names[2] = {};
    glGenBuffers(2, names);
    made.small = names[0];
    made.large = names[1];
    glBindBuffer(GL_ARRAY_BUFFER, made.small);
    glBufferData(GL_ARRAY_BUFFER, kSmallArrays, nullptr, GL_DYNAMIC_DRAW);
    return made;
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
    const ContextBuffers& buffers = buffersOfCurrentContext();
    const uint8_t* bytes = staging().data();
    if (used_ <= kSmallArrays) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers.small);
        if (used_ > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(used_), bytes);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, buffers.large);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(used_), bytes, GL_DYNAMIC_DRAW);
    }
}

void forgetArrayBuffer(void* context) {
    gl::forgetContext(context);
    std::erase_if(contextBuffers(),
                  [context](const ContextBuffers& entry) { return entry.context == context; });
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
    gl::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace host
