/*
 * Owns started routines in reusable slots and resumes them when their waits come due. Start runs a
 * routine up to its first wait, which puts a ticket in one of four queues; RunDue and
 * RunEndOfFrame take tickets out, and Resume runs the next step. Finish frees a routine that ended
 * or was stopped, without searching the queues: its leftover tickets no longer match the slot's
 * generation and are skipped. RunDue handles timers, next-frame waits, predicates and delayed
 * invokes in that order. Work queued during a pass carries a minimum frame, so it cannot run again
 * in the same frame.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"

namespace bassline {
namespace {
// Waits compare the exact clock with a little slack, so 0.1 s at 60 frames per second is six
// frames and not seven because of rounding.
constexpr double kClockSlack = 1e-7;

double Now() { return EngineCore::Get().time().time; }
int64_t Frame() { return EngineCore::Get().time().frameCount; }

// An exception_ptr cannot be inspected directly, so it is rethrown here to reach the message of a
// std::exception; other thrown types are logged without one.
void LogFailure(const Behaviour& host, const std::string& what, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(what + " on '" + host.name() + "' failed: " + e.what());
    } catch (...) {
        Debug::LogError(what + " on '" + host.name() + "' failed");
    }
}

void LogFailure(const Behaviour& host, const std::exception_ptr& error) { LogFailure(host, "Routine", error); }
}  // namespace

// Fills slot 0 with a null entry, so real ids start at 1 and a handle with id 0 can mean no
// routine.
RoutineScheduler::RoutineScheduler() { tasks_.emplace_back(); }

// Destroying the root is enough: a nested routine's frame belongs to a Routine object held by the
// frame that awaits it.
RoutineScheduler::~RoutineScheduler() {
    for (auto& task : tasks_)
        if (task && task->root) task->root.destroy();
}

// Finds the task only while the same run is alive. A new slot starts its first routine with
// generation 1; finishing raises it to 2 and the next start to 3, so a ticket from the first run
// never resumes the second.
RoutineTask* RoutineScheduler::Lookup(Ticket t) const {
    if (t.id == 0 || t.id >= tasks_.size()) return nullptr;
    RoutineTask* task = tasks_[t.id].get();
    return task && task->root && task->generation == t.generation ? task : nullptr;
}

// Takes ownership of the coroutine and runs its first step before returning. If the host is
// inactive, the Routine argument still owns the frame and destroys it, so none of the body runs.
RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    if (!routine) return {};
    if (!host.gameObject() || !host.gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + host.name() + "' is inactive!");
        return {};
    }
    uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<uint32_t>(tasks_.size());
        tasks_.push_back(std::make_unique<RoutineTask>());
    }
    RoutineTask* task = tasks_[id].get();
    task->id = id;
    ++task->generation;
    task->host = &host;
    task->root = routine.Release();
    task->current = task->root;
    task->running = false;
    task->stopRequested = false;
    task->root.promise().task = task;
    host.routines_.push_back(id);
    ++active_;
    // Taken before the first step, because a routine that ends without waiting is finished inside
    // Resume, which changes the generation. The caller then holds a handle that simply matches
    // nothing.
    const RoutineHandle handle{id, task->generation};
    Resume(task);
    return handle;
}

// Runs one step, from the innermost suspended routine to the next wait or the end. A stop asked
// for during the step is carried out here, once the coroutine is no longer executing, since a
// running frame must not be destroyed.
void RoutineScheduler::Resume(RoutineTask* task) {
    task->running = true;
    task->current.resume();
    task->running = false;
    if (task->stopRequested || task->root.done()) Finish(task);
}

// Requires a suspended coroutine. The error lives in the root's promise, so it is logged before
// the frame is destroyed, and the host is needed for both the log and its id list, so it is
// cleared afterwards. The slot then becomes free for reuse.
void RoutineScheduler::Finish(RoutineTask* task) {
    if (task->root.done() && task->root.promise().error) LogFailure(*task->host, task->root.promise().error);
    auto& list = task->host->routines_;
    list.erase(std::remove(list.begin(), list.end(), task->id), list.end());
    task->root.destroy();
    task->root = {};
    task->current = {};
    task->host = nullptr;
    ++task->generation;
    freeIds_.push_back(task->id);
    --active_;
}

void RoutineScheduler::Stop(Behaviour& host, RoutineHandle handle) {
    RoutineTask* task = Lookup({handle.id, handle.generation});
    // A handle works only through the behaviour that started the routine; stale or foreign handles
    // are ignored.
    if (!task || task->host != &host) return;
    if (task->running)
        task->stopRequested = true;
    else
        Finish(task);
}

void RoutineScheduler::StopAll(Behaviour& host) {
    // A copy, because Finish erases ids from the host's own list.
    const std::vector<uint32_t> ids = host.routines_;
    for (uint32_t id : ids) {
        RoutineTask* task = tasks_[id].get();
        if (task->running)
            task->stopRequested = true;  // it finishes its step; Resume frees it
        else
            Finish(task);
    }
}

void RoutineScheduler::WaitSeconds(RoutineTask* task, float seconds) {
    // The sequence number settles equal times, so such timers resume in the order they were
    // registered.
    timers_.push({Now() + static_cast<double>(seconds) - kClockSlack, Frame() + 1, sequence_++, TicketOf(task)});
}

void RoutineScheduler::WaitNextFrame(RoutineTask* task) { nextFrame_.push_back({TicketOf(task), Frame() + 1}); }

void RoutineScheduler::WaitEndOfFrame(RoutineTask* task) { endOfFrame_.push_back(TicketOf(task)); }

void RoutineScheduler::WaitUntil(RoutineTask* task, std::function<bool()> predicate) {
    until_.push_back({TicketOf(task), Frame() + 1, std::move(predicate)});
}

// Queues a call by name; the name is looked up only when the call comes due. Entries are not
// sorted by time: if A is queued for 0.2 s and then B for 0.1 s, and one long frame covers both, A
// runs first.
void RoutineScheduler::Invoke(Behaviour& host, std::string name, float seconds) {
    invokes_.push_back({Now() + static_cast<double>(seconds) - kClockSlack, Frame() + 1, Ref<Behaviour>(&host),
                        std::move(name)});
}

void RoutineScheduler::CancelInvoke(Behaviour& host) {
    // During the invoke pass entries are only marked, since erasing would shift the indices the
    // loop is walking.
    if (invoking_ > 0) {
        for (PendingInvoke& p : invokes_)
            if (p.host.get() == &host) p.host = nullptr;
        return;
    }
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.host.get() == &host; });
}

bool RoutineScheduler::IsInvoking(const Behaviour& host, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.host.get() == &host && p.name == name; });
}

void RoutineScheduler::RunDue() {
    const double now = Now();
    const int64_t frame = Frame();

    // Timers, earliest first. One registered during this pass waits for a later frame.
    std::vector<Timer> deferred;
    while (!timers_.empty() && timers_.top().at <= now) {
        Timer t = timers_.top();
        timers_.pop();
        // A wait of 0 seconds made during this pass is already due by time but has a minFrame of
        // frame + 1. It is set aside until the loop ends; pushed straight back, it would reach the
        // top again and the loop would never finish.
        if (t.minFrame > frame) {
            deferred.push_back(t);
            continue;
        }
        if (RoutineTask* task = Lookup(t.ticket)) Resume(task);
    }
    for (const Timer& t : deferred) timers_.push(t);

    if (!nextFrame_.empty()) {
        std::vector<std::pair<Ticket, int64_t>> due;
        // Swapping gives the loop a list of its own, so a resumed routine can add its next wait to
        // nextFrame_ without disturbing the iteration. Waits added by the timer pass above are in
        // this list too, and minFrame holds them back.
        due.swap(nextFrame_);
        for (auto& [ticket, minFrame] : due) {
            if (minFrame > frame) {
                nextFrame_.push_back({ticket, minFrame});
                continue;
            }
            if (RoutineTask* task = Lookup(ticket)) Resume(task);
        }
    }

    if (!until_.empty()) {
        std::vector<Until> waiting;
        waiting.swap(until_);
        for (Until& u : waiting) {
            if (!Lookup(u.ticket)) continue;
            bool ready = false;
            if (u.minFrame <= frame) {
                try {
                    ready = u.predicate();
                } catch (...) {
                    // As for an exception in the routine's own code: logged, and only this
                    // routine ends (unless the predicate stopped it already).
                    if (RoutineTask* task = Lookup(u.ticket)) {
                        LogFailure(*task->host, std::current_exception());
                        Finish(task);
                    }
                    continue;
                }
            }
            if (!ready) {
                until_.push_back(std::move(u));
                continue;
            }
            // Looked up again because the predicate itself may have stopped the routine.
            if (RoutineTask* task = Lookup(u.ticket)) Resume(task);
        }
    }

    if (!invokes_.empty()) {
        // Walked in place so that a call cancelling invokes (its own or others') reaches the
        // ones still waiting; entries spent or cancelled lose their host and go after the pass.
        ++invoking_;
        const size_t count = invokes_.size();  // ones added by a call wait for a later frame
        for (size_t i = 0; i < count; ++i) {
            PendingInvoke& p = invokes_[i];
            Behaviour* host = p.host.get();
            if (!host || p.at > now || p.minFrame > frame) continue;
            // The entry is spent before the call, so IsInvoking is already false inside it unless
            // the same name is queued again.
            const std::string name = std::move(p.name);
            p.host = nullptr;  // `p` may move once the call adds invokes
            bool found = false;
            for (auto& [registered, fn] : host->invokables_)
                if (registered == name) {
                    // Calls a copy, so the function object stays alive even if the call changes
                    // the host's list.
                    auto call = fn;
                    found = true;
                    try {
                        call();
                    } catch (...) {
                        // Like a failing routine: logged, and the other calls of the pass still run.
                        LogFailure(*host, "Invoke of " + name, std::current_exception());
                    }
                    break;
                }
            if (!found) Debug::LogError("Trying to Invoke method: " + host->name() + "." + name + " couldn't be called.");
        }
        if (--invoking_ == 0) std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.host; });
    }
}

void RoutineScheduler::RunEndOfFrame() {
    if (endOfFrame_.empty()) return;
    std::vector<Ticket> due;
    // A routine that waits for the end of frame again lands in the emptied member and resumes at
    // the next call, not in this loop.
    due.swap(endOfFrame_);
    for (const Ticket& t : due)
        if (RoutineTask* task = Lookup(t)) Resume(task);
}

}  // namespace bassline
