#pragma once

#include <functional>

// The best stage as every tab of the page sees it, for judging a finished game: one record in the
// browser's IndexedDB, whose read-write transactions on one store never overlap, in any tab or
// process. A game's judgement reads the record, raises it to the game's stage and answers with
// what it held, all in one transaction, so two tabs ending games in the same frame are judged one
// after the other and only one of them claims the record. (Each tab's own store is a copy of the
// stored file that learns the others' writes a little later.) Without IndexedDB (a browser that
// refuses it) a game is judged against the tab's own store alone.
class SharedBest {
public:
    // Opens the database; a judgement asked before it is open waits for it.
    SharedBest();
    SharedBest(const SharedBest&) = delete;
    SharedBest& operator=(const SharedBest&) = delete;

    // Progress::SharedBest: answers in a later task of the page, exactly once.
    void judge(int stage, int bestHere, std::function<void(int bestBefore)> answer);
    // While a judgement waits for its answer. The page's Module.tidepoolBest.settled() is a
    // promise of the moment none does.
    bool judging() const;

    static constexpr const char* kDatabase = "tidepoolpair";
};
