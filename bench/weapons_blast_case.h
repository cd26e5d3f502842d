// The explosion workload: each frame a copy of an Explosion template goes
// off at C = (0, 0.5, 0), among 20 walls and M static spheres that carry the
// kit's Health. The copy and its one-shot sound object are made and removed
// each frame, and each blast makes its one shared damage record: the kit's
// own way, where the peer keeps one node and passes a float.
//
// The handlers hold a billion points, so that none of them dies in the run
// (a death would hand the body to a respawner and change the scene), where
// the peer's handler sets its health back to full at 0.
#pragma once

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/health.h"
#include "kit/weapons/explosion.h"
#include "weapons_case.h"
#include "weapons_layout.h"

namespace bench {

namespace blast {

constexpr engine::Vec3 kCentre{0, 0.5f, 0};
constexpr float kRadius = 20, kDamage = 100;
constexpr int kHandlerPoints = 1000000000;

// Sets a copy of the template off in its Frame, as a projectile's end does.
class Blaster : public engine::Component {
public:
    const Tarrow::Explosion* blast = nullptr;
    int explosions = 0;
    void Frame() override {
        Tarrow::Explosion& copy = GetRuntime().Copy(*blast, kCentre, engine::Quat(1, 0, 0, 0));
        copy.StartExplode();
        ++explosions;
    }
};

struct Scene {
    std::vector<Tarrow::Health*> handlers;
    std::string layout;  // the first objects placed and the generator's state after them
};

inline Scene Build(engine::Runtime& rt, int m) {
    const BlastLayout layout = DrawBlastScene(m);
    Scene scene;
    for (const LayoutBox& w : layout.walls) PlaceBox(rt, w, "Wall");
    for (int i = 0; i < m; ++i) {
        engine::SceneObject& o = rt.CreateObject("Handler");
        o.GetTransform().SetPosition({layout.handlerX[i], kHandlerRadius, layout.handlerZ[i]});
        o.AddComponent<engine::SphereCollider>().radius = static_cast<float>(kHandlerRadius);
        auto& health = o.AddComponent<Tarrow::Health>();
        health.SetMaxHealth(kHandlerPoints);
        health.IncrementHealth(kHandlerPoints);
        scene.handlers.push_back(&health);
    }
    char text[200];
    const LayoutBox& w = layout.walls[0];
    std::snprintf(text, sizeof text, "wall0=(%.4f,%.4f,%.4f) handler0=(%.4f,%.4f,%.4f) rng_after_build=%u",
                  w.x, w.y, w.z, layout.handlerX[0], kHandlerRadius, layout.handlerZ[0], layout.stateAfter);
    scene.layout = text;
    return scene;
}

// One blast's figures found with the engine's queries, the blast's own way
// (the overlap, then a sight ray to each collider's bounds centre): what
// the peer's check line shows per explosion.
inline std::string Probe(engine::PhysicsWorld& physics) {
    std::vector<engine::Collider*> found;
    physics.OverlapSphere(kCentre, kRadius, found, 1);
    int handlers = 0, walls = 0, shielded = 0, missed = 0;
    double damage = 0;
    for (engine::Collider* c : found) {
        const engine::Vec3 towards = c->GetBounds().center - kCentre;
        engine::RayHit hit;
        if (!physics.RayCast(kCentre, glm::normalize(towards), hit, kRadius, 1)) {
            ++missed;
        } else if (hit.collider != c) {
            ++shielded;
        } else if (c->GetObject().GetComponent<Tarrow::Health>()) {
            ++handlers;
            damage += kDamage * (1 - hit.distance / kRadius);
        } else {
            ++walls;
        }
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "found=%zu visible_handlers=%d visible_walls=%d shielded=%d missed=%d damage=%.3f",
                  found.size(), handlers, walls, shielded, missed, damage);
    return text;
}

}  // namespace blast

inline int RunBlastCase(int m, bool smoke) {
    engine::Runtime rt;
    ErrorLines errors;
    errors.Attach(rt);
    auto& physics = rt.AddService<engine::PhysicsWorld>(rt);
    physics.SetGravity(engine::Vec3(0));
    const blast::Scene scene = blast::Build(rt, m);
    const std::string probe = blast::Probe(physics);

    engine::ObjectTree blastTemplate;
    auto& explosion = blastTemplate.Add("Blast").AddComponent<Tarrow::Explosion>();
    explosion.hitMask = engine::LayerMask::Of(0);
    explosion.radius = blast::kRadius;
    explosion.damage = blast::kDamage;
    auto& blaster = rt.CreateObject("Blaster").AddComponent<blast::Blaster>();
    blaster.blast = &explosion;

    // Handlers reached in a blast: those whose last record is that blast's
    // (the records are held here, so no address comes back for a later one).
    std::vector<std::shared_ptr<Tarrow::DamageInfo>> seen(scene.handlers.size());
    long long visible = 0, points = 0, explosionsAtStart = 0;
    std::vector<int> before(scene.handlers.size());
    const int measuredFrames = smoke ? 12 : kMeasuredFrames;
    auto count = [&](int framesToCome) {
        const bool measuring = framesToCome < measuredFrames;
        if (framesToCome == measuredFrames) explosionsAtStart = blaster.explosions;
        for (size_t i = 0; i < scene.handlers.size(); ++i) {
            const Tarrow::Health& h = *scene.handlers[i];
            if (measuring && h.lastDamage() != seen[i]) ++visible;
            if (measuring) points += before[i] - h.CurrentHealth();
            seen[i] = h.lastDamage();
            before[i] = h.CurrentHealth();
        }
    };
    const std::vector<double> ms = TimeFrames(rt, smoke ? 3 : 60, measuredFrames, count);
    const FrameStats stats = Summarise(ms);
    const long long explosions = blaster.explosions - explosionsAtStart;

    char extra[200];
    std::snprintf(extra, sizeof extra, "visible_per_explosion=%.2f errors=%d",
                  static_cast<double>(visible) / static_cast<double>(explosions ? explosions : 1),
                  errors.count);
    PrintResult("explosion", "M", m, stats, extra);
    std::fprintf(
        stderr,
        "  check explosion M=%d: explosions=%lld visible_handlers=%lld points_per_explosion=%.3f | probe %s "
        "| %s\n",
        m, explosions, visible,
        static_cast<double>(points) / static_cast<double>(explosions ? explosions : 1), probe.c_str(),
        scene.layout.c_str());
    if (errors.count) std::fprintf(stderr, "  first error: %s\n", errors.first.c_str());
    return explosions == static_cast<long long>(ms.size()) && errors.count == 0 ? 0 : 1;
}

}  // namespace bench
