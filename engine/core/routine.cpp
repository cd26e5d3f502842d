/*
 * Moves control along a chain of nested routines. Awaiting a child makes it the root's leaf and
 * starts it, and the child's end passes control straight back to its parent. Waits are booked on
 * the root's slot, since the scheduler sets a slot only on the outermost promise.
 */
#include "engine/core/routine.h"

#include "engine/core/routine_frames.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) {
    return routine_frames::Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    routine_frames::Free(frame, size);
}

Routine::promise_type& Routine::promise_type::Root() {
    promise_type* p = this;
    while (p->parent) p = &p->parent.promise();
    return *p;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& self = h.promise();
    if (self.parent) {
        // The scheduler resumes the root's leaf, so it must name the parent again before the
        // parent runs on to its next wait.
        self.parent.promise().Root().leaf = self.parent;
        return self.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle) {
    self->Root().scheduler->SetWaitSeconds(self->Root().slot, wait.seconds);
}

void Routine::promise_type::FrameAwaiter::await_suspend(Handle) {
    self->Root().scheduler->SetWaitFrame(self->Root().slot);
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle h) {
    child.promise().parent = h;
    self->Root().leaf = child;
    return child;
}

void Routine::promise_type::NestedAwaiter::await_resume() {
    if (!child) return;
    // The child's frame holds the error, so it is copied out before the frame is destroyed.
    std::exception_ptr failure = child.promise().error;
    child.destroy();
    child = {};
    if (failure) std::rethrow_exception(failure);
}

void Routine::Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
}

}  // namespace engine
