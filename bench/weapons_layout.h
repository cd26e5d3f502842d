// The layouts of the weapons workloads that run side by side with the peer
// in ../shared/peers: one 32-bit linear congruential generator draws them, in
// a fixed order, so that both engines place the same boxes, walls and
// damage handlers. Draws are doubles, as the peer's are; the engine's
// floats are made from them only when an object is placed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

constexpr uint32_t kLayoutSeed = 20240601;
constexpr double kTau = 6.283185307179586;

// s <- (1664525 s + 1013904223) mod 2^32; each draw is s / 2^32 in [0, 1).
class Lcg {
public:
    double Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state) / 4294967296.0;
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Next(); }
    uint32_t State() const { return m_state; }

private:
    uint32_t m_state = kLayoutSeed;
};

// A box standing on y = 0, turned by `yaw` radians about +Y (the local z
// axis goes to (sin yaw, 0, cos yaw), as in both engines).
struct LayoutBox {
    double x, y, z;     // centre
    double sx, sy, sz;  // edge lengths
    double yaw;
};

// The projectiles' level: 1,000 boxes over x, z in [-100, 100].
inline std::vector<LayoutBox> DrawLevel(Lcg& rng) {
    std::vector<LayoutBox> boxes;
    for (int i = 0; i < 1000; ++i) {
        LayoutBox b{};
        b.x = rng.Uniform(-100, 100);
        b.z = rng.Uniform(-100, 100);
        b.sx = rng.Uniform(0.5, 3);
        b.sy = rng.Uniform(0.5, 3);
        b.sz = rng.Uniform(0.5, 3);
        b.yaw = rng.Uniform(0, kTau);
        b.y = b.sy / 2;
        boxes.push_back(b);
    }
    return boxes;
}

constexpr int kWalls = 20;
constexpr double kHandlerRadius = 0.5;

// Distance from p to the box (0 inside it).
inline double BoxDistance(const LayoutBox& b, double px, double py, double pz) {
    const double c = std::cos(b.yaw), s = std::sin(b.yaw);
    const double dx = px - b.x, dy = py - b.y, dz = pz - b.z;
    // Local axes: x = (cos, 0, -sin), y = up, z = (sin, 0, cos).
    const double local[3] = {dx * c - dz * s, dy, dx * s + dz * c};
    const double half[3] = {b.sx / 2, b.sy / 2, b.sz / 2};
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double out = local[k] - std::clamp(local[k], -half[k], half[k]);
        sum += out * out;
    }
    return std::sqrt(sum);
}

struct BlastLayout {
    std::vector<LayoutBox> walls;
    std::vector<double> handlerX, handlerZ;  // centres at y = 0.5
    uint32_t stateAfter = 0;
};

// The explosion's scene: 20 walls 4 x 2 x 0.3 m facing the centre at radius
// [4, 16], then m handler spheres within 20 m (not within 1 m of the
// centre, not touching a wall).
inline BlastLayout DrawBlastScene(int m) {
    Lcg rng;
    BlastLayout out;
    for (int i = 0; i < kWalls; ++i) {
        const double r = rng.Uniform(4, 16), a = rng.Uniform(0, kTau);
        out.walls.push_back({r * std::cos(a), 1, r * std::sin(a), 4, 2, 0.3, kTau / 4 - a});
    }
    for (int i = 0; i < m; ++i) {
        double x = 0, z = 0;
        for (;;) {
            const double r = 20 * std::sqrt(rng.Next()), a = rng.Uniform(0, kTau);
            x = r * std::cos(a);
            z = r * std::sin(a);
            if (r < 1) continue;
            const bool touches = std::any_of(out.walls.begin(), out.walls.end(), [&](const LayoutBox& w) {
                return BoxDistance(w, x, kHandlerRadius, z) <= kHandlerRadius;
            });
            if (!touches) break;
        }
        out.handlerX.push_back(x);
        out.handlerZ.push_back(z);
    }
    out.stateAfter = rng.State();
    return out;
}

}  // namespace bench
