#include "app/web/CancelledTouches.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TouchDispatcher.h"

namespace {

// The element SDL's port listens on, and so must we.
constexpr const char* kCanvas = "#canvas";

}  // namespace

CancelledTouches::CancelledTouches(engine::RefPtr<engine::SdlView> view, engine::TouchDispatcher& touches)
    : view_(std::move(view)), touches_(touches)
{
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, &CancelledTouches::onTouchCancel);
}

void CancelledTouches::forward(engine::SdlView::TouchPhase phase, int id, const engine::Vec2& designPoint)
{
    engine::TouchDispatcher* touches = &touches_;
    using Phase = engine::SdlView::TouchPhase;
    switch (phase) {
    case Phase::Began:
        touches->queueTouchBegan(id, designPoint);
        break;
    case Phase::Moved:
        touches->queueTouchMoved(id, designPoint);
        break;
    case Phase::Ended:
        if (takeCancelAt(designPoint)) {
            touches->queueTouchCancelled(id, designPoint);
        } else {
            touches->queueTouchEnded(id, designPoint);
        }
        break;
    case Phase::Cancelled:
        touches->queueTouchCancelled(id, designPoint);
        break;
    }
}

void CancelledTouches::forgetUnmatched()
{
    cancelled_.clear();
}

EM_BOOL CancelledTouches::onTouchCancel(int, const EmscriptenTouchEvent* event, void* self)
{
    static_cast<CancelledTouches*>(self)->noteCancels(*event);
    // SDL's own listener still runs and lifts the finger in its books.
    return EM_FALSE;
}

// The same sums as SDL's port: the touch's place on the canvas as a share of its CSS size, then the
// view's pixels and design points, so the lift SDL reports lands on exactly this point.
void CancelledTouches::noteCancels(const EmscriptenTouchEvent& event)
{
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    if (cssWidth <= 0.0 || cssHeight <= 0.0) {
        return;
    }
    const engine::Size frame = view_->getFrameSize();
    for (int index = 0; index < event.numTouches; ++index) {
        const EmscriptenTouchPoint& touch = event.touches[index];
        if (!touch.isChanged) {
            continue;
        }
        const float x = static_cast<float>(touch.targetX) / static_cast<float>(cssWidth);
        const float y = static_cast<float>(touch.targetY) / static_cast<float>(cssHeight);
        cancelled_.push_back(view_->pixelToDesign({x * frame.width, y * frame.height}));
    }
}

bool CancelledTouches::takeCancelAt(const engine::Vec2& designPoint)
{
    auto found = std::find_if(cancelled_.begin(), cancelled_.end(), [&designPoint](const engine::Vec2& place) {
        return std::abs(place.x - designPoint.x) <= kSamePlace && std::abs(place.y - designPoint.y) <= kSamePlace;
    });
    if (found == cancelled_.end()) {
        return false;
    }
    cancelled_.erase(found);
    return true;
}
