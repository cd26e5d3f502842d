// Where routine frames live: blocks kept for reuse by size class, so that a
// routine started in a steady frame (a fire-rate wait, a projectile's
// lifetime) takes nothing from the heap once as many of its size have run
// at once before; a few of every size are put by when the thread first
// starts a routine. Blocks of one thread are reused by that thread only and
// handed back to the heap when it ends. In a build with AddressSanitizer
// every frame comes from the heap, so that a frame used after its routine
// has ended is still reported.
#pragma once

#include <cstddef>

namespace engine::routine_frames {

// Whether freed frames are kept for reuse (not in a build with AddressSanitizer).
bool Reused();
void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;

}  // namespace engine::routine_frames
