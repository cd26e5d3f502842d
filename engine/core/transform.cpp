#include "engine/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/format.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

std::string FormatQuat(Quat q) {
    return "(" + FormatFloat(q.x) + ", " + FormatFloat(q.y) + ", " + FormatFloat(q.z) + ", " +
           FormatFloat(q.w) + ")";
}

}  // namespace

void Transform::Describe(ClassBuilder<Transform>& c) {
    c.Name("Transform");
    c.Field("localPosition", &Transform::m_localPosition);
    c.Field("localRotation", &Transform::m_localRotation);
    c.Field("localScale", &Transform::m_localScale);
}

void Transform::MarkDirty(Change change) {
    // What of this transform's own pose is stale (its children's is all stale).
    if (change != Change::Origin) m_turnDirty = true;
    if (change != Change::Turn) m_originDirty = true;
    if (m_dirty) return;  // a dirty transform's descendants are dirty already
    m_dirty = true;
    m_basisDirty = true;
    m_inverseDirty = true;
    ++m_version;
    for (Transform* c : m_children) c->MarkDirty(Change::All);
}

uint64_t Transform::FreshPoseVersion() const {
    RefreshPose();
    return m_version;
}

namespace {

// Whether every value is finite (an overflowing sum only costs the shortcut below).
bool FinitePose(Vec3 p, Quat q) {
    return std::isfinite(p.x + p.y + p.z + q.w + q.x + q.y + q.z);
}

}  // namespace

// The world origin is the last column of parent * translate * rotate * scale.
// For finite values that column takes nothing from the rotation or the
// scale: the local product's last column is the local position (with -0 read
// as +0, which is what adding 0 does), so the parent's matrix times it gives
// the same bits as the whole product, for a fraction of the work. Likewise
// the world rotation and scale take nothing from the position. So a move
// leaves the turn as it was, and a turn or a rescale leaves the origin.
void Transform::RecomposePose() const {
    if (m_parent) m_parent->RefreshMatrix();
    if (m_turnDirty) {
        m_worldRotation =
            m_parent ? glm::normalize(m_parent->m_worldRotation * m_localRotation) : m_localRotation;
        m_worldScale = m_parent ? m_parent->m_worldScale * m_localScale : m_localScale;
        m_turnDirty = false;
    }
    m_dirty = false;
    if (!FinitePose(m_localPosition, m_localRotation)) {
        RefreshMatrix();  // the whole product says where the NaNs go; the origin stays stale
        return;
    }
    if (!m_originDirty) return;
    const Vec4 origin(m_localPosition + Vec3(0.0f), 1.0f);
    if (m_parent) {
        const Mat4& p = m_parent->m_world;
        m_world[3] = p[0] * origin[0] + p[1] * origin[1] + p[2] * origin[2] + p[3] * origin[3];
    } else {
        m_world[3] = origin;
    }
    m_originDirty = false;
}

void Transform::RefreshMatrix() const {
    RefreshPose();
    if (!m_basisDirty) return;
    const Mat4 local = glm::translate(Mat4(1), m_localPosition) * glm::mat4_cast(m_localRotation) *
                       glm::scale(Mat4(1), m_localScale);
    m_world = m_parent ? m_parent->m_world * local : local;
    m_basisDirty = false;
}

const Mat4& Transform::LocalToWorld() const {
    RefreshMatrix();
    return m_world;
}

const Mat4& Transform::WorldToLocal() const {
    if (m_inverseDirty) {
        m_worldInverse = glm::inverse(LocalToWorld());
        m_inverseDirty = false;
    }
    return m_worldInverse;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_parent ? Vec3(m_parent->WorldToLocal() * Vec4(p, 1)) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(m_parent ? glm::normalize(math::Inverse(m_parent->Rotation()) * q) : glm::normalize(q));
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (m_parent) {
        SetPosition(p);
        SetRotation(q);
        return;
    }
    // A root's world pose is its local one: one check and one invalidation for
    // both (the physics write-back sets every moving body this way each step).
    // Normalised twice, as SetRotation and SetLocalRotation do, so the bits
    // are the same either way.
    const Quat unit = glm::normalize(glm::normalize(q));
    if (!Finite(p) || !Finite(unit)) {
        SetLocalPosition(p);
        SetLocalRotation(glm::normalize(q));
        return;
    }
    Accepted(kPositionRefused);
    Accepted(kRotationRefused);
    m_localPosition = p;
    m_localRotation = unit;
    MarkDirty(Change::All);
}

uint64_t Transform::SetFreshRootPose(Vec3 p, Quat unit) {
    ENGINE_ASSERT(!m_parent, "SetFreshRootPose on a child");
    Accepted(kPositionRefused);
    Accepted(kRotationRefused);
    m_localPosition = p;
    m_localRotation = unit;
    MarkDirty(Change::All);
    // What RecomposePose makes of a root's finite pose.
    m_worldRotation = unit;
    m_worldScale = m_localScale;
    m_world[3] = Vec4(p + Vec3(0.0f), 1.0f);
    m_turnDirty = m_originDirty = m_dirty = false;
    return m_version;
}

