#include "engine/scene/TouchDispatcher.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Every node under root, topmost first: the reverse of the order the tree is drawn in.
void collectTopFirst(Node* node, std::vector<RefPtr<Node>>& out)
{
    const std::vector<RefPtr<Node>> children = node->getChildren();
    auto child = children.rbegin();
    for (; child != children.rend() && (*child)->getLocalZOrder() >= 0; ++child) {
        collectTopFirst(child->get(), out);
    }
    out.emplace_back(node);
    for (; child != children.rend(); ++child) {
        collectTopFirst(child->get(), out);
    }
}

template <typename T>
std::vector<RefPtr<T>> listenersTopFirst(Node* root)
{
    std::vector<RefPtr<Node>> nodes;
    if (root != nullptr) {
        collectTopFirst(root, nodes);
    }
    std::vector<RefPtr<T>> listeners;
    for (const RefPtr<Node>& node : nodes) {
        if (auto* listener = dynamic_cast<T*>(node.get())) {
            listeners.emplace_back(listener);
        }
    }
    return listeners;
}

bool endsTouch(TouchDispatcher::Phase phase)
{
    return phase == TouchDispatcher::Phase::Ended || phase == TouchDispatcher::Phase::Cancelled;
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::queue(Phase phase, int id, const Vec2& designPoint)
{
    queued_.push_back({phase, id, designPoint});
}

void TouchDispatcher::dispatch(Node* root, bool blocked)
{
    std::vector<QueuedTouch> pending;
    pending.swap(queued_);
    std::size_t begin = 0;
    while (begin < pending.size()) {
        std::size_t end = begin + 1;
        while (end < pending.size() && pending[end].phase == pending[begin].phase) {
            ++end;
        }
        const std::vector<QueuedTouch> run(pending.begin() + static_cast<std::ptrdiff_t>(begin),
                                           pending.begin() + static_cast<std::ptrdiff_t>(end));
        if (blocked) {
            for (const QueuedTouch& queued : run) {
                dropDuringTransition(queued);
            }
        } else {
            dispatchRun(root, pending[begin].phase, run);
        }
        begin = end;
    }
}

void TouchDispatcher::cancelHeldTouches()
{
    std::map<int, Vec2> held;
    for (const auto& [id, locations] : ongoing_) {
        held[id] = locations.second;
    }
    for (const QueuedTouch& queued : queued_) {
        if (endsTouch(queued.phase)) {
            held.erase(queued.id);
        } else if (queued.phase == Phase::Began || held.count(queued.id) != 0) {
            held[queued.id] = queued.location;
        }
    }
    for (const auto& [id, location] : held) {
        queue(Phase::Cancelled, id, location);
    }
}

void TouchDispatcher::clear()
{
    queued_.clear();
    ongoing_.clear();
    while (!takenByMenu_.empty()) {
        releaseMenuTouch(takenByMenu_.begin()->first);
    }
}

void TouchDispatcher::dropDuringTransition(const QueuedTouch& queued)
{
    releaseMenuTouch(queued.id);
    ongoing_.erase(queued.id);
}

// The dispatcher no longer follows the touch, so the menu that took it must not either.
void TouchDispatcher::releaseMenuTouch(int id)
{
    auto taken = takenByMenu_.find(id);
    if (taken == takenByMenu_.end()) {
        return;
    }
    RefPtr<Menu> menu = taken->second;
    takenByMenu_.erase(taken);
    const auto known = ongoing_.find(id);
    const Vec2 location = known != ongoing_.end() ? known->second.second : Vec2();
    menu->onTouchCancelled(Touch(id, location, location, location));
}

void TouchDispatcher::dispatchRun(Node* root, Phase phase, const std::vector<QueuedTouch>& run)
{
    std::vector<Touch> forLayers;
    for (const QueuedTouch& queued : run) {
        if (phase == Phase::Began) {
            cancelRepeatedDown(root, queued.id);
        } else if (ongoing_.count(queued.id) == 0) {
            continue;
        }
        const Touch touch = makeTouch(queued);
        if (!routeToMenu(root, phase, touch)) {
            forLayers.push_back(touch);
        }
        if (endsTouch(phase)) {
            ongoing_.erase(queued.id);
        }
    }
    if (!forLayers.empty()) {
        deliverToLayers(root, phase, forLayers);
    }
}

// A finger that goes down again without having lifted (a lost event): its old touch is cancelled
// where it last was, before the new one starts.
void TouchDispatcher::cancelRepeatedDown(Node* root, int id)
{
    if (ongoing_.count(id) == 0) {
        return;
    }
    const Touch old = makeTouch({Phase::Cancelled, id, ongoing_[id].second});
    if (!routeToMenu(root, Phase::Cancelled, old)) {
        deliverToLayers(root, Phase::Cancelled, {old});
    }
    ongoing_.erase(id);
}

Touch TouchDispatcher::makeTouch(const QueuedTouch& queued)
{
    auto known = ongoing_.find(queued.id);
    if (known == ongoing_.end()) {
        ongoing_[queued.id] = {queued.location, queued.location};
        return Touch(queued.id, queued.location, queued.location, queued.location);
    }
    const Vec2 start = known->second.first;
    const Vec2 previous = known->second.second;
    known->second.second = queued.location;
    return Touch(queued.id, queued.location, previous, start);
}

bool TouchDispatcher::routeToMenu(Node* root, Phase phase, const Touch& touch)
{
    if (phase == Phase::Began) {
        takenByMenu_.erase(touch.getId());
        for (const RefPtr<Menu>& menu : listenersTopFirst<Menu>(root)) {
            if (menu->onTouchBegan(touch)) {
                takenByMenu_[touch.getId()] = menu;
                return true;
            }
        }
        return false;
    }
    auto taken = takenByMenu_.find(touch.getId());
    if (taken == takenByMenu_.end()) {
        return false;
    }
    // Keeps the menu alive through its handler, which may tear the scene down.
    RefPtr<Menu> menu = taken->second;
    if (endsTouch(phase)) {
        takenByMenu_.erase(taken);
    }
    if (!menu->isRunning()) {
        return true;
    }
    if (phase == Phase::Moved) {
        menu->onTouchMoved(touch);
    } else if (phase == Phase::Ended) {
        menu->onTouchEnded(touch);
    } else {
        menu->onTouchCancelled(touch);
    }
    return true;
}

void TouchDispatcher::deliverToLayers(Node* root, Phase phase, const std::vector<Touch>& touches)
{
    for (const RefPtr<Layer>& layer : listenersTopFirst<Layer>(root)) {
        // An earlier handler may have removed it or switched its touches off.
        if (!layer->acceptsTouches()) {
            continue;
        }
        switch (phase) {
        case Phase::Began:
            layer->onTouchesBegan(touches);
            break;
        case Phase::Moved:
            layer->onTouchesMoved(touches);
            break;
        case Phase::Ended:
            layer->onTouchesEnded(touches);
            break;
        case Phase::Cancelled:
            layer->onTouchesCancelled(touches);
            break;
        }
    }
}

}  // namespace engine
