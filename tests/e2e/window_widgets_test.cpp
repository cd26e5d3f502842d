// The window's drawing of the test scene "Widgets" (tests/data/window): a
// dropdown with its open list, an image turned by its transform, and a
// weapon camera that draws its layer over the world camera's picture.
#include <gtest/gtest.h>

#include <string>

#include "support/window_runner.h"

namespace {

using testing_support::Near;
using testing_support::Rgb;
using testing_support::RunResult;
using testing_support::Screenshot;
using testing_support::Show;
using testing_support::WindowTest;

// At 640 x 360 the dropdown's caption spans x 10..210, y 314..350; its items
// (36 pixels each) hang below it: "Easy" at y 278..314, "Normal" 242..278,
// "Hard" 206..242. Points right of the item texts.
constexpr int kItemX = 180, kEasyY = 296, kNormalY = 260, kHardY = 224;
const Rgb kSky{120, 158, 204};

class WidgetsWindowTest : public WindowTest {
protected:
    RunResult RunWidgets(const std::string& args) {
        return Run("--scene 2 --screenshot '" + m_png + "' --frames 10 " + args);
    }
};

TEST_F(WidgetsWindowTest, OpenListTurnedImageAndWeaponCameraAreDrawn) {
    // A click opens the list; a finger then rests on "Hard", lighting it.
    const RunResult run = RunWidgets("--click 100,332@3 --drag '100,224>100,224@6+30'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded()) << run.output;

    struct Spot {
        const char* what;
        int x, y;
        Rgb colour;
    };
    const Spot spots[] = {
        {"the chosen item", kItemX, kEasyY, {214, 224, 242}},
        {"another item", kItemX, kNormalY, {245, 245, 247}},
        {"the highlighted item", kItemX, kHardY, {77, 153, 242}},
        {"below the list", kItemX, 190, kSky},
        // The 80-pixel square at (70, 70) turned by 45 degrees: a diamond.
        {"the diamond's top, above the unturned square", 70, 120, {0, 0, 255}},
        {"the unturned square's corner, off the diamond", 105, 105, kSky},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(Near(shot.At(s.x, s.y), s.colour, 4)) << s.what << ": " << Show(shot.At(s.x, s.y));

    // The green cube stands behind the red one, yet its camera clears depth
    // and draws it on top; the world camera does not see its layer.
    const Rgb weapon = shot.At(340, 180), world = shot.At(280, 180);
    EXPECT_GT(weapon.g, 120) << Show(weapon);
    EXPECT_LT(weapon.r, 40) << Show(weapon);
    EXPECT_GT(world.r, 120) << Show(world);
    EXPECT_LT(world.g, 40) << Show(world);
}

TEST_F(WidgetsWindowTest, ClickOnAnItemChoosesItAndClosesTheList) {
    // The orange mark shows while the dropdown's value is 2 ("Hard").
    const RunResult run = RunWidgets("--click 100,332@3 --click 100,224@6");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded()) << run.output;
    EXPECT_TRUE(Near(shot.At(600, 40), {255, 128, 0})) << "not chosen: " << Show(shot.At(600, 40));
    EXPECT_TRUE(Near(shot.At(kItemX, kNormalY), kSky))
        << "list still open: " << Show(shot.At(kItemX, kNormalY));

    // A click off the open list closes it and chooses nothing.
    const RunResult off = RunWidgets("--click 100,332@3 --click 400,40@6");
    ASSERT_EQ(off.exitCode, 0) << off.output;
    Screenshot closed(m_png);
    ASSERT_TRUE(closed.Loaded());
    EXPECT_TRUE(Near(closed.At(600, 40), kSky)) << Show(closed.At(600, 40));
    EXPECT_TRUE(Near(closed.At(kItemX, kNormalY), kSky)) << Show(closed.At(kItemX, kNormalY));
}

}  // namespace
