// The executable's command line as a newcomer meets it: the help names the
// defaults, bad values are refused, --quiet prints the summary alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/window_runner.h"

namespace {

using testing_support::Capture;
using testing_support::RunResult;

RunResult Shooter(const std::string& args) {
    return Capture("'" SHOOTER_WINDOW_TEST_EXE "' " + args);
}

TEST(CommandLine, HelpShowsTheDefaults) {
    const RunResult help = Shooter("--help");
    ASSERT_EQ(help.exitCode, 0) << help.output;
    for (const char* shown : {"--fps FLOAT:INT in [1 - 1000]=60", "--time-limit FLOAT:POSITIVE=600",
                              "--seed UINT=1", "--scene INDEX|NAME=0"})
        EXPECT_NE(help.output.find(shown), std::string::npos) << shown << "\n" << help.output;
}

TEST(CommandLine, RefusesLimitsThatAreNotPositive) {
    for (const char* args : {"--time-limit 0", "--time-limit -5", "--fps 0", "--frames -1"}) {
        const RunResult run = Shooter(std::string("--headless --quiet ") + args);
        EXPECT_NE(run.exitCode, 0) << args;
        EXPECT_EQ(run.output.find("summary:"), std::string::npos) << args << ": it played\n" << run.output;
    }
}

// A scene is chosen by its index or its name in the build list; one that is
// not there is refused with the list, before anything plays.
TEST(CommandLine, ChoosesTheSceneByIndexOrName) {
    struct Case {
        const char* scene;
        int exitCode;
        const char* shown;
    };
    for (const Case& c : {Case{"0", 3, "scene at exit: 0 (Menu)"}, Case{"Menu", 3, "scene at exit: 0 (Menu)"},
                          Case{"1", 3, "scene at exit: 1 ("},
                          Case{"Nowhere", 2, "there is no scene named 'Nowhere': the build list has"},
                          Case{"menu", 2, "there is no scene named 'menu'"},
                          Case{"99", 2, "there is no scene 99: the build list has"}}) {
        const RunResult run = Shooter(std::string("--headless --frames 2 --scene ") + c.scene);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.scene << "\n" << run.output;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.scene << "\n" << run.output;
        if (c.exitCode == 2) {
            EXPECT_EQ(run.output.find("summary:"), std::string::npos) << c.scene;
        }
    }
}

TEST(CommandLine, QuietPrintsOnlyTheSummary) {
    const RunResult run = Shooter("--headless --quiet --frames 30");
    EXPECT_EQ(run.exitCode, 3) << "stopped before a win or a loss\n" << run.output;
    EXPECT_EQ(run.output.rfind("summary: not finished after 0.5 s", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

}  // namespace
