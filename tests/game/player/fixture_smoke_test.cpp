/*
 * Drops a player from 5 cm above the ground and checks that one simulated second later it rests
 * there with no errors logged.
 */
#include "support/game_fixture.h"

namespace {
class PlayerSmoke : public testing_support::GameTest {};
TEST_F(PlayerSmoke, PlayerStandsOnTheGround) {
    MakeGround();
    auto& p = MakePlayer({0, 0.05f, 0});
    Simulate(1.0f);
    EXPECT_NEAR(p.GetTransform().Position().y, 0, 0.1);
    EXPECT_TRUE(p.GetComponent<engine::CharacterMotor>() != nullptr);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}
}  // namespace
