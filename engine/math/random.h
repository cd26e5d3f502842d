// The runtime's one seedable random source. A float range includes both
// ends; an integer range excludes its upper end.
#pragma once

#include <cstdint>
#include <random>

#include "engine/math/types.h"

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 12345) : m_engine(seed) {}
    void Seed(uint32_t seed) { m_engine.seed(seed); }

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [a, b], both ends included (order of a and b does not matter).
    float Range(float a, float b);
    // Uniform integer in [a, b); returns a when b <= a.
    int Range(int a, int b);
    // A uniformly distributed rotation.
    Quat Rotation();
    // A uniformly distributed point inside the unit sphere.
    Vec3 InsideUnitSphere();
    // A uniformly distributed point inside the unit circle.
    Vec2 InsideUnitCircle();
    // A uniformly distributed unit vector.
    Vec3 OnUnitSphere();

private:
    std::mt19937 m_engine;
};

}  // namespace engine
