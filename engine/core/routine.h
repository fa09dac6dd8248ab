#pragma once
// Timed routines as C++20 coroutines. A routine is started on a behaviour, runs at once up to
// its first wait, and is resumed by the frame loop:
//
//   Routine Spawner::CO_Spawn(float interval) {
//       while (true) {
//           Spawn();
//           co_await WaitForSeconds(interval);
//       }
//   }
//
// Write routines as member functions taking their arguments by value; a routine never outlives
// the game object that hosts it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace bassline {

struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // `co_await Other()` runs a nested routine to its end inside this one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    uint32_t id = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return id != 0; }
};

// Waits `seconds` of scaled game time: resumes in the routine step of the first later frame
// whose time has reached start + seconds. 0 resumes next frame; a time scale of 0 holds it.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame's rendering, before its destructions.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the first later frame in which the predicate holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace bassline
