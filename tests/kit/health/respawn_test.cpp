/*
 * Follows bodies through death, hiding and return, and through the plain destruction that happens
 * without a respawner. A death leaves the body lying for its delay, then hides it while a separate
 * timer object, named after it, counts down and brings it back. The tests wait by watching the
 * body's active flag, so they must step through the lying and the hidden phase in that order.
 * Position, points and layers are compared with what they were at the start or at the death.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "kit/health/character.h"
#include "kit/health/damage/damage_point.h"
#include "kit/health/health.h"
#include "kit/health/respawner.h"
#include "support/health_fixture.h"

using kit_testing::EventProbe;
using kit_testing::Journal;
using kit_testing::SpawnProbe;
using Tarrow::Character;
using Tarrow::ESpawnMode;
using Tarrow::Health;
using Tarrow::Respawner;
using Lines = std::vector<std::string>;

namespace {

class RespawnTest : public kit_testing::HealthTest {
protected:
    // A body with a health of kind H and a respawner hiding it for `seconds`.
    template <class H = Health>
    H& Body(const std::string& name, float seconds, int layer = 0) {
        engine::SceneObject& o = Create(name);
        o.SetLayer(layer);
        auto& health = o.AddComponent<H>();
        auto& respawner = o.AddComponent<Respawner>();
        // Equal limits leave nothing to draw, so the hidden time is known exactly.
        respawner.minRespawnTime = respawner.maxRespawnTime = seconds;
        return health;
    }
    // Steps while the body's active flag equals `active`. The time limit keeps a body that does
    // not change from hanging the test, so what follows a wait has to check that the change came.
    void StepWhile(const engine::SceneObject& o, bool active, double seconds = 30) {
        const double until = Now() + seconds;
        while (o.ActiveSelf() == active && Now() < until) Step();
    }
};

TEST_F(RespawnTest, ABodyLiesForItsDelayThenComesBackAtItsStartAfterADrawnTime) {
    engine::SceneObject& body = Create("Crate");
    body.GetTransform().SetPosition({1, 0, 2});
    auto& health = body.AddComponent<Health>();
    health.destroyBodyDelay = 3;
    auto& respawner = body.AddComponent<Respawner>();
    auto& probe = body.AddComponent<EventProbe>();
    Listen(respawner.RespawnStarted, probe, "RespawnStarted");
    Listen(respawner.RespawnEnded, probe, "RespawnEnded");
    // Set before the first step, so 60 and not the default 75 counts as the points it started with
    // and is what the respawn restores.
    FieldOf<int>(health, "currentHealth") = 60;
    Step();
    // Moved after the first step, when the start {1, 0, 2} has been taken, so the start and the
    // place of death differ.
    body.GetTransform().SetPosition({5, 0, 5});  // where it lies when it dies
    health.TakeDamage(Hit(100));
    ASSERT_FALSE(health.isAlive());
    // The timer exists from the moment of death, while the body still lies visible.
    ASSERT_TRUE(Cached("respawTimerOf-Crate"));
    const double died = Now();

    StepWhile(body, true);
    EXPECT_NEAR(Now() - died, 3, 1.0 / 60 + 1e-6);
    EXPECT_EQ(Journal(), (Lines{"RespawnStarted 0"}));
    const double hidden = Now();
    // The whole seconds left count down from the drawn time.
    const int first = respawner.seconds;
    int last = first;
    while (!body.ActiveSelf() && Now() < hidden + 30) {
        EXPECT_LE(respawner.seconds, last);
        EXPECT_LT(respawner.progress, 1);
        last = respawner.seconds;
        Step();
    }
    // No respawn times were set, so this checks the default range of 15 to 20 s, in whole seconds.
    EXPECT_GE(first, 15);
    EXPECT_LE(first, 20);
    EXPECT_LE(last, 1);
    EXPECT_GE(Now() - hidden, 15);
    // Two frames of slack, as the hiding and the return are both seen only at frame ends.
    EXPECT_LE(Now() - hidden, 20 + 2.0 / 60);
    EXPECT_EQ(respawner.seconds, 0);
    EXPECT_EQ(respawner.progress, 1);
    EXPECT_EQ(body.GetTransform().Position(), engine::Vec3(1, 0, 2));
    // Its "OnRespawn" ran before RespawnEnded: the points it started with were back by then.
    EXPECT_EQ(Journal(), (Lines{"RespawnStarted 0", "RespawnEnded 60"}));
    EXPECT_EQ(health.CurrentHealth(), 60);
    Step();
    // The timer object outlasts the return itself and has left the cache a frame later.
    EXPECT_FALSE(Cached("respawTimerOf-Crate"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RespawnTest, ABodyInSamePositionModeComesBackWhereItLay) {
    auto& health = Body("Crate", 1);
    health.GetObject().GetComponent<Respawner>()->spawnMode = ESpawnMode::SamePosition;
    Step();
    health.GetTransform().SetPosition({5, 0, 5});
    health.DecrementHealth(100);
    // With no destroyBodyDelay set, the body is already hidden here, so one wait covers the whole
    // cycle.
    StepWhile(health.GetObject(), false);
    EXPECT_EQ(health.GetTransform().Position(), engine::Vec3(5, 0, 5));
}

TEST_F(RespawnTest, ACharactersHitZonesLieOnTheDeathLayerUntilItComesBack) {
    auto& npc = Body<Character>("Npc", 1, 8);
    engine::SceneObject& head = Create("Head", &npc.GetTransform());
    head.SetLayer(8);
    head.AddComponent<Tarrow::DamagePoint>();
    engine::SceneObject& prop = Create("Prop", &npc.GetTransform());  // no zone: left alone
    prop.SetLayer(8);
    npc.deathObjects = {Template("Blast")};
    Step();
    npc.Kill();  // without any damage before it
    // Just the hit zone changes its layer; the body keeps 8.
    EXPECT_EQ(head.Layer(), 2);
    EXPECT_EQ(npc.GetObject().Layer(), 8);
    // Kill carries no damage, so there is nobody to name: SetOwner is still called, with null.
    EXPECT_EQ(Cached("Blast")->GetComponent<SpawnProbe>()->owner, nullptr);
    EXPECT_EQ(Journal(), (Lines{"SetOwner Blast", "OnSpawn Blast"}));
    npc.Kill();  // dead already
    EXPECT_EQ(Journal().size(), 2u);

    // Two waits, first until the body is hidden, then until it is back. The second alone would
    // return at once if the body were still visible.
    StepWhile(npc.GetObject(), true);
    StepWhile(npc.GetObject(), false);
    EXPECT_EQ(head.Layer(), 8);
    EXPECT_EQ(prop.Layer(), 8);
    EXPECT_EQ(npc.CurrentHealth(), 75);
}

TEST_F(RespawnTest, ASmoothRespawnGrowsBackInElevenFramesThenPlaysItsSoundWithTheTimer) {
    auto& clip = runtime.Assets().Add<engine::AudioClip>("pop");
    clip.length = 0.5f;
    auto& health = Body("Crate", 1);
    auto& respawner = *health.GetObject().GetComponent<Respawner>();
    respawner.smoothScale = true;
    respawner.spawnSFX = &clip;
    health.GetTransform().SetLocalScale({2, 2, 2});
    Step();
    health.DecrementHealth(100);
    StepWhile(health.GetObject(), false);

    // Back: 0.1 + one smoothed frame x 5 of the size, then a fifth of a second more each frame.
    EXPECT_NEAR(health.GetTransform().LocalScale().x, 2 * (0.1f + 5.0f / 60), 1e-3f);
    int frames = 0;
    // An exact comparison, so the growth has to end by setting the original scale and not merely
    // come close to it.
    while (health.GetTransform().LocalScale() != engine::Vec3(2, 2, 2) && frames < 100) {
        // Growth may overshoot by up to one frame's share. From 0.1833 of the size, ten steps of
        // 0.0833 reach 1.0167, and the eleventh frame puts back exactly 2.
        EXPECT_LE(health.GetTransform().LocalScale().x, 2 * (1 + 5.0f / 60) + 1e-3f);
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    engine::SceneObject* timer = runtime.FindObject("respawTimerOf-Crate");
    ASSERT_TRUE(timer);
    ASSERT_TRUE(timer->GetTransform().Parent());
    // The timer object is reused to play the sound, so it lives on under the one-shot parent until
    // the clip ends.
    EXPECT_EQ(timer->GetTransform().Parent()->GetObject().Name(), "Tarrow_OneShotSound");
    // Slightly longer than the 0.5 s clip.
    Simulate(0.55f);
    EXPECT_FALSE(runtime.FindObject("respawTimerOf-Crate"));
}

TEST_F(RespawnTest, WithoutARespawnerTheBodyIsDestroyedAfterItsDelay) {
    auto& health = Create("Crate").AddComponent<Health>();
    health.destroyBodyDelay = 2;
    Step();
    health.DecrementHealth(100);
    Simulate(1.9f);
    EXPECT_TRUE(runtime.FindObject("Crate"));
    // 1.9 + 0.2 s passes the delay of 2 s, so the two checks enclose the moment of destruction.
    Simulate(0.2f);
    EXPECT_FALSE(runtime.FindObject("Crate"));
    EXPECT_FALSE(runtime.FindObject("respawTimerOf-Crate"));
}

TEST_F(RespawnTest, ABodyDestroyedWhileHiddenEndsItsCycleQuietly) {
    auto& health = Body("Crate", 5);
    Step();
    health.DecrementHealth(100);
    // One of the five hidden seconds, so the timer is still running when its body is destroyed.
    Simulate(1);
    ASSERT_TRUE(Cached("respawTimerOf-Crate"));
    runtime.Destroy(health.GetObject());
    Simulate(0.1f);
    // The timer must notice that its body is gone and end itself, without a log line and without
    // trying to bring it back.
    EXPECT_FALSE(Cached("respawTimerOf-Crate"));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
