/*
 * Builds, decomposes, compares and steps rotations held as unit quaternions, with angles in
 * degrees outside and radians inside. Euler and EulerAngles rely on the same order, Ry * Rx * Rz,
 * so they must change together. RotateTowards measures the gap with Angle and slerps by the
 * allowed fraction of it.
 */
#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

namespace engine::math {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;  // fmod of a tiny negative can round up to 360
    return r;
}

}  // namespace

Quat Euler(Vec3 d) {
    const Quat qx = glm::angleAxis(d.x * kDegToRad, kRight);
    const Quat qy = glm::angleAxis(d.y * kDegToRad, kUp);
    const Quat qz = glm::angleAxis(d.z * kDegToRad, kForward);
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerAngles(Quat q) {
    // Rotation matrix of q = Ry * Rx * Rz; decompose for that order.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; element (row 1, col 2) is -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x, y, z;
    // Beyond about 89.7 degrees of pitch cos(x) nears 0, and both atan2 calls below would work on
    // little but rounding noise.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With z fixed at 0 the first matrix column is (cos y, 0, -sin y), which yields y
        // directly.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (!(len > 1e-8f)) return IdentityRotation();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (!(lf > 1e-8f) || !(lt > 1e-8f)) return IdentityRotation();
    const Vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return IdentityRotation();
    // Opposite directions have no usable cross product, so the half turn goes about an axis
    // perpendicular to `a`, taken from kUp when `a` lies along kRight.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vec3 axis = glm::cross(a, b);
    // (1 + cos, sin * axis) points the same way as the half-angle quaternion, so normalising
    // finishes it: at 90 degrees w becomes 0.707, the cosine of 45.
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

float Angle(Vec3 a, Vec3 b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    const float unsignedAngle = Angle(a, b);
    const float s = glm::dot(axis, glm::cross(a, b));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Angle reports gaps under about 0.16 degrees as 0; returning here also avoids dividing by
    // zero.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and 30 allowed, t is 1/3.
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace engine::math
