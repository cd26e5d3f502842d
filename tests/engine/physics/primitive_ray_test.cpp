// The world's ray test against Bullet's own over turned boxes and spheres:
// the same object first hit, nearly the same fraction, the same face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/physics_ray.h"

namespace {

using Closest = btCollisionWorld::ClosestRayResultCallback;

// Bullet's collision world on its own, for both ray tests to run in; the
// world is declared after what it is built on.
struct BareCollisionWorld : ::testing::Test {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

// Boxes (thin walls among them) and spheres of random sizes and turns, some overlapping.
class PrimitiveRayTest : public BareCollisionWorld {
protected:
    PrimitiveRayTest() {
        std::mt19937 rng(20240601);
        std::uniform_real_distribution<float> spot(-10, 10), size(0.01f, 2), angle(0, 6.2831853f);
        for (int i = 0; i < 120; ++i) {
            btCollisionShape* shape = nullptr;
            if (i % 3 == 0) {
                shape = new btSphereShape(size(rng));
            } else {
                const btVector3 half(size(rng), size(rng), i % 7 == 0 ? 0.005f : size(rng));
                auto* box = new btBoxShape(half);
                // The world's margin rule, which keeps thin walls whole.
                box->setMargin(std::min(0.04f, 0.25f * half[half.minAxis()]));
                shape = box;
            }
            shapes.emplace_back(shape);
            auto& o = objects.emplace_back(std::make_unique<btCollisionObject>());
            o->setCollisionShape(shape);
            btQuaternion turn(btVector3(spot(rng), spot(rng), spot(rng)).normalized(), angle(rng));
            o->setWorldTransform(btTransform(turn, btVector3(spot(rng), spot(rng), spot(rng))));
            world.addCollisionObject(o.get());
        }
    }
    ~PrimitiveRayTest() override {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vec Of(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The exact entry distance along the unit direction u into one object, in
// doubles, by clipping the ray against the box's six face planes or by the
// sphere's quadratic; negative for none (or a start inside).
double Entry(const btCollisionObject& o, const Vec& from, const Vec& u) {
    const btTransform& pose = o.getWorldTransform();
    const Vec c = Of(pose.getOrigin());
    const Vec m{from[0] - c[0], from[1] - c[1], from[2] - c[2]};
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const double r = static_cast<const btSphereShape*>(shape)->getRadius();
        const double b = Dot(m, u), cc = Dot(m, m) - r * r, disc = b * b - cc;
        return cc > 0 && b < 0 && disc >= 0 ? -b - std::sqrt(disc) : -1;
    }
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    double enter = 0, leave = 1e30;
    for (int k = 0; k < 6; ++k) {
        // Face plane n.x = h (n outward); the ray is inside its half-space where n.(m + t u) < h.
        const Vec n = Of(pose.getBasis().getColumn(k % 3) * (k < 3 ? 1 : -1));
        const double h = half[k % 3], start = Dot(n, m) - h, rate = Dot(n, u);
        if (rate == 0) {
            if (start > 0) return -1;
        } else if (rate < 0) {
            enter = std::max(enter, -start / rate);
        } else {
            leave = std::min(leave, -start / rate);
        }
    }
    const bool startsOutside = std::max({std::abs(Dot(m, Of(pose.getBasis().getColumn(0)))) - half.x(),
                                         std::abs(Dot(m, Of(pose.getBasis().getColumn(1)))) - half.y(),
                                         std::abs(Dot(m, Of(pose.getBasis().getColumn(2)))) - half.z()}) > 0;
    return startsOutside && enter <= leave ? enter : -1;
}

// Against every shape in turn, exactly: ours finds the same nearest shape at
// the same distance. Bullet's convex cast is less exact: where it reports a
// nearer hit than ours, its point lies short of the shape it names (on long
// rays it stops millimetres to centimetres early, or reports a point out on
// a face's plane).
TEST_F(PrimitiveRayTest, FindsTheExactNearestHitWhereBulletsCastErrs) {
    constexpr double kClose = 1e-3;  // metres: float poses, and grazing entries
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spot(-14, 14);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 from(spot(rng), spot(rng), spot(rng)), to(spot(rng), spot(rng), spot(rng));
        Closest bullet(from, to), ours(from, to);
        world.rayTest(from, to, bullet);
        engine::physics_detail::RayTest(world, from, to, ours);
        const double length = (to - from).length();
        const Vec u = Of((to - from) / btScalar(length));
        double nearest = length;
        const btCollisionObject* first = nullptr;
        for (const auto& o : objects) {
            const double t = Entry(*o, Of(from), u);
            if (t >= 0 && t <= nearest) nearest = t, first = o.get();
        }
        ASSERT_EQ(ours.hasHit(), first != nullptr) << "ray " << i << " at " << nearest;
        if (first) {
            ++hits;
            EXPECT_NEAR(ours.m_closestHitFraction * length, nearest, kClose) << i;
            if (ours.m_collisionObject != first) {  // two surfaces this close: either may come first
                EXPECT_NEAR(Entry(*ours.m_collisionObject, Of(from), u), nearest, kClose) << i;
            }
            EXPECT_NEAR(ours.m_hitNormalWorld.length(), 1, 1e-4f) << i;
        }
        if (bullet.hasHit() && (!first || bullet.m_closestHitFraction * length < nearest - kClose)) {
            const double bulletsOwn = Entry(*bullet.m_collisionObject, Of(from), u);
            EXPECT_TRUE(bulletsOwn < 0 || bullet.m_closestHitFraction * length < bulletsOwn) << i;
        }
    }
    EXPECT_GT(hits, 1000);  // the rays do meet the shapes
}

TEST_F(PrimitiveRayTest, ARayStartingInsideMissesThatShapeAsBulletsDoes) {
    for (const auto& o : objects) {
        const btVector3 inside = o->getWorldTransform().getOrigin();
        const btVector3 to = inside + btVector3(0.001f, 0.002f, 0.0015f);
        Closest bullet(inside, to), ours(inside, to);
        world.rayTest(inside, to, bullet);
        engine::physics_detail::RayTest(world, inside, to, ours);
        EXPECT_EQ(ours.hasHit(), bullet.hasHit());
    }
}

// A bumpy, turned height field of 32 x 32 cells of 3.125 m, as a scene's
// terrain is built, and rays over it from near and far.
class TerrainRayTest : public BareCollisionWorld {
protected:
    TerrainRayTest() {
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> bump(-1, 1);
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x)
                heights.push_back(4 * std::sin(x * 0.4f) * std::cos(z * 0.3f) + bump(rng));
        const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        field = std::make_unique<btHeightfieldTerrainShape>(33, 33, heights.data(), 1.0f, *lo, *hi, 1,
                                                            PHY_FLOAT, false);
        field->setLocalScaling(btVector3(3.125f, 1, 3.125f));
        object.setCollisionShape(field.get());
        object.setWorldTransform(
            btTransform(btQuaternion(btVector3(0, 1, 0), 0.6f), btVector3(40, (*lo + *hi) / 2, -20)));
        world.addCollisionObject(&object);
    }
    ~TerrainRayTest() override { world.removeCollisionObject(&object); }

    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> field;
    btCollisionObject object;
};

// Tested over only the part of the ray above the field, the answers are
// Bullet's whole-ray ones: for rays of metres to a kilometre and beyond,
// starting over the field or far off it, and for rays straight down and
// level ones (which the clipping handles on their own).
TEST_F(TerrainRayTest, AnswersAsBulletsTestOverTheWholeRay) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> over(-40, 120), height(-8, 12), unit(-1, 1);
    const std::array<float, 4> lengths{5, 80, 1000, 1e6f};
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const btVector3 from(over(rng), height(rng), over(rng) - 60);
        btVector3 d(unit(rng), unit(rng) * 0.5f, unit(rng));
        if (i % 10 == 0) d = btVector3(0, -1, 0);  // straight down
        if (i % 10 == 1) d.setY(0);                // level
        if (d.length2() < 1e-6f) d = btVector3(1, -0.1f, 0);
        const float length = lengths[static_cast<size_t>(i) % lengths.size()];
        const btVector3 to = from + d.normalized() * length;
        Closest bullet(from, to), ours(from, to);
        world.rayTest(from, to, bullet);
        engine::physics_detail::RayTest(world, from, to, ours);
        ASSERT_EQ(ours.hasHit(), bullet.hasHit()) << "ray " << i;
        if (!ours.hasHit()) continue;
        ++hits;
        const double slack = 1e-4 + 1e-6 * length;  // a float fraction of the ray's length
        EXPECT_NEAR(ours.m_hitPointWorld.distance(bullet.m_hitPointWorld), 0, slack) << "ray " << i;
        EXPECT_NEAR(ours.m_hitNormalWorld.dot(bullet.m_hitNormalWorld), 1, 1e-4) << "ray " << i;

        btCollisionWorld::AllHitsRayResultCallback allBullet(from, to), allOurs(from, to);
        world.rayTest(from, to, allBullet);
        engine::physics_detail::RayTest(world, from, to, allOurs);
        EXPECT_EQ(allOurs.m_hitFractions.size(), allBullet.m_hitFractions.size()) << "ray " << i;
    }
    EXPECT_GT(hits, 250);  // the rays do meet the field
}

}  // namespace
