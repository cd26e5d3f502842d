// Counts heap allocations made through the global allocation functions, so
// benchmarks can check that a steady-state frame allocates nothing. Bullet
// allocates through its own functions (straight from malloc); those are
// counted apart once CountBulletAllocations() has been called.
#pragma once

#include <cstdint>

namespace bench {
// Allocations since the program started.
uint64_t AllocationCount();

// Routes Bullet's allocations through a counter; call before any Bullet object exists.
void CountBulletAllocations();
// Bullet's allocations since CountBulletAllocations().
uint64_t BulletAllocationCount();

// While on, every allocation through the global functions also writes its
// call stack to standard error (for finding what allocates in a frame).
void TraceAllocations(bool on);

// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : m_start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - m_start; }

private:
    uint64_t m_start;
};
}  // namespace bench
