#pragma once

// Steps that every drawing call of the graphics layer shares; not for callers outside it.

#include <GLES/gl.h>

#include <cstdint>

#include "platform/graphics.h"

namespace grp {

constexpr GLfixed toFixed(int value) {
    return static_cast<GLfixed>(static_cast<uint32_t>(value) << 16);
}

/// Pushes the model-view matrix and turns and scales it about the context's offset plus centre.
void pushContextMatrix(const GrpContext& context);
/// Undoes `pushContextMatrix` of the same context.
void popContextMatrix(const GrpContext& context);
/// The colour of a context in 16.16, 255 sent as 0xFF00.
void setContextColor(const GrpContext& context);
/// Constant-alpha option on when the context's alpha is below `threshold`.
void setConstantAlpha(const GrpContext& context, int threshold);

}  // namespace grp
