/*
 * Blends, wraps, steps and smooths floats, vectors, colours and angles in degrees. The angle
 * functions take the short signed turn from AngleDifference, which rests on Repeat, and add it to
 * the starting angle, so a result can leave [0, 360). No state is kept here: Damp updates the
 * caller's speed, which must be handed back on the next step.
 */
#include "engine/math/interpolate.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// From 350 to 10 with t 0.5 the turn is 20, giving 360 rather than 0.
float LerpAngle(float a, float b, float t) {
    return a + AngleDifference(a, b) * Clamp01(t);
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Unlerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    // The negated test catches a NaN length as well as zero and negative ones.
    if (!(length > 0)) return 0.0f;
    // Using floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp
    // absorbs rounding at the ends.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // One period is up and back, hence twice the length: 5 with length 3 gives 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

float AngleDifference(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20; exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float StepTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 StepTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test matters when maxDelta is negative, where it prevents a division by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float StepTowardsAngle(float current, float target, float maxDelta) {
    const float delta = AngleDifference(current, target);
    // Within reach the target is returned as given: 350 towards 10 gives 10 for a step of 30, but
    // 365 for a step of 15.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return StepTowards(current, current + delta, maxDelta);
}

float Damp(float current, float target, float& speed, float smoothTime, float deltaTime, float maxSpeed) {
    // Critically damped spring, integrated with the usual rational approximation of exp.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits its speed. The default infinite
    // maxSpeed leaves the distance unchanged.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    // The spring now aims at the nearer, limited target; originalTarget stays for the overshoot
    // test.
    target = current - change;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        speed = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float DampAngle(float current, float target, float& speed, float smoothTime, float deltaTime,
                float maxSpeed) {
    // Moves the target to the equivalent angle nearest current, so 350 towards 10 becomes 350
    // towards 370.
    target = current + AngleDifference(current, target);
    return Damp(current, target, speed, smoothTime, deltaTime, maxSpeed);
}

Vec3 Damp(Vec3 current, Vec3 target, Vec3& speed, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const Vec3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Shortens the whole vector instead of each component, so the direction is kept.
    if (len > maxChange) change = change / len * maxChange;
    target = current - change;
    const Vec3 temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * exp;
    Vec3 output = target + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target as seen from current.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        speed = Vec3(0);
    }
    return output;
}

float Round(float v) {
    return std::nearbyint(v);
}
int RoundToInt(float v) {
    // The rounded value must fit in an int, or the cast is undefined.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace engine::math
