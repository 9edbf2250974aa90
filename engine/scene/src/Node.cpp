#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/SceneServices.h"

namespace engine {
namespace {

const std::string kUpdateKey = "Node::update";

}  // namespace

struct Node::Waiting {
    Scheduler timers;
    ActionManager actions;
};

RefPtr<Node> Node::create()
{
    return make(new Node());
}

Node::Node() = default;

Node::~Node()
{
    // Children held elsewhere must not point back at a dead parent, and no timer or action may
    // call into a dead node.
    for (const RefPtr<Node>& child : children_) {
        child->parent_ = nullptr;
    }
    if (Scheduler* scheduler = timersIfAny()) {
        scheduler->unscheduleAllForTarget(this);
    }
    if (ActionManager* manager = actionsIfAny()) {
        manager->removeAllActionsFromTarget(this);
    }
}

bool Node::init()
{
    return true;
}

// --- tree -----------------------------------------------------------------------------------------

void Node::addChild(RefPtr<Node> child)
{
    const int z = child ? child->localZOrder_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int localZOrder)
{
    const int tag = child ? child->tag_ : -1;
    addChild(std::move(child), localZOrder, tag);
}

void Node::addChild(RefPtr<Node> child, int localZOrder, int tag)
{
    if (!child) {
        Log::write("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_ != nullptr) {
        Log::write("Node::addChild: the %s already has a parent", child->getTypeName().c_str());
        return;
    }
    if (child.get() == this || child->isAncestorOf(this)) {
        Log::write("Node::addChild: a %s cannot hold itself", child->getTypeName().c_str());
        return;
    }
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++arrivals_;
    child->parent_ = this;
    Node* added = child.get();
    insertChild(std::move(child));
    if (running_) {
        added->onEnter();
        if (transitionFinished_) {
            added->onEnterTransitionDidFinish();
        }
    }
}

void Node::insertChild(RefPtr<Node> child)
{
    const Node& added = *child;
    auto position = std::find_if(children_.begin(), children_.end(), [&added](const RefPtr<Node>& existing) {
        if (existing->localZOrder_ != added.localZOrder_) {
            return existing->localZOrder_ > added.localZOrder_;
        }
        return existing->orderOfArrival_ > added.orderOfArrival_;
    });
    children_.insert(position, std::move(child));
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup)
{
    // Keeps the child alive through its own onExit and cleanup.
    RefPtr<Node> keep(child);
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit or cleanup may already have moved it elsewhere.
    if (child->parent_ != this) {
        return;
    }
    child->parent_ = nullptr;
    auto position = std::find(children_.begin(), children_.end(), keep);
    if (position != children_.end()) {
        children_.erase(position);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    for (const RefPtr<Node>& child : getChildren()) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const
{
    for (const RefPtr<Node>& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

std::vector<RefPtr<Node>> Node::getChildren() const
{
    return children_;
}

bool Node::isAncestorOf(const Node* node) const
{
    for (const Node* up = node->parent_; up != nullptr; up = up->parent_) {
        if (up == this) {
            return true;
        }
    }
    return false;
}

// --- geometry -------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    anchor_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const
{
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size)
{
    contentSize_ = size;
    takesDesignSize_ = false;
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX)
{
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY)
{
    scaleY_ = scaleY;
}

void Node::setRotation(float degreesClockwise)
{
    rotation_ = degreesClockwise;
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

AffineTransform Node::getNodeToParentTransform() const
{
    const Vec2 anchor = getAnchorPointInPoints();
    return AffineTransform::identity()
        .translated(-anchor.x, -anchor.y)
        .scaled(scaleX_, scaleY_)
        .rotatedClockwise(rotation_)
        .translated(position_.x, position_.y);
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* up = parent_; up != nullptr; up = up->parent_) {
        transform = transform.then(up->getNodeToParentTransform());
    }
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

// --- looks ----------------------------------------------------------------------------------------

bool Node::isVisibleInTree() const
{
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setLocalZOrder(int localZOrder)
{
    if (localZOrder_ == localZOrder) {
        return;
    }
    localZOrder_ = localZOrder;
    if (parent_ == nullptr) {
        return;
    }
    std::vector<RefPtr<Node>>& siblings = parent_->children_;
    RefPtr<Node> keep(this);
    siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
    parent_->insertChild(keep);
}

// --- lifecycle ------------------------------------------------------------------------------------

void Node::onEnter()
{
    if (parent_ != nullptr) {
        services_ = parent_->services_;
    }
    takeServices();
    running_ = true;
    applyPauseState();
    for (const RefPtr<Node>& child : getChildren()) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish()
{
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : getChildren()) {
        if (child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExit()
{
    transitionFinished_ = false;
    for (const RefPtr<Node>& child : getChildren()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    running_ = false;
    applyPauseState();
    letGoOfServices();
}

// What waited for the tree joins its timers and actions, behind those already there.
void Node::takeServices()
{
    if (services_ == nullptr) {
        return;
    }
    if (waiting_) {
        waiting_->timers.moveTargetTo(this, services_->scheduler());
        waiting_->actions.moveTargetTo(this, services_->actions());
        waiting_.reset();
    }
    if (takesDesignSize_) {
        setContentSize(services_->getDesignSize());
    }
}

// The node may outlive the tree's services: what it still has there waits with it.
void Node::letGoOfServices()
{
    if (services_ == nullptr) {
        return;
    }
    const bool hasTimers = services_->scheduler().hasTimersFor(this);
    const bool hasActions = services_->actions().getNumberOfRunningActionsInTarget(this) > 0;
    if (hasTimers || hasActions) {
        services_->scheduler().moveTargetTo(this, waiting().timers);
        services_->actions().moveTargetTo(this, waiting().actions);
    }
    services_ = nullptr;
}

Node::Waiting& Node::waiting()
{
    if (!waiting_) {
        waiting_ = std::make_unique<Waiting>();
    }
    return *waiting_;
}

Scheduler& Node::timers()
{
    return services_ != nullptr ? services_->scheduler() : waiting().timers;
}

ActionManager& Node::actions()
{
    return services_ != nullptr ? services_->actions() : waiting().actions;
}

Scheduler* Node::timersIfAny() const
{
    if (services_ != nullptr) {
        return &services_->scheduler();
    }
    return waiting_ ? &waiting_->timers : nullptr;
}

ActionManager* Node::actionsIfAny() const
{
    if (services_ != nullptr) {
        return &services_->actions();
    }
    return waiting_ ? &waiting_->actions : nullptr;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : getChildren()) {
        if (child->parent_ == this) {
            child->cleanup();
        }
    }
}

void Node::pause()
{
    paused_ = true;
    applyPauseState();
}

void Node::resume()
{
    paused_ = false;
    applyPauseState();
}

void Node::applyPauseState()
{
    const bool waiting = !running_ || paused_;
    if (Scheduler* scheduler = timersIfAny()) {
        scheduler->setTargetPaused(this, waiting);
    }
    if (ActionManager* manager = actionsIfAny()) {
        manager->setTargetPaused(this, waiting);
    }
}

// --- actions --------------------------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action)
{
    if (!action) {
        Log::write("Node::runAction: null action ignored");
        return nullptr;
    }
    Action* running = action.get();
    actions().addAction(std::move(action), this, !running_ || paused_);
    return running;
}

void Node::stopAction(Action* action)
{
    ActionManager* manager = actionsIfAny();
    if (manager != nullptr && action != nullptr && action->getTarget() == this) {
        manager->removeAction(action);
    }
}

void Node::stopAllActions()
{
    if (ActionManager* manager = actionsIfAny()) {
        manager->removeAllActionsFromTarget(this);
    }
}

void Node::stopActionByTag(int tag)
{
    if (ActionManager* manager = actionsIfAny()) {
        manager->removeActionByTag(tag, this);
    }
}

Action* Node::getActionByTag(int tag) const
{
    const ActionManager* manager = actionsIfAny();
    return manager != nullptr ? manager->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const
{
    const ActionManager* manager = actionsIfAny();
    return manager != nullptr ? manager->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- timers ---------------------------------------------------------------------------------------

void Node::schedule(TimerCallback callback, float interval, const std::string& key)
{
    timers().schedule(std::move(callback), this, interval, true, !running_ || paused_, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key)
{
    timers().schedule(std::move(callback), this, delay, false, !running_ || paused_, key);
}

void Node::unschedule(const std::string& key)
{
    if (Scheduler* scheduler = timersIfAny()) {
        scheduler->unschedule(key, this);
    }
}

void Node::unscheduleAllCallbacks()
{
    if (Scheduler* scheduler = timersIfAny()) {
        scheduler->unscheduleAllForTarget(this);
    }
}

bool Node::isScheduled(const std::string& key) const
{
    const Scheduler* scheduler = timersIfAny();
    return scheduler != nullptr && scheduler->isScheduled(key, this);
}

void Node::scheduleUpdate()
{
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
}

void Node::unscheduleUpdate()
{
    unschedule(kUpdateKey);
}

void Node::update(float)
{
}

// --- drawing and the dump -------------------------------------------------------------------------

void Node::visit(DrawList& list, const AffineTransform& parentToWorld)
{
    if (!visible_ || scaleX_ == 0.0f || scaleY_ == 0.0f) {
        return;
    }
    const AffineTransform world = getNodeToParentTransform().then(parentToWorld);
    // A snapshot: a picture that changes the tree while it draws cannot break the walk, and what it
    // removes lives on until the walk is over.
    const std::vector<RefPtr<Node>> children = children_;
    auto child = children.begin();
    for (; child != children.end() && (*child)->localZOrder_ < 0; ++child) {
        visitChild(**child, list, world);
    }
    // Opacity is not passed on, so a transparent node still shows its children.
    if (opacity_ > 0) {
        draw(list, world);
    }
    for (; child != children.end(); ++child) {
        visitChild(**child, list, world);
    }
}

void Node::visitChild(Node& child, DrawList& list, const AffineTransform& world)
{
    if (child.parent_ == this) {
        child.visit(list, world);
    }
}

void Node::draw(DrawList&, const AffineTransform&)
{
}

void Node::describeProps(NodeProps&) const
{
}

}  // namespace engine
