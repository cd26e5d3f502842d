// The player camera through the frame loop: the aim ray each physics step
// along its layer mask, and the shakes.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/rig_fixture.h"

namespace {

using Tarrow::PlayerCamera;

class PlayerCameraTest : public kit_testing::RigTest {
protected:
    PlayerCameraTest() : physics(runtime.AddService<engine::PhysicsWorld>(runtime)), camera(MakeCamera()) {}

    engine::SceneObject& Wall(const char* name, float z, int layer) {
        engine::SceneObject& o = Create(name);
        o.GetTransform().SetPosition({0, 0, z});
        o.AddComponent<engine::BoxCollider>().size = {4, 4, 0.5f};
        o.SetLayer(layer);
        return o;
    }
    // The camera's local pose, to tell whether a frame moved it.
    std::pair<engine::Vec3, engine::Quat> Pose() const {
        const engine::Transform& t = camera.GetTransform();
        return {t.LocalPosition(), t.LocalRotation()};
    }
    // Frames, from now, in which the camera moved.
    std::vector<int> MovingFrames(int frames) {
        std::vector<int> moving;
        for (int i = 1; i <= frames; ++i) {
            const auto before = Pose();
            Step();
            if (Pose() != before) moving.push_back(i);
        }
        return moving;
    }

    engine::PhysicsWorld& physics;
    PlayerCamera& camera;
};

TEST_F(PlayerCameraTest, PublishesItselfOnCreation) {
    EXPECT_EQ(PlayerCamera::instance(), &camera);
    EXPECT_EQ(PlayerCamera::m_Transform(), &camera.GetTransform());
    EXPECT_EQ(PlayerCamera::mainCamera(), camera.GetObject().GetComponent<engine::Camera>());
    EXPECT_EQ(PlayerCamera::secondCamera(), nullptr);
}

TEST_F(PlayerCameraTest, TheAimRayOfEachPhysicsStepHitsOnlyTheLayersOfItsMask) {
    engine::SceneObject& near = Wall("Near", 5, 8);
    engine::SceneObject& far = Wall("Far", 10, 0);
    const auto hitObject = [] {
        const engine::RayHit hit = PlayerCamera::hitInfo();
        return hit.collider ? &hit.collider->GetObject() : nullptr;
    };
    const float physicsStep = runtime.GetTime().fixedDelta;  // one step per frame
    Step(1, physicsStep);
    EXPECT_TRUE(PlayerCamera::isHitted());
    EXPECT_EQ(hitObject(), &near);
    EXPECT_NEAR(PlayerCamera::hitInfo().point.z, 4.75f, 1e-4f);

    camera.hitMask.bits = ~(1u << 8);
    Step(1, physicsStep);
    EXPECT_EQ(hitObject(), &far);
    camera.hitMask.bits = 1u << 5;
    Step(1, physicsStep);
    EXPECT_FALSE(PlayerCamera::isHitted());

    // A hit kept past its collider's end reads no collider.
    camera.hitMask.bits = ~0u;
    Step(1, physicsStep);
    ASSERT_EQ(hitObject(), &near);
    runtime.Destroy(near);
    Step(1, 0);  // a frame without a physics step
    EXPECT_TRUE(PlayerCamera::isHitted());
    EXPECT_EQ(PlayerCamera::hitInfo().collider, nullptr);
}

TEST_F(PlayerCameraTest, AOneShotShakeLastsATenthOfASecond) {
    Step();
    PlayerCamera::ShakeOneShot(0.1f);  // its first pass runs now
    // Frames 1-5 after the call reach 0.1 s; nothing moves after that.
    EXPECT_EQ(MovingFrames(20), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PlayerCameraTest, AOneShotEndsTheRunningShakeAndStartsAfresh) {
    Step();
    PlayerCamera::Shake(1, 0.1f);  // a blast's: a whole second
    EXPECT_TRUE(PlayerCamera::isShaking());
    const auto beforeBlast = MovingFrames(10);
    EXPECT_EQ(beforeBlast.size(), 10u);
    PlayerCamera::Shake(1, 0.1f);  // ignored while shaking
    PlayerCamera::ShakeOneShot(0.1f);
    EXPECT_EQ(MovingFrames(60), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(PlayerCamera::isShaking());
}

TEST(ShakeStrengthLeft, FullForThreeQuartersThenFadingToNothing) {
    const std::pair<float, float> cases[] = {{0, 1},         {0.05f, 1}, {0.075f, 1}, {0.0875f, 0.5f},
                                             {0.095f, 0.2f}, {0.1f, 0},  {0.2f, 0}};
    for (const auto& [elapsed, left] : cases)
        EXPECT_NEAR(Tarrow::ShakeStrengthLeft(elapsed, 0.1f), left, 1e-5f) << elapsed;
}

}  // namespace
