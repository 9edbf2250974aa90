/*
 * Checks that the stages reached in a one-player game are still there after the program is started
 * again. One process plays a game driven by its own dumps, and a second one only opens the home
 * menu, whose printed line shows what was stored. The first process must have quit before the
 * second reads.
 */
#include "BinaryTest.h"

namespace {

// The script stops touching at this stage; the "2,2" expected after the restart has to change with
// it.
constexpr int kStagesToClear = 2;
// Long enough for the countdown, the boards and the whole clock, with room to spare.
constexpr int kMaxPolls = 600;

class StoredKeys : public BinaryTest {
protected:
    // The home menu prints the stored present and best stage when it is built.
    std::string homeLine()
    {
        GameProcess::Result result = runScript("wait 1.5\n");
        EXPECT_EQ(result.status, 0) << result.err;
        for (const std::string& line : linesOf(result.out)) {
            // Lines that open with a brace are taken for JSON, so the first other non-empty line
            // is the menu's. An empty result means that none was printed.
            if (!line.empty() && line.front() != '{') {
                return line;
            }
        }
        return "";
    }

    static const JsonValue* first(const JsonValue& dump, const std::function<bool(const JsonValue&)>& wanted)
    {
        auto found = findNodes(dump, wanted);
        return found.empty() ? nullptr : found.front();
    }

    static std::string tapAtCentre(const JsonValue& node)
    {
        const JsonValue::Array& box = node["box"].array();
        return "tap " + std::to_string(box[0].number() + box[2].number() / 2) + " " +
               std::to_string(box[1].number() + box[3].number() / 2) + "\n";
    }

    // Sends the command and the dump request together, so the dump shows the state after the
    // command. Empty when no dump comes back.
    static std::optional<JsonValue> step(GameProcess& game, const std::string& command)
    {
        game.send(command + "dump -\n");
        return nextDump(game);
    }

    // Starts a one-player game, finds the twins in the dumps for a few boards, then lets the clock
    // run out. Returns the stage reached.
    int playOnePlayerGame()
    {
        GameProcess game(headless({"--script", "-"}), path("stderr.txt"));
        std::optional<JsonValue> dump = step(game, "wait 1.5\n");
        const JsonValue* bubble = dump ? first(*dump, [](const JsonValue& node) {
            return node["type"].string() == "BallBtn" && node["props"]["num"].number() == 1;
        }) : nullptr;
        if (!bubble) {
            ADD_FAILURE() << "no one-player bubble on the home menu";
            return -1;
        }
        std::string command = tapAtCentre((*bubble)["children"].array().at(0));
        // Each round replaces the dump, so node pointers hold for one round only; the command is a
        // string and carries over. A missing dump ends the loop as a failure.
        for (int poll = 0; poll < kMaxPolls && (dump = step(game, command)); ++poll) {
            // Reset first, so that a tap is sent once and every early continue just lets time
            // pass.
            command = "frames 6\n";
            const JsonValue* layer = first(*dump, [](const JsonValue& node) { return node["type"].string() == "SingleLayer"; });
            if (!layer) {
                continue;
            }
            const JsonValue& props = (*layer)["props"];
            const JsonValue* clock = first(*dump, [](const JsonValue& node) { return node["type"].string() == "GameClock"; });
            // Has to come before the stage check, which skips the rest of the round and would hide
            // the end of the clock.
            if (clock && (*clock)["props"]["ended"].boolean()) {
                game.send("quit\n");
                EXPECT_EQ(game.wait(), 0);
                return static_cast<int>(props["stage"].number());
            }
            // Enough boards are cleared; from here the script only waits, a second at a time, for
            // the clock to end.
            if (props["stage"].number() >= kStagesToClear) {
                command = "wait 1\n";
                continue;
            }
            if (props["touchLocked"].boolean() || props["advancing"].boolean()) {
                continue;
            }
            double target = props["targetId"].number();
            const JsonValue* twin = first(*dump, [target](const JsonValue& node) {
                return node["type"].string() == "SeaSprite" && node["props"]["id"].number() == target;
            });
            // An id of 0 is taken to mean that no target is set yet.
            if (twin && target != 0) {
                command = tapAtCentre(*twin);
            }
        }
        ADD_FAILURE() << "the one-player clock never ran out";
        return -1;
    }
};

TEST_F(StoredKeys, FreshDataFolderReadsTheDefaults)
{
    EXPECT_EQ(homeLine(), "0,0");
}

TEST_F(StoredKeys, StagesReachedSurviveARestart)
{
    // Fatal on failure, because the stored values mean nothing if the game did not stop at the
    // expected stage.
    ASSERT_EQ(playOnePlayerGame(), kStagesToClear);
    EXPECT_EQ(homeLine(), "2,2");
}

}  // namespace
