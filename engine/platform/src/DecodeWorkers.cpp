#include "engine/platform/DecodeWorkers.h"

#include <SDL.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>

#include "engine/platform/LargeBlocks.h"

namespace engine {
namespace {

#if !defined(TIDEPOOL_NO_THREADS)
// The cores this process may use: a container or taskset can allow fewer than the machine has.
unsigned usableCores()
{
#if defined(__linux__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&cores));
    }
#endif
    return std::thread::hardware_concurrency();
}
#endif

}  // namespace

DecodeWorkers::DecodeWorkers()
{
    // A picture decoded on a worker lives in that thread's malloc arena, and glibc raises its mmap
    // threshold as large blocks are freed, after which freed pictures stay reserved for the thread
    // that made them (some 15 MB over a game). A fixed threshold gives every large block its own
    // mapping, returned to the system when freed, whichever thread frees it.
    LargeBlocks::mapAlone();
    startThreads(defaultThreadCount());
}

DecodeWorkers::~DecodeWorkers()
{
    stopThreads();
}

unsigned DecodeWorkers::defaultThreadCount()
{
#if defined(TIDEPOOL_NO_THREADS)
    return 0;
#else
    // Even a single core gains one worker: the splash's wait leaves the main thread idle.
    return std::clamp(usableCores(), 2u, kMostThreads + 1) - 1;
#endif
}

void DecodeWorkers::setThreadCount(unsigned count)
{
#if defined(TIDEPOOL_NO_THREADS)
    count = 0;
#endif
    stopThreads();
    startThreads(count);
}

bool DecodeWorkers::runIdleJob()
{
    if (idleJobs_.empty()) {
        return false;
    }
    std::function<void()> job = std::move(idleJobs_.front());
    idleJobs_.pop_front();
    job();
    return true;
}

void DecodeWorkers::enqueue(std::function<void()> job)
{
    if (!isThreaded()) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void DecodeWorkers::startThreads(unsigned count)
{
    stopping_ = false;
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back([this] { workLoop(); });
    }
}

// Workers finish the queue before they leave, so no future is left without its result.
void DecodeWorkers::stopThreads()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
}

void DecodeWorkers::workLoop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            // A failed decode leaves SDL's error text in thread storage, which only SDL's own threads free.
            SDL_TLSCleanup();
            return;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace engine
