#include "support/enemies_fixture.h"

namespace {

// A zombie of either kind walks up to the player; its attack must begin in
// the very physics step in which its volume first meets the player.
class FirstContactTest : public testing_support::EnemyTest {
protected:
    template <class Z>
    void AttacksInTheStepOfFirstContact(const std::string& tag) {
        // Full groups: nothing spawns while the zombie walks.
        auto& group = MakeGroup("Group", 11);
        Z& z = MakeZombie<Z>({0, 0, 2.5f}, group);
        z.speed = 2;
        contacts->tag = tag;
        int frame = 0;
        for (; frame < 120 && contacts->enters == 0; ++frame) {
            ASSERT_EQ(bar.FillAmount(), 1.0f) << "drained before any contact, frame " << frame;
            ASSERT_NE(z.anim->GetFloat("MyAttack"), 65.0f) << "frame " << frame;
            PhysicsFrames(1);
        }
        ASSERT_EQ(contacts->enters, 1) << "the zombie never reached the player";
        ASSERT_GT(frame, 5) << "the zombie started in contact";
        // The physics step that reported the enter also ran the first attack step.
        EXPECT_EQ(bar.FillAmount(), 1.0f - 0.00007f);
        EXPECT_EQ(z.anim->GetFloat("MyAttack"), 65.0f);
        EXPECT_TRUE(z.playerdamage->IsPlaying());
        EXPECT_TRUE(hurt.IsPlaying());
        EXPECT_EQ(z.speed, 0.0f);
    }
};

TEST_F(FirstContactTest, ZombieAttacksInTheStepOfFirstContact) {
    AttacksInTheStepOfFirstContact<FollowPlayer>("Enemy");
}

TEST_F(FirstContactTest, MasterZombieAttacksInTheStepOfFirstContact) {
    AttacksInTheStepOfFirstContact<SpawnMasterZombies>("Master_Enemy");
}

}  // namespace
