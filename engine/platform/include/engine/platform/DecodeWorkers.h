#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few background threads that decode pictures and sounds before they are needed (during the
// splash's wait), so the frame that needs them only picks them up. Jobs start in the order given.
// Threads are a desktop matter: built with TIDEPOOL_NO_THREADS (the web build), or set to 0, there
// are none, isThreaded() is false and callers decode in place, as they would without this.
class DecodeWorkers {
public:
    static DecodeWorkers* getInstance();

    bool isThreaded() const { return !threads_.empty(); }
    unsigned getThreadCount() const { return static_cast<unsigned>(threads_.size()); }
    // 0 turns the threads off. Waits for the jobs already given. Without thread support it stays 0.
    void setThreadCount(unsigned count);
    // One thread fewer than the cores this process may use, at least one and at most kMostThreads;
    // 0 when built without threads.
    static unsigned defaultThreadCount();

    static constexpr unsigned kMostThreads = 4;

    // Runs `job` on a worker (in place when there are no threads); the future holds its result.
    template <typename Result>
    std::future<Result> submit(std::function<Result()> job)
    {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        enqueue([task] { (*task)(); });
        return result;
    }

private:
    DecodeWorkers();
    void enqueue(std::function<void()> job);
    void startThreads(unsigned count);
    void stopThreads();
    void workLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
