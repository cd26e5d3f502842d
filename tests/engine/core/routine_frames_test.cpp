// Routine frames are kept for reuse by size class, so that a steady stream of
// short routines takes nothing from the heap.
#include "engine/core/routine_frames.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace rf = engine::routine_frames;

TEST(RoutineFramesTest, AFreedFrameServesTheNextOfItsSizeClassOnly) {
    if (!rf::Reused()) GTEST_SKIP() << "frames come from the heap in a build with AddressSanitizer";
    void* a = rf::Allocate(100);
    void* b = rf::Allocate(100);
    EXPECT_NE(a, b);
    rf::Free(a, 100);
    void* small = rf::Allocate(40);  // another class: a stays free
    EXPECT_NE(small, a);
    void* again = rf::Allocate(120);  // the same 128-byte class
    EXPECT_EQ(again, a);
    // Frames above the largest class are the heap's, never a kept one.
    rf::Free(b, 100);
    void* large = rf::Allocate(std::size_t{64} * 1024);
    EXPECT_NE(large, b);
    rf::Free(large, std::size_t{64} * 1024);
    rf::Free(again, 120);
    rf::Free(small, 40);
}
