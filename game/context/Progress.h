#pragma once

#include <functional>

namespace engine {
class KeyValueStore;
}  // namespace engine

// The stored progress: the stage the last one-player game reached, the best stage ever reached and
// the four-player flag, in the engine's store under their StoredKeys names.
class Progress {
public:
    // What a one-player game came to, as stored when it ended: the best is the one to show.
    struct OnePlayerResult {
        int score;
        int best;
        bool newBest;
    };

    // A best kept beyond this store as well (each browser tab holds a store of its own): given a
    // finished game's stage and this store's best before it, it answers with the best kept there
    // before the game, having raised it to the stage in the same step, so that two games ending at
    // once are judged one after the other. It answers exactly once, at once or a few frames later.
    using SharedBest = std::function<void(int stage, int bestHere, std::function<void(int bestBefore)> answer)>;

    explicit Progress(engine::KeyValueStore& store);

    int presentStage() const;
    int bestStage() const;
    // Stores a finished one-player game in one transaction (a game ending at the same moment on the
    // same data folder cannot lower the best between its read and this write); a new best is flushed.
    // `shown` gets what the game came to: at once, or once the shared best (if any) answered; a
    // higher best it knew is then stored here too.
    void recordOnePlayerGame(int stage, std::function<void(const OnePlayerResult&)> shown);
    void shareBest(SharedBest sharedBest);

    // "isQuat": written and flushed whenever the home menu is built or a mode starts.
    void storeFourPlayers(bool fourPlayers);
    bool storedFourPlayers() const;

private:
    void raiseBestTo(int best);

    engine::KeyValueStore& store_;
    SharedBest sharedBest_;
};
