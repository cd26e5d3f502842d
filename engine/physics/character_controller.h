// CharacterController: a capsule moved by explicit displacements rather than
// by the simulation. Move() sweeps the capsule through the world and slides
// it along what it meets, climbs ledges up to stepOffset and treats surfaces
// steeper than slopeLimit as walls. It is a collider (it blocks bodies and
// enters trigger volumes) but never a rigid body. Each collider touched during
// a move is reported once per move: to Touched and to every
// component on the object that implements ControllerHitHandler.
#pragma once

#include <array>
#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

class CharacterController;

enum ControllerFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 moveDirection{0};
    float moveLength = 0;
};

class ControllerHitHandler {
public:
    virtual ~ControllerHitHandler() = default;
    virtual void ControllerHit(const engine::ControllerHit& hit) = 0;
};

class CharacterController : public Collider {
public:
    float height = 2;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;    // degrees
    float skinWidth = 0.02f;  // gap kept to every surface

    // Moves by `displacement` (metres, world axes); returns ControllerFlags.
    uint32_t Move(Vec3 displacement);
    bool IsGrounded() const { return m_grounded; }
    // Velocity of the last move (its displacement over the time step it ran in).
    Vec3 Velocity() const { return m_velocity; }
    uint32_t CollisionFlags() const { return m_flags; }

    void SetHeight(float h);
    void SetRadius(float r);
    void SetCenter(Vec3 c);
    // Changes height and centre together, in place: the capsule keeps its
    // place in the world and its contacts (a trigger it is inside reports no
    // leave), and nothing is allocated. For shapes that change every frame,
    // such as a crouch.
    void SetHeightAndCenter(float h, Vec3 c);

    // Called for each collider touched during a move, before the handlers.
    virtual void Touched(const engine::ControllerHit&) {}

    btCollisionShape* BuildShape(Vec3 scale, physics_detail::ColliderState& state, Log& log) override;
    static void Describe(ClassBuilder<CharacterController>& c);

private:
    friend class PhysicsWorld;
    Vec3 m_velocity{0};
    uint32_t m_flags = 0;
    bool m_grounded = false;
};

}  // namespace engine
