/*
 * Reads and writes the one-player stages and the four-player flag straight in the key-value store,
 * holding no copy of its own. A finished game is recorded there first. The result is then judged
 * by the local best alone or, once shareBest has supplied a function, by the higher of the local
 * best and its answer.
 */
#include "game/context/Progress.h"

#include <algorithm>
#include <utility>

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

void Progress::recordOnePlayerGame(int stage, std::function<void(const OnePlayerResult&)> shown)
{
    int best = StoredKeys::kBestStageDefault;
    store_.transact([this, stage, &best] {
        // Read inside the transaction, so the comparison and the write below use the same value;
        // it stays the best from before this game.
        best = bestStage();
        store_.setIntegerForKey(StoredKeys::kPresentStage, stage);
        if (stage > best) {
            store_.setIntegerForKey(StoredKeys::kBestStage, stage);
        }
    });
    if (stage > best) {
        store_.flush();
    }
    if (!sharedBest_) {
        shown({stage, std::max(stage, best), stage > best});
        return;
    }
    // The answer may come frames later, so this object must still exist then. For stage 12, a
    // local best of 9 and an answer of 15, the store ends at 15 and the result is {12, 15, false}.
    sharedBest_(stage, best, [this, stage, best, shown = std::move(shown)](int sharedBefore) {
        const int bestBefore = std::max(best, sharedBefore);
        raiseBestTo(bestBefore);
        shown({stage, std::max(stage, bestBefore), stage > bestBefore});
    });
}

void Progress::shareBest(SharedBest sharedBest)
{
    sharedBest_ = std::move(sharedBest);
}

void Progress::raiseBestTo(int best)
{
    store_.transact([this, best] {
        if (best > bestStage()) {
            store_.setIntegerForKey(StoredKeys::kBestStage, best);
        }
    });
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
