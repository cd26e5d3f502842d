// The character controller's move: its capsule is swept up (the asked-for
// rise and a step lift), across (sliding along what it meets) and down (the
// lift back and the asked-for fall), then placed, and what it touched is
// reported to the controller's object.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_hits.h"

namespace engine {

using physics_detail::ClosestSweep;
using physics_detail::ColliderState;
using physics_detail::HitFilter;

namespace {

struct Touch {
    Collider* collider;
    Vec3 point, normal;
};

// One move of a controller's capsule from `start` by `displacement`.
class CapsuleMove {
public:
    CapsuleMove(btDiscreteDynamicsWorld& world, btConvexShape& capsule, const CharacterController& cc,
                HitFilter filter, Vec3 start, Vec3 displacement)
        : m_world(world),
          m_capsule(capsule),
          m_rotation(ToBt(cc.GetTransform().Rotation())),
          m_filter(filter),
          m_start(start),
          m_pos(start),
          m_displacement(displacement),
          m_horizontal(displacement.x, 0, displacement.z),
          m_up(std::max(displacement.y, 0.0f)),
          m_skin(std::max(cc.skinWidth, 1e-4f)),
          m_cosSlope(std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)))) {
        m_walking = glm::dot(m_horizontal, m_horizontal) > 1e-10f;
    }

    bool Walking() const { return m_walking; }
    Vec3 Position() const { return m_pos; }
    uint32_t Flags() const { return m_flags; }
    int TouchCount() const { return m_touchCount; }
    const Touch& TouchAt(int k) const { return m_touches[k]; }

    // One try of the move with a given step lift; false when the lift put the
    // capsule on something too steep to stand on (then it goes without lift).
    bool Attempt(float lift) {
        m_pos = m_start;
        m_flags = 0;
        m_touchCount = 0;
        const float liftUsed = Rise(lift);
        Slide();
        return Settle(liftUsed);
    }

private:
    // Up: the asked-for rise plus the step lift; returns the part of the lift that was free.
    float Rise(float lift) {
        if (!(m_up + lift > 0)) return lift;
        ClosestSweep cb(m_filter);
        const Vec3 delta(0, m_up + lift, 0);
        const float f = Sweep(delta, cb);
        const float before = m_pos.y;
        Advance(delta, f);
        if (!cb.best.collider) return lift;
        Remember(cb.best.collider, FromBt(cb.point), FromBt(cb.normal));
        if (m_up > 0) m_flags |= kCollidedAbove;
        return std::clamp(m_pos.y - before - m_up, 0.0f, lift);
    }

    // Across, sliding along what is met: walkable slopes are followed, walls slid along.
    void Slide() {
        Vec3 remaining = m_horizontal;
        for (int iteration = 0; iteration < 4 && glm::dot(remaining, remaining) > 1e-10f; ++iteration) {
            ClosestSweep cb(m_filter);
            const float f = Sweep(remaining, cb);
            Advance(remaining, f);
            if (!cb.best.collider) break;
            const Vec3 n = glm::normalize(FromBt(cb.normal));
            Remember(cb.best.collider, FromBt(cb.point), n);
            const float len = glm::length(remaining);
            remaining = remaining / len * (len * (1.0f - f));
            if (n.y >= m_cosSlope) {
                remaining -= n * glm::dot(remaining, n);
            } else {
                m_flags |= kCollidedSides;
                Vec3 nh(n.x, 0, n.z);
                if (glm::dot(nh, nh) > 1e-8f) {
                    nh = glm::normalize(nh);
                    remaining -= nh * glm::dot(remaining, nh);
                }
                remaining.y = 0;
            }
        }
    }

    // Down: the lift back and the asked-for fall (a walk also probes one skin
    // width down, to keep to the ground it walks on).
    bool Settle(float liftUsed) {
        const float down = liftUsed + std::max(-m_displacement.y, 0.0f) + (m_walking ? m_skin : 0.0f);
        if (down <= 0) return true;
        ClosestSweep cb(m_filter);
        const Vec3 delta(0, -down, 0);
        const float f = Sweep(delta, cb);
        Advance(delta, f);
        if (cb.best.collider) {
            const Vec3 n = glm::normalize(FromBt(cb.normal));
            Remember(cb.best.collider, FromBt(cb.point), n);
            const bool walkable = n.y >= m_cosSlope;
            m_flags |= walkable ? kCollidedBelow : kCollidedSides;
            if (!walkable && liftUsed > 0 && m_pos.y > m_start.y + 1e-3f) return false;
        } else if (m_walking) {
            m_pos.y += m_skin;  // the extra probe found nothing: give it back
        }
        return true;
    }

    // Sweeps from the current position along delta; returns the fraction of delta that is free.
    float Sweep(Vec3 delta, ClosestSweep& cb) {
        const float len = glm::length(delta);
        if (len < 1e-6f) return 1.0f;
        cb.moveDir = ToBt(delta / len);
        m_world.convexSweepTest(&m_capsule, btTransform(m_rotation, ToBt(m_pos)),
                                btTransform(m_rotation, ToBt(m_pos + delta)), cb, 0);
        return cb.best.collider ? cb.m_closestHitFraction : 1.0f;
    }

    // Moves along delta by the free fraction, stopping one skin width short of a hit.
    void Advance(Vec3 delta, float fraction) {
        const float len = glm::length(delta);
        if (len < 1e-6f) return;
        const float travel = fraction >= 1.0f ? len : std::max(0.0f, fraction * len - m_skin);
        m_pos += delta / len * std::min(travel, len);
    }

    void Remember(Collider* c, Vec3 p, Vec3 n) {
        for (int k = 0; k < m_touchCount; ++k)
            if (m_touches[k].collider == c) return;
        if (m_touchCount < static_cast<int>(m_touches.size())) m_touches[m_touchCount++] = {c, p, n};
    }

    btDiscreteDynamicsWorld& m_world;
    btConvexShape& m_capsule;
    const btQuaternion m_rotation;
    const HitFilter m_filter;
    const Vec3 m_start;
    Vec3 m_pos;
    const Vec3 m_displacement;
    const Vec3 m_horizontal;
    const float m_up;
    const float m_skin;
    const float m_cosSlope;
    bool m_walking = false;
    uint32_t m_flags = 0;
    std::array<Touch, 8> m_touches{};
    int m_touchCount = 0;
};

