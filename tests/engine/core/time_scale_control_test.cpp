/*
 * Checks that pausing changes the game's time scale and that the earlier scale comes back on
 * resume, on a scene change and when the pausing object is switched off. The tests read the scale
 * and the game time from the runtime, since that shared clock is what the control acts on.
 */
#include "engine/core/time_scale_control.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace {

using engine::TimeScaleControl;

class TimeScaleControlTest : public testing_support::RuntimeTest {
protected:
    TimeScaleControl& control = Create("Pause").AddComponent<TimeScaleControl>();
    float Scale() { return runtime.GetTime().timeScale; }
};

TEST_F(TimeScaleControlTest, PauseStopsGameTimeAndResumeRestoresTheScaleInForceBefore) {
    runtime.GetTime().timeScale = 0.5f;
    Step();
    control.Pause();
    control.Pause();  // a second press does not forget the scale from before the first
    EXPECT_TRUE(control.Paused());
    // Compared exactly later on: thirty paused frames must add nothing at all.
    const double before = runtime.GetTime().gameTime;
    Step(30);
    EXPECT_EQ(runtime.GetTime().gameTime, before);
    control.Resume();
    EXPECT_FALSE(control.Paused());
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    control.Resume();  // resuming a running game changes nothing
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    Step(30);
    EXPECT_GT(runtime.GetTime().gameTime, before);
}

TEST_F(TimeScaleControlTest, APauseEndsWithTheSceneThatHeldIt) {
    runtime.Scenes().AddScene({"Next", [](engine::Runtime& rt) {
                                   rt.CreateObject("next");
                                   return true;
                               }});
    // Pausing need not stop time; it applies this scale, here a slow motion of 0.1.
    control.pausedScale = 0.1f;
    control.Pause();
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    runtime.LoadScene("Next");
    // The scene change is checked after this step. The object holding the pause goes with its
    // scene, and the scale must not stay at 0.1.
    Step();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(runtime.FindObject("Pause"), nullptr);
}

TEST_F(TimeScaleControlTest, SwitchedOffWhilePausedItRestoresTheScale) {
    control.Pause();
    control.GetObject().SetActive(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Switched off while running it leaves a scale set by others alone.
    control.GetObject().SetActive(true);
    // Set while the control is not paused, so switching it off has nothing to restore and the 2
    // must survive.
    runtime.GetTime().timeScale = 2;
    control.GetObject().SetActive(false);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

}  // namespace
