// The window's drawing of the kit HUD in the test scene "Hud"
// (tests/data/window): the input manager makes the HUD from its template,
// the player camera aims at a crate that can be damaged, and on frame 5 the
// player takes 40 damage from behind on the right.
#include <gtest/gtest.h>

#include "support/window_runner.h"

namespace {

using testing_support::Near;
using testing_support::Rgb;
using testing_support::RunResult;
using testing_support::Screenshot;
using testing_support::Show;
using testing_support::WindowTest;

class HudWindowTest : public WindowTest {};

TEST_F(HudWindowTest, HealthBarDamagerCrosshairAndTurnedPainPointerAreDrawn) {
    const RunResult run = Run("--scene 3 --screenshot '" + m_png + "' --frames 30");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded()) << run.output;

    // 60 of 100 health: the 200-pixel panel from x 20 is 120 wide, over the pain screen.
    EXPECT_TRUE(Near(shot.At(130, 28), {32, 208, 64}, 4)) << Show(shot.At(130, 28));
    EXPECT_FALSE(Near(shot.At(150, 28), {32, 208, 64}, 40)) << Show(shot.At(150, 28));
    // The crosshair over the crate takes the damager colour (its upper line).
    EXPECT_TRUE(Near(shot.At(320, 193), {255, 235, 4}, 4)) << Show(shot.At(320, 193));

    // The pointer, 175 pixels from the centre towards the bottom right, is
    // drawn turned to point away from the centre: a point on its turned
    // rectangle is covered twice in red, one only on its unturned rectangle is not.
    const Rgb painOnly = shot.At(450, 76), pointer = shot.At(460, 40), screen = shot.At(400, 100);
    EXPECT_TRUE(Near(painOnly, screen, 4)) << Show(painOnly) << " against " << Show(screen);
    EXPECT_GT(pointer.r, screen.r) << Show(pointer) << " against " << Show(screen);
    EXPECT_LT(pointer.g + 30, screen.g) << Show(pointer) << " against " << Show(screen);
    // The pain screen tints everything else red.
    EXPECT_GT(screen.r, screen.g + 40) << Show(screen);
}

}  // namespace
