/*
 * Builds a JSON text by appending to one string. Every value, key and opening bracket first passes
 * through beforeValue, which decides about the comma from a stack with one flag per open
 * container. The caller has to pair begins with ends and give each object member a key.
 */
#include "app/JsonWriter.h"

#include <cmath>
#include <cstdio>

void JsonWriter::beginObject()
{
    beforeValue();
    text_ += '{';
    hasElement_.push_back(false);
}

void JsonWriter::endObject()
{
    text_ += '}';
    hasElement_.pop_back();
}

void JsonWriter::beginArray()
{
    beforeValue();
    text_ += '[';
    hasElement_.push_back(false);
}

void JsonWriter::endArray()
{
    text_ += ']';
    hasElement_.pop_back();
}

void JsonWriter::key(const std::string& name)
{
    beforeValue();
    text_ += quoted(name);
    text_ += ':';
    afterKey_ = true;
}

void JsonWriter::value(double number)
{
    beforeValue();
    text_ += formatNumber(number);
}

void JsonWriter::value(std::int64_t number)
{
    beforeValue();
    text_ += std::to_string(number);
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    text_ += flag ? "true" : "false";
}

void JsonWriter::value(const std::string& text)
{
    beforeValue();
    text_ += quoted(text);
}

void JsonWriter::null()
{
    beforeValue();
    text_ += "null";
}

void JsonWriter::beforeValue()
{
    // The key already took the comma, so its value takes none: key a, 1, key b, 2 gives
    // "a":1,"b":2.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasElement_.empty()) {
        if (hasElement_.back()) {
            text_ += ',';
        }
        hasElement_.back() = true;
    }
}

std::string JsonWriter::formatNumber(double number)
{
    if (!std::isfinite(number)) {
        return "null";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", number);
    std::string text = buffer;
    // 2.500 becomes 2.5, while 100.000 stops at the point, leaving "100.", and then loses the
    // point too.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    // -0.0001 rounds to "-0": the sign of nothing would make equal trees differ.
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string JsonWriter::quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char character : text) {
        switch (character) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (character < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", character);
                out += escape;
            } else {
                out += static_cast<char>(character);
            }
        }
    }
    out += '"';
    return out;
}
