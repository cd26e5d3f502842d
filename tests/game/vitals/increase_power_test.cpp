/*
 * Checks a pick-up that refills the health bar when the player enters its trigger volume. The
 * fixture wires it to a zombie and parks it away from the player; tests then move the pick-up, not
 * the player, and run a physics frame so that the contact is noticed. The bar's fill and the
 * number of "energy" log entries show whether a refill took place. Two tests shoot the zombie
 * first, because the pick-up's link to it must not be needed alive at the moment of the refill.
 */
#include "game/vitals/increase_power.h"

#include "support/enemies_fixture.h"

using engine::Vec3;

namespace {

class IncreasePowerTest : public testing_support::EnemyTest {
protected:
    IncreasePowerTest()
        : zombie(MakeZombie<FollowPlayer>({0, 0, 30}, MakeGroup("Zombies", 11))), pickUp(Create("Energy")) {
        zombie.speed = 0;
        pickUp.GetTransform().SetPosition(kAway);
        auto& volume = pickUp.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.center = Vec3(0, 1, 0);
        pickUp.AddComponent<IncreasePower>().followPlayer = &zombie;
        // One frame with the pick-up away from the player, so that the first Enter is a real
        // entry.
        PhysicsFrames(1);
    }
    // The pick-up is placed on the player (an entry) or taken away again.
    void Enter() {
        pickUp.GetTransform().SetPosition(Vec3(0));
        PhysicsFrames(1);
    }
    void Leave() {
        pickUp.GetTransform().SetPosition(kAway);
        PhysicsFrames(1);
    }

    static constexpr Vec3 kAway{10, 0, -10};
    FollowPlayer& zombie;
    engine::SceneObject& pickUp;
};

TEST_F(IncreasePowerTest, EachEntryAddsHalfABarUpToFull) {
    struct Case {
        float from, afterFirst, afterSecond;
    };
    // Each entry adds 0.5 and stops at 1: 0.3 gives 0.8, then 1.3 is cut to 1. From 0.7 the first
    // entry already fills the bar, and the second is still logged.
    for (Case c : {Case{0.3f, 0.8f, 1}, Case{0.7f, 1, 1}, Case{0.1f, 0.6f, 1}}) {
        SCOPED_TRACE(c.from);
        bar.SetFillAmount(c.from);
        const int logged = log.Count("energy");
        Enter();
        EXPECT_FLOAT_EQ(bar.FillAmount(), c.afterFirst);
        PhysicsFrames(10);  // staying inside adds nothing
        EXPECT_FLOAT_EQ(bar.FillAmount(), c.afterFirst);
        Leave();
        Enter();
        EXPECT_FLOAT_EQ(bar.FillAmount(), c.afterSecond);
        Leave();
        EXPECT_EQ(log.Count("energy"), logged + 2);
    }
}

TEST_F(IncreasePowerTest, OtherCollidersDoNothing) {
    auto& crate = Create("Crate");
    // The centre of the parked pick-up's volume, so the small crate starts wholly inside it.
    crate.GetTransform().SetPosition(kAway + Vec3(0, 1, 0));
    crate.AddComponent<engine::BoxCollider>().size = Vec3(0.3f);
    auto& body = crate.AddComponent<engine::RigidBody>();
    body.useGravity = false;
    body.isKinematic = true;
    auto& seen = crate.AddComponent<testing_support::ContactCounter>();
    // The pick-up was given no tag, so its contacts are counted under this one.
    seen.tag = "Untagged";
    bar.SetFillAmount(0.2f);
    PhysicsFrames(3);
    EXPECT_EQ(seen.enters, 1);  // the pick-up's volume really met the crate
    EXPECT_EQ(bar.FillAmount(), 0.2f);
    EXPECT_EQ(log.Count("energy"), 0);
}

TEST_F(IncreasePowerTest, LeavesTheColourAndOutlivesTheZombie) {
    bar.SetFillAmount(0.2f);
    bar.color = engine::Color::Red();  // as a zombie leaves it at 0.3 or less
    // The plain reference `zombie` dangles once the object is destroyed; this Ref turns empty
    // instead and can be tested.
    const engine::Ref<FollowPlayer> shot(&zombie);
    zombie.GetObject().GetComponent<TargetDamage>()->TakeDamage(50);
    Simulate(1.2f, kPhysicsFrame);
    ASSERT_FALSE(shot);
    Enter();
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.7f);
    EXPECT_EQ(bar.color, engine::Color::Red());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(IncreasePowerTest, APickUpSwitchedOnAfterItsZombieWasShotStillRefills) {
    // As scene data brings a switched-off pick-up in: its fields are set
    // before its object becomes active, and it has not run yet.
    auto& late = Create("LateEnergy");
    late.SetActive(false);
    late.GetTransform().SetPosition(kAway);
    auto& volume = late.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.center = Vec3(0, 1, 0);
    auto& power = late.AddComponent<IncreasePower>();
    power.followPlayer = &zombie;
    // Switched off before its object is activated, so activation alone does not set the behaviour
    // running.
    power.SetEnabled(false);
    late.SetActive(true);
    PhysicsFrames(1);

    const engine::Ref<FollowPlayer> shot(&zombie);
    zombie.GetObject().GetComponent<TargetDamage>()->TakeDamage(50);
    Simulate(1.2f, kPhysicsFrame);
    ASSERT_FALSE(shot);
    // The zombie is already gone here, so the refill below, 0.2 + 0.5 = 0.7, cannot rely on a live
    // followPlayer.
    power.SetEnabled(true);
    PhysicsFrames(1);
    bar.SetFillAmount(0.2f);
    late.GetTransform().SetPosition(Vec3(0));
    PhysicsFrames(1);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.7f);
    EXPECT_EQ(log.Count("energy"), 1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
