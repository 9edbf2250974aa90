#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A class's own state for the node-tree dump: keys in the order they were first set.
class NodeProps {
public:
    using Value = std::variant<int, double, bool, std::string>;
    using Entry = std::pair<std::string, Value>;

    // Setting a key again replaces its value and keeps its place.
    void set(const std::string& key, int value) { put(key, Value(value)); }
    void set(const std::string& key, double value) { put(key, Value(value)); }
    void set(const std::string& key, float value) { put(key, Value(static_cast<double>(value))); }
    void set(const std::string& key, bool value) { put(key, Value(value)); }
    void set(const std::string& key, const std::string& value) { put(key, Value(value)); }
    // Without this a string literal would silently become a bool.
    void set(const std::string& key, const char* value) { put(key, Value(std::string(value))); }

    // Null when the key was never set.
    const Value* find(const std::string& key) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    void put(const std::string& key, Value value);

    std::vector<Entry> entries_;
};

}  // namespace engine
