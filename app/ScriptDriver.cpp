#include "app/ScriptDriver.h"

#include <fstream>

#include "app/ScriptCommand.h"
#include "app/ScriptHost.h"
#include "app/TreeDump.h"
#include "engine/runtime/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace {

// The next line without its newline, read no further than the longest a line may be; false at
// the end of the input. A longer line is cut there, and `tooLong` says so.
bool readLine(std::istream& input, std::string& text, bool& tooLong)
{
    text.clear();
    tooLong = false;
    for (int next = input.get(); next != std::char_traits<char>::eof(); next = input.get()) {
        if (next == '\n') {
            return true;
        }
        if (text.size() == ScriptCommand::kLongestLine) {
            tooLong = true;
            return true;
        }
        text += static_cast<char>(next);
    }
    return !text.empty();
}

}  // namespace

ScriptDriver::ScriptDriver(ScriptHost& host, std::ostream& dumpOutput) : host_(host), dumpOutput_(dumpOutput) {}

ScriptDriver::Outcome ScriptDriver::run(std::istream& input)
{
    std::string text;
    std::int64_t lineNumber = 0;
    bool tooLong = false;
    while (!quit_ && !host_.shouldQuit() && readLine(input, text, tooLong)) {
        ++lineNumber;
        if (tooLong) {
            return {false, lineNumber, "longer than " + std::to_string(ScriptCommand::kLongestLine) + " bytes"};
        }
        std::string problem;
        std::optional<ScriptCommand> command = ScriptCommand::parse(text, problem);
        if (command) {
            problem = execute(*command);
        }
        if (!problem.empty()) {
            return {false, lineNumber, problem};
        }
    }
    return {};
}

std::string ScriptDriver::execute(const ScriptCommand& command)
{
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::Nothing:
        break;
    case Kind::Wait:
    case Kind::Frames:
        host_.advanceFrames(command.frames);
        break;
    case Kind::Tap:
        tap(command);
        break;
    case Kind::Down:
        host_.director().getTouchDispatcher()->queueTouchBegan(command.touchId, command.point);
        break;
    case Kind::Move:
        host_.director().getTouchDispatcher()->queueTouchMoved(command.touchId, command.point);
        break;
    case Kind::Up:
        host_.director().getTouchDispatcher()->queueTouchEnded(command.touchId, command.point);
        break;
    case Kind::Dump:
        return dump(command.path);
    case Kind::Screenshot:
        return host_.screenshot(command.path) ? "" : "cannot write the screenshot '" + command.path + "'";
    case Kind::Background:
        host_.enterBackground();
        break;
    case Kind::Foreground:
        host_.enterForeground();
        break;
    case Kind::Quit:
        quit_ = true;
        break;
    }
    return "";
}

// The touch goes down in one frame and comes up in the next, so both halves have landed when the
// next line runs.
void ScriptDriver::tap(const ScriptCommand& command)
{
    host_.director().getTouchDispatcher()->queueTouchBegan(0, command.point);
    host_.advanceFrames(1);
    host_.director().getTouchDispatcher()->queueTouchEnded(0, command.point);
    host_.advanceFrames(1);
}

std::string ScriptDriver::dump(const std::string& path)
{
    std::string line = TreeDump::describeRunningGame(host_.director()) + "\n";
    if (path == "-") {
        // Flushed at once: the program reading the other end waits for this line.
        dumpOutput_ << line << std::flush;
        return dumpOutput_ ? "" : "cannot write the dump to standard output";
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << line;
    file.close();
    return file ? "" : "cannot write the dump '" + path + "'";
}
