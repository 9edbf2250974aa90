#include "app/TreeDump.h"

#include <variant>

#include "app/JsonWriter.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FadeTransition.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

void writePair(JsonWriter& json, const char* key, double first, double second)
{
    json.key(key);
    json.beginArray();
    json.value(first);
    json.value(second);
    json.endArray();
}

void writeBox(JsonWriter& json, const engine::Rect& box)
{
    json.key("box");
    json.beginArray();
    json.value(static_cast<double>(box.origin.x));
    json.value(static_cast<double>(box.origin.y));
    json.value(static_cast<double>(box.size.width));
    json.value(static_cast<double>(box.size.height));
    json.endArray();
}

void writeColor(JsonWriter& json, const engine::Color3B& color)
{
    json.key("color");
    json.beginArray();
    json.value(static_cast<int>(color.r));
    json.value(static_cast<int>(color.g));
    json.value(static_cast<int>(color.b));
    json.endArray();
}

void writeProps(JsonWriter& json, const engine::Node& node)
{
    engine::NodeProps props;
    node.describeProps(props);
    json.key("props");
    json.beginObject();
    for (const auto& [name, value] : props.entries()) {
        json.key(name);
        std::visit([&json](const auto& held) { json.value(held); }, value);
    }
    json.endObject();
}

std::string imageOf(const engine::Node& node)
{
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite ? sprite->getImageName() : "";
}

engine::Rect worldBox(const engine::Node& node)
{
    engine::Rect content(engine::Vec2(), node.getContentSize());
    return node.getNodeToWorldTransform().apply(content);
}

void writeTransitionScenes(JsonWriter& json, const engine::Node& node)
{
    // A fade holds its two scenes outside its children; without them a reader would see an empty
    // tree for the whole fade.
    const auto* fade = dynamic_cast<const engine::FadeTransition*>(&node);
    if (fade == nullptr) {
        return;
    }
    for (const engine::Scene* scene : {fade->getOutScene(), fade->getInScene()}) {
        if (scene != nullptr) {
            TreeDump::writeNode(json, *scene);
        }
    }
}

}  // namespace

std::string TreeDump::describeRunningGame(const engine::Director& game)
{
    const engine::Director* director = &game;
    JsonWriter json;
    json.beginObject();
    json.key("time");
    json.value(director->getTotalTime());
    json.key("frame");
    json.value(static_cast<std::int64_t>(director->getFrameCount()));
    engine::Size size = director->getWinSize();
    writePair(json, "size", size.width, size.height);
    json.key("scene");
    if (engine::Scene* scene = director->getRunningScene()) {
        writeNode(json, *scene);
    } else {
        json.null();
    }
    json.endObject();
    return json.text();
}

void TreeDump::writeNode(JsonWriter& json, const engine::Node& node)
{
    json.beginObject();
    json.key("type");
    json.value(node.getTypeName());
    json.key("tag");
    json.value(node.getTag());
    json.key("z");
    json.value(node.getLocalZOrder());
    writePair(json, "pos", node.getPositionX(), node.getPositionY());
    writePair(json, "anchor", node.getAnchorPoint().x, node.getAnchorPoint().y);
    writePair(json, "size", node.getContentSize().width, node.getContentSize().height);
    writePair(json, "scale", node.getScaleX(), node.getScaleY());
    json.key("rotation");
    json.value(static_cast<double>(node.getRotation()));
    json.key("opacity");
    json.value(static_cast<int>(node.getOpacity()));
    writeColor(json, node.getColor());
    json.key("visible");
    json.value(node.isVisible());
    json.key("running");
    json.value(node.isRunning());
    json.key("actions");
    json.value(static_cast<std::int64_t>(node.getNumberOfRunningActions()));
    json.key("image");
    json.value(imageOf(node));
    writeBox(json, worldBox(node));
    writeProps(json, node);
    json.key("children");
    json.beginArray();
    for (const auto& child : node.getChildren()) {
        writeNode(json, *child);
    }
    writeTransitionScenes(json, node);
    json.endArray();
    json.endObject();
}
