#pragma once

#include <string>

namespace engine {
class Director;
class Node;
}  // namespace engine

class JsonWriter;

// The running game as one line of JSON:
// {"time", "frame", "size":[W,H], "scene":{node}} with each node's common state, its class's own
// "props" and its children in draw order. The same tree always gives the same bytes. While a fade
// runs, the scene is the FadeTransition and its children are the outgoing scene (until it is
// dropped) and then the incoming one.
class TreeDump {
public:
    TreeDump() = delete;

    // The Director's time, frame count, window size and running scene (null when none); no newline.
    static std::string describeRunningGame(const engine::Director& director);
    static void writeNode(JsonWriter& json, const engine::Node& node);
};
