#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

// Resumable routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Blink(Light& light) {
//       while (true) {
//           light.Toggle();
//           co_await WaitSeconds(0.5f);
//       }
//   }
//   StartRoutine(Blink(light));
namespace platform {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
// Awaiters are trivially destructible on purpose: GCC 12 can destroy a temporary inside a co_await
// expression twice, which is harmless only for such types.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

template <class Condition>
struct UntilAwaiter {
    Condition condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Until;
        h.promise().until = condition;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame, after every OnFrame.
inline detail::WaitAwaiter WaitFrame() {
    return {WaitKind::NextFrame, 0};
}
// Resumes after the current frame has been drawn.
inline detail::WaitAwaiter WaitEndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}
// Resumes once `seconds` of game time have passed.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {WaitKind::Seconds, seconds};
}
// Resumes in the first frame, from the next one on, in which `condition` holds. The condition may
// capture only pointers, references and plain values (see the note on awaiters above).
template <class Condition>
requires std::is_trivially_destructible_v<Condition> && std::is_invocable_r_v<bool, Condition&>
    detail::UntilAwaiter<Condition> WaitUntil(Condition condition) {
    return {condition};
}

// Names one started routine; it can stop it and tell whether it is still running.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return id_ != 0; }

  private:
    uint64_t id_ = 0;
};

}  // namespace platform
