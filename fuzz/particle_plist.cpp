// A particle file as a board's celebration loads it: the plist, its embedded or named picture, and
// a second of the effect running, drawn by the software renderer the headless game uses. The
// second goes by in four frames: a file at the particle budget costs a quarter of what sixty
// frames did, and every path (emitting, moving, dying, drawing) still runs.
#include <cstddef>
#include <cstdint>

#include "engine/core/AffineTransform.h"
#include "engine/core/Random.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kFrames = 4;
constexpr float kFrameTime = 1.0f / kFrames;

// A small frame keeps each draw cheap.
engine::SdlView& view()
{
    static engine::RefPtr<engine::SdlView> headless = engine::SdlView::createHeadless(80, 128);
    return *headless;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ScratchTree& tree = fuzz::ScratchTree::get();
    engine::EngineContext& context = tree.useAsResources();
    tree.write("res/effect.plist", data, size);
    context.random().seed(size);

    if (engine::RefPtr<engine::ParticleEmitter> emitter = engine::ParticleEmitter::create(&context.particles(), "effect.plist")) {
        // An emitter spawns only inside a running tree; the scene's switch takes the first step.
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        scene->addChild(emitter);
        context.director().runWithScene(scene);
        for (int frame = 0; frame <= kFrames; ++frame) {
            context.director().stepFrame(kFrameTime);
        }
        engine::DrawList list;
        emitter->draw(list, engine::AffineTransform::identity());
        view().present(list);
    }
    // Embedded pictures are cached under the file's name; the next input must decode its own.
    context.textures().removeAllTextures();
    return 0;
}
