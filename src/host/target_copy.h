#pragma once

// Copies of the drawing target's pixels, taken and put back by the driver's own copy of a
// texture. A picture that stays the same over many frames (the ground under a camera that does
// not move) can be drawn once, taken, and put back in later frames: the pixels are the ones drawn,
// byte for byte, and a copy costs the software rasteriser a fraction of shading them again.
//
// Only the display's drawing target is copied, whole, and only while it is bound with a viewport
// that covers it. Taking and putting call GL directly; the state kept by host::gl is left as it
// was asked.

#include <cstdint>

namespace host {

/// Names the current context's drawing target: its framebuffer, its RGBA colour texture and its
/// size. The display calls it once it has made the target.
void setDrawingTarget(uint32_t framebuffer, uint32_t colorTexture, int width, int height);
/// Forgets the drawing target of `context` (an SDL GL context), which is about to be deleted; the
/// copies taken from it are forgotten with it.
void forgetDrawingTarget(void* context);

class TargetCopy {
public:
    TargetCopy() = default;
    ~TargetCopy();
    TargetCopy(const TargetCopy&) = delete;
    TargetCopy& operator=(const TargetCopy&) = delete;

    /// Whether the current context's drawing target is bound now, its viewport covering it whole.
    static bool targetBound();

    /// Copies the pixels of the bound drawing target, after the draws that wait. False (and no
    /// copy held) when the target is not bound, draws are discarded or the driver refuses.
    bool take();
    /// Puts the copy back over the whole bound drawing target, after the draws that wait. False
    /// when no copy of this context's target is held or the target is not bound.
    bool put();
    /// Whether a copy of the current context's target is held.
    bool held() const;
    /// Lets the copy go.
    void drop();

private:
    void* context_ = nullptr;  // the context the copy's texture and framebuffer belong to
    uint64_t target_ = 0;      // which drawing target of that context it copies
    uint32_t texture_ = 0, framebuffer_ = 0;
    bool taken_ = false;
};

}  // namespace host
