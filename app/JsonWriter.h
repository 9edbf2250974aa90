#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes compact JSON in the order it is told, with a fixed number format, so the same data always
// gives the same bytes.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next value belongs to this key of the open object.
    void key(const std::string& name);

    // Up to three decimals, trailing zeros dropped, never "-0"; null when not finite.
    void value(double number);
    void value(std::int64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(bool flag);
    void value(const std::string& text);
    void value(const char* text) { value(std::string(text)); }
    void null();

    const std::string& text() const { return text_; }

    static std::string formatNumber(double number);
    static std::string quoted(const std::string& text);

private:
    void beforeValue();

    std::string text_;
    // One entry per open object or array: whether it already holds an element.
    std::vector<bool> hasElement_;
    bool afterKey_ = false;
};
