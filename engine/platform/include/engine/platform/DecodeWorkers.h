#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

// A few background threads that decode pictures and sounds before they are needed (during the
// splash's wait), so the frame that needs them only picks them up. Jobs start in the order given.
// Threads are a desktop matter: built with TIDEPOOL_NO_THREADS (the web build), or set to 0, there
// are none, isThreaded() is false and callers decode in place, as they would without this.
//
// A page of the browser has one thread, which sits idle between its frames: with idle jobs on and
// no threads, jobs wait for the owner of the frame loop to run them one at a time (runIdleJob) in
// those idle moments; a result asked for before its turn is made there and then.
//
// One per engine context, which owns it: it starts the default number of threads and, when it
// goes, lets them finish the jobs given and joins them.
class DecodeWorkers {
public:
    DecodeWorkers();
    ~DecodeWorkers();
    DecodeWorkers(const DecodeWorkers&) = delete;
    DecodeWorkers& operator=(const DecodeWorkers&) = delete;

    bool isThreaded() const { return !threads_.empty(); }
    unsigned getThreadCount() const { return static_cast<unsigned>(threads_.size()); }
    // 0 turns the threads off. Waits for the jobs already given. Without thread support it stays 0.
    void setThreadCount(unsigned count);
    // One thread fewer than the cores this process may use, at least one and at most kMostThreads;
    // 0 when built without threads.
    static unsigned defaultThreadCount();

    static constexpr unsigned kMostThreads = 4;

    // Jobs submitted from now on without threads wait for runIdleJob; off again, they run in place
    // (those already waiting still wait for runIdleJob or their result's get).
    void setIdleJobs(bool enabled) { idleJobsOn_ = enabled; }
    // Whether a job submitted now runs ahead of its result being asked for: on a worker or in idle time.
    bool runsAhead() const { return isThreaded() || idleJobsOn_; }
    // Runs the oldest job waiting for idle time; false when none waits.
    bool runIdleJob();
    bool hasIdleJobs() const { return !idleJobs_.empty(); }

    // Runs `job` on a worker (in place when there are no threads, or in idle time when idle jobs are
    // on); the future holds its result.
    template <typename Result>
    std::future<Result> submit(std::function<Result()> job)
    {
        if (idleJobsOn_ && !isThreaded()) {
            return submitForIdleTime(std::move(job));
        }
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        enqueue([task] { (*task)(); });
        return result;
    }

private:
    // A job made once: by runIdleJob, or by the get() of its result if that comes first.
    template <typename Result>
    class IdleJob {
    public:
        explicit IdleJob(std::function<Result()> job) : job_(std::move(job)) {}
        void run()
        {
            if (job_) {
                result_.emplace(job_());
                job_ = nullptr;
            }
        }
        Result take()
        {
            run();
            return std::move(*result_);
        }

    private:
        std::function<Result()> job_;
        std::optional<Result> result_;
    };

    template <typename Result>
    std::future<Result> submitForIdleTime(std::function<Result()> job)
    {
        auto idle = std::make_shared<IdleJob<Result>>(std::move(job));
        idleJobs_.push_back([idle] { idle->run(); });
        return std::async(std::launch::deferred, [idle] { return idle->take(); });
    }

    void enqueue(std::function<void()> job);
    void startThreads(unsigned count);
    void stopThreads();
    void workLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    // Only without threads, so only the owner's thread touches these.
    bool idleJobsOn_ = false;
    std::deque<std::function<void()>> idleJobs_;
};

}  // namespace engine
