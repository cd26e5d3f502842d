/*
 * Runs FollowPlayer zombies through a small scene and checks two things: how their group refills
 * itself, and what touching the player does to the health bar, the animation, the sounds and the
 * game-over screen. The spawning tests advance whole frames with Step and count the group's
 * children. The contact tests mostly advance physics steps and start from a group of eleven, so no
 * copies disturb the contact counts. Both fixtures share the scene of EnemyTest, and a test that
 * loops over cases destroys its zombies before the next round.
 */
#include <cmath>

#include "support/enemies_fixture.h"

using engine::Vec3;

namespace {

class FollowPlayerTest : public testing_support::EnemyTest {
protected:
    size_t Members(const engine::SceneObject& group) const { return group.GetTransform().ChildCount(); }
    // Children are indexed in the order they joined, so copies come after the zombies a test
    // placed. The component is dereferenced unchecked: use this only on groups started with no
    // filler members.
    FollowPlayer& Member(const engine::SceneObject& group, size_t i) const {
        return *group.GetTransform().Child(i).GetObject().GetComponent<FollowPlayer>();
    }
    // Nine zombies without the permission and one with it.
    FollowPlayer& GroupOfTen(engine::SceneObject& group) {
        // The third argument makes the zombie a child of the group, so it counts as a member; with
        // two arguments it only refers to the group.
        for (int i = 0; i < 9; ++i)
            MakeZombie<FollowPlayer>({2.0f * static_cast<float>(i), 0, 20}, group, &group).allow = false;
        return MakeZombie<FollowPlayer>({-2, 0, 20}, group, &group);
    }
    // Where the player stands, as seen from a zombie's position.
    Vec3 TowardsPlayer(Vec3 from) const { return glm::normalize(player.GetTransform().Position() - from); }
};

TEST_F(FollowPlayerTest, GroupOfTenWithAPermittedZombieGainsOnePairAndHolds) {
    auto& group = MakeGroup("Zombies", 0);
    auto& first = GroupOfTen(group);
    Step();
    ASSERT_EQ(Members(group), 12u);
    // The ten placed zombies hold indices 0 to 9, so the new pair is 10, from spawnA, and 11, from
    // spawnB.
    for (size_t i : {10u, 11u}) {
        const engine::SceneObject& copy = group.GetTransform().Child(i).GetObject();
        const Vec3 at = copy.GetTransform().Position();
        // Made before the frame's walk, so already one step on its way.
        EXPECT_NEAR(glm::distance(at, (i == 10 ? spawnA : spawnB).GetTransform().Position()), 0.5f / 60.0f,
                    1e-5f);
        EXPECT_NEAR(glm::dot(copy.GetTransform().Forward(), TowardsPlayer(at)), 1.0f, 1e-5f);
        EXPECT_TRUE(copy.HasTag("Enemy"));
        // The copy's own links point at its own parts, not the original's.
        EXPECT_EQ(Member(group, i).anim.Get(), copy.GetComponent<engine::Animator>());
        EXPECT_EQ(Member(group, i).Parent.Get(), &group);
    }
    EXPECT_EQ(first.anim->GetFloat("Speed"), 0.5f);
    // Another second of frames shows that the pair was a single event: at twelve members no zombie
    // holds the permission any more.
    Step(60);
    EXPECT_EQ(Members(group), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_FALSE(Member(group, i).allow) << i;
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

// Twelve less three dead leaves nine. The next frame adds nobody, the one after adds a single
// pair, 9 + 2 = 11, and at eleven the group is full again.
TEST_F(FollowPlayerTest, GroupRefillsOnlyOnTheSecondFrameAfterDroppingToNine) {
    auto& group = MakeGroup("Zombies", 0);
    GroupOfTen(group);
    Step();
    ASSERT_EQ(Members(group), 12u);
    // Shot dead: a killed zombie goes one second later and frees its place.
    for (size_t i : {0u, 5u, 11u})
        group.GetTransform().Child(i).GetObject().GetComponent<TargetDamage>()->TakeDamage(50);
    int frames = 0;
    // The limit of 120 frames is two seconds, twice the wait for a dead zombie to go, and keeps a
    // failure from looping forever. The loop ends at the first change in the count, so the check
    // for nine also demands that all three go in the same frame.
    while (Members(group) == 12u && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_EQ(Members(group), 9u) << "after " << frames << " frames";
    Step();
    EXPECT_EQ(Members(group), 9u);  // this frame only gives the permission back
    Step();
    EXPECT_EQ(Members(group), 11u);
    Step(60);
    EXPECT_EQ(Members(group), 11u);
}

// Ten fillers and the zombie make eleven. The zombie starts with the permission and loses it
// without spawning, and its Speed stays 0 because only a spawn or the end of a contact is seen to
// set it to 0.5.
TEST_F(FollowPlayerTest, GroupOfElevenSpawnsNothing) {
    auto& group = MakeGroup("Zombies", 10);
    auto& z = MakeZombie<FollowPlayer>({0, 0, 20}, group, &group);
    Step(30);
    EXPECT_EQ(Members(group), 11u);
    EXPECT_FALSE(z.allow);
    EXPECT_EQ(z.anim->GetFloat("Speed"), 0.0f);
}

TEST_F(FollowPlayerTest, OneZombieFillsANearEmptyGroupWithinAFewFrames) {
    auto& group = MakeGroup("Zombies", 0);
    MakeZombie<FollowPlayer>({0, 0, 20}, group, &group);
    Step(3);
    const size_t settled = Members(group);
    // The exact size is left open within this range; what matters is that it is reached in three
    // frames and then holds.
    EXPECT_GE(settled, 10u);
    EXPECT_LE(settled, 12u);
    Step(120);
    EXPECT_EQ(Members(group), settled);
    for (size_t i = 0; i < settled; ++i) EXPECT_FALSE(Member(group, i).allow) << i;
}

// The zombie stands in the player's way; a full group keeps it from spawning.
class ContactTest : public FollowPlayerTest {
protected:
    ContactTest() : group(MakeGroup("Zombies", 11)) {}
    FollowPlayer& Near(float z = 0.7f) { return MakeZombie<FollowPlayer>({0, 0, z}, group); }
    engine::SceneObject& group;
};

// The bar after `stays` contact steps from a full bar.
float Drained(int stays, float from = 1) {
    // Repeats the subtraction one float step at a time, because the tests compare with EXPECT_EQ
    // and a single multiplication could round differently. The clamp matters at the end: 0.00005
    // goes to 0, not below.
    for (int i = 0; i < stays; ++i) from = std::max(from - 0.00007f, 0.0f);
    return from;
}

TEST_F(ContactTest, EveryContactStepOfEveryZombieDrainsTheBar) {
    for (int zombies : {1, 2}) {
        SCOPED_TRACE(zombies);
        bar.SetFillAmount(1);
        // The counter belongs to the fixture and would carry the first round's steps into the
        // second, while the bar is refilled to match.
        contacts->stays = 0;
        std::vector<FollowPlayer*> near;
        near.reserve(zombies);
        for (int i = 0; i < zombies; ++i) near.push_back(&Near(0.6f + 0.2f * static_cast<float>(i)));
        PhysicsFrames(50);
        // Each zombie's contact counts separately, so two zombies must give more than 80 stays in
        // 50 steps. The margin allows for steps without a stay.
        EXPECT_GT(contacts->stays, 40 * zombies);
        EXPECT_EQ(bar.FillAmount(), Drained(contacts->stays));
        for (FollowPlayer* z : near) {
            EXPECT_EQ(z->speed, 0.0f);
            EXPECT_EQ(z->anim->GetFloat("MyAttack"), 65.0f);
            EXPECT_TRUE(z->playerdamage->IsPlaying());
            runtime.Destroy(z->GetObject());
        }
        EXPECT_TRUE(hurt.IsPlaying());
        EXPECT_EQ(bar.color, engine::Color::White());
        EXPECT_FALSE(gameOver.ActiveSelf());
        // One more step before the counter is zeroed, so that anything still reported for the
        // destroyed zombies stays out of the next round.
        PhysicsFrames(1);
    }
    EXPECT_EQ(adverts.ShowCount(), 0);
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 0);
}

TEST_F(ContactTest, BarTurnsRedAtThreeTenthsAndStaysRed) {
    Near();
    // At 0.00007 a step the bar reads about 0.30004 after three contact steps and 0.29997 after
    // four, so the change to red falls inside the loop and both sides of the limit are seen.
    bar.SetFillAmount(0.3f + 0.00025f);
    bool wasRed = false;
    for (int i = 0; i < 20; ++i) {
        PhysicsFrames(1);
        const bool red = bar.color == engine::Color::Red();
        EXPECT_EQ(red, wasRed || bar.FillAmount() <= 0.3f) << bar.FillAmount();
        wasRed = red;
    }
    ASSERT_TRUE(wasRed);
    bar.SetFillAmount(0.9f);
    PhysicsFrames(1);
    EXPECT_EQ(bar.color, engine::Color::Red());
}

TEST_F(ContactTest, GameOverAndTheAdvertOnlyAtExactlyZeroAndAgainEveryStep) {
    auto& z = Near();
    Simulate(1.5f, kPhysicsFrame);  // the advert has loaded
    ASSERT_TRUE(adverts.IsLoaded());
    // Contact is already steady here, so each physics step drains exactly once: 0.0001 becomes
    // 0.00003, still above zero, and the second step is clamped to 0.
    bar.SetFillAmount(0.0001f);
    PhysicsFrames(1);
    EXPECT_GT(bar.FillAmount(), 0.0f);
    EXPECT_FALSE(gameOver.ActiveSelf());
    EXPECT_EQ(adverts.ShowCount(), 0);
    EXPECT_EQ(hurt.particleSize, 1.0f);

    PhysicsFrames(1);
    EXPECT_EQ(bar.FillAmount(), 0.0f);
    EXPECT_TRUE(gameOver.ActiveSelf());
    EXPECT_EQ(adverts.ShowCount(), 1);
    EXPECT_EQ(hurt.particleSize, 0.0f);
    EXPECT_FALSE(z.playerdamage->IsPlaying());
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 0);

    // Nothing stops at game over: each further contact step repeats it all.
    for (int step = 1; step <= 3; ++step) {
        // Undone by hand so that each step has to set it again. The one loaded advert is used up,
        // so every further request adds a log line instead of a show.
        gameOver.SetActive(false);
        hurt.Stop();
        PhysicsFrames(1);
        EXPECT_TRUE(gameOver.ActiveSelf());
        EXPECT_TRUE(hurt.IsPlaying());
        EXPECT_EQ(z.anim->GetFloat("MyAttack"), 65.0f);
        EXPECT_EQ(log.Count("Full screen ad not loaded"), step);
    }
    EXPECT_EQ(adverts.ShowCount(), 1);
}

TEST_F(ContactTest, GameOverShowsTheLinkedAdvert) {
    auto& z = Near();
    auto& own = Create("Adverts").AddComponent<testing_support::CountingAdvert>();
    z.adverts = &own;
    bar.SetFillAmount(0.00005f);  // the first contact step empties it
    // Contact has not begun yet, so the number of steps is not fixed. Stopping at game over
    // matters, as each further contact step would ask for the advert again.
    for (int i = 0; i < 5 && !gameOver.ActiveSelf(); ++i) PhysicsFrames(1);
    ASSERT_TRUE(gameOver.ActiveSelf());
    EXPECT_EQ(own.shows, 1);
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 0);  // the shared advert was not asked
}

TEST_F(ContactTest, LeavingThePlayerAlwaysResumesAtHalfSpeed) {
    auto& z = Near();
    // Any value other than 0.5 will do: it shows that leaving does not restore the speed from
    // before the contact.
    z.speed = 2;
    PhysicsFrames(5);
    ASSERT_EQ(z.speed, 0.0f);
    auto& self = z.GetTransform();
    self.SetPosition({0, 0, 12});
    PhysicsFrames(1);
    EXPECT_EQ(contacts->leaves, 1);
    EXPECT_EQ(z.speed, 0.5f);
    EXPECT_EQ(z.anim->GetFloat("MyAttack"), -2.0f);
    EXPECT_EQ(z.anim->GetFloat("Speed"), 0.5f);
    EXPECT_FALSE(z.playerdamage->IsPlaying());
    const Vec3 before = self.Position();
    Step(1, 0.1f);
    const Vec3 moved = self.Position() - before;
    EXPECT_NEAR(glm::length(moved), 0.05f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), TowardsPlayer(before)), 1.0f, 1e-4f);
}

