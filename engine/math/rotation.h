// Rotation helpers with the engine's conventions: Euler angles are applied
// z first, then x, then y (roll, pitch, yaw) and read back each in [0, 360).
#pragma once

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
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives identity; a forward parallel to up picks a stable up.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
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
// Rotation applied to a vector.
inline Vec3 Rotate(Quat q, Vec3 v) {
    return q * v;
}
// Inverse of a unit rotation.
inline Quat Inverse(Quat q) {
    return glm::conjugate(q);
}

}  // namespace engine::math
