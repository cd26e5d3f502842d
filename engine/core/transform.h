// Transform: an object's pose and its place in the hierarchy. Local
// position, rotation and scale are stored; the world matrix, rotation and
// scale are composed from the parents once and cached until this transform
// or one above it changes (the inverse matrix too, on first use). A change
// marks the subtree below stale; a read refreshes only the stale part of
// the chain above it. Reading the pose (position, rotation, scale) does not
// build the whole matrix: that waits for a matrix read or a child's refresh.
//
// A pose that is not finite (a position, rotation or scale with an infinite
// or not-a-number part) is refused: the transform keeps what it had and logs
// one line, and stays silent about that part until it takes a finite value
// again, so that one bad frame neither poisons the rest nor floods the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class ObjectTree;
class SceneObject;

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vec3 Position() const {
        RefreshPose();
        return Vec3(m_world[3]);
    }
    void SetPosition(Vec3 p);
    Quat Rotation() const {
        RefreshPose();
        return m_worldRotation;
    }
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s);
    // World scale as far as a scale can describe it (ignores skew).
    Vec3 WorldScale() const {
        RefreshPose();
        return m_worldScale;
    }

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    // Turns so that forward points along `direction` (up kept as close to `up` as possible).
    void SetForward(Vec3 direction);

    // Turns forward towards a world point, keeping up close to worldUp.
    void LookAt(Vec3 worldPoint, Vec3 worldUp = kUp);
    void LookAt(const Transform& target, Vec3 worldUp = kUp) { LookAt(target.Position(), worldUp); }
    // Euler rotation (z, then x, then y) in own axes or world axes.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 delta, Space space = Space::Self);

    Vec3 ToWorldPoint(Vec3 local) const;
    Vec3 ToLocalPoint(Vec3 world) const;
    Vec3 ToWorldDirection(Vec3 local) const;
    Vec3 ToLocalDirection(Vec3 world) const;
    Vec3 ToWorldVector(Vec3 local) const;
    const Mat4& LocalToWorld() const;
    const Mat4& WorldToLocal() const;

    // --- Hierarchy.
    Transform* Parent() const { return m_parent; }
    // Re-parents; with keepWorldPose the world position, rotation and scale stay.
    // A parent that is this transform or below it is refused with an error line.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return m_children.size(); }
    Transform& Child(size_t i) const {
        ENGINE_ASSERT(i < m_children.size(), "Transform::Child index out of range");
        return *m_children[i];
    }
    // Direct child by name, or a path "a/b/c"; null when missing.
    Transform* Find(std::string_view nameOrPath) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Bumps whenever this transform's world pose may have changed (for
    // systems that mirror poses, such as physics). It bumps once per change
    // of a fresh pose: read it after a pose read (Position(), Rotation(),
    // WorldScale(), LocalToWorld()), or take FreshPoseVersion(), to see the
    // next change.
    uint64_t PoseVersion() const { return m_version; }
    // Brings the cached pose up to date and returns the version: the next change bumps it.
    uint64_t FreshPoseVersion() const;
    // For mirrors that move many roots at once (the physics write-back): sets
    // a root's finite position and its rotation, already normalised twice as
    // the world setters do, and leaves the pose fresh; returns its version.
    // The same bits as SetPositionAndRotation followed by FreshPoseVersion.
    // Only for a root and finite values: the caller checks.
    uint64_t SetFreshRootPose(Vec3 p, Quat unit);
    // Bumps whenever the chain of ancestors changes: this transform or one
    // above it gets another parent (or none). Components added to or removed
    // from the ancestors do not bump it. For systems that cache what they
    // found up the chain (the body a collider belongs to).
    uint64_t HierarchyVersion() const { return m_hierarchyVersion; }

    static void Describe(ClassBuilder<Transform>& c);

private:
    friend class SceneObject;
    friend class Runtime;
    friend class ObjectTree;
    friend ObjectTree CopyTree(const SceneObject&);
    // What a change touched of this transform's own pose: its origin (a
    // move), its turn (world rotation and scale), or all of it.
    enum class Change { Origin, Turn, All };
    void MarkDirty(Change change = Change::All);
    // Recompose the cached world values if they are stale: the pose (origin,
    // rotation, scale), or the whole matrix (which needs the pose first).
    void RefreshPose() const {
        if (m_dirty) RecomposePose();
    }
    void RecomposePose() const;
    void RefreshMatrix() const;
    void BumpHierarchyVersion();
    void DetachFromParent();
    // Bits of m_refused: the parts whose last value was refused.
    enum RefusedPart : uint8_t { kPositionRefused = 1, kRotationRefused = 2, kScaleRefused = 4 };
    // Takes a finite part's value again (clears its refused bit).
    void Accepted(RefusedPart part) { m_refused &= static_cast<uint8_t>(~part); }
    // Logs the first refusal of a part in a row; the caller keeps the old value.
    void Refuse(RefusedPart part, const char* what, const std::string& value, const std::string& kept);

    Vec3 m_localPosition{0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Mat4 m_world{1};
    mutable Mat4 m_worldInverse{1};
    mutable Quat m_worldRotation{1, 0, 0, 0};
    mutable Vec3 m_worldScale{1};
    mutable bool m_dirty = true;        // the pose; implies the flags below, and every descendant dirty
    mutable bool m_basisDirty = true;   // the matrix's first three columns; implies every descendant dirty
    mutable bool m_turnDirty = true;    // the world rotation and scale (when m_dirty)
    mutable bool m_originDirty = true;  // the matrix's last column (when m_dirty)
    mutable bool m_inverseDirty = true;
    uint8_t m_refused = 0;
    uint64_t m_version = 0;
    uint64_t m_hierarchyVersion = 0;
};

}  // namespace engine
