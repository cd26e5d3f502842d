// The level as a player sees it in the window: the crosshair in the middle
// of the view, the view tilting with a vertical drag on the touch field, and
// the joystick's handle kept inside its base. The window runs at the UI's
// reference size (800 x 600) unless a case says otherwise, so that the
// controls sit where the scene data puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "app/play/session.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "support/window_runner.h"

namespace {

using testing_support::Rgb;
using testing_support::RunResult;
using testing_support::Screenshot;
using testing_support::Show;

constexpr int kWidth = 800, kHeight = 600;

class WindowAimTest : public testing_support::WindowTest {
protected:
    // The level after `frames` frames, with the extra arguments given.
    RunResult Level(const std::string& args, int frames, int windowWidth = kWidth,
                    int windowHeight = kHeight) {
        width = windowWidth;
        height = windowHeight;
        return Run("--scene 1 --frames " + std::to_string(frames) + " --screenshot '" + m_png + "' " + args,
                   SHOOTER_ASSETS_DIR);
    }
};

// Where the level lays its UI out on the window's screen, as the engine computes it.
class LevelLayout {
public:
    LevelLayout() {
        app::SessionOptions options;
        options.startScene = 1;
        m_session = std::make_unique<app::GameSession>(options);
        std::string error;
        EXPECT_TRUE(m_session->Start(error)) << error;
        m_session->Runtime().GetService<engine::Input>().SetScreenSize(kWidth, kHeight);
        m_session->Runtime().Step(1.0f / 60.0f);
    }
    engine::ScreenRect Rect(std::string_view name) {
        engine::SceneObject* o = m_session->Runtime().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::UiRect>()->Rect() : engine::ScreenRect{};
    }

private:
    std::unique_ptr<app::GameSession> m_session;
};

std::string At(engine::Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

bool White(Rgb c) {
    return std::min({c.r, c.g, c.b}) >= 225;
}

bool Grass(Rgb c) {
    return c.g > c.r + 20 && c.g > c.b + 20;
}

// The highest row of the column that shows the ground, scanning down from the top to `lowest`.
int GroundTop(const Screenshot& shot, int x, int lowest) {
    for (int y = shot.Height() - 1; y >= lowest; --y)
        if (Grass(shot.At(x, y))) return y;
    return -1;
}

TEST_F(WindowAimTest, TheCrosshairMarksTheMiddleOfTheView) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{kWidth, kHeight}, Size{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const RunResult run = Level("", 5, size.width, size.height);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Screenshot shot(m_png);
        ASSERT_TRUE(shot.Loaded());
        const int cx = size.width / 2, cy = size.height / 2;
        // The canvas fits its 1280 x 720 units into the window; the arms sit 13 units out.
        const float unit =
            std::min(static_cast<float>(size.width) / 1280, static_cast<float>(size.height) / 720);
        const int arm = static_cast<int>(std::lround(13 * unit));
        // Four white arms round the middle, with the view showing through the gap between them.
        for (const auto& [dx, dy] :
             {std::pair{arm, 0}, std::pair{-arm, 0}, std::pair{0, arm}, std::pair{0, -arm}})
            EXPECT_TRUE(White(shot.At(cx + dx, cy + dy)))
                << dx << ", " << dy << ": " << Show(shot.At(cx + dx, cy + dy));
        EXPECT_FALSE(White(shot.At(cx, cy))) << Show(shot.At(cx, cy));
        EXPECT_FALSE(White(shot.At(cx + arm, cy + arm))) << Show(shot.At(cx + arm, cy + arm));
    }
}

TEST_F(WindowAimTest, AVerticalDragOnTheTouchFieldTiltsTheView) {
    // A column right of the crosshair and left of the controls.
    const int column = 440, lowest = 150;
    const RunResult still = Level("", 30);
    ASSERT_EQ(still.exitCode, 0) << still.output;
    int before = 0;
    {
        Screenshot shot(m_png);
        ASSERT_TRUE(shot.Loaded());
        before = GroundTop(shot, column, lowest);
    }
    ASSERT_GT(before, lowest) << "the ground shows up to about the middle of an untilted view";
    ASSERT_LT(before, kHeight / 2 + 20);

    // Dragged 60 pixels up over 20 frames on a free part of the touch field:
    // 3 pixels a frame, each frame's pitch held to 0.8 degrees, so the view
    // turns 16 degrees down and the ground rises towards the top.
    const RunResult tilted = Level("--drag '600,300>600,360@5+20'", 30);
    ASSERT_EQ(tilted.exitCode, 0) << tilted.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    const int after = GroundTop(shot, column, lowest);
    // tan(16) / tan(20) of the half height above where it was: about 220 pixels.
    EXPECT_GT(after - before, 150) << "ground from row " << before << " to " << after;
    EXPECT_LT(after - before, 290) << "ground from row " << before << " to " << after;
}

TEST_F(WindowAimTest, TheJoystickHandleStaysInsideItsBaseAtFullDeflection) {
    // The mouse presses the base's centre and goes on to the right, well past
    // the rim, and is still held in the last frame.
    LevelLayout layout;
    const engine::ScreenRect base = layout.Rect("Joystick");
    const engine::Vec2 centre = base.Center(), far = centre + engine::Vec2(base.size.x * 1.4f, 0);
    const float radius = base.size.x / 2;
    const RunResult run = Level("--drag '" + At(centre) + ">" + At(far) + "@5+10'", 12);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());

