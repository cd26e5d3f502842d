#include <gtest/gtest.h>

#include "app/play/autopilot.h"
#include "app/play/reporter.h"
#include "app/play/session.h"
#include "engine/input/input.h"

namespace {

TEST(Autopilot, PlaysFromTheMenuToTheWinPanel) {
    app::SessionOptions options;
    app::GameSession session(options);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    engine::Runtime& rt = session.Runtime();
    auto& input = rt.GetService<engine::Input>();
    app::Autopilot pilot;
    app::Reporter reporter(stdout);
    std::string lastGoal;
    while (rt.GetTime().gameTime < 300 && !reporter.Summary().won) {
        pilot.Feed(rt, input);
        rt.Step(1.0f / 60.0f);
        reporter.Watch(rt);
        if (getenv("PILOT_TRACE") && rt.GetTime().frameCount % 120 == 0 && rt.FindObjectWithTag("Player")) {
            auto* pl = rt.FindObjectWithTag("Player");
            auto p = pl->GetTransform().Position();
            auto f = pl->GetTransform().Forward();
            std::printf("  t=%.1f pos (%.1f %.2f %.1f) fwd (%.2f %.2f) goal %s\n", rt.GetTime().gameTime, p.x, p.y, p.z, f.x, f.z, pilot.Goal().c_str());
        }
        if (pilot.Goal() != lastGoal) {
            lastGoal = pilot.Goal();
            std::printf("[%7.2fs] autopilot: %s\n", rt.GetTime().gameTime, lastGoal.c_str());
        }
    }
    reporter.PrintSummary(0);
    EXPECT_TRUE(reporter.Summary().won);
    EXPECT_GE(reporter.Summary().adverts, 1);
}

}  // namespace
