#include <gtest/gtest.h>

#include "kit/health/health.h"
#include "kit/health/respawner.h"
#include "support/health_fixture.h"

using kit_testing::EventProbe;
using kit_testing::Journal;
using Tarrow::Health;
using Tarrow::Respawner;

namespace {

using RespawnTest = kit_testing::HealthTest;

TEST_F(RespawnTest, ABodyLiesForItsDelayThenComesBackAtItsStartAfterADrawnTime) {
    engine::SceneObject& body = Create("Crate");
    body.GetTransform().SetPosition({1, 0, 2});
    auto& health = body.AddComponent<Health>();
    health.destroyBodyDelay = 3;
    auto& respawner = body.AddComponent<Respawner>();
    auto& probe = body.AddComponent<EventProbe>();
    Listen(respawner.RespawnStarted, probe, "RespawnStarted");
    Listen(respawner.RespawnEnded, probe, "RespawnEnded");
    Step();
    body.GetTransform().SetPosition({5, 0, 5});  // where it lies when it dies
    health.TakeDamage(Hit(100));
    ASSERT_FALSE(health.isAlive());
    ASSERT_TRUE(Cached("respawTimerOf-Crate"));
    const double died = Now();

    while (body.ActiveSelf() && Now() < died + 10) Step();
    EXPECT_NEAR(Now() - died, 3, 1.0 / 60 + 1e-6);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"RespawnStarted 0"}));
    const double hidden = Now();
    EXPECT_GT(respawner.seconds, 0);

    while (!body.ActiveSelf() && Now() < hidden + 30) Step();
    EXPECT_GE(Now() - hidden, 15);
    EXPECT_LE(Now() - hidden, 20 + 2.0 / 60);
    EXPECT_EQ(respawner.seconds, 0);
    EXPECT_EQ(respawner.progress, 1);
    EXPECT_EQ(body.GetTransform().Position(), engine::Vec3(1, 0, 2));
    // Its "OnRespawn" ran before RespawnEnded: the points were back by then.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"RespawnStarted 0", "RespawnEnded 75"}));
    EXPECT_EQ(health.CurrentHealth(), 75);
    Step();
    EXPECT_FALSE(Cached("respawTimerOf-Crate"));
}

}  // namespace