    // The handle is the brightest thing round the stick: every channel high.
    int count = 0, outside = 0;
    float sumX = 0;
    const int x0 = std::max(0, static_cast<int>(base.min.x - radius / 2)),
              y0 = std::max(0, static_cast<int>(base.min.y - radius / 2));
    for (int y = y0; y < static_cast<int>(base.Max().y + radius / 2); ++y)
        for (int x = x0; x < static_cast<int>(base.Max().x + radius / 2); ++x) {
            const Rgb c = shot.At(x, y);
            if (std::min({c.r, c.g, c.b}) < 188) continue;
            ++count;
            sumX += static_cast<float>(x);
            outside += glm::distance(engine::Vec2(x + 0.5f, y + 0.5f), centre) > radius + 1;
        }
    const engine::ScreenRect handle = layout.Rect("JoystickHandle");
    ASSERT_GT(count, handle.size.x * handle.size.y / 3) << "no handle found";
    EXPECT_EQ(outside, 0) << count << " handle pixels";
    EXPECT_GT(sumX / static_cast<float>(count), centre.x + radius * 0.4f) << "the handle follows the pointer";
}

TEST_F(WindowAimTest, SlotsShowEachItemKindsPictureAndEmptyOnesTheirTexturesColour) {
    // The autopilot has walked past the rifle and the first grenade by then.
    width = kWidth;
    height = kHeight;
    const RunResult run = Run("--autopilot --frames 700 --screenshot '" + m_png + "'", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(run.exitCode, 3) << "stopped by the frame count, before a win or a loss\n" << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    LevelLayout layout;
    auto bucket = [](int r, int g, int b) { return (r / 32) * 64 + (g / 32) * 8 + b / 32; };
    // Colours counted over a slot, in buckets of 32 levels of each channel.
    auto palette = [&](std::string_view slot) {
        const engine::ScreenRect r = layout.Rect(slot);
        std::map<int, int> counts;
        for (int y = static_cast<int>(r.min.y) + 2; y < static_cast<int>(r.Max().y) - 2; ++y)
            for (int x = static_cast<int>(r.min.x) + 2; x < static_cast<int>(r.Max().x) - 2; ++x) {
                const Rgb c = shot.At(x, y);
                ++counts[bucket(c.r, c.g, c.b)];
            }
        return counts;
    };
    const auto rifle = palette("Slot0"), grenade = palette("Slot1"), empty = palette("Slot3");
    auto share = [](const std::map<int, int>& counts, int colour) {
        int all = 0;
        for (const auto& [c, n] : counts) all += n;
        const auto it = counts.find(colour);
        return it == counts.end() ? 0.0 : static_cast<double>(it->second) / all;
    };
    for (const auto* counts : {&rifle, &grenade, &empty})
        EXPECT_LT(share(*counts, bucket(255, 255, 255)), 0.05);
    // The grenade's green and the rifle's grey each show in their own slot only.
    const int green = bucket(0x62, 0xA8, 0x44), grey = bucket(0xC8, 0xCC, 0xD2);
    EXPECT_GT(share(grenade, green), 0.1);
    EXPECT_LT(share(rifle, green), 0.01);
    EXPECT_GT(share(rifle, grey), 0.03);
    EXPECT_LT(share(grenade, grey), 0.01);
    // An empty slot is one plain colour (its texture has no picture); a full one is not.
    auto dominant = [](const std::map<int, int>& counts) {
        int all = 0, most = 0;
        for (const auto& [c, n] : counts) {
            all += n;
            most = std::max(most, n);
        }
        return static_cast<double>(most) / all;
    };
    EXPECT_GT(dominant(empty), 0.9);
    EXPECT_LT(dominant(rifle), 0.9);
    EXPECT_LT(dominant(grenade), 0.9);
}

}  // namespace
