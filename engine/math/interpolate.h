// Interpolation, smoothing and stepping helpers. Interpolation factors are
// clamped to [0, 1]; the smoothing functions are critically damped springs
// that keep a speed state between calls (the caller owns the state).
#pragma once

#include <limits>

#include "engine/math/types.h"

namespace engine::math {

inline float Clamp01(float t) {
    return t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
}
float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
// Interpolates angles in degrees the short way round.
float LerpAngle(float a, float b, float t);
// Component-wise interpolation of the shorter arc, then normalised. (Inline:
// the zombies' chase calls it for every zombie in every frame.)
inline Quat Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    const Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : IdentityRotation();
}
Quat Slerp(Quat a, Quat b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float Unlerp(float a, float b, float value);

// Shortest signed difference b - a between two angles in degrees, in (-180, 180].
float AngleDifference(float a, float b);
float StepTowards(float current, float target, float maxDelta);
Vec3 StepTowards(Vec3 current, Vec3 target, float maxDelta);
float StepTowardsAngle(float current, float target, float maxDelta);

// Critically damped smoothing towards target over roughly smoothTime seconds.
// `speed` is the caller's state; deltaTime is the step to advance.
float Damp(float current, float target, float& speed, float smoothTime, float deltaTime,
           float maxSpeed = std::numeric_limits<float>::infinity());
float DampAngle(float current, float target, float& speed, float smoothTime, float deltaTime,
                float maxSpeed = std::numeric_limits<float>::infinity());
Vec3 Damp(Vec3 current, Vec3 target, Vec3& speed, float smoothTime, float deltaTime,
          float maxSpeed = std::numeric_limits<float>::infinity());

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundToInt(float v);
float Round(float v);
// Repeats t in [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);

}  // namespace engine::math
