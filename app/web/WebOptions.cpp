#include "app/web/WebOptions.h"

#include <charconv>

std::optional<WebOptions> WebOptions::parse(const std::vector<std::string>& arguments, std::string& error)
{
    WebOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--virtual-time") {
            options.virtualTime = true;
            continue;
        }
        if (argument == "--seed" && index + 1 < arguments.size()) {
            const std::string& text = arguments[++index];
            std::uint64_t value = 0;
            auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || failure != std::errc() || stop != text.data() + text.size()) {
                error = "--seed wants a whole number, not '" + text + "'";
                return std::nullopt;
            }
            options.seed = value;
            continue;
        }
        error = "unknown argument '" + argument + "'";
        return std::nullopt;
    }
    return options;
}
