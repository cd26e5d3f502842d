/*
 * Replaces the global operator new and delete so that allocations are counted, and traced on
 * request, before the C allocator serves them. Plain forms go through Allocate and aligned ones
 * through AllocateAligned; both raise one shared counter, then call Trace. Bullet's hooks call
 * malloc directly and raise a separate counter, so the two tallies do not overlap.
 */
#include "alloc_counter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough for these tallies, as they publish no other data between threads.
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_bulletAllocations{0};

void* BulletAllocate(std::size_t n) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void BulletFree(void* p) {
    std::free(p);
}

std::atomic<bool> g_trace{false};
// Per thread, so one thread writing its stack does not silence another's; a nested allocation is
// still counted.
thread_local bool t_tracing = false;

// The stack of an allocation, once (the trace's own allocations are not traced).
void Trace() {
    if (!g_trace.load(std::memory_order_relaxed) || t_tracing) return;
    t_tracing = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    const char rule[] = "-- allocation\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, rule, sizeof rule - 1);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_tracing = false;
}

void* Allocate(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // malloc(0) may return null, which would pass for failure, so zero bytes become one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    const std::size_t align = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment: 40 bytes at 32 give (40 + 31) / 32 *
    // 32 = 64.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench {
uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
void CountBulletAllocations() {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
}
void TraceAllocations(bool on) {
    g_trace.store(on, std::memory_order_relaxed);
}
uint64_t BulletAllocationCount() {
    return g_bulletAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
// free takes memory from both malloc and aligned_alloc, so the sized and aligned forms below can
// ignore their extra arguments.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