TEST_F(ContactTest, OtherCollidersInTheVolumeChangeNothing) {
    // The zombie walks straight on (no turning) through a floating box.
    auto& z = MakeZombie<FollowPlayer>({0, 0, 8}, group);
    // With no turning it keeps its first heading, along +z, through the box at 9 and away from the
    // player.
    z.smoothrortate = 0;
    z.speed = 2;
    auto& box = Create("Crate");
    box.SetTag("Enemy");  // what the counter on the box looks for
    box.GetTransform().SetPosition({0, 1, 9});
    box.AddComponent<engine::BoxCollider>().size = Vec3(0.5f);
    auto& body = box.AddComponent<engine::RigidBody>();
    body.useGravity = false;
    body.isKinematic = true;
    auto& seen = box.AddComponent<testing_support::ContactCounter>();
    PhysicsFrames(60);
    // One enter and one leave prove that the zombie passed right through; without them the
    // unchanged values below would show nothing.
    EXPECT_EQ(seen.enters, 1);
    EXPECT_GT(seen.stays, 5);
    EXPECT_EQ(seen.leaves, 1);
    EXPECT_EQ(z.speed, 2.0f);
    // Still 0 rather than -2, so the reaction to leaving did not run for the box either.
    EXPECT_EQ(z.anim->GetFloat("MyAttack"), 0.0f);
    EXPECT_EQ(bar.FillAmount(), 1.0f);
    EXPECT_FALSE(z.playerdamage->IsPlaying());
}

