#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Float frame times add up to a hair under a round interval (six 1/60 s frames to 0.0999999);
// without this slack a 0.1 s timer would slip a frame now and then.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void Scheduler::schedule(Callback callback, const Ref* target, float interval, bool repeat, bool paused,
                         const std::string& key)
{
    unschedule(key, target);
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(interval, 0.0f);
    timer->repeat = repeat;
    timer->paused = paused;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const Ref* target)
{
    Timer* timer = find(key, target);
    if (timer != nullptr) {
        timer->removed = true;
        compact();
    }
}

void Scheduler::unscheduleAllForTarget(const Ref* target)
{
    for (const std::shared_ptr<Timer>& timer : timers_) {
        if (timer->target == target) {
            timer->removed = true;
        }
    }
    compact();
}

void Scheduler::unscheduleAll()
{
    for (const std::shared_ptr<Timer>& timer : timers_) {
        timer->removed = true;
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    return find(key, target) != nullptr;
}

bool Scheduler::hasTimersFor(const Ref* target) const
{
    return std::any_of(timers_.begin(), timers_.end(), [target](const std::shared_ptr<Timer>& timer) {
        return !timer->removed && timer->target == target;
    });
}

void Scheduler::setTargetPaused(const Ref* target, bool paused)
{
    for (const std::shared_ptr<Timer>& timer : timers_) {
        if (timer->target == target) {
            timer->paused = paused;
        }
    }
}

// A copy goes, so a callback running now (the target left the tree from inside it) ends its own
// timer's round here.
void Scheduler::moveTargetTo(const Ref* target, Scheduler& other)
{
    if (&other == this) {
        return;
    }
    for (const std::shared_ptr<Timer>& timer : timers_) {
        if (!timer->removed && timer->target == target) {
            other.timers_.push_back(std::make_shared<Timer>(*timer));
            timer->removed = true;
        }
    }
    compact();
}

std::size_t Scheduler::timerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const std::shared_ptr<Timer>& timer) { return !timer->removed; }));
}

void Scheduler::update(float dt)
{
    updating_ = true;
    // Timers added by a callback wait for the next frame.
    const std::size_t count = timers_.size();
    for (std::size_t index = 0; index < count; ++index) {
        std::shared_ptr<Timer> timer = timers_[index];
        if (!timer->removed && !timer->paused) {
            fire(*timer, dt);
        }
    }
    updating_ = false;
    compact();
}

void Scheduler::fire(Timer& timer, float dt)
{
    if (timer.interval <= 0.0f) {
        if (!timer.repeat) {
            timer.removed = true;
        }
        timer.callback(dt);
        return;
    }
    timer.gathered += dt;
    while (!timer.removed && !timer.paused && timer.gathered + kTimeSlack >= timer.interval) {
        timer.gathered -= timer.interval;
        if (!timer.repeat) {
            timer.removed = true;
        }
        timer.callback(timer.interval);
    }
}

Scheduler::Timer* Scheduler::find(const std::string& key, const Ref* target) const
{
    for (const std::shared_ptr<Timer>& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::compact()
{
    if (updating_) {
        return;
    }
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& timer) { return timer->removed; });
}

}  // namespace engine
