#pragma once
// Runs the routines of all behaviours. Waits on time sit in a timer queue ordered by resume
// time, so a frame costs in proportion to the routines that resume in it.
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace bassline {

class Behaviour;

struct RoutineTask {
    uint32_t id = 0;
    uint32_t generation = 0;
    Behaviour* host = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;
    bool running = false;
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& host, Routine routine);
    void Stop(Behaviour& host, RoutineHandle handle);
    void StopAll(Behaviour& host);

    void WaitSeconds(RoutineTask* task, float seconds);
    void WaitNextFrame(RoutineTask* task);
    void WaitEndOfFrame(RoutineTask* task);
    void WaitUntil(RoutineTask* task, std::function<bool()> predicate);

    void Invoke(Behaviour& host, std::string name, float seconds);
    void CancelInvoke(Behaviour& host);
    bool IsInvoking(const Behaviour& host, std::string_view name) const;

    void RunDue();         // the routine step of the frame
    void RunEndOfFrame();  // after rendering
    size_t activeCount() const { return active_; }
    size_t timerQueueSize() const { return timers_.size(); }

private:
    struct Ticket {
        uint32_t id;
        uint32_t generation;
    };
    struct Timer {
        double at;
        int64_t minFrame;
        uint64_t sequence;
        Ticket ticket;
        bool operator>(const Timer& o) const { return at != o.at ? at > o.at : sequence > o.sequence; }
    };
    struct Until {
        Ticket ticket;
        int64_t minFrame;
        std::function<bool()> predicate;
    };
    struct PendingInvoke {
        double at;
        int64_t minFrame;
        Ref<Behaviour> host;
        std::string name;
    };

    RoutineTask* Lookup(Ticket t) const;
    void Resume(RoutineTask* task);
    void Finish(RoutineTask* task);
    Ticket TicketOf(const RoutineTask* task) const { return {task->id, task->generation}; }

    std::vector<std::unique_ptr<RoutineTask>> tasks_;  // by id; slot 0 unused
    std::vector<uint32_t> freeIds_;
    size_t active_ = 0;
    uint64_t sequence_ = 0;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers_;
    std::vector<std::pair<Ticket, int64_t>> nextFrame_;
    std::vector<Ticket> endOfFrame_;
    std::vector<Until> until_;
    std::vector<PendingInvoke> invokes_;
    int invoking_ = 0;  // inside the invoke pass: cancelled entries are only marked
};

}  // namespace bassline
