#pragma once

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

    explicit Progress(engine::KeyValueStore& store);

    int presentStage() const;
    int bestStage() const;
    // Stores a finished one-player game in one transaction (a game ending at the same moment on the
    // same data folder cannot lower the best between its read and this write); a new best is flushed.
    OnePlayerResult recordOnePlayerGame(int stage);

    // "isQuat": written and flushed whenever the home menu is built or a mode starts.
    void storeFourPlayers(bool fourPlayers);
    bool storedFourPlayers() const;

private:
    engine::KeyValueStore& store_;
};
