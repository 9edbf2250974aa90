#include "game/common/ImageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Rect.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"

void ImageManager::loadTexture(const std::string& name)
{
    engine::EngineContext::current().textures().loadImage(name);
}

void ImageManager::prepareTexture(const std::string& name)
{
    engine::EngineContext::current().textures().addImage(name);
}

void ImageManager::unloadTexture(const std::string& name)
{
    engine::EngineContext::current().textures().removeTextureForKey(name);
}

void ImageManager::description()
{
    engine::TextureCache* cache = &engine::EngineContext::current().textures();
    engine::Log::info("%s", cache->getCachedTextureInfo().c_str());
    engine::Log::info("%s", cache->description().c_str());
}

engine::RefPtr<engine::Texture> ImageManager::textureForName(const std::string& name)
{
    return engine::EngineContext::current().textures().addImage(name);
}

engine::RefPtr<engine::SpriteFrame> ImageManager::frameForImageName(const std::string& name)
{
    engine::RefPtr<engine::Texture> texture = textureForName(name);
    const engine::Rect whole = texture ? engine::Rect({0.0f, 0.0f}, texture->getContentSize()) : engine::Rect();
    return engine::SpriteFrame::create(texture, whole);
}
