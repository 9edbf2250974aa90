#pragma once

#include <string>

#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"

namespace engine {

// A node that shows a sprite frame; its content size is the frame's size. Anchor in the middle.
class Sprite : public Node {
public:
    // A sprite with an empty frame.
    static RefPtr<Sprite> create();
    // A null frame counts as an empty one.
    static RefPtr<Sprite> create(RefPtr<SpriteFrame> frame);
    // The whole texture; a null texture gives an empty frame.
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture);

    // Shows another picture and takes its size; null shows nothing.
    void setSpriteFrame(RefPtr<SpriteFrame> frame);
    const RefPtr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    // Null for an empty frame.
    Texture* getTexture() const;
    // The texture's file name, or "" for an empty frame.
    std::string getImageName() const;

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(DrawList& list, const AffineTransform& world) override;
    std::string getTypeName() const override { return "Sprite"; }

protected:
    Sprite();
    bool init() override;
    bool initWithSpriteFrame(RefPtr<SpriteFrame> frame);

private:
    RefPtr<SpriteFrame> frame_;
    BlendFunc blend_;
};

}  // namespace engine
