// The projectiles workload: N copies of a kit Projectile template (a Simple
// bullet, 75 m/s, 2 s lifetime, no pooling) fly over 1,000 static boxes.
// Each is launched with Projectile::SpawnFromWeapon from the muzzle of a
// firearm that holds the template in its slot; the muzzle is first moved to
// a launch point drawn from the generator (drawn again while it lies within
// 1 mm of a box) and turned to a drawn horizontal direction. The firearm's
// object stays inactive: it only carries the fields the launch reads, and
// has no owner to look for.
//
// A driver made before the projectiles runs first in each physics step (it
// counts the projectiles in flight: each casts one ray in the step) and, in
// its late frame step, replaces every projectile that ended in the frame,
// by a hit (the impact cleared `movement`) or by its lifetime, so that N
// are in flight at every step. A service added before the physics world
// marks the end of the components' physics step: the time from the
// driver's step to it is the projectiles' share.
//
// The boxes carry no hit effect template, so each hit writes the kit's
// missing-decal error line; those lines are counted apart (one per hit).
// About 2 % fewer projectiles end by a hit than on the peer: the engine's
// rays test boxes exactly, where Bullet's convex cast (the peer's, and the
// raw rays' here: raw_hits) also reports points out on a face's plane.
//
// In the rays mode the driver also notes each projectile's segment before
// it flies it, and raw Bullet ray tests (closest hit) are cast over those
// segments in the same step, timed on their own: before the projectiles'
// step in even steps, after it in odd ones, so that neither side always
// finds the caches warmed by the other.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/service.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/projectile.h"
#include "weapons_case.h"
#include "weapons_layout.h"

