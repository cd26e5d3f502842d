// A fingerprint of a runtime's scene state, to tell whether two plays went
// the same way: equal states give equal hashes in any process, on any run.
//
// It covers every live object in scene order (Runtime::Objects()): its name,
// tag, layer, own active flag, whether its destruction is scheduled or it is
// kept across loads, its local position, rotation and scale, its children in
// order, and each component's class, enabled flag and described fields, read
// through the class's self-description. Nothing in it varies between
// processes: a reference counts by its target's place in the scene order (a
// template or other dormant object by its path of names, an asset by its
// name), never by pointer or object id; floats count by their bits, so -0 and
// +0 differ (a replay that yields the other zero took another arithmetic
// path). What a class does not describe (run-time state), the clock, the
// random source and the physics bodies' own velocities are left out: they
// show in the hash through what they move.
//
// Hashing allocates (it writes each field out); it is a check made between
// frames, not part of one. Call it after Runtime::Step has returned, when no
// destroyed object is left in the runtime.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Runtime;

uint64_t HashSceneState(const Runtime& runtime);

// Sixteen lower-case hexadecimal digits.
std::string FormatStateHash(uint64_t hash);

}  // namespace engine
