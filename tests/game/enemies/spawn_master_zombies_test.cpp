/*
 * Checks SpawnMasterZombies where it differs from FollowPlayer: it adds one copy at a time up to
 * two members, never turns the bar red, asks for no advert at game over and starts at a pace of
 * 0.9. The zombie that Master makes refers to its group without being a child of it, so the child
 * counts cover only fillers and copies.
 */
#include "support/enemies_fixture.h"

using engine::Vec3;

namespace {

class MasterZombieTest : public testing_support::EnemyTest {
protected:
    // The two unused places are moved far off, so that a copy made at either would fail the
    // distance check from spawnA.
    MasterZombieTest() {
        // Set in the level, read by no step: every copy still comes at SpawnPlace.
        for (auto* place : {&spawnB, &Create("SpawnPlace3")}) place->GetTransform().SetPosition({30, 0, -30});
    }
    SpawnMasterZombies& Master(engine::SceneObject& group, Vec3 at = {0, 0, 20}) {
        auto& m = MakeZombie<SpawnMasterZombies>(at, group);
        // Found by name, so it relies on the object the constructor created.
        m.SpawnPlace3 = &runtime.FindObject("SpawnPlace3")->GetTransform();
        return m;
    }
};

TEST_F(MasterZombieTest, SpawnsOneCopyAtATimeAtTheOneSpawnPlace) {
    struct Case {
        int members;
        bool allow;
        std::vector<size_t> countsByFrame;
        bool allowAfterFirstFrame;
    };
    // Without the permission, an empty group gives it back and then fills as 0, 1, 2, while a
    // group of one stays at one.
    const Case cases[] = {
        {0, true, {1, 2, 2, 2}, false},  // the copy inherits the permission and adds one more
        {1, true, {2, 2, 2, 2}, false},
        {1, false, {1, 1, 1, 1}, false},  // withdrawn: nothing, however long
        {0, false, {0, 1, 2, 2}, true},   // the first frame only gives the permission back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.members << " members, allow " << c.allow);
        auto& group = MakeGroup("MasterZombies", c.members);
        auto& m = Master(group);
        m.allow = c.allow;
        for (size_t f = 0; f < c.countsByFrame.size(); ++f) {
            Step();
            EXPECT_EQ(group.GetTransform().ChildCount(), c.countsByFrame[f]) << "frame " << f + 1;
            if (f == 0) {
                EXPECT_EQ(m.allow, c.allowAfterFirstFrame);
            }
        }
        // With the four frames above this makes 64, in which a copy covers at most 0.96 even at
        // 0.9, hence the limit of 1 below.
        Step(60);
        const engine::Transform& g = group.GetTransform();
        EXPECT_EQ(g.ChildCount(), c.countsByFrame.back());
        // Starts after the fillers, so only spawned copies are checked.
        for (size_t i = static_cast<size_t>(c.members); i < g.ChildCount(); ++i) {
            const engine::SceneObject& copy = g.Child(i).GetObject();
            EXPECT_TRUE(copy.HasTag("Master_Enemy"));
            // Each copy walks from SpawnPlace; only the first few metres are covered.
            EXPECT_LT(glm::distance(copy.GetTransform().Position(), spawnA.GetTransform().Position()), 1.0f);
        }
        EXPECT_EQ(m.anim->GetFloat("Speed"),
                  c.countsByFrame.back() > static_cast<size_t>(c.members) ? 0.5f : 0.0f);
        // The zombie is not in the group and has to be destroyed separately; the step after lets
        // both go before the next case builds a group of the same name.
        runtime.Destroy(group);
        runtime.Destroy(m.GetObject());
        Step();
    }
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(MasterZombieTest, DrainsWithoutRedAndEndsTheGameWithoutAnAdvert) {
    auto& group = MakeGroup("MasterZombies", 2);
    auto& m = Master(group, {0, 0, 0.7f});
    Simulate(1.5f, kPhysicsFrame);  // an advert is ready, should anything ask for one
    ASSERT_TRUE(adverts.IsLoaded());
    EXPECT_EQ(m.speed, 0.0f);
    EXPECT_EQ(m.anim->GetFloat("MyAttack"), 65.0f);
    EXPECT_LT(bar.FillAmount(), 1.0f);

    // One step takes the bar to about 0.29993, where a FollowPlayer would have turned it red; the
    // colour is checked at the end, after it has also reached zero.
    bar.SetFillAmount(0.3f);
    PhysicsFrames(1);
    EXPECT_LT(bar.FillAmount(), 0.3f);
    EXPECT_FALSE(gameOver.ActiveSelf());
    bar.SetFillAmount(0.0001f);
    PhysicsFrames(2);
    EXPECT_EQ(bar.FillAmount(), 0.0f);
    EXPECT_TRUE(gameOver.ActiveSelf());
    EXPECT_EQ(hurt.particleSize, 0.0f);
    EXPECT_FALSE(m.playerdamage->IsPlaying());
    EXPECT_EQ(bar.color, engine::Color::White());
    EXPECT_EQ(adverts.ShowCount(), 0);
    // With an advert loaded, a request would raise the show count, and a failed one would log this
    // text; both must stay at zero.
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 0);

    // Away from the player it walks at 0.5, not at its first 0.9.
    m.GetTransform().SetPosition({0, 0, 12});
    PhysicsFrames(1);
    EXPECT_EQ(m.speed, 0.5f);
    EXPECT_EQ(m.anim->GetFloat("MyAttack"), -2.0f);
    EXPECT_EQ(m.anim->GetFloat("Speed"), 0.5f);
}

TEST_F(MasterZombieTest, StartsAtItsFasterPace) {
    // Two members already fill the group, so nothing spawns during the measured step of 0.9 * 0.1
    // = 0.09.
    auto& group = MakeGroup("MasterZombies", 2);
    auto& m = Master(group);
    const Vec3 from = m.GetTransform().Position();
    Step(1, 0.1f);
    EXPECT_NEAR(glm::distance(m.GetTransform().Position(), from), 0.09f, 1e-5f);
}

}  // namespace
