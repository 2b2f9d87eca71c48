#pragma once

// The window and the GL ES 1.1 context. The game draws into a 320 x 480 portrait target, which
// `present` turns into the 480 x 320 landscape picture, scaled by a whole number, with black bars.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace host {

inline constexpr int kLogicalWidth = 480;
inline constexpr int kLogicalHeight = 320;
inline constexpr int kTargetWidth = 320;  // the portrait drawing target
inline constexpr int kTargetHeight = 480;

enum class VideoMode {
    Window,     // a real window; fails without a display
    Offscreen,  // SDL's offscreen driver: no window on any screen
    Automatic,  // a window when there is a display, else offscreen
};

struct DisplayOptions {
    VideoMode mode = VideoMode::Automatic;
    std::string title = "Velmor";
    /// Largest whole multiple of 480 x 320 the window may open at.
    int maxOpeningScale = 3;
    /// The multiple an offscreen window opens at. Nobody sees it, and every pixel of it costs the
    /// software rasteriser a textured fragment each frame, so it is the picture's own size unless
    /// a caller asks for more.
    int offscreenScale = 1;
};

/// Where the logical picture lies in the window: window pixel = origin + logical x scale.
struct LogicalTransform {
    int scale = 1;
    int originX = 0;
    int originY = 0;
};

class Display {
public:
    /// Starts SDL video, the window, the GL ES 1.1 context and the drawing target. On failure
    /// answers null and says why in one line. Video stays started for the process, so the first
    /// display decides between a real window and the offscreen driver.
    static std::unique_ptr<Display> open(const DisplayOptions& options, std::string* error);

    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Window* window() const { return window_; }
    bool offscreen() const { return offscreen_; }
    /// The window's drawable size in pixels.
    void windowSize(int* width, int* height) const;
    /// The largest whole multiple that fits the window now, centred.
    LogicalTransform transform() const;
    /// From window coordinates (those of SDL's events) to logical 480 x 320; false when the
    /// point lies on a bar (the result is then clamped to the picture).
    bool windowToLogical(int windowX, int windowY, int* logicalX, int* logicalY) const;

    /// Binds the drawing target; the game draws between presents with it bound.
    void bindTarget();
    /// Called after the picture is drawn into the window and before the swap.
    using Overlay = std::function<void(int windowWidth, int windowHeight, const LogicalTransform& transform)>;
    /// Shows the target in the window. Every GL state it changes is restored, and the target
    /// is bound again afterwards.
    void present(const Overlay& overlay = {});
    /// Waits until GL has carried out everything drawn and presented so far. A software driver
    /// rasterises on threads of its own, so a frame's cost is only known once they are done.
    void finish();
    /// Pictures shown in the window since it opened.
    uint64_t presentedFrames() const { return presented_; }

    /// The logical picture, 480 x 320, as RGB rows from the top; alpha is ignored.
    std::vector<uint8_t> readLogicalRgb() const;
    bool screenshot(const std::string& path, std::string* error) const;

private:
    Display() = default;
    bool start(const DisplayOptions& options, std::string* error);
    bool createTarget(std::string* error);

    struct Gl;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    std::unique_ptr<Gl> gl_;
    uint32_t framebuffer_ = 0;
    uint32_t colorTexture_ = 0;
    uint32_t depthRenderbuffer_ = 0;
    uint64_t presented_ = 0;
};

/// Whole multiple of 480 x 320 that fits a box, at least 1, at most `maxScale`.
int fittingScale(int width, int height, int maxScale);

}  // namespace host
