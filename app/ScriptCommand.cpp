/*
 * Turns one script line into a command, driven by a table that maps the first word to a kind, an
 * argument shape and a usage text. The line is trimmed, empty and "#" lines leave early as a
 * command that does nothing, and control characters are refused before the line is split or quoted
 * back. The table row then decides how readArguments checks the words and which fields it fills.
 * No state passes from one line to the next.
 */
#include "app/ScriptCommand.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace {

using Kind = ScriptCommand::Kind;

std::vector<std::string> splitWords(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// The same blanks the word splitter skips, so a line of form feeds is blank rather than wordless.
std::string trimmed(const std::string& text)
{
    // parse repeats this set when it works out a column, so the two must stay the same.
    const char* blanks = " \t\n\v\f\r";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The whole text must be the number: "12x" stops early and is refused, as is "1.5" for an integer
// type or a value too large for it.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text)
{
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    // from_chars also reads "inf" and "nan". A NaN would pass the range checks in readArguments,
    // as every comparison with it is false.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// What each command word takes after it.
enum class Shape { NoArguments, Seconds, FrameCount, Point, TouchPoint, Path };

struct Grammar {
    Kind kind;
    Shape shape;
    const char* usage;
};

// A new command needs a row here and a case in ScriptDriver::execute.
const std::map<std::string, Grammar>& grammar()
{
    static const std::map<std::string, Grammar> table = {
        {"wait", {Kind::Wait, Shape::Seconds, "wait SECONDS"}},
        {"frames", {Kind::Frames, Shape::FrameCount, "frames N"}},
        {"tap", {Kind::Tap, Shape::Point, "tap X Y"}},
        {"down", {Kind::Down, Shape::TouchPoint, "down ID X Y"}},
        {"move", {Kind::Move, Shape::TouchPoint, "move ID X Y"}},
        {"up", {Kind::Up, Shape::TouchPoint, "up ID X Y"}},
        {"dump", {Kind::Dump, Shape::Path, "dump FILE|-"}},
        {"screenshot", {Kind::Screenshot, Shape::Path, "screenshot FILE.png"}},
        {"background", {Kind::Background, Shape::NoArguments, "background"}},
        {"foreground", {Kind::Foreground, Shape::NoArguments, "foreground"}},
        {"quit", {Kind::Quit, Shape::NoArguments, "quit"}},
    };
    return table;
}

std::optional<engine::Vec2> parsePoint(const std::string& x, const std::string& y)
{
    auto px = parseNumber<float>(x);
    auto py = parseNumber<float>(y);
    if (!px || !py) {
        return std::nullopt;
    }
    return engine::Vec2(*px, *py);
}

// Fills in the arguments; false when they do not fit the shape.
bool readArguments(Shape shape, const std::vector<std::string>& words, const std::string& rest, ScriptCommand& command)
{
    // The first word is the command itself; parse has already dropped blank lines, so the
    // subtraction cannot wrap.
    std::size_t count = words.size() - 1;
    switch (shape) {
    case Shape::NoArguments:
        return count == 0;
    case Shape::Seconds: {
        auto seconds = count == 1 ? parseNumber<double>(words[1]) : std::nullopt;
        // The limit is tested on the product, before rounding, so llround stays in range. "wait
        // 0.5" gives 30 frames; "wait 0.01" gives 0.6, rounded to 1.
        if (!seconds || *seconds < 0.0 || *seconds * ScriptCommand::kFramesPerSecond > ScriptCommand::kMaxFrames) {
            return false;
        }
        command.frames = std::llround(*seconds * ScriptCommand::kFramesPerSecond);
        return true;
    }
    case Shape::FrameCount: {
        auto frames = count == 1 ? parseNumber<std::int64_t>(words[1]) : std::nullopt;
        if (!frames || *frames < 0 || *frames > ScriptCommand::kMaxFrames) {
            return false;
        }
        command.frames = *frames;
        return true;
    }
    case Shape::Point: {
        auto point = count == 2 ? parsePoint(words[1], words[2]) : std::nullopt;
        if (!point) {
            return false;
        }
        command.point = *point;
        // ScriptDriver::tap advances one frame for each half of the tap without reading this
        // count, so a change there must be matched here.
        command.frames = 2;
        return true;
    }
    case Shape::TouchPoint: {
        auto id = count == 3 ? parseNumber<int>(words[1]) : std::nullopt;
        auto point = count == 3 ? parsePoint(words[2], words[3]) : std::nullopt;
        if (!id || *id < 0 || !point) {
            return false;
        }
        // A tap uses touch 0, so a script that holds a finger down across a tap needs another id.
        command.touchId = *id;
        command.point = *point;
        return true;
    }
    case Shape::Path:
        // Taken from the line rather than from the words, so a path keeps its inner blanks: "dump
        // my file.json" writes to "my file.json".
        command.path = rest;
        return !rest.empty();
    }
    return false;
}

// Where a control character (a NUL, an escape, a carriage return) lies inside the line, or npos.
// Such a line is refused rather than echoed: a NUL would cut a path short, and an escape sequence
// printed back would drive the terminal.
std::size_t controlCharacterIn(const std::string& text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and look like control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            return at;
        }
    }
    return std::string::npos;
}

std::string hexByte(unsigned char byte)
{
    static const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xf];
}

}  // namespace

std::optional<ScriptCommand> ScriptCommand::parse(const std::string& line, std::string& error)
{
    std::string text = trimmed(line);
    if (text.empty() || text.front() == '#') {
        return ScriptCommand{};
    }
    if (const std::size_t at = controlCharacterIn(text); at != std::string::npos) {
        // The position counts from the trimmed text, so the leading blanks are added back, plus
        // one to count from 1: two blanks, "tap" and a bad byte give 3 + 1 + 2, column 6.
        error = "control character " + hexByte(static_cast<unsigned char>(text[at])) + " at column " +
                std::to_string(at + 1 + line.find_first_not_of(" \t\n\v\f\r")) + " (script lines are plain text)";
        return std::nullopt;
    }
    std::vector<std::string> words = splitWords(text);
    auto entry = grammar().find(words.front());
    if (entry == grammar().end()) {
        error = "unknown command '" + words.front() + "'";
        return std::nullopt;
    }
    ScriptCommand command;
    command.kind = entry->second.kind;
    std::string rest = trimmed(text.substr(words.front().size()));
    if (!readArguments(entry->second.shape, words, rest, command)) {
        error = std::string("expected '") + entry->second.usage + "'";
        return std::nullopt;
    }
    return command;
}
