/*
 * Links a coroutine to the scheduler task that drives it, so that the task's current handle names
 * the innermost routine to resume. Awaiting a nested routine moves current down to the child, and
 * the child's end moves it back to the parent. The wait types record their caller as current and
 * then queue its task with the engine's scheduler.
 */
#include "engine/core/routine.h"

#include "engine/core/engine_core.h"
#include "engine/core/routine_scheduler.h"

namespace bassline {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // The frame stays suspended at its end, so done() and the stored error can still be read.
    // Without a continuation, control returns to whoever resumed the routine.
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& p = handle_.promise();
    p.task = parent.promise().task;
    p.continuation = parent;
    if (p.task) p.task->current = handle_;
    // The child was created suspended; returning its handle is what starts it.
    return handle_;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace {
RoutineTask* TaskOf(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    task->current = h;
    return task;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    EngineCore::Get().routines().WaitSeconds(TaskOf(h), seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { EngineCore::Get().routines().WaitNextFrame(TaskOf(h)); }
void EndOfFrame::await_suspend(Routine::Handle h) const { EngineCore::Get().routines().WaitEndOfFrame(TaskOf(h)); }
void WaitUntil::await_suspend(Routine::Handle h) {
    EngineCore::Get().routines().WaitUntil(TaskOf(h), std::move(predicate));
}

}  // namespace bassline
