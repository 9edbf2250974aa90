#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/GLView.h"

namespace engine {

// The view on SDL: a resizable high-DPI window, or a headless off-screen frame drawn by SDL's
// software renderer (no video driver needed). The design width spans the frame and the design
// height follows the frame's aspect (fixed width); once set, the design size stays for the run and a
// resized window shows it letterboxed.
//
// pollEvents() turns the left mouse button into touch 0 (ignoring the mouse SDL synthesises from
// fingers) and each finger into touch 1, 2, ..., queued on the TouchDispatcher it was handed in design
// points (a press that starts on a letterbox bar is not passed on); window minimise/hide,
// restore/show and close (or the Escape key) come out of nextLifecycleEvent(), for the app shell to
// turn into the background and foreground hooks.
class SdlView : public GLView {
public:
    enum class LifecycleEvent { Background, Foreground, Quit };
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    using TouchSink = std::function<void(TouchPhase phase, int id, const Vec2& designPoint)>;

    // A frame's pixels, row by row from the top, fully opaque.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<Color4B> pixels;

        Color4B at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    };

    // An off-screen frame of the given pixel size; design size 800 x 800*height/width from 3:4 to
    // 9:21, a centred column or band of the nearest shape outside that.
    static RefPtr<SdlView> createHeadless(int frameWidth, int frameHeight);
    // A window of the given size in screen points, its GL context (for the accelerated renderer)
    // made with `attributes`; null (with a log line) when no video driver works.
    static RefPtr<SdlView> createWindowed(const std::string& title, int width, int height,
                                          const ContextAttributes& attributes = {});
    ~SdlView() override;

    // Under FixedWidth the height argument is not used: it follows the frame's aspect.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) override;
    Size getDesignResolutionSize() const override;
    Size getVisibleSize() const override;
    Size getFrameSize() const override;
    // Black until set.
    void setLetterboxColor(const Color3B& colour) override;

    void pollEvents() override;
    // Sleeps until a window event is waiting (pollEvents then takes it) or the time has passed:
    // an idle window costs no CPU. A headless view has no events and returns at once.
    void waitForEvents(int milliseconds);
    void present(const DrawList& frame) override;
    bool windowShouldClose() const override;
    void end() override;

    bool isHeadless() const;
    // Drawn by SDL's software renderer (headless, or a window whose GL context could not be made).
    bool drawsInSoftware() const;
    // The window's icon, one PNG per size (WindowIcon); a headless view has none.
    void setIcon(const std::vector<std::span<const unsigned char>>& pngs);
    // Off: every command is drawn, blended as it asks, hidden or not (OcclusionCuller); for
    // comparing pictures and costs. On by default; a remade headless frame keeps the choice.
    void setCulling(bool culling);
    // On: a frame whose list is the one the view shows already, with every picture of it in, is
    // not drawn again. A browser composites a canvas again only when it was drawn into, and on a
    // phone without spare GPU time each frame drawn costs the page's main thread. Off by default.
    void setSkipsRepeatedFrames(bool skips);
    // Uploads what the list's pictures need and draws nothing: the next present of the list then
    // only draws. A page gives each its own task (a large picture's upload and its first drawing
    // together are one long task on a slow phone).
    void uploadPicturesOf(const DrawList& frame);
    // Where pollEvents() sends touches instead of the touch dispatcher the view was handed.
    void setTouchSink(TouchSink sink);
    // The oldest lifecycle event not yet taken, if any.
    std::optional<LifecycleEvent> nextLifecycleEvent();
    // The last presented frame (bars included), read back from the renderer.
    Frame readFrame();
    // Writes the last presented frame as a PNG of the frame's pixel size, whole or not at all (a full
    // disk leaves no cut-off file); false (and a log line) on failure.
    bool screenshot(const std::string& pngPath);
    // A new frame size: the headless target is remade, a window is resized. The design size stays.
    void resizeFrame(int width, int height);
    // The design area inside the frame, in pixels (origin top left).
    Rect getViewport() const;
    Vec2 pixelToDesign(const Vec2& pixel) const;

private:
    SdlView();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
