#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

// A full-screen group of nodes that can take touches all at once: with touch enabled, while it is
// running, each handler gets every touch of that phase in the frame (touches a menu took are not
// among them). Anchor (0, 0); content size is the window's design size once it enters the tree.
class Layer : public Node {
public:
    static RefPtr<Layer> create();

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Running and touch enabled.
    bool acceptsTouches() const;

    virtual void onTouchesBegan(const std::vector<Touch>& touches);
    virtual void onTouchesMoved(const std::vector<Touch>& touches);
    virtual void onTouchesEnded(const std::vector<Touch>& touches);
    virtual void onTouchesCancelled(const std::vector<Touch>& touches);

    std::string getTypeName() const override { return "Layer"; }
    void describeProps(NodeProps& props) const override;

protected:
    Layer();
    bool init() override;

private:
    bool touchEnabled_ = false;
};

}  // namespace engine