namespace bench {

namespace flight {

using Clock = std::chrono::steady_clock;
constexpr float kLaunchHeight = 1.5f, kProbeRadius = 0.001f, kLifetime = 2;
constexpr const char* kDecalLine = "ERROR: Decal Object is not setup!";

// On the template: each copy, as it is made, is the latest launch.
class LaunchProbe : public engine::Component {
public:
    static inline Tarrow::Projectile* latest = nullptr;
    void Created() override { latest = GetComponent<Tarrow::Projectile>(); }
};

struct Segment {
    btVector3 from, to;
};

// Raw Bullet closest-hit ray tests over the segments; their hits.
inline int CastRaw(btCollisionWorld& world, const std::vector<Segment>& segments) {
    int hits = 0;
    for (const Segment& s : segments) {
        btCollisionWorld::ClosestRayResultCallback cb(s.from, s.to);
        world.rayTest(s.from, s.to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

struct Counters {
    long long hits = 0, expired = 0, launches = 0, rejected = 0, rays = 0, steps = 0;
    double projectileStepMs = 0;  // the projectiles' physics steps, summed
    double rawMs = 0;             // raw Bullet ray tests, summed (rays mode)
    long long rawRays = 0, rawHits = 0;
};

class Driver;

// Stamps the end of the components' physics step (added before the physics world).
class StepEnd : public engine::Service {
public:
    Driver* driver = nullptr;
    void Simulate(float) override;
};

class Driver : public engine::Component {
public:
    engine::PhysicsWorld* physics = nullptr;
    Tarrow::Firearms* launcher = nullptr;
    Tarrow::Projectile* bullet = nullptr;  // the template
    engine::Transform* muzzle = nullptr;
    Lcg rng;
    bool rays = false;       // the raw Bullet comparison runs too
    bool measuring = false;  // counters and step times are kept
    Counters c;
    std::vector<engine::Ref<Tarrow::Projectile>> flying;
    std::string launch0;

    void Start(int n) {
        flying.resize(static_cast<size_t>(n));
        m_segments.reserve(static_cast<size_t>(n));
        // Lifetimes spread evenly, so that they do not all run out in one frame.
        for (int i = 0; i < n; ++i) Launch(static_cast<size_t>(i), kLifetime - kLifetime * i / n);
    }

    void PhysicsStep() override {
        m_segments.clear();
        long long inFlight = 0;
        const float step = GetRuntime().GetTime().fixedDelta;
        for (const engine::Ref<Tarrow::Projectile>& ref : flying) {
            const Tarrow::Projectile* p = ref.Get();
            if (!p || !p->movement) continue;
            ++inFlight;
            if (rays) {
                const engine::Vec3 to = p->nextPosition + p->GetTransform().Forward() * p->speed * step;
                m_segments.push_back(
                    {{p->nextPosition.x, p->nextPosition.y, p->nextPosition.z}, {to.x, to.y, to.z}});
            }
        }
        m_rawFirst = rays && c.steps % 2 == 0;
        if (m_rawFirst) CastTimed();
        if (measuring) {
            c.rays += inFlight;
            ++c.steps;
        }
        m_stepStart = Clock::now();
    }

    void EndOfStep() {
        if (measuring)
            c.projectileStepMs +=
                std::chrono::duration<double, std::milli>(Clock::now() - m_stepStart).count();
        if (rays && !m_rawFirst) CastTimed();
    }

    void LateFrame() override {
        for (size_t i = 0; i < flying.size(); ++i) {
            const Tarrow::Projectile* p = flying[i].Get();
            if (p && !p->GetObject().IsDestroyScheduled()) continue;
            if (measuring) ++(p && !p->movement ? c.hits : c.expired);
            Launch(i, kLifetime);
        }
    }

private:
    void CastTimed() {
        const Clock::time_point t0 = Clock::now();
        const int hits = CastRaw(physics->NativeWorld(), m_segments);
        if (!measuring) return;
        c.rawMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        c.rawRays += static_cast<long long>(m_segments.size());
        c.rawHits += hits;
    }

    void Launch(size_t slot, float lifetime) {
        engine::Vec3 at;
        for (;;) {
            const double x = rng.Uniform(-100, 100), z = rng.Uniform(-100, 100);
            at = {x, kLaunchHeight, z};
            if (physics->OverlapSphere(at, kProbeRadius, m_touching, 1) == 0) break;
            if (measuring) ++c.rejected;
        }
        const double a = rng.Uniform(0, kTau);
        // Forward (+z) turned by 90 degrees - a about +Y points along (cos a, 0, sin a).
        muzzle->SetPosition(at);
        muzzle->SetEulerAngles({0, static_cast<float>(90 - a * 360 / kTau), 0});
        bullet->lifetime = lifetime;
        LaunchProbe::latest = nullptr;
        Tarrow::Projectile::SpawnFromWeapon(*launcher);
        flying[slot] = LaunchProbe::latest;
        if (measuring) ++c.launches;
        if (launch0.empty() && LaunchProbe::latest) {
            const engine::Vec3 d = LaunchProbe::latest->GetTransform().Forward();
            char text[120];
            std::snprintf(text, sizeof text, "launch0=(%.4f,%.4f,%.4f dir %.4f,%.4f,%.4f)", at.x, at.y, at.z,
                          d.x, d.y, d.z);
            launch0 = text;
        }
    }

    std::vector<engine::Collider*> m_touching;
    std::vector<Segment> m_segments;
    Clock::time_point m_stepStart;
    bool m_rawFirst = false;
};

inline void StepEnd::Simulate(float) {
    if (driver) driver->EndOfStep();
}

// The level's boxes; the check fields of the first one and the generator's state after them.
inline std::string BuildLevel(engine::Runtime& rt, Lcg& rng) {
    const std::vector<LayoutBox> boxes = DrawLevel(rng);
    for (const LayoutBox& b : boxes) PlaceBox(rt, b, "Box");
    const LayoutBox& b = boxes[0];
    char text[200];
    std::snprintf(text, sizeof text, "box0=(%.4f,%.4f,%.4f size %.4f,%.4f,%.4f yaw %.4f) rng_after_level=%u",
                  b.x, b.y, b.z, b.sx, b.sy, b.sz, b.yaw, rng.State());
    return text;
}

}  // namespace flight

inline int RunProjectileCase(int n, bool smoke, bool rays) {
    engine::Runtime rt;
    int decalLines = 0;
    ErrorLines errors;
    errors.Attach(rt);
    rt.GetLog().AddSink(
        [&decalLines](engine::LogLevel, std::string_view text) { decalLines += text == flight::kDecalLine; });
    auto& stepEnd = rt.AddService<flight::StepEnd>();
    auto& physics = rt.AddService<engine::PhysicsWorld>(rt);
    physics.SetGravity(engine::Vec3(0));

    auto& driver = rt.CreateObject("Driver").AddComponent<flight::Driver>();
    const std::string level = flight::BuildLevel(rt, driver.rng);

    engine::ObjectTree bulletTemplate;
    engine::SceneObject& bulletRoot = bulletTemplate.Add("Bullet");
    auto& bullet = bulletRoot.AddComponent<Tarrow::Projectile>();
    bulletRoot.AddComponent<flight::LaunchProbe>();
    engine::SceneObject& weapon = rt.CreateObject("Launcher");
    weapon.SetActive(false);
    auto& launcher = weapon.AddComponent<Tarrow::Firearms>();
    launcher.hitMask = engine::LayerMask::Of(0);
    launcher.projectiles[0].projectileObject = &bullet;
    engine::SceneObject& muzzle = rt.CreateObject("Muzzle");
    launcher.projectileOuter = &muzzle.GetTransform();

    driver.physics = &physics;
    driver.launcher = &launcher;
    driver.bullet = &bullet;
    driver.muzzle = &muzzle.GetTransform();
    driver.rays = rays;
    stepEnd.driver = &driver;
    driver.Start(n);

    int decalAtStart = 0, errorsAtStart = 0;
    const int measuredFrames = smoke ? 12 : kMeasuredFrames;
    const std::vector<double> ms = TimeFrames(rt, smoke ? 5 : 120, measuredFrames, [&](int framesToCome) {
        if (framesToCome != measuredFrames) return;
        driver.measuring = true;
        decalAtStart = decalLines;
        errorsAtStart = errors.count;
    });
    driver.measuring = false;
    const FrameStats stats = Summarise(ms);
    const flight::Counters& c = driver.c;
    int inFlight = 0;
    for (const auto& ref : driver.flying) inFlight += ref.Get() && ref.Get()->movement;
    const double simSeconds = static_cast<double>(c.steps) * 0.02;
    const long long ended = c.hits + c.expired;
    const int otherErrors = (errors.count - errorsAtStart) - (decalLines - decalAtStart);

    char extra[400];
    const double perProjectileUs = c.rays ? 1000 * c.projectileStepMs / static_cast<double>(c.rays) : 0;
    int used = std::snprintf(
        extra, sizeof extra,
        "proj_step_ms=%.3f steps=%lld hits_per_s=%.1f rays_per_step=%.2f step_us_per_projectile=%.4f",
        c.steps ? c.projectileStepMs / static_cast<double>(c.steps) : 0, c.steps,
        simSeconds > 0 ? static_cast<double>(c.hits) / simSeconds : 0,
        c.steps ? static_cast<double>(c.rays) / static_cast<double>(c.steps) : 0, perProjectileUs);
    if (rays && c.rawRays > 0) {
        const double rawUs = 1000 * c.rawMs / static_cast<double>(c.rawRays);
        std::snprintf(extra + used, sizeof extra - static_cast<size_t>(used),
                      " bullet_ray_us=%.4f ratio=%.3f raw_hits=%lld", rawUs, perProjectileUs / rawUs,
                      c.rawHits);
    }
    PrintResult(rays ? "rays" : "projectiles", "N", n, stats, extra);
    std::fprintf(
        stderr,
        "  check %s N=%d: hits=%lld expired=%lld launches=%lld rejected_points=%lld rays=%lld in_flight=%d "
        "mean_life_s=%.3f decal_lines=%d other_errors=%d %s %s\n",
        rays ? "rays" : "projectiles", n, c.hits, c.expired, c.launches, c.rejected, c.rays, inFlight,
        ended ? simSeconds * n / static_cast<double>(ended) : 0, decalLines - decalAtStart, otherErrors,
        level.c_str(), driver.launch0.c_str());
    const bool ok = c.rays == static_cast<long long>(n) * c.steps && inFlight == n && c.launches == ended &&
                    otherErrors == 0 && decalLines - decalAtStart == c.hits;
    if (!ok)
        std::fprintf(stderr, "  sanity check failed%s%s\n", errors.count ? "; first error: " : "",
                     errors.first.c_str());
    return ok ? 0 : 1;
}

}  // namespace bench
