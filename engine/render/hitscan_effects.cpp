/*
 * Turns one shot into what the player sees of it, casting the ray once and keeping the results as
 * members. Trace stores the trail's ends and the game time, from which the trail queries work out
 * visibility and age on demand, so nothing has to expire the trail. The hit marker is different:
 * Trace switches its object on and Frame switches it off, so Frame has to keep running.
 */
#include "engine/render/hitscan_effects.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"

namespace engine {

void HitscanEffects::Describe(ClassBuilder<HitscanEffects>& c) {
    c.Name("HitscanEffects");
    c.Field("origin", &HitscanEffects::origin)
        .Field("muzzle", &HitscanEffects::muzzle)
        .Field("range", &HitscanEffects::range)
        .Field("missLength", &HitscanEffects::missLength)
        .Field("trailTime", &HitscanEffects::trailTime)
        .Field("flash", &HitscanEffects::flash)
        .Field("impact", &HitscanEffects::impact)
        .Field("markTags", &HitscanEffects::markTags)
        .Field("hitMarker", &HitscanEffects::hitMarker)
        .Field("markerTime", &HitscanEffects::markerTime)
        .Operation("Trace", &HitscanEffects::Trace);
}
ENGINE_REGISTER_CLASS(HitscanEffects);

double HitscanEffects::Now() const {
    return GetRuntime().GetTime().gameTime;
}

void HitscanEffects::Trace() {
    Runtime& rt = GetRuntime();
    const Transform& from = *origin;
    const Vec3 start = from.Position(), direction = from.Forward();
    RayHit hit;
    PhysicsWorld* physics = rt.FindService<PhysicsWorld>();
    const bool hitSomething = physics && physics->RayCast(start, direction, hit, range);
    // A muzzle put away with its weapon leaves the trail to start at the origin.
    const Transform* tip = muzzle.Get();
    m_start = tip && tip->GetObject().ActiveInHierarchy() ? tip->Position() : start;
    // With range 10000 and missLength 150 a miss is drawn 150 long; with range 40 it stops at 40.
    m_end = hitSomething ? hit.point : start + direction * std::min(range, missLength);
    m_tracedAt = Now();
    ++m_traces;

    // A flash on a hidden gun (the scope is up) would show once the gun is back.
    if (ParticleSystem* f = flash.Get(); f && f->GetObject().ActiveInHierarchy()) f->Play();
    if (!hitSomething) return;
    if (ParticleSystem* p = impact.Get()) {
        // Just off the surface, so that the puff is not half inside it.
        p->GetTransform().SetPosition(hit.point + hit.normal * 0.05f);
        p->Play();
    }
    const SceneObject& target = hit.transform->GetObject();
    if (SceneObject* marker = hitMarker.Get();
        marker && std::any_of(markTags.begin(), markTags.end(),
                              [&](const std::string& tag) { return target.HasTag(tag); })) {
        marker->SetActive(true);
        // Another marked hit while the marker shows moves the end on: hits at 10 and 10.1 with
        // markerTime 0.25 hide it at 10.35.
        m_markerUntil = Now() + markerTime;
    }
}

bool HitscanEffects::TrailVisible() const {
    return m_traces > 0 && Now() - m_tracedAt < trailTime;
}

float HitscanEffects::TrailAge() const {
    // Avoids dividing by zero; written this way round, a NaN trailTime also counts as finished.
    if (!(trailTime > 0)) return 1;
    return static_cast<float>(std::clamp((Now() - m_tracedAt) / trailTime, 0.0, 1.0));
}

void HitscanEffects::Frame() {
    // The huge negative value stands for no marker waiting, so the marker's object is switched off
    // once per showing and not on every frame.
    if (m_markerUntil < -1e29 || Now() < m_markerUntil) return;
    m_markerUntil = -1e30;
    if (SceneObject* marker = hitMarker.Get()) marker->SetActive(false);
}

}  // namespace engine
