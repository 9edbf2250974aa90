// The board layouts as the game reads them: stage.xml through DataModel, then every point draw and
// every mirror into another player's region.
#include <cstddef>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "game/content/DataModel.h"

namespace {

void mirrorAll(const PointSet& points)
{
    for (const engine::RefPtr<MyPoint>& point : points) {
        point->doubleUp();
        point->quadUpLeft();
        point->quadDownRight();
        point->quadUpRight();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ScratchTree& tree = fuzz::ScratchTree::get();
    engine::EngineContext& context = tree.useAsResources();
    tree.write("res/stage.xml", data, size);
    context.random().seed(size);

    const engine::RefPtr<DataModel> model = DataModel::create(context.files(), {800.0f, 1280.0f}, context.random());
    for (int count = -1; count <= 10; ++count) {
        mirrorAll(model->createSingleWithNum(count));
        mirrorAll(model->createDoubleWithNum(count));
        mirrorAll(model->createQuatWithNum(count));
    }
    return 0;
}
