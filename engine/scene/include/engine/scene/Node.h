#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/NodeProps.h"

namespace engine {

class Action;
class ActionManager;
class SceneServices;
class Scheduler;

// The scene-tree element everything on screen derives from.
//
// Position is where the anchor point sits in the parent's space (y up, design points); rotation
// is in degrees, clockwise. Children are kept in draw order: by local z, then by the order they
// were added; negative z draws below the node's own picture. Opacity and colour are the node's
// own and are not passed on to children.
//
// A node gets the running tree's services (timers, actions, the design size, the random source)
// as it enters the tree, from its parent (the tree's root from whoever runs it), and lets go of
// them as it leaves.
// Actions and timers of a node run only while it is part of the running scene and not paused;
// added earlier, they wait with the node, and go on from there when it enters again. cleanup() (on
// removal, by default) stops them for good.
class Node : public Ref {
public:
    using TimerCallback = std::function<void(float)>;

    static RefPtr<Node> create();

    // --- tree -----------------------------------------------------------------------------------
    // Keeps the child's own z-order and tag.
    void addChild(RefPtr<Node> child);
    // Sets the child's z-order, keeps its tag.
    void addChild(RefPtr<Node> child, int localZOrder);
    void addChild(RefPtr<Node> child, int localZOrder, int tag);
    // A running child gets onExit; with cleanup its actions and timers end too.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // The first child in draw order with the tag; null when none has it.
    Node* getChildByTag(int tag) const;
    // A snapshot in draw order, safe to hold while the tree changes.
    std::vector<RefPtr<Node>> getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // --- geometry -------------------------------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // In fractions of the content size: (0, 0) bottom left, (1, 1) top right.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; the same as y for a uniformly scaled node.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // The content rectangle mapped into the parent's space, as an axis-aligned box.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- looks ----------------------------------------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // This node and every ancestor are visible.
    bool isVisibleInTree() const;
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- lifecycle ------------------------------------------------------------------------------
    // Overrides call the base first; it passes the call on to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops this node's and its children's actions and timers for good.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The services of the tree it is part of while it runs; null outside a running tree. A tree's
    // root is handed them before it enters (the Director hands them to the scene it runs).
    SceneServices* getSceneServices() const { return services_; }
    void setSceneServices(SceneServices* services) { services_ = services; }
    // Freezes (and continues) only this node's own actions and timers, not its children's.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- actions --------------------------------------------------------------------------------
    // Returns the action, or null when it is null. An action object runs on one node at a time.
    Action* runAction(RefPtr<Action> action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers ---------------------------------------------------------------------------------
    // Calls back each time `interval` seconds have gathered (every frame for 0). Scheduling a key
    // again replaces that timer.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    // Calls back once, `delay` seconds from now.
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- drawing and the dump -------------------------------------------------------------------
    // Adds this subtree's pictures, back to front. Nodes that cannot show are skipped.
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
    // The node's own picture; `world` maps its content space to world design points.
    virtual void draw(DrawList& list, const AffineTransform& world);
    virtual std::string getTypeName() const { return "Node"; }
    virtual void describeProps(NodeProps& props) const;

protected:
    Node();
    ~Node() override;
    // Second construction phase; false makes the factory return null.
    virtual bool init();

    // The node takes the design size as its content size when it first enters the tree, unless it
    // was given a size of its own by then (scenes, layers and menus fill the screen).
    void takeDesignSizeOnEntering() { takesDesignSize_ = true; }

    template <typename T>
    static RefPtr<T> make(T* fresh)
    {
        RefPtr<T> node(fresh);
        return static_cast<Node*>(node.get())->init() ? node : nullptr;
    }

private:
    struct Waiting;

    // Where its timers and actions are: the tree's services while it runs, its own waiting ones
    // otherwise (made at the first need; null from the IfAny forms when there are none).
    Waiting& waiting();
    Scheduler& timers();
    ActionManager& actions();
    Scheduler* timersIfAny() const;
    ActionManager* actionsIfAny() const;
    void takeServices();
    void letGoOfServices();
    void insertChild(RefPtr<Node> child);
    void detachChild(Node* child, bool cleanup);
    bool isAncestorOf(const Node* node) const;
    void applyPauseState();
    void visitChild(Node& child, DrawList& list, const AffineTransform& world);

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    // Arrival numbers break z ties: among equal z, the child added first draws first.
    std::uint64_t orderOfArrival_ = 0;
    std::uint64_t arrivals_ = 0;
    SceneServices* services_ = nullptr;
    std::unique_ptr<Waiting> waiting_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    int localZOrder_ = 0;
    int tag_ = -1;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
    bool takesDesignSize_ = false;
};

}  // namespace engine