// Each collider the move touched, once: to the controller, then to its object's hit handlers.
void ReportTouches(Runtime& runtime, CharacterController& cc, const CapsuleMove& move, Vec3 displacement) {
    const float moveLength = glm::length(displacement);
    const Vec3 moveDir = moveLength > 0 ? displacement / moveLength : Vec3(0);
    const ObjectId self = cc.Id();
    for (int k = 0; k < move.TouchCount(); ++k) {
        const Touch& touch = move.TouchAt(k);
        ControllerHit hit{&cc, touch.collider, touch.point, touch.normal, moveDir, moveLength};
        const ObjectId other = touch.collider->Id();
        if (Object::Resolve(self) != &cc || Object::Resolve(other) != touch.collider) break;
        runtime.Guarded(cc, [&] { cc.Touched(hit); });
        SceneObject& o = cc.GetObject();
        for (size_t c = 0; c < o.ComponentCount(); ++c) {
            Component& comp = o.ComponentAt(c);
            if (auto* h = CastComponent<ControllerHitHandler>(comp))
                runtime.Guarded(comp, [&] { h->ControllerHit(hit); });
        }
    }
}

}  // namespace

uint32_t PhysicsWorld::MoveController(CharacterController& cc, Vec3 displacement) {
    Flush();
    Log& log = m_runtime.GetLog();
    ColliderState& st = *cc.State();
    if (!Finite(displacement)) {
        log.Warning("CharacterController::Move on '" + cc.GetObject().Name() +
                    "': non-finite displacement ignored");
        return cc.m_flags;
    }
    if (!st.inWorld || !st.object) {
        log.Warning("CharacterController::Move on '" + cc.GetObject().Name() + "': not in the physics world");
        return cc.m_flags;
    }
    Impl& impl = *m_impl;
    Transform& t = cc.GetTransform();
    const Vec3 centerOffset = t.Rotation() * (cc.center * t.WorldScale());
    const Vec3 start = t.Position() + centerOffset;
    const HitFilter filter{impl.layerMasks[cc.GetObject().Layer()], false, st.object.get()};
    CapsuleMove move(impl.world, *static_cast<btConvexShape*>(st.shape.get()), cc, filter, start,
                     displacement);
    const float lift = move.Walking() ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    if (!move.Attempt(lift)) move.Attempt(0);

    // Place the capsule and its object.
    const Vec3 pos = move.Position();
    t.SetPosition(pos - centerOffset);
    st.poseVersion = t.FreshPoseVersion();
    st.object->setWorldTransform(physics_detail::ColliderWorldPose(cc, st));
    impl.world.updateSingleAabb(st.object.get());

    const float dt = m_runtime.GetTime().Delta();
    cc.m_velocity = dt > 0 ? (pos - start) / dt : Vec3(0);
    cc.m_flags = move.Flags();
    cc.m_grounded = (move.Flags() & kCollidedBelow) != 0;
    ReportTouches(m_runtime, cc, move, displacement);
    return move.Flags();
}

}  // namespace engine
