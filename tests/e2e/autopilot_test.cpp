#include "app/play/autopilot.h"

#include <gtest/gtest.h>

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
