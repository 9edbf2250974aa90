#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Just enough JSON to read the game's dumps back: objects keep their key order so tests can
// check it.
struct JsonValue {
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data;

    // Nothing when the text is not one complete JSON value.
    static std::optional<JsonValue> parse(const std::string& text);

    bool isObject() const { return std::holds_alternative<Object>(data); }
    const Object& object() const { return std::get<Object>(data); }
    const Array& array() const { return std::get<Array>(data); }
    double number() const { return std::get<double>(data); }
    bool boolean() const { return std::get<bool>(data); }
    const std::string& string() const { return std::get<std::string>(data); }
    bool has(const std::string& key) const;
    // The member's value; throws when it is missing.
    const JsonValue& operator[](const std::string& key) const;
    std::vector<std::string> keys() const;
};
