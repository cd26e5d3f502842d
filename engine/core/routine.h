// Timed routines: C++20 coroutines owned by a component. A routine is a
// member function returning Routine; it gives control back with
//   co_await WaitSeconds{s};   // resumes in the routine phase of the first
//                              // frame whose game time reaches now + s
//   co_await NextFrame{};      // resumes in the next frame's routine phase
//   co_await OtherRoutine();   // runs a nested routine to its end
// The runtime's RoutineScheduler owns every started routine; a routine's
// frame never outlives its owner (stop, deactivation and destruction free it).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineScheduler;

struct WaitSeconds {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        // The routine that awaits this one (nested routines), and the innermost
        // running routine of a chain (kept on the outermost promise).
        Handle parent;
        Handle leaf;
        std::exception_ptr error;

        // Frames are kept for reuse (engine/core/routine_frames.h).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            promise_type* self;
            WaitSeconds wait;
            bool await_ready() { return false; }
            void await_suspend(Handle h);
            void await_resume() {}
        };
        struct FrameAwaiter {
            promise_type* self;
            bool await_ready() { return false; }
            void await_suspend(Handle h);
            void await_resume() {}
        };
        struct NestedAwaiter {
            promise_type* self;
            Handle child;
            NestedAwaiter(promise_type* s, Handle c) : self(s), child(c) {}
            NestedAwaiter(NestedAwaiter&& o) noexcept : self(o.self), child(std::exchange(o.child, {})) {}
            NestedAwaiter(const NestedAwaiter&) = delete;
            // A chain stopped while the nested routine waits frees it here.
            ~NestedAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle h);
            void await_resume();
        };
        WaitAwaiter await_transform(WaitSeconds w) { return {this, w}; }
        FrameAwaiter await_transform(NextFrame) { return {this}; }
        NestedAwaiter await_transform(Routine&& r) { return NestedAwaiter(this, r.Release()); }
        NestedAwaiter await_transform(Routine& r) { return NestedAwaiter(this, r.Release()); }

        // The outermost promise of the chain this one belongs to.
        promise_type& Root();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Reset();
    Handle m_handle;
};

// A handle to a started routine; empty once the routine has ended.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace engine
