/*
 * Turns the command line into an Options value, or into a one-line reason for refusing it. The
 * parse loop handles the plain flags itself and looks other names up in a table of setters, each
 * of which converts and stores one value and returns an error text, empty on success. The first
 * problem ends the parse with no options at all. Whether options make sense together isn't judged
 * here: DesktopRunner checks that --headless has a script.
 */
#include "app/Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

// The whole text has to be one number: from_chars stops at the first character it can't use, so
// "12px" leaves a rest and is refused, as are a leading blank or plus sign and a value too large
// for Number. An unsigned Number refuses a minus sign as well.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text)
{
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<Options::WindowSize> parseWindowSize(const std::string& text)
{
    // "450x800" splits into 450 and 800. Only the first x splits, so "450x800x2" leaves "800x2" as
    // the height, which parseNumber refuses; an absent side is empty text and fails the same way.
    std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    auto width = parseNumber<int>(text.substr(0, cross));
    auto height = parseNumber<int>(text.substr(cross + 1));
    auto fits = [](const std::optional<int>& side) {
        return side && *side > 0 && *side <= Options::kMaxWindowSide;
    };
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return Options::WindowSize{*width, *height};
}

// Each option that takes a value stores it, or says why it cannot.
using ValueSetter = std::function<std::string(Options&, const std::string&)>;

// The member pointer lets one function serve every text option. Empty is refused because an empty
// field stands for an option that wasn't given, as DesktopRunner's tests on dataDir and scriptPath
// show.
std::string setText(std::string Options::*field, Options& options, const std::string& value)
{
    if (value.empty()) {
        return "needs a non-empty value";
    }
    options.*field = value;
    return "";
}

const std::map<std::string, ValueSetter>& valueOptions()
{
    static const std::map<std::string, ValueSetter> setters = {
        {"--window",
         [](Options& options, const std::string& value) -> std::string {
             options.window = parseWindowSize(value);
             // The 8192 here repeats kMaxWindowSide as text, so the two have to change together.
             return options.window ? "" : "wants WIDTHxHEIGHT in pixels, each 1 to 8192, e.g. 450x800";
         }},
        {"--seed",
         [](Options& options, const std::string& value) -> std::string {
             options.seed = parseNumber<std::uint64_t>(value);
             return options.seed ? "" : "wants a whole number from 0 to 18446744073709551615";
         }},
        {"--data-dir", [](Options& o, const std::string& v) { return setText(&Options::dataDir, o, v); }},
        {"--res", [](Options& o, const std::string& v) { return setText(&Options::resRoot, o, v); }},
        {"--script", [](Options& o, const std::string& v) { return setText(&Options::scriptPath, o, v); }},
        {"--audio-log", [](Options& o, const std::string& v) { return setText(&Options::audioLogPath, o, v); }},
    };
    return setters;
}

}  // namespace

std::optional<Options> Options::parse(const std::vector<std::string>& arguments, std::string& error)
{
    Options options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad option later in the line still refuses the
            // whole command line.
            options.help = true;
            continue;
        }
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument == "--verbose") {
            options.verbose = true;
            continue;
        }
        // Both "--name value" and "--name=value".
        std::size_t equals = argument.find('=');
        // Without an equals sign find gives npos, and substr then takes the whole argument. A flag
        // with a value, such as --verbose=1, missed the exact comparisons above and isn't in the
        // table, so it is unknown.
        std::string name = argument.substr(0, equals);
        auto setter = valueOptions().find(name);
        if (setter == valueOptions().end()) {
            error = "unknown option '" + argument + "'";
            return std::nullopt;
        }
        std::string value;
        if (equals != std::string::npos) {
            // Only the first equals sign divides, so --data-dir=a=b stores "a=b".
            value = argument.substr(equals + 1);
        } else if (index + 1 < arguments.size()) {
            // The increment consumes the value, so the loop doesn't read it as an option; given
            // twice, an option keeps its last value.
            value = arguments[++index];
        } else {
            error = name + " needs a value";
            return std::nullopt;
        }
        std::string problem = setter->second(options, value);
        if (!problem.empty()) {
            error = name + " " + problem + " (got '" + value + "')";
            return std::nullopt;
        }
    }
    return options;
}

std::string Options::usage()
{
    // A raw string keeps the line breaks and indentation as typed. The defaults it names repeat
    // kHeadlessFrame, kDesktopShare and kDefaultAspect from DesktopRunner.cpp and have to follow
    // them.
    return R"(usage: tidepoolpair [--headless] [--window WxH] [--seed N] [--data-dir DIR] [--res DIR]
                    [--script FILE|-] [--audio-log FILE] [--verbose] [--help]

  --headless        no window: off-screen drawing, silent recorded audio, virtual time at
                    60 frames a second, as fast as the machine runs; needs --script
  --window WxH      window (or off-screen frame) size in pixels; the design width is 800
                    points and the design height 800*H/W (default: 9:16, 85% of the desktop
                    height windowed, 800x1280 headless)
  --seed N          seed the game's random draws so a run can be replayed
  --data-dir DIR    where the stored keys and the log live (created when missing; default:
                    the user's data folder)
  --res DIR         the folder that holds res/ (default: the source tree when run from a
                    build tree, else the installed share folder)
  --script FILE|-   run automation commands from FILE, or from standard input line by line
  --audio-log FILE  silent audio, one line per audio call written to FILE
  --verbose         windowed, every log line on the terminal too; without it the terminal
                    shows only warnings and the full log goes to tidepoolpair.log in the
                    data folder (tidepoolpair.log.1 holds the one before; headless runs
                    write every line to standard error)
  --help            this text

Script commands, one per line (blank lines and lines starting with # are skipped):
  wait SECONDS      advance round(SECONDS*60) frames
  frames N          advance N frames
  tap X Y           touch 0 down at X Y, one frame, up at X Y, one frame (2 frames)
  down ID X Y       queue a touch start for the next frame
  move ID X Y       queue a touch move for the next frame
  up ID X Y         queue a touch end; several ups before one advance are one event
  dump FILE|-       write the node tree as one line of JSON (FILE is replaced); during a
                    fade the scene is the FadeTransition, whose children are the outgoing
                    scene and then the incoming one
  screenshot FILE   draw the current frame and write it as PNG
  background        the application goes to the background (frame loop and music stop)
  foreground        the application comes back
  quit              stop here and exit
Coordinates are design points, origin bottom left. Only wait, frames and tap advance time;
while in the background no frame runs and virtual time stands still. A bad line stops the
run with its line number and exit status 2. At the end of a headless script the game exits;
windowed, it plays on until the window is closed.
)";
}
