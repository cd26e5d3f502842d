/*
 * Checks a health counter and the bar that displays it. The counter tests need no scene: they call
 * Damage and watch the value, the percentage and the change event. The display tests build objects
 * in a runtime, hand a shared HealthSystem to SetUp and look at the child's scale after stepping
 * frames.
 */
#include "game/vitals/health_system.h"

#include "game/vitals/health_bar.h"
#include "support/game_fixture.h"

namespace {

TEST(HealthSystemTest, DamageClampsAtZeroAndRaisesTheEventEveryTime) {
    HealthSystem health(100);
    std::vector<HealthSystem*> senders;
    health.OnhealthChaned.Add(
        [&](HealthSystem& sender, const EmptyEventArgs&) { senders.push_back(&sender); });
    struct Case {
        int amount, health;
        float percent;
    };
    // The rows build on one another: 100 - 30 = 70, then 70 - 100 stops at 0, then 0 stays 0, then
    // -150 heals to 150. Healing has no upper limit, hence 150 / 100 = 1.5.
    const Case cases[] = {{30, 70, 0.7f}, {100, 0, 0}, {0, 0, 0}, {-150, 150, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const size_t before = senders.size();
        health.Damage(c.amount);
        EXPECT_EQ(health.GetHealth(), c.health);
        EXPECT_EQ(health.GetHealthPercent(), c.percent);
        // The row with amount 0 changes nothing yet must still raise one event.
        ASSERT_EQ(senders.size(), before + 1);
        EXPECT_EQ(senders.back(), &health);
    }
}

TEST(HealthSystemTest, UnsubscribedHandlersAreNotCalled) {
    HealthSystem health(10);
    int first = 0, second = 0;
    auto connection = health.OnhealthChaned.Add([&](HealthSystem&, const EmptyEventArgs&) { ++first; });
    health.OnhealthChaned.Add([&](HealthSystem&, const EmptyEventArgs&) { ++second; });
    health.Damage(1);
    connection.Disconnect();
    health.Damage(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(health.GetHealth(), 8);
}

class HealthBarTest : public testing_support::GameTest {};

TEST_F(HealthBarTest, ScalesItsChildBarEveryFrameOnceSetUp) {
    auto& owner = Create("PlayerHealth");
    auto& bar = Create("Bar", &owner.GetTransform()).GetTransform();
    auto& display = owner.AddComponent<HealthBar>();
    Step();
    EXPECT_EQ(bar.LocalScale(), engine::Vec3(1));

    auto health = std::make_shared<HealthSystem>(100);
    display.SetUp(health);
    health->Damage(30);
    Step();
    EXPECT_EQ(bar.LocalScale(), engine::Vec3(0.7f, 1, 0));
    health->Damage(20);
    Step();
    EXPECT_EQ(bar.LocalScale(), engine::Vec3(0.5f, 1, 0));

    auto other = std::make_shared<HealthSystem>(40);
    other->Damage(30);
    // A second SetUp replaces the source. The damage came before it, yet counts: (40 - 30) / 40 =
    // 0.25.
    display.SetUp(other);
    Step();
    EXPECT_EQ(bar.LocalScale(), engine::Vec3(0.25f, 1, 0));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// The bar here is a grandchild, below Frame, which the display must not pick up.
TEST_F(HealthBarTest, WithoutADirectChildBarNothingChanges) {
    auto& owner = Create("PlayerHealth");
    auto& deeper = Create("Bar", &Create("Frame", &owner.GetTransform()).GetTransform()).GetTransform();
    owner.AddComponent<HealthBar>().SetUp(std::make_shared<HealthSystem>(10));
    Step(3);
    EXPECT_EQ(deeper.LocalScale(), engine::Vec3(1));
    EXPECT_TRUE(log.Contains("HealthBar"));  // reported as a scene error
}

}  // namespace
