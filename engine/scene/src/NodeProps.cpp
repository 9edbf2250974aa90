#include "engine/scene/NodeProps.h"

namespace engine {

const NodeProps::Value* NodeProps::find(const std::string& key) const
{
    for (const Entry& entry : entries_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

void NodeProps::put(const std::string& key, Value value)
{
    for (Entry& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

}  // namespace engine
