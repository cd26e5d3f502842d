// Colliders: the shapes a scene object takes part in physics with. A collider
// joins the physics world while it runs (enabled, object active) and leaves it
// when it stops or is destroyed. It belongs to the nearest rigid body on its
// own object or an ancestor (its attached body); without one it is static and
// follows its transform. A trigger collider never blocks: it reports the
// colliders that pass through it. Shape fields changed at run time take
// effect after Refresh().
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"
#include "engine/render/mesh.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
class Log;

namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0};  // shape centre in the object's own axes

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

    // The body this collider moves with, or null.
    RigidBody* AttachedBody() const;
    // World-space box around the shape; empty (zero extents at the object) when not in the world.
    Bounds GetBounds() const;
    bool InWorld() const;
    void SetTrigger(bool trigger);
    // Rebuilds the shape from the current fields.
    void Refresh();

    static void Describe(ClassBuilder<Collider>& c);

    // Builds the Bullet shape for the given world scale; null (with a log
    // line) when the settings cannot make one. For the physics world only.
    virtual btCollisionShape* BuildShape(Vec3 scale, physics_detail::ColliderState& state, Log& log) = 0;
    // True for shapes that can only be static (concave meshes, height fields).
    virtual bool StaticOnly() const { return false; }

    // Bullet-side state, for the physics folder only.
    physics_detail::ColliderState* State() const { return m_state.get(); }

private:
    std::unique_ptr<physics_detail::ColliderState> m_state;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    btCollisionShape* BuildShape(Vec3 scale, physics_detail::ColliderState& state, Log& log) override;
    static void Describe(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    btCollisionShape* BuildShape(Vec3 scale, physics_detail::ColliderState& state, Log& log) override;
    static void Describe(ClassBuilder<SphereCollider>& c);
};

// A capsule along one of the object's axes (0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    btCollisionShape* BuildShape(Vec3 scale, physics_detail::ColliderState& state, Log& log) override;
    static void Describe(ClassBuilder<CapsuleCollider>& c);
};

// Triangle mesh, from a mesh asset (the one its renderer draws, or one of
// its own) with its sub-meshes: a hit reports the triangle's index into the
// mesh's whole index list and the sub-mesh it is in. Concave meshes are
// static only (on a moving body they are used as their convex hull, with a
// warning); convex ones use the hull of the vertices.
class MeshCollider : public Collider {
public:
    Ref<Mesh> mesh;
    bool convex = false;
    btCollisionShape* BuildShape(Vec3 scale, physics_detail::ColliderState& state, Log& log) override;
    bool StaticOnly() const override { return !convex; }
    static void Describe(ClassBuilder<MeshCollider>& c);
};

// Height field over the object's x/z plane from (0, 0) to (size.x, size.z):
// heights are metres, row-major with samplesX per row and samplesZ rows;
// size is (x extent, z extent).
class TerrainCollider : public Collider {
public:
    std::vector<float> heights;
    int samplesX = 0;
    int samplesZ = 0;
    Vec2 size{1, 1};
    btCollisionShape* BuildShape(Vec3 scale, physics_detail::ColliderState& state, Log& log) override;
    bool StaticOnly() const override { return true; }
    static void Describe(ClassBuilder<TerrainCollider>& c);
};

}  // namespace engine
