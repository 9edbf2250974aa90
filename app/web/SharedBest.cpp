#include "app/web/SharedBest.h"

#include <emscripten.h>

#include <memory>
#include <utility>

namespace {

using Answer = std::function<void(int)>;

// Module.tidepoolBest.db: the open database, null while it opens, false when there is none; the
// judgements asked meanwhile wait in its queue.
EM_JS(void, openSharedBest, (const char* name), {
    var shared = { db: null, queue: [], pending: 0, whenSettled: [] };
    shared.settled = function() {
        if (shared.pending === 0) {
            return Promise.resolve();
        }
        return new Promise(function(resolve) { shared.whenSettled.push(resolve); });
    };
    Module.tidepoolBest = shared;
    function opened(db) {
        shared.db = db;
        var waiting = shared.queue;
        shared.queue = [];
        waiting.forEach(function(run) { run(); });
    }
    try {
        var request = indexedDB.open(UTF8ToString(name), 1);
        request.onupgradeneeded = function() { request.result.createObjectStore("best"); };
        request.onsuccess = function() {
            // A later version of the game may need the database: this tab lets go of it.
            request.result.onversionchange = function() { request.result.close(); shared.db = false; };
            opened(request.result);
        };
        request.onerror = function(event) {
            event.preventDefault();
            opened(false);
        };
    } catch (error) {
        opened(false);
    }
});

// Reads the shared best, raises it to `stage` and answers with what it held (never below this
// tab's own best), once the transaction is over. A database that never answers (still opening,
// or stuck) holds the result pad back two seconds at most: it then shows this tab's judgement.
EM_JS(void, judgeAgainstSharedBest, (int stage, int bestHere, Answer* answer), {
    var shared = Module.tidepoolBest;
    var answered = false;
    var before = bestHere;
    shared.pending += 1;
    function reply() {
        if (!answered) {
            answered = true;
            clearTimeout(patience);
            Module._tidepool_best_judged(answer, before);
            shared.pending -= 1;
            if (shared.pending === 0) {
                shared.whenSettled.splice(0).forEach(function(resolve) { resolve(); });
            }
        }
    }
    var patience = setTimeout(reply, 2000);
    function run() {
        if (!shared.db) {
            reply();
            return;
        }
        try {
            var transaction = shared.db.transaction("best", "readwrite");
            var best = transaction.objectStore("best");
            var read = best.get("bestStage");
            read.onsuccess = function() {
                var stored = read.result;
                before = Math.max(bestHere, Number.isSafeInteger(stored) ? stored : 0);
                best.put(Math.max(before, stage), "bestStage");
            };
            transaction.oncomplete = reply;
            transaction.onabort = reply;
        } catch (error) {
            reply();
        }
    }
    if (shared.db === null) {
        shared.queue.push(run);
    } else {
        run();
    }
});

EM_JS(int, judgementsPending, (), {
    return Module.tidepoolBest.pending;
});

}  // namespace

extern "C" {

// The page's answer to judgeAgainstSharedBest: runs it once and lets it go.
EMSCRIPTEN_KEEPALIVE void tidepool_best_judged(Answer* answer, int bestBefore)
{
    const std::unique_ptr<Answer> owned(answer);
    (*owned)(bestBefore);
}

}  // extern "C"

SharedBest::SharedBest()
{
    openSharedBest(kDatabase);
}

void SharedBest::judge(int stage, int bestHere, std::function<void(int bestBefore)> answer)
{
    judgeAgainstSharedBest(stage, bestHere, new Answer(std::move(answer)));
}

bool SharedBest::judging() const
{
    return judgementsPending() > 0;
}
