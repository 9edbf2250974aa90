#include "engine/scene/Layer.h"


namespace engine {

RefPtr<Layer> Layer::create()
{
    return make(new Layer());
}

Layer::Layer() = default;

bool Layer::init()
{
    if (!Node::init()) {
        return false;
    }
    takeDesignSizeOnEntering();
    return true;
}

bool Layer::acceptsTouches() const
{
    return touchEnabled_ && isRunning();
}

void Layer::onTouchesBegan(const std::vector<Touch>&)
{
}

void Layer::onTouchesMoved(const std::vector<Touch>&)
{
}

void Layer::onTouchesEnded(const std::vector<Touch>&)
{
}

void Layer::onTouchesCancelled(const std::vector<Touch>&)
{
}

void Layer::describeProps(NodeProps& props) const
{
    props.set("touchEnabled", touchEnabled_);
}

}  // namespace engine