TEST_F(ContactTest, TurningRateDecidesHowFarTheZombieTurns) {
    struct Case {
        float rate;
        bool facesPlayer;
    };
    // Over a frame of 1/60 s a rate of 60 comes to 1 and 5000 to about 83; both must end facing
    // the player, so a large rate must not overshoot.
    for (Case c : {Case{0, false}, Case{60, true}, Case{5000, true}}) {
        SCOPED_TRACE(c.rate);
        auto& z = MakeZombie<FollowPlayer>({3, 4, 10}, group);  // above the player: it tilts
        z.smoothrortate = c.rate;
        auto& self = z.GetTransform();
        const Vec3 from = self.Position();
        Step(1, 1.0f / 60.0f);
        const Vec3 moved = self.Position() - from;
        EXPECT_NEAR(glm::length(moved), 0.5f / 60.0f, 1e-5f);
        if (c.facesPlayer) {
            EXPECT_NEAR(glm::dot(self.Forward(), TowardsPlayer(from)), 1.0f, 1e-5f);
        } else {
            EXPECT_EQ(self.Rotation(), engine::IdentityRotation());
        }
        // The step follows the new heading, so the turn has to come before the walk within a
        // frame.
        EXPECT_NEAR(glm::dot(glm::normalize(moved), self.Forward()), 1.0f, 1e-5f);
        runtime.Destroy(z.GetObject());
    }
}

}  // namespace
