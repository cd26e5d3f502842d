/*
 * Ties colliders to the physics world and turns their fields into Bullet shapes. Enabling adds a
 * collider to PhysicsWorld and disabling removes it; a change to a live one goes through Refresh,
 * which does both so that the fields are read anew. Each BuildShape takes the world scale, checks
 * its input and returns a new shape, or logs an error and returns null. Mesh and terrain shapes
 * point into buffers kept in ColliderState, so those buffers must outlive the shape and stay
 * unmoved.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::ColliderState;

Collider::Collider() : m_state(std::make_unique<ColliderState>()) {}
// Defined here because destroying the state needs the full ColliderState type from
// bullet_internal.h.
Collider::~Collider() = default;

void Collider::Enabled() {
    GetRuntime().GetService<PhysicsWorld>().AddCollider(*this);
}

void Collider::Disabled() {
    // FindService may return null, in which case there is nothing to leave.
    if (auto* w = GetRuntime().FindService<PhysicsWorld>()) w->RemoveCollider(*this);
}

void Collider::Destroyed() {
    Disabled();
}

namespace {
// A collider marked pending has not joined yet. Flushing first lets the getters below answer from
// the settled state, so even these const calls can make the world do its queued work.
void FlushWorld(const Collider& c) {
    if (c.State()->pending)
        if (auto* w = c.GetRuntime().FindService<PhysicsWorld>()) w->Flush();
}
}  // namespace

RigidBody* Collider::AttachedBody() const {
    FlushWorld(*this);
    return m_state->inWorld ? m_state->attachedBody : nullptr;
}

bool Collider::InWorld() const {
    FlushWorld(*this);
    return m_state->inWorld;
}

// World-space box of the shape at its current Bullet pose. A collider that is out of the world or
// has no shape gives a box of zero size at its transform's position.
Bounds Collider::GetBounds() const {
    FlushWorld(*this);
    const ColliderState& st = *m_state;
    if (!st.inWorld || !st.shape) return Bounds{GetTransform().Position(), Vec3(0)};
    btTransform pose;
    if (st.object) {
        pose = st.object->getWorldTransform();
    } else if (st.body) {
        // A collider that is part of a body has no object of its own, so its pose is the body's
        // pose times its place in the body's frame.
        pose = st.body->State()->rb->getWorldTransform() * st.local;
    } else {
        return Bounds{GetTransform().Position(), Vec3(0)};
    }
    btVector3 lo, hi;
    st.shape->getAabb(pose, lo, hi);
    // Bounds takes a centre and half extents: corners (-1, 0, -1) and (1, 4, 1) give (0, 2, 0) and
    // (1, 2, 1).
    return Bounds{FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    Refresh();
}

void Collider::Refresh() {
    if (!m_state->inWorld) return;  // a collider still waiting to join reads its fields when it does
    if (auto* w = GetRuntime().FindService<PhysicsWorld>()) {
        w->RemoveCollider(*this);
        w->AddCollider(*this);
    }
}

void Collider::Describe(ClassBuilder<Collider>& c) {
    c.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

namespace {

// NaN fails the comparison and infinity fails isfinite, so one test covers both.
bool Positive(float v) {
    return v > 0 && std::isfinite(v);
}

std::string Where(const Collider& c) {
    return c.ClassName() + " on '" + c.GetObject().Name() + "'";
}

}  // namespace

btCollisionShape* BoxCollider::BuildShape(Vec3 scale, ColliderState&, Log& log) {
    // Bullet boxes are given by half extents; abs keeps a mirrored (negative) scale usable.
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    if (!Positive(half.x) || !Positive(half.y) || !Positive(half.z)) {
        log.Error(Where(*this) + ": size must be above 0 on every axis; the collider is left out");
        return nullptr;
    }
    // The margin set below is a quarter of the thinnest half extent, at most 0.04. A wall 0.01
    // thick has a half extent of 0.005 and gets 0.00125; a unit cube would get 0.125 and is held
    // at 0.04.
    auto* box = new btBoxShape(ToBt(half));
    // The default margin would swallow thin boxes such as a 1 cm wall.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
    c.Inherit<Collider>();
    c.Field("size", &BoxCollider::size, FieldRule::Above(0));
}

btCollisionShape* SphereCollider::BuildShape(Vec3 scale, ColliderState&, Log& log) {
    const Vec3 s = glm::abs(scale);
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    const float r = radius * std::max({s.x, s.y, s.z});
    if (!Positive(r)) {
        log.Error(Where(*this) + ": radius must be above 0; the collider is left out");
        return nullptr;
    }
    return new btSphereShape(r);
}

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
    c.Inherit<Collider>();
    c.Field("radius", &SphereCollider::radius, FieldRule::Above(0));
}

btCollisionShape* CapsuleCollider::BuildShape(Vec3 scale, ColliderState&, Log& log) {
    const int axis = std::clamp(direction, 0, 2);
    if (axis != direction)
        log.Warning(Where(*this) + ": direction must be 0, 1 or 2; using " + std::to_string(axis));
    const Vec3 s = glm::abs(scale);
    // The radius follows the larger scale of the two axes across the capsule, and the height
    // follows the scale along it.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = radius * across;
    const float h = height * s[axis];
    // Only the radius must be positive. The height just has to be finite, since a short one ends
    // as a sphere below, but NaN would slip through std::max as 0.
    if (!Positive(r) || !std::isfinite(h)) {
        log.Error(Where(*this) + ": radius must be above 0; the collider is left out");
        return nullptr;
    }
    // Bullet wants the length between the cap centres. Radius 0.5 and height 2 at scale (2, 1, 1),
    // upright, give r = 1 and h = 2, so the cylinder is 0.
    const float cylinder = std::max(0.0f, h - 2 * r);
    if (axis == 0) return new btCapsuleShapeX(r, cylinder);
    if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& c) {
    c.Inherit<Collider>();
    c.Field("radius", &CapsuleCollider::radius, FieldRule::Above(0))
        .Field("height", &CapsuleCollider::height, FieldRule::AtLeast(0));
    c.Field("direction", &CapsuleCollider::direction, FieldRule::Between(0, 2));
}

btCollisionShape* MeshCollider::BuildShape(Vec3 scale, ColliderState& st, Log& log) {
    const Mesh* m = mesh.Get();
    if (!m || m->TriangleCount() == 0 || m->vertices.empty()) {
        log.Error(Where(*this) + ": the mesh has no triangles; the collider is left out");
        return nullptr;
    }
    // Bullet reads vertices through these indices without checking them, so a bad one must be
    // caught here. An empty sub-mesh passes and is skipped later.
    for (const auto& part : m->subMeshes)
        for (int i : part)
            if (i < 0 || static_cast<size_t>(i) >= m->vertices.size() || part.size() % 3 != 0) {
                log.Error(
                    Where(*this) + ": mesh '" + m->Name() +
                    "' has an index outside its vertices or a partial triangle; the collider is left out");
                return nullptr;
            }
    if (convex) {
        auto* hull = new btConvexHullShape();
        // Passing false puts off the bounding box update for each point; the single
        // recalcLocalAabb after the loop replaces them. The hull copies its points, so this branch
        // needs nothing from the state.
        for (const Vec3& v : m->vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    // The vertex array stores bare pointers into points and indices. Both must be filled before
    // the parts are set up and not resized while the shape is in use.
    st.points.clear();
    for (const Vec3& v : m->vertices) st.points.push_back(ToBt(v * scale));
    st.indices = m->Triangles();
    st.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    st.subMeshFirstTriangle.clear();
    st.subMeshOfPart.clear();
    // One Bullet part per sub-mesh that has triangles; a hit's triangle index
    // counts over the whole list, empty sub-meshes included.
    size_t first = 0;
    // With sub-meshes of 6, 0 and 3 indices, parts 0 and 1 start at triangles 0 and 2 and map to
    // sub-meshes 0 and 2. This relies on Triangles() listing the sub-meshes in order.
    for (size_t sub = 0; sub < m->subMeshes.size(); ++sub) {
        const std::vector<int>& part = m->subMeshes[sub];
        if (!part.empty()) {
            btIndexedMesh im;
            im.m_numTriangles = static_cast<int>(part.size() / 3);
            im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(st.indices.data() + first);
            im.m_triangleIndexStride = 3 * sizeof(int);
            im.m_numVertices = static_cast<int>(st.points.size());
            im.m_vertexBase = reinterpret_cast<const unsigned char*>(st.points.data());
            // A btVector3 carries a fourth, padding component, so the stride is its full size
            // rather than three floats.
            im.m_vertexStride = sizeof(btVector3);
            im.m_indexType = PHY_INTEGER;
            im.m_vertexType = PHY_FLOAT;
            st.meshInterface->addIndexedMesh(im, PHY_INTEGER);
            st.subMeshFirstTriangle.push_back(static_cast<int>(first / 3));
            st.subMeshOfPart.push_back(static_cast<int>(sub));
        }
        first += part.size();
    }
    // The constructor builds the bounding volume tree from the mesh data at once, so the parts
    // have to be complete by now.
    return new btBvhTriangleMeshShape(st.meshInterface.get(), true);
}

void MeshCollider::Describe(ClassBuilder<MeshCollider>& c) {
    c.Inherit<Collider>();
    c.Field("mesh", &MeshCollider::mesh).Field("convex", &MeshCollider::convex);
    // An empty string means the fields are accepted. This only asks that a mesh is set; its
    // contents are checked in BuildShape.
    c.Validate([](const MeshCollider& m) {
        return m.mesh ? std::string() : std::string("field 'mesh': a mesh collider needs a mesh");
    });
}

btCollisionShape* TerrainCollider::BuildShape(Vec3 scale, ColliderState& st, Log& log) {
    // At least two samples a side keeps the divisions by samples - 1 below away from zero, and the
    // cast makes the product in size_t so that it cannot overflow an int.
    if (samplesX < 2 || samplesZ < 2 || heights.size() != static_cast<size_t>(samplesX) * samplesZ ||
        !Positive(size.x) || !Positive(size.y)) {
        log.Error(Where(*this) +
                  ": needs at least 2 x 2 samples, samplesX * samplesZ heights and a positive size; "
                  "the collider is left out");
        return nullptr;
    }
    // Bullet keeps a pointer to the heights instead of copying them, so the shape gets a copy that
    // later edits of the field do not touch.
    st.heights = heights;
    float lo = st.heights[0], hi = st.heights[0];
    for (float h : st.heights) {
        if (!std::isfinite(h)) {
            log.Error(Where(*this) + ": heights must be finite; the collider is left out");
            return nullptr;
        }
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    auto* field = new btHeightfieldTerrainShape(samplesX, samplesZ, st.heights.data(), 1.0f, lo, hi, 1,
                                                PHY_FLOAT, false);
    const Vec3 s = glm::abs(scale);
    // The field has a spacing of 1 between samples, so a side of 10 with 5 samples is scaled by 10
    // / 4 = 2.5. The y of size is the extent along Z; heights take only the transform's scale.
    field->setLocalScaling(btVector3(size.x / (samplesX - 1) * s.x, s.y, size.y / (samplesZ - 1) * s.z));
    // Bullet centres the field on its origin; the scene puts the origin at a corner.
    st.shapeOffset.setOrigin(btVector3(size.x * s.x * 0.5f, (lo + hi) * 0.5f * s.y, size.y * s.z * 0.5f));
    return field;
}

void TerrainCollider::Describe(ClassBuilder<TerrainCollider>& c) {
    c.Inherit<Collider>();
    constexpr int kMaxSamples = 4097;
    // The item limit equals the largest grid that the two sample limits allow.
    c.Field("heights", &TerrainCollider::heights, FieldRule::Items(size_t{kMaxSamples} * kMaxSamples));
    c.Field("samplesX", &TerrainCollider::samplesX, FieldRule::Between(0, kMaxSamples));
    c.Field("samplesZ", &TerrainCollider::samplesZ, FieldRule::Between(0, kMaxSamples));
    c.Field("size", &TerrainCollider::size, FieldRule::Above(0));
    c.Validate([](const TerrainCollider& t) {
        const size_t expected = static_cast<size_t>(t.samplesX) * static_cast<size_t>(t.samplesZ);
        // The sample counts are tested first, so a product wrapped by a negative count is never
        // compared.
        if (t.samplesX >= 2 && t.samplesZ >= 2 && t.heights.size() == expected) return std::string();
        return "fields 'samplesX', 'samplesZ', 'heights': expected at least 2 x 2 samples and samplesX * "
               "samplesZ heights, found " +
               std::to_string(t.samplesX) + " x " + std::to_string(t.samplesZ) + " and " +
               std::to_string(t.heights.size()) + " heights";
    });
}

ENGINE_REGISTER_CLASS(BoxCollider);
ENGINE_REGISTER_CLASS(SphereCollider);
ENGINE_REGISTER_CLASS(CapsuleCollider);
ENGINE_REGISTER_CLASS(MeshCollider);
ENGINE_REGISTER_CLASS(TerrainCollider);

}  // namespace engine
