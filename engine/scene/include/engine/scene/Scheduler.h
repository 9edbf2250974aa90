#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Timers by (target, key). A timer fires each time its gathered time reaches its interval; the
// remainder is kept, so a 0.1 s timer fires ten times in one second of 1/60 s frames, and a long
// frame fires it as often as the time covers. A one-shot timer fires once and is gone. Timers of a
// paused target wait. Timers scheduled while the scheduler runs first count in the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Scheduling a key the target already has replaces that timer. An interval of 0 fires every
    // frame (with the frame's dt). A repeating timer's callback gets the interval.
    void schedule(Callback callback, const Ref* target, float interval, bool repeat, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool hasTimersFor(const Ref* target) const;
    void setTargetPaused(const Ref* target, bool paused);
    // Hands the target's timers, with the time each has gathered, to `other`, after its own.
    void moveTargetTo(const Ref* target, Scheduler& other);
    std::size_t timerCount() const;

    void update(float dt);

private:
    struct Timer {
        Callback callback;
        const Ref* target = nullptr;
        std::string key;
        float interval = 0.0f;
        bool repeat = true;
        bool paused = false;
        bool removed = false;
        double gathered = 0.0;
    };

    void fire(Timer& timer, float dt);
    Timer* find(const std::string& key, const Ref* target) const;
    void compact();

    // shared_ptr so a callback that unschedules its own timer is not destroyed while it runs.
    std::vector<std::shared_ptr<Timer>> timers_;
    bool updating_ = false;
};

}  // namespace engine
