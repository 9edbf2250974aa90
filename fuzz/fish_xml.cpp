// The creature catalogue as the game reads it: fish.xml through DataModel, then every board draw.
#include <cstddef>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "game/content/DataModel.h"

namespace {

// Board sizes the layers ask for, and the edges around them.
constexpr int kCounts[] = {-1, 0, 2, 3, 4, 5, 6, 8, 9, 10, 12, 16, 18, 20, 21, 24};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ScratchTree& tree = fuzz::ScratchTree::get();
    engine::EngineContext& context = tree.useAsResources();
    tree.write("res/fish.xml", data, size);
    context.random().seed(size);

    const engine::RefPtr<DataModel> model = DataModel::create(context.files(), {800.0f, 1280.0f}, context.random());
    for (int count : kCounts) {
        NameList names = model->createNameWithNum(count);
        for (int category = -1; category <= DataModel::kCategoryCount; ++category) {
            model->setNames(names, category);
        }
    }
    return 0;
}
