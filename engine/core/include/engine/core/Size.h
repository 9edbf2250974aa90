#pragma once

namespace engine {

// A width and height in design points (or pixels where a texture says so).
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float widthValue, float heightValue) : width(widthValue), height(heightValue) {}

    constexpr bool operator==(const Size& other) const
    {
        return width == other.width && height == other.height;
    }
    constexpr bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
};

}  // namespace engine
