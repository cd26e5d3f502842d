/*
 * Checks the engine's rotation, interpolation, random and number formatting functions against
 * hand-worked values, bounds and, for LookRotation, a second way of computing the same result.
 * Angles are in degrees throughout. Most rotation results are judged by where they take an axis or
 * by the angle between two rotations, with tolerances for float rounding, while LookRotation is
 * also held to exact bits. The random tests use fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/format.h"
#include "engine/math/interpolate.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"

using namespace engine;
using namespace engine::math;

namespace {

// The tolerance applies to each component by itself, not to the length of the difference.
void ExpectVecNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Rotation, AxesFollowTheEngineConventions) {
    // A positive turn about y takes forward towards right; a positive pitch looks down.
    ExpectVecNear(Euler(0, 90, 0) * kForward, kRight);
    ExpectVecNear(Euler(90, 0, 0) * kForward, Vec3(0, -1, 0));
    ExpectVecNear(Euler(0, 0, 90) * kRight, kUp);
    ExpectVecNear(AngleAxis(90, kUp) * kForward, kRight);
}

TEST(Rotation, EulerAnglesRoundTripAndReadBackInZeroTo360) {
    // Each row holds the angles put in and the angles expected back: -10 returns as 350 and 370 as
    // 10.
    const Vec3 cases[][2] = {
        {{10, 20, 30}, {10, 20, 30}},       {{-10, 0, 0}, {350, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},
        {{0, 370, 0}, {0, 10, 0}},          {{45, 135, -60}, {45, 135, 300}}, {{0, 0, 0}, {0, 0, 0}},
        {{-30, -45, -15}, {330, 315, 345}},
    };
    for (const auto& c : cases) {
        const Vec3 back = EulerAngles(Euler(c[0]));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectVecNear(back, c[1], 1e-2f);
        // The angles read back describe the same rotation.
        EXPECT_NEAR(Angle(Euler(back), Euler(c[0])), 0.0f, 0.05f);
    }
}

TEST(Rotation, EulerOrderIsRollThenPitchThenYaw) {
    const Quat q = Euler(30, 60, 45);
    // The rightmost factor acts first, so this rolls by 45, then pitches by 30 and last turns by
    // 60. Swapping factors gives another rotation.
    const Quat manual = AngleAxis(60, kUp) * AngleAxis(30, kRight) * AngleAxis(45, kForward);
    EXPECT_NEAR(Angle(q, manual), 0.0f, 0.05f);
}

TEST(Rotation, LookRotationPointsForwardWithUpKeptClose) {
    // These directions are not all unit length, so the check normalises them. The fourth points
    // almost straight down, where its cross product with up is close to zero.
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.01f}, {-3, 0.5f, 2}};
    for (Vec3 d : dirs) {
        const Quat q = LookRotation(d);
        ExpectVecNear(q * kForward, glm::normalize(d));
        const Vec3 up = q * kUp;
        EXPECT_GE(up.y, -1e-4f);  // up stays on the upper side
        EXPECT_NEAR(glm::dot(up, q * kForward), 0, 1e-4);
    }
    // Degenerate inputs give a valid rotation.
    EXPECT_NEAR(glm::length(LookRotation(Vec3(0))), 1.0f, 1e-5);
    // Looking along up itself leaves no right axis from their cross product, yet forward must
    // still be met exactly.
    ExpectVecNear(LookRotation(kUp) * kForward, kUp);
}

TEST(Rotation, LookRotationKeepsTheBitsOfTheMatrixWayOfBuildingIt) {
    // The basis built, normalised with glm and turned into a quaternion:
    // what the zombies' chase was tuned on, to the bit.
    auto reference = [](Vec3 forward, Vec3 up) {
        const float flen = glm::length(forward);
        // Written as a negated comparison so that a NaN length also yields the identity rotation.
        if (!(flen > 1e-8f)) return Quat(1, 0, 0, 0);
        const Vec3 f = forward / flen;
        Vec3 r = glm::cross(up, f);
        if (glm::length(r) < 1e-6f) {
            // When up and forward are nearly parallel another helper axis is needed. A tilted up
            // along f still allows kUp, but for f straight up f.y is 1, so kForward takes its
            // place.
            r = glm::cross(std::abs(f.y) < 0.999f ? kUp : kForward, f);
            if (glm::length(r) < 1e-6f) r = kRight;
        }
        r = glm::normalize(r);
        return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
    };
    engine::Random rng(7);
    for (int i = 0; i < 20000; ++i) {
        Vec3 d(rng.Range(-50.0f, 50.0f), rng.Range(-3.0f, 3.0f), rng.Range(-50.0f, 50.0f));
        // The overlapping cases matter: where i divides by both 7 and 11, as at 0 and 77, y is
        // cleared first and then x and z, giving the zero vector and so the identity branch. Keep
        // this order.
        if (i % 7 == 0) d.y = 0;
        if (i % 11 == 0) d = Vec3(0, d.y, 0);  // straight up or down
        if (i % 13 == 0) d *= 1e-5f;
        const Vec3 up = i % 5 == 0 ? glm::normalize(Vec3(rng.Range(-1.0f, 1.0f), 1, 0)) : kUp;
        const Quat got = LookRotation(d, up), want = reference(d, up);
        // Comparing bits is stricter than comparing floats, since it tells -0 from 0.
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(std::bit_cast<uint32_t>(got[k]), std::bit_cast<uint32_t>(want[k])) << i;
    }
}

TEST(Rotation, FromToTakesOneDirectionOntoTheOther) {
    // The second pair is exactly opposite, so its cross product is zero and gives no turning axis;
    // the fourth pair is identical and needs no turn.
    const Vec3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {-2, 0, 1}}, {{0, 1, 0}, {0, 1, 0}}};
    for (const auto& p : pairs)
        ExpectVecNear(FromToRotation(p[0], p[1]) * glm::normalize(p[0]), glm::normalize(p[1]));
}

TEST(Interpolate, FactorsAreClampedToZeroOne) {
    EXPECT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    ExpectVecNear(Lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), Vec3(2, 4, 6));
    const Quat a = IdentityRotation(), b = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(Slerp(a, b, 5.0f), b), 0, 1e-2);
    EXPECT_NEAR(Angle(Slerp(a, b, -5.0f), a), 0, 1e-2);
    EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), Euler(0, 45, 0)), 0, 1e-2);
    EXPECT_NEAR(Angle(Nlerp(a, b, 0.5f), Euler(0, 45, 0)), 0, 1e-2);
    EXPECT_NEAR(Angle(Nlerp(a, b, 7.0f), b), 0, 1e-2);
    // Normalised interpolation takes the short way even when the signs differ.
    EXPECT_NEAR(Angle(Nlerp(a, -b, 0.5f), Euler(0, 45, 0)), 0, 1e-2);
}

TEST(Interpolate, RoundingTakesHalvesToEven) {
    // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4, and -2.5 gives -2.
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0},
                                           {1.5f, 2}, {2.4f, 2}, {2.6f, 3},   {-0.4f, 0}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundToInt(in), out) << in;
}

TEST(Interpolate, SmoothingSettlesOnTheTargetWithoutOvershoot) {
    // Each damped value has its own speed variable, passed again on every call. The 300 steps of
    // 1/60 cover five seconds, long against the 0.3 given for smoothing.
    float v = 0, speed = 0;
    float prev = v;
    for (int i = 0; i < 300; ++i) {
        v = Damp(v, 10.0f, speed, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(v, prev);
        EXPECT_LE(v, 10.0f);
        prev = v;
    }
    EXPECT_NEAR(v, 10.0f, 1e-3);
    EXPECT_NEAR(speed, 0.0f, 1e-2);

    // The angle form goes the short way round: from 350 to 10 through 0.
    float a = 350, aspeed = 0;
    for (int i = 0; i < 300; ++i) a = DampAngle(a, 10.0f, aspeed, 0.2f, 1.0f / 60.0f);
    EXPECT_NEAR(AngleDifference(a, 10.0f), 0.0f, 1e-2);
    // Being above 359 and yet level with 10 means a ends near 370: the result runs on past 360
    // instead of wrapping.
    EXPECT_GT(a, 359.0f);  // approached from above 350, never passed down through 180

    Vec3 p(0), pspeed(0);
    for (int i = 0; i < 300; ++i) p = Damp(p, Vec3(1, 2, 3), pspeed, 0.25f, 1.0f / 60.0f);
    ExpectVecNear(p, Vec3(1, 2, 3), 1e-3f);
}

TEST(Interpolate, MoveTowardsAndDeltaAngle) {
    EXPECT_EQ(StepTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(StepTowards(0.0f, 1.0f, 5.0f), 1.0f);
    ExpectVecNear(StepTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
    // The difference is second minus first, brought to the short way round: 10 - 350 = -340, plus
    // 360 is 20.
    EXPECT_NEAR(AngleDifference(350, 10), 20, 1e-4);
    EXPECT_NEAR(AngleDifference(10, 350), -20, 1e-4);
}

TEST(RandomSource, FloatDrawsIncludeBothEndsAndNeverLeaveTheRange) {
    Random r(7);
    float lo = 10, hi = -10;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The outer 0.001 of a range 2 wide is one draw in 2000, so about 100 of the 200000 should
    // land beyond each of these marks.
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomSource, IntegerDrawsNeverReachTheUpperEnd) {
    Random r(11);
    int seen[5] = {};
    for (int i = 0; i < 10000; ++i) {
        const int v = r.Range(0, 5);
        // These must be ASSERTs, which leave the test at once, because v indexes seen just below.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++seen[v];
    }
    // An even spread puts about 2000 draws in each of the five slots, so 1500 leaves ample room
    // for chance.
    for (int n : seen) EXPECT_GT(n, 1500);
    EXPECT_EQ(r.Range(4, 4), 4);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(4, 2), 4);
}

TEST(RandomSource, SeededSourcesRepeatAndShapesStayInside) {
    Random a(5), b(5);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(a.Rotation()), 1.0f, 1e-5);
    }
}

TEST(Format, FloatsInTheirShortestForm) {
    // Negative zero loses its sign, 0.1f prints without its float rounding tail, and a small value
    // such as 0.00007 switches to exponent form.
    const std::pair<float, const char*> cases[] = {{2.5f, "2.5"}, {0.1f, "0.1"},   {3.0f, "3"},
                                                   {-0.0f, "0"},  {100.0f, "100"}, {0.00007f, "7e-05"}};
    for (auto [v, text] : cases) EXPECT_EQ(FormatFloat(v), text);
}

}  // namespace
