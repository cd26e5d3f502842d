// Transform: an object's pose and its place in the hierarchy. Local
// position, rotation and scale are stored; world values are composed from
// the parents and cached until something above changes.
#pragma once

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
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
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
    Vec3 WorldScale() const;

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
    Mat4 WorldToLocal() const;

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
    // systems that mirror poses, such as physics).
    uint64_t PoseVersion() const;

    static void Describe(ClassBuilder<Transform>& c);

private:
    friend class SceneObject;
    friend class Runtime;
    friend class ObjectTree;
    friend ObjectTree CopyTree(const SceneObject&);
    void MarkDirty();
    void DetachFromParent();

    Vec3 m_localPosition{0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Mat4 m_world{1};
    mutable bool m_dirty = true;
    uint64_t m_version = 0;
};

}  // namespace engine
