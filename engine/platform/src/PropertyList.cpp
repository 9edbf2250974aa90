#include "engine/platform/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::optional<double> parseNumber(const char* text)
{
    if (!text) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) {
        ++end;
    }
    if (end == text || (end && *end != '\0') || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<PropertyList::Value> valueOf(const tinyxml2::XMLElement& element)
{
    const char* kind = element.Name();
    if (std::strcmp(kind, "real") == 0 || std::strcmp(kind, "integer") == 0) {
        if (std::optional<double> number = parseNumber(element.GetText())) {
            return PropertyList::Value(*number);
        }
        return std::nullopt;
    }
    if (std::strcmp(kind, "string") == 0) {
        const char* text = element.GetText();
        return PropertyList::Value(std::string(text ? text : ""));
    }
    if (std::strcmp(kind, "true") == 0 || std::strcmp(kind, "false") == 0) {
        return PropertyList::Value(std::strcmp(kind, "true") == 0);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PropertyList> PropertyList::parse(const std::string& xml, std::string& failure)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        failure = document.ErrorStr() ? document.ErrorStr() : "not XML";
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* dict = root && std::strcmp(root->Name(), "plist") == 0
                                           ? root->FirstChildElement("dict")
                                           : nullptr;
    if (!dict) {
        failure = "no <plist><dict>";
        return std::nullopt;
    }
    PropertyList list;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value || std::strcmp(value->Name(), "key") == 0) {
            continue;
        }
        const char* name = key->GetText() ? key->GetText() : "";
        std::optional<Value> parsed = valueOf(*value);
        // A number that is not one (NaN, infinite, out of range, text) would leave its key at the
        // reader's default, which for some keys means "for ever": the whole file is refused.
        const bool number = std::strcmp(value->Name(), "real") == 0 || std::strcmp(value->Name(), "integer") == 0;
        if (number && !parsed) {
            failure = std::string(name) + " is not a finite number";
            return std::nullopt;
        }
        if (parsed) {
            list.values_[name] = *parsed;
        }
    }
    return list;
}

bool PropertyList::has(const std::string& key) const
{
    return values_.count(key) != 0;
}

std::optional<double> PropertyList::number(const std::string& key) const
{
    auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    if (const double* number = std::get_if<double>(&found->second)) {
        return *number;
    }
    if (const bool* flag = std::get_if<bool>(&found->second)) {
        return *flag ? 1.0 : 0.0;
    }
    return std::nullopt;
}

std::optional<std::string> PropertyList::text(const std::string& key) const
{
    auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    if (const std::string* text = std::get_if<std::string>(&found->second)) {
        return *text;
    }
    return std::nullopt;
}

}  // namespace engine
