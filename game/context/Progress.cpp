#include "game/context/Progress.h"

#include "engine/platform/KeyValueStore.h"
#include "game/common/StoredKeys.h"

Progress::Progress(engine::KeyValueStore& store) : store_(store) {}

int Progress::presentStage() const
{
    return store_.getIntegerForKey(StoredKeys::kPresentStage, StoredKeys::kPresentStageDefault);
}

int Progress::bestStage() const
{
    return store_.getIntegerForKey(StoredKeys::kBestStage, StoredKeys::kBestStageDefault);
}

Progress::OnePlayerResult Progress::recordOnePlayerGame(int stage)
{
    int best = StoredKeys::kBestStageDefault;
    store_.transact([this, stage, &best] {
        best = bestStage();
        store_.setIntegerForKey(StoredKeys::kPresentStage, stage);
        if (stage > best) {
            store_.setIntegerForKey(StoredKeys::kBestStage, stage);
        }
    });
    if (stage <= best) {
        return {stage, best, false};
    }
    store_.flush();
    return {stage, stage, true};
}

void Progress::storeFourPlayers(bool fourPlayers)
{
    store_.setBoolForKey(StoredKeys::kIsQuat, fourPlayers);
    store_.flush();
}

bool Progress::storedFourPlayers() const
{
    return store_.getBoolForKey(StoredKeys::kIsQuat, StoredKeys::kIsQuatDefault);
}
