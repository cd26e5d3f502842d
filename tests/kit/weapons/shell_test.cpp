/*
 * Checks how a fired bullet ejects a shell: where it appears, how it is thrown, how it ends and
 * how it sounds on a hard contact. The fixture links a dormant shell template to the bullet and
 * sets up the firearm's port; each test calls Fire and then looks for the live copy under the
 * level cache. What the ejection sets is read straight after Fire, while motion, lifetime and
 * contacts need further calls of Step.
 */
#include "kit/weapons/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "support/projectile_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using Tarrow::EProjectileSubType;
using Tarrow::Projectile;
using Tarrow::Shell;

class ShellTest : public kit_testing::ProjectileTest {
protected:
    ShellTest() {
        // The port faces right and a little back, as an ejection port would.
        firearm->shellOuter->SetLocalPosition({0.1f, 0.05f, 0.2f});
        firearm->shellOuter->SetLocalRotation(engine::math::Euler(0, 100, 0));
        firearm->shelloutForce = 45;  // the ejection impulse: 0.75 to 1.25 N s
        bullet = &ProjectileTemplate("Bullet", EProjectileSubType::Bullet);
        bullet->lifetime = 0.1f;
        SceneObject& shellObject = Dormant("Shell");
        shellTemplate = &shellObject.AddComponent<Shell>();
        shellTemplate->lifetime = 1;
        shellTemplate->hitSFX = Asset<engine::AudioClip>("clang");
        shellObject.AddComponent<engine::AudioSource>();
        engine::RigidBody& body = shellObject.AddComponent<engine::RigidBody>();
        body.mass = 0.5f;
        body.constraints = engine::kFreezeAll;  // the ejection frees it
        shellObject.AddComponent<engine::BoxCollider>().size = {0.01f, 0.01f, 0.03f};
        bullet->shellObject = shellTemplate;
    }
    // The live shell under the level cache, or null.
    Shell* Ejected() const {
        SceneObject* o = Cached("Shell");
        return o ? o->GetComponent<Shell>() : nullptr;
    }

    Projectile* bullet = nullptr;
    Shell* shellTemplate = nullptr;
};

TEST_F(ShellTest, ShellLeavesThePortWithItsImpulseOnTopOfTheHop) {
    Fire(*bullet);
    const engine::Ref<Shell> shell = Ejected();
    ASSERT_TRUE(shell);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
    // Has to come before Step, as the shell's first physics step carries it away from the port.
    EXPECT_NEAR(glm::distance(shell->GetTransform().Position(), firearm->shellOuter->Position()), 0, 1e-5f);
    const engine::RigidBody& body = *shell->GetComponent<engine::RigidBody>();
    EXPECT_EQ(body.constraints, engine::kFreezeNone);
    EXPECT_GE(body.maxAngularVelocity, 26);
    EXPECT_LE(body.maxAngularVelocity, 38);
    EXPECT_FLOAT_EQ(shell->GetComponent<engine::AudioSource>()->spatialBlend, 1);

    // After the next physics step: the hop of 2.5 m/s up, plus the impulse over the mass along the port.
    Step();
    // Undoes the throw: an impulse of 1 N s gives a mass of 0.5 a speed of 2 m/s, and 2 times 0.5
    // is 1 again. Gravity acting in this step would spoil the result.
    const Vec3 push = (body.Velocity() - Vec3(0, 2.5f, 0)) * body.mass;
    EXPECT_NEAR(glm::dot(glm::normalize(push), firearm->shellOuter->Forward()), 1, 1e-4f);
    EXPECT_GE(glm::length(push), 0.75f - 1e-4f);
    EXPECT_LE(glm::length(push), 1.25f + 1e-4f);
    EXPECT_GT(glm::length(body.AngularVelocity()), 0);
    // The projectile flies at the scene root; the shell stays under the cache.
    EXPECT_EQ(shell->GetTransform().Parent(), &CacheRoot()->GetTransform());
}

TEST_F(ShellTest, AfterItsLifetimeTheShellLosesItsColliderAndGoes032SecondsLater) {
    Fire(*bullet);
    const double ejected = Now();
    const engine::Ref<Shell> shell = Ejected();
    ASSERT_TRUE(shell);
    const engine::Ref<engine::BoxCollider> collider = shell->GetComponent<engine::BoxCollider>();
    double colliderOff = -1, gone = -1;
    // Ends when the shell is gone, about 1.32 s after the ejection. The 2 s limit stops the wait
    // for a shell that stays; gone is then still -1 and fails the check below.
    while (Now() - ejected < 2 && gone < 0) {
        Step();
        if (colliderOff < 0 && collider && !collider->IsEnabled()) colliderOff = Now();
        if (!shell) gone = Now();
    }
    // A change is seen only after the step it falls in, hence the tolerance of one frame.
    EXPECT_NEAR(colliderOff - ejected, 1, 1.0 / 60 + 1e-4);
    EXPECT_NEAR(gone - colliderOff, 0.32, 1.0 / 60 + 1e-4);
}

TEST_F(ShellTest, HardContactsClinkAndSpinTheShellAgain) {
    physics->SetGravity({0, -9.81f, 0});
    SceneObject& floor = Create("Floor");
    // A box 1 m high centred at -0.55 has its top at -0.05, 0.1 m below the shell's start.
    floor.GetTransform().SetPosition({0, -0.55f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
    Fire(*bullet);
    const engine::Ref<Shell> shell = Ejected();
    ASSERT_TRUE(shell);
    // The plain reference holds because the loop below runs at most 59 steps, less than the
    // shell's lifetime of 1 s.
    const engine::AudioSource& source = *shell->GetComponent<engine::AudioSource>();
    EXPECT_EQ(source.OneShotCount(), 0);
    // Up at 2.5 m/s from 0.05 m, down on the floor at more than 2 m/s about half a second later.
    int frames = 0;
    while (source.OneShotCount() == 0 && ++frames < 60) Step();
    ASSERT_EQ(source.OneShotCount(), 1);
    EXPECT_GT(frames, 20);
    // Below the 26 or more set at the ejection, so the contact must have set a new limit.
    const float spinLimit = shell->GetComponent<engine::RigidBody>()->maxAngularVelocity;
    EXPECT_GE(spinLimit, 12);
    EXPECT_LE(spinLimit, 18);
}

TEST_F(ShellTest, NoShellWithoutATemplateOrAnEjectionPort) {
    struct Case {
        const char* name;
        bool shellTemplate;
        bool port;
        int errors;
    };
    // The case without a port comes last, since it clears shellOuter and nothing sets it again.
    for (const Case c : {Case{"no template", false, true, 0}, Case{"no port", true, false, 1}}) {
        SCOPED_TRACE(c.name);
        bullet->shellObject = c.shellTemplate ? shellTemplate : nullptr;
        if (!c.port) firearm->shellOuter = nullptr;
        log.Clear();
        Fire(*bullet);
        EXPECT_TRUE(runtime.FindObject("Bullet"));  // the shot itself is made
        EXPECT_FALSE(Ejected());
        // As many copies of the message as errors: none for a missing template, one for a missing
        // port.
        const std::vector<std::string> expected(static_cast<size_t>(c.errors),
                                                "ERROR: Shell Outer is not setup! Error in: Gun");
        EXPECT_EQ(log.Texts(engine::LogLevel::Error), expected);
        EXPECT_EQ(log.Lines().size(), expected.size());
    }
}

}  // namespace
