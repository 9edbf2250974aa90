#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// The top-level dictionary of an Apple property list in XML (<plist><dict><key>..</key><real>..</real>
// ...), as particle files are written. Numbers may be <real> or <integer>; <string>, <true/> and
// <false/> are kept too. Nested dictionaries and arrays are skipped. A number that is not a finite
// one refuses the whole list.
class PropertyList {
public:
    using Value = std::variant<double, std::string, bool>;

    // Nothing, with the reason, when the text is not such a property list.
    static std::optional<PropertyList> parse(const std::string& xml, std::string& failure);

    bool has(const std::string& key) const;
    // A <real> or <integer> (or a boolean as 0/1); nothing otherwise.
    std::optional<double> number(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    std::size_t size() const { return values_.size(); }

private:
    std::map<std::string, Value> values_;
};

}  // namespace engine
