// Counts heap allocations made through the global allocation functions, so
// benchmarks can check that a steady-state frame allocates nothing.
#pragma once

#include <cstdint>

namespace bench {
// Allocations since the program started.
uint64_t AllocationCount();

// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : m_start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - m_start; }

private:
    uint64_t m_start;
};
}  // namespace bench
