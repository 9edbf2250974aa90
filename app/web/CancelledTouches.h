#pragma once

#include <emscripten/html5.h>

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/platform/SdlView.h"

namespace engine {
class TouchDispatcher;
}  // namespace engine

// SDL's browser port reports a touch the browser takes back (touchcancel: the back gesture, an
// overlay) as a finger lifted, which the game would judge as a tap. This listens to touchcancel on
// the canvas itself, notes where each cancelled finger was, and stands as the view's touch sink:
// the lift SDL reports at such a place goes to the engine's dispatcher as a cancel.
class CancelledTouches {
public:
    // Listens on the canvas for as long as the page lives (the browser has no way to drop one
    // listener of several), so this object must too.
    // Touches go to `touches`, which must outlive this too.
    CancelledTouches(engine::RefPtr<engine::SdlView> view, engine::TouchDispatcher& touches);
    CancelledTouches(const CancelledTouches&) = delete;
    CancelledTouches& operator=(const CancelledTouches&) = delete;

    // The view's touch sink.
    void forward(engine::SdlView::TouchPhase phase, int id, const engine::Vec2& designPoint);
    // After the view's events of a frame are taken: cancels not matched by then are stale.
    void forgetUnmatched();

    // How near (in design points) SDL's lift must be to the cancelled finger's place.
    static constexpr float kSamePlace = 0.5f;

private:
    static EM_BOOL onTouchCancel(int eventType, const EmscriptenTouchEvent* event, void* self);
    void noteCancels(const EmscriptenTouchEvent& event);
    bool takeCancelAt(const engine::Vec2& designPoint);

    engine::RefPtr<engine::SdlView> view_;
    engine::TouchDispatcher& touches_;
    std::vector<engine::Vec2> cancelled_;
};
