#include "JsonValue.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    std::optional<JsonValue> parseDocument()
    {
        std::optional<JsonValue> value = parseValue();
        skipBlanks();
        return position_ == text_.size() ? value : std::nullopt;
    }

private:
    std::optional<JsonValue> parseValue()
    {
        skipBlanks();
        if (position_ >= text_.size()) {
            return std::nullopt;
        }
        char first = text_[position_];
        if (first == '{') {
            return parseObject();
        }
        if (first == '[') {
            return parseArray();
        }
        if (first == '"') {
            auto text = parseString();
            return text ? std::optional<JsonValue>(JsonValue{std::move(*text)}) : std::nullopt;
        }
        if (consume("true")) {
            return JsonValue{true};
        }
        if (consume("false")) {
            return JsonValue{false};
        }
        if (consume("null")) {
            return JsonValue{nullptr};
        }
        return parseNumber();
    }

    std::optional<JsonValue> parseObject()
    {
        ++position_;
        JsonValue::Object members;
        skipBlanks();
        if (consume("}")) {
            return JsonValue{std::move(members)};
        }
        do {
            skipBlanks();
            auto key = parseString();
            skipBlanks();
            if (!key || !consume(":")) {
                return std::nullopt;
            }
            auto value = parseValue();
            if (!value) {
                return std::nullopt;
            }
            members.emplace_back(std::move(*key), std::move(*value));
            skipBlanks();
        } while (consume(","));
        return consume("}") ? std::optional<JsonValue>(JsonValue{std::move(members)}) : std::nullopt;
    }

    std::optional<JsonValue> parseArray()
    {
        ++position_;
        JsonValue::Array items;
        skipBlanks();
        if (consume("]")) {
            return JsonValue{std::move(items)};
        }
        do {
            auto value = parseValue();
            if (!value) {
                return std::nullopt;
            }
            items.push_back(std::move(*value));
            skipBlanks();
        } while (consume(","));
        return consume("]") ? std::optional<JsonValue>(JsonValue{std::move(items)}) : std::nullopt;
    }

    std::optional<std::string> parseString()
    {
        if (!consume("\"")) {
            return std::nullopt;
        }
        std::string out;
        while (position_ < text_.size() && text_[position_] != '"') {
            char character = text_[position_++];
            if (character == '\\' && position_ < text_.size()) {
                char escaped = text_[position_++];
                out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
            } else {
                out += character;
            }
        }
        return consume("\"") ? std::optional<std::string>(out) : std::nullopt;
    }

    std::optional<JsonValue> parseNumber()
    {
        const char* start = text_.c_str() + position_;
        char* end = nullptr;
        double number = std::strtod(start, &end);
        if (end == start) {
            return std::nullopt;
        }
        position_ += static_cast<std::size_t>(end - start);
        return JsonValue{number};
    }

    bool consume(const std::string& word)
    {
        if (text_.compare(position_, word.size(), word) != 0) {
            return false;
        }
        position_ += word.size();
        return true;
    }

    void skipBlanks()
    {
        while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) {
            ++position_;
        }
    }

    const std::string& text_;
    std::size_t position_ = 0;
};

}  // namespace

std::optional<JsonValue> JsonValue::parse(const std::string& text)
{
    return Parser(text).parseDocument();
}

bool JsonValue::has(const std::string& key) const
{
    if (!isObject()) {
        return false;
    }
    for (const auto& member : object()) {
        if (member.first == key) {
            return true;
        }
    }
    return false;
}

const JsonValue& JsonValue::operator[](const std::string& key) const
{
    for (const auto& [name, value] : object()) {
        if (name == key) {
            return value;
        }
    }
    throw std::out_of_range("no member '" + key + "'");
}

std::vector<std::string> JsonValue::keys() const
{
    std::vector<std::string> names;
    for (const auto& member : object()) {
        names.push_back(member.first);
    }
    return names;
}
