// A picture file as sprites load it: through FileSystem and the texture cache, then uploaded and
// drawn by the software renderer the headless game uses; and as a picture decoded ahead that is
// read from its file again when first drawn (a photograph then goes through the row-by-row reader).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlTexture.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A small frame keeps each draw cheap; the picture is still scaled, turned and clipped.
engine::SdlView& view()
{
    static engine::RefPtr<engine::SdlView> headless = engine::SdlView::createHeadless(80, 128);
    return *headless;
}

void draw(const engine::RefPtr<engine::Texture>& texture)
{
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(400.0f, 640.0f);
    sprite->setRotation(30.0f);
    sprite->setScale(0.5f);
    engine::DrawList list;
    sprite->visit(list, engine::AffineTransform::identity());
    view().present(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ScratchTree& tree = fuzz::ScratchTree::get();
    engine::EngineContext& context = tree.useAsResources();
    tree.write("res/picture.png", data, size);

    engine::TextureCache* cache = &context.textures();
    if (engine::RefPtr<engine::Texture> texture = cache->addImage("picture.png")) {
        draw(texture);
    }
    cache->removeAllTextures();

    const std::vector<unsigned char> bytes(data, data + size);
    std::string failure;
    if (engine::RefPtr<engine::SdlTexture> later = engine::SdlTexture::createFromFile(
            context.decodeSources(), "picture.png", bytes, failure, engine::SdlTexture::FirstDraw::Later)) {
        draw(later);
    }
    return 0;
}
