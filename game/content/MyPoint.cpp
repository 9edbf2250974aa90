#include "game/content/MyPoint.h"

engine::RefPtr<MyPoint> MyPoint::create(float x, float y, const engine::Size& windowSize)
{
    return engine::RefPtr<MyPoint>(new MyPoint(x, y, windowSize));
}

MyPoint::MyPoint(float x, float y, const engine::Size& windowSize) : x_(x), y_(y), windowSize_(windowSize) {}

engine::RefPtr<MyPoint> MyPoint::doubleUp() const
{
    return create(x_, windowSize_.height - y_, windowSize_);
}

engine::RefPtr<MyPoint> MyPoint::quadUpLeft() const
{
    return create(x_, windowSize_.height - y_, windowSize_);
}

engine::RefPtr<MyPoint> MyPoint::quadDownRight() const
{
    return create(windowSize_.width - x_, y_, windowSize_);
}

engine::RefPtr<MyPoint> MyPoint::quadUpRight() const
{
    return create(windowSize_.width - x_, windowSize_.height - y_, windowSize_);
}
