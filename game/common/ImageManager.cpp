#include "game/common/ImageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Rect.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"

void ImageManager::loadTexture(const std::string& name)
{
    cache_.loadImage(name);
}

void ImageManager::prepareTexture(const std::string& name)
{
    cache_.addImage(name);
}

void ImageManager::unloadTexture(const std::string& name)
{
    cache_.removeTextureForKey(name);
}

void ImageManager::description() const
{
    engine::Log::info("%s", cache_.getCachedTextureInfo().c_str());
    engine::Log::info("%s", cache_.description().c_str());
}

engine::RefPtr<engine::Texture> ImageManager::textureForName(const std::string& name)
{
    return cache_.addImage(name);
}

engine::RefPtr<engine::SpriteFrame> ImageManager::frameForImageName(const std::string& name)
{
    engine::RefPtr<engine::Texture> texture = textureForName(name);
    const engine::Rect whole = texture ? engine::Rect({0.0f, 0.0f}, texture->getContentSize()) : engine::Rect();
    return engine::SpriteFrame::create(texture, whole);
}