Vec3 Transform::EulerAngles() const {
    return math::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(Vec3 d) {
    SetRotation(math::Euler(d));
}
Vec3 Transform::LocalEulerAngles() const {
    return math::EulerAngles(m_localRotation);
}
void Transform::SetLocalEulerAngles(Vec3 d) {
    SetLocalRotation(math::Euler(d));
}

void Transform::SetLocalPosition(Vec3 p) {
    if (!Finite(p)) return Refuse(kPositionRefused, "position", FormatVec(p), FormatVec(m_localPosition));
    Accepted(kPositionRefused);
    m_localPosition = p;
    MarkDirty(Change::Origin);
}
void Transform::SetLocalRotation(Quat q) {
    const Quat unit = glm::normalize(q);
    if (!Finite(unit))
        return Refuse(kRotationRefused, "rotation", FormatQuat(q), FormatQuat(m_localRotation));
    Accepted(kRotationRefused);
    m_localRotation = unit;
    MarkDirty(Change::Turn);
}
void Transform::SetLocalScale(Vec3 s) {
    if (!Finite(s)) return Refuse(kScaleRefused, "scale", FormatVec(s), FormatVec(m_localScale));
    Accepted(kScaleRefused);
    m_localScale = s;
    MarkDirty(Change::Turn);
}

void Transform::Refuse(RefusedPart part, const char* what, const std::string& value,
                       const std::string& kept) {
    if (m_refused & part) return;
    m_refused |= part;
    Runtime* rt = GetObject().GetRuntime();
    if (!rt) rt = Runtime::Current();
    if (rt)
        rt->GetLog().Warning("Transform of '" + GetObject().Name() + "': the " + what + " " + value +
                             " is not finite; it keeps " + kept);
}

Vec3 Transform::Forward() const {
    return Rotation() * kForward;
}
Vec3 Transform::Right() const {
    return Rotation() * kRight;
}
Vec3 Transform::Up() const {
    return Rotation() * kUp;
}
void Transform::SetForward(Vec3 d) {
    // A look rotation makes no direction into no turn: refused here, before it hides.
    if (!Finite(d)) return Refuse(kRotationRefused, "forward", FormatVec(d), FormatQuat(m_localRotation));
    SetRotation(math::LookRotation(d, kUp));
}

void Transform::LookAt(Vec3 point, Vec3 up) {
    const Vec3 d = point - Position();
    if (!Finite(d) || !Finite(up))
        return Refuse(kRotationRefused, "look direction", FormatVec(d), FormatQuat(m_localRotation));
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(Vec3 euler, Space space) {
    const Quat r = math::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * math::AngleAxis(degrees, axis));
    else
        SetRotation(math::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat r = math::AngleAxis(degrees, axis);
    const Vec3 p = point + r * (Position() - point);
    // One motion: a turn that cannot place the transform does not turn it either.
    if (!Finite(p)) return Refuse(kPositionRefused, "position", FormatVec(p), FormatVec(m_localPosition));
    SetPosition(p);
    SetRotation(r * Rotation());
}

void Transform::Translate(Vec3 d, Space space) {
    SetPosition(Position() + (space == Space::Self ? ToWorldDirection(d) : d));
}

Vec3 Transform::ToWorldPoint(Vec3 p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1));
}
Vec3 Transform::ToLocalPoint(Vec3 p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1));
}
Vec3 Transform::ToWorldDirection(Vec3 d) const {
    return Rotation() * d;
}
Vec3 Transform::ToLocalDirection(Vec3 d) const {
    return math::Inverse(Rotation()) * d;
}
Vec3 Transform::ToWorldVector(Vec3 v) const {
    return Vec3(LocalToWorld() * Vec4(v, 0));
}

void Transform::BumpHierarchyVersion() {
    ++m_hierarchyVersion;
    for (Transform* c : m_children) c->BumpHierarchyVersion();
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        if (Runtime* rt = GetObject().GetRuntime())
            rt->GetLog().Error("Cannot make '" + parent->GetObject().Name() +
                               "' the parent of its own ancestor '" + GetObject().Name() + "'");
        return;
    }
    // The world pose is only needed when it is to be kept.
    const Vec3 wp = keepWorldPose ? Position() : Vec3(0);
    const Quat wr = keepWorldPose ? Rotation() : Quat(1, 0, 0, 0);
    const Vec3 ws = keepWorldPose ? WorldScale() : Vec3(1);
    DetachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    BumpHierarchyVersion();
    m_dirty = false;  // force the walk below to mark the whole subtree
    MarkDirty();
    if (keepWorldPose) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = parent ? parent->WorldScale() : Vec3(1);
        const Vec3 local(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
        // Under a parent scaled nearly to nothing the scale would be infinite: it is refused.
        if (Finite(local))
            m_localScale = local;
        else
            Refuse(kScaleRefused, "scale", FormatVec(local), FormatVec(m_localScale));
        m_dirty = false;
        MarkDirty();
    }
    if (GetObject().IsLive()) GetObject().RefreshActivation();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->m_children)
            if (c->GetObject().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    std::erase(s, this);
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

}  // namespace engine
