// Rotation helpers with the engine's conventions: Euler angles are applied
// z first, then x, then y (roll, pitch, yaw) and read back each in [0, 360).
#pragma once

#include <cmath>

#include "engine/math/types.h"

namespace engine::math {

// Rotation from Euler angles in degrees (z applied first, then x, then y).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
// Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(Quat q);
// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);

// Shortest rotation taking direction `from` to direction `to`.
Quat FromToRotation(Vec3 from, Vec3 to);
// Angle in degrees between two rotations, in [0, 180].
float Angle(Quat a, Quat b);
// Angle in degrees between two directions, in [0, 180].
float Angle(Vec3 a, Vec3 b);
// Signed angle in degrees from a to b about axis.
float SignedAngle(Vec3 a, Vec3 b, Vec3 axis);
// Rotates `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

namespace detail {

// The rotation whose axes are right, up and forward (orthonormal), taking
// the largest of 4w^2 - 1, 4x^2 - 1, ... first for precision. The same
// arithmetic in the same order as glm::quat_cast on the basis matrix, so
// the bits are the same, without the matrix.
inline Quat QuaternionOfBasis(Vec3 r, Vec3 u, Vec3 f) {
    const float fourX = r.x - u.y - f.z;
    const float fourY = u.y - r.x - f.z;
    const float fourZ = f.z - r.x - u.y;
    const float fourW = r.x + u.y + f.z;
    int biggest = 0;
    float fourBiggest = fourW;
    if (fourX > fourBiggest) {
        fourBiggest = fourX;
        biggest = 1;
    }
    if (fourY > fourBiggest) {
        fourBiggest = fourY;
        biggest = 2;
    }
    if (fourZ > fourBiggest) {
        fourBiggest = fourZ;
        biggest = 3;
    }
    const float value = std::sqrt(fourBiggest + 1.0f) * 0.5f;
    const float mult = 0.25f / value;
    switch (biggest) {
        case 0:
            return Quat(value, (u.z - f.y) * mult, (f.x - r.z) * mult, (r.y - u.x) * mult);
        case 1:
            return Quat((u.z - f.y) * mult, value, (r.y + u.x) * mult, (f.x + r.z) * mult);
        case 2:
            return Quat((f.x - r.z) * mult, (r.y + u.x) * mult, value, (u.z + f.y) * mult);
        default:
            return Quat((r.y - u.x) * mult, (f.x + r.z) * mult, (u.z + f.y) * mult, value);
    }
}

}  // namespace detail

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives identity; a forward parallel to up picks a stable up.
// (Inline: the zombies' chase calls it for every zombie in every frame.)
inline Quat LookRotation(Vec3 forward, Vec3 up = kUp) {
    const float flen = glm::length(forward);
    if (!(flen > 1e-8f)) return IdentityRotation();
    const Vec3 f = forward / flen;
    Vec3 r = glm::cross(up, f);
    // One square root for both the length test and the normalising (glm's
    // normalize is r * (1 / sqrt(dot(r, r))), so the bits are the same).
    const float rlen = std::sqrt(glm::dot(r, r));
    if (rlen < 1e-6f) {
        // Forward parallel to up: any up perpendicular to forward will do; pick one steadily.
        r = glm::cross(std::abs(f.y) < 0.999f ? kUp : kForward, f);
        if (glm::length(r) < 1e-6f) r = kRight;
        r = glm::normalize(r);
    } else {
        r = r * (1.0f / rlen);
    }
    return glm::normalize(detail::QuaternionOfBasis(r, glm::cross(f, r), f));
}

// Rotation applied to a vector.
inline Vec3 Rotate(Quat q, Vec3 v) {
    return q * v;
}
// Inverse of a unit rotation.
inline Quat Inverse(Quat q) {
    return glm::conjugate(q);
}

}  // namespace engine::math
