// First-person play with the mouse and keyboard in the window, in the test
// scene "FirstPerson" (tests/data/window): the kit's input manager on the
// shipped input database, a player with a first-person controller and a
// firearm, and a red target 6 m ahead. The scene's KitProbe logs the view's
// heading, the target's health, the loaded ammunition and the pause every 10
// frames; the window logs when it holds and frees the mouse.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "support/window_runner.h"

namespace {

using testing_support::Near;
using testing_support::Rgb;
using testing_support::RunResult;
using testing_support::Screenshot;
using testing_support::Show;
using testing_support::WindowTest;

constexpr const char* kLocked = "window: pointer locked (relative mouse mode on)";
constexpr const char* kFreed = "window: pointer freed (relative mouse mode off)";

struct Probe {
    float yaw = -1;
    int health = -1, ammo = -1;
    bool paused = false, menu = false;
};

// The probe's lines by frame.
std::map<int, Probe> Probes(const std::string& output) {
    static const std::regex line(
        R"(KitProbe frame (\d+): yaw ([-\d.]+), target health (-?\d+), ammo (-?\d+), paused (\d), menu (\d))");
    std::map<int, Probe> probes;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        probes[std::stoi(m[1])] = {std::stof(m[2]), std::stoi(m[3]), std::stoi(m[4]), m[5] == "1",
                                   m[6] == "1"};
    }
    return probes;
}

bool Red(Rgb c) {
    return c.r > 180 && c.g < 60 && c.b < 60;
}

class FirstPersonWindowTest : public WindowTest {
protected:
    RunResult Play(const std::string& args, int frames) {
        return Run("--scene 4 --echo-log --frames " + std::to_string(frames) + " --screenshot '" + m_png +
                   "' " + args);
    }
};

TEST_F(FirstPersonWindowTest, TheLockedMouseTurnsTheViewAndAClickFiresAtTheTarget) {
    struct Case {
        int dx;
        float yaw;     // the heading after the turn, in [0, 360)
        bool toRight;  // the target then shows right of the middle
    };
    // 300 pixels of motion at the look axis' 0.1 degrees a pixel: 30 degrees.
    for (const Case c : {Case{300, 30, false}, Case{-300, 330, true}}) {
        SCOPED_TRACE("motion " + std::to_string(c.dx));
        // The click on frame 40, the motion over frames 61 to 80.
        const RunResult run =
            Play("--click 320,180@40 --mouse-motion " + std::to_string(c.dx) + ",0@61+20", 110);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::map<int, Probe> probes = Probes(run.output);
        ASSERT_TRUE(probes.count(30) && probes.count(60) && probes.count(110)) << run.output;

        // The input manager has locked the pointer, and the window holds the mouse, before the click.
        const size_t locked = run.output.find(kLocked);
        ASSERT_NE(locked, std::string::npos) << run.output;
        EXPECT_LT(locked, run.output.find("KitProbe frame 30:")) << run.output;
        EXPECT_EQ(run.output.find(kFreed), std::string::npos) << run.output;

        // Nothing turned the view on the way (the mouse's first position
        // included); the click fired one shot, which took 25 from the target.
        const Probe before = probes.at(30), after = probes.at(60), turned = probes.at(110);
        EXPECT_EQ(before.yaw, 0.0f);
        EXPECT_EQ(before.health, 100);
        EXPECT_EQ(before.ammo, 10);
        EXPECT_EQ(after.yaw, 0.0f);
        EXPECT_EQ(after.health, 75);
        EXPECT_EQ(after.ammo, 9);
        EXPECT_FALSE(after.paused);

        // The motion turned the view its way, and the window drew it so.
        EXPECT_NEAR(turned.yaw, c.yaw, 1.0f);
        Screenshot shot(m_png);
        ASSERT_TRUE(shot.Loaded());
        long sumX = 0, count = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                if (Red(shot.At(x, y))) {
                    sumX += x;
                    ++count;
                }
        ASSERT_GT(count, 1000) << "the target is in view";
        const long middle = shot.Width() / 2, centre = sumX / count;
        if (c.toRight)
            EXPECT_GT(centre, middle + 100);
        else
            EXPECT_LT(centre, middle - 100);
    }
}

TEST_F(FirstPersonWindowTest, EscapeFreesThePointerAndShowsThePauseMenu) {
    const RunResult run = Play("--key Escape@40", 70);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t locked = run.output.find(kLocked), freed = run.output.find(kFreed);
    ASSERT_NE(locked, std::string::npos) << run.output;
    ASSERT_NE(freed, std::string::npos) << run.output;
    EXPECT_LT(locked, freed);
    EXPECT_LT(run.output.find("KitProbe frame 30:"), freed) << "freed only by the Escape";

    // The run goes on to its last frame: Escape pauses first-person play instead of quitting.
    const std::map<int, Probe> probes = Probes(run.output);
    ASSERT_TRUE(probes.count(30) && probes.count(70)) << run.output;
    EXPECT_FALSE(probes.at(30).paused);
    EXPECT_FALSE(probes.at(30).menu);
    EXPECT_TRUE(probes.at(70).paused);
    EXPECT_TRUE(probes.at(70).menu);

    // The menu's panel covers the middle of the window.
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    const Rgb middle = shot.At(shot.Width() / 2, shot.Height() / 2);
    EXPECT_TRUE(Near(middle, {0x20, 0x40, 0xC0}, 4)) << Show(middle);
}

}  // namespace
