// The game at any screen size, on the real scenes: at a phone's, a wide
// phone's, a portrait and a 4K screen every page of the menu, the settings,
// the layout window and the level's controls and panels lie inside the
// screen with no two of them overlapping; the layout window shows the
// level's controls where and as the level has them; a saved layout keeps
// its place when the screen changes size; the settings' tabs, volume control
// and the layout's save notice work. Geometry is read headless from the
// engine's layout; one window run checks the drawn menu against it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/play/session.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/setting_btn_on_nd_off.h"
#include "support/window_runner.h"

namespace {

using engine::ScreenRect;
using engine::Vec2;
using engine::Vec3;

struct Screen {
    int width, height;
};

std::string Name(Screen s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void PrintTo(Screen s, std::ostream* out) {
    *out << Name(s);
}

constexpr Screen kScreens[] = {{800, 360}, {2340, 1080}, {720, 1280}, {1280, 720}, {3840, 2160}};

// True when the two rectangles share more than a sliver.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float kSliver = 0.5f;
    return std::min(a.Max().x, b.Max().x) - std::max(a.min.x, b.min.x) > kSliver &&
           std::min(a.Max().y, b.Max().y) - std::max(a.min.y, b.min.y) > kSliver;
}

bool IsAncestor(const engine::Transform& a, const engine::Transform& b) {
    for (const engine::Transform* p = b.Parent(); p; p = p->Parent())
        if (p == &a) return true;
    return false;
}

class GameScreen : public ::testing::Test {
protected:
    void Start(int scene, Screen screen) {
        app::SessionOptions options;
        options.startScene = scene;
        log.reset();
        session.reset();  // one runtime at a time: a new session starts the process state afresh
        session = std::make_unique<app::GameSession>(options);
        std::string error;
        ASSERT_TRUE(session->Start(error)) << error;
        rt = &session->Runtime();
        log = std::make_unique<engine::LogCapture>(rt->GetLog());
        input = &rt->GetService<engine::Input>();
        Resize(screen);
    }
    void Resize(Screen screen) {
        input->SetScreenSize(screen.width, screen.height);
        Step(3);  // lay the controls out
    }
    void Step(int frames = 1) { rt->Steps(frames, 1.0f / 60.0f); }
    engine::SceneObject& Find(std::string_view name) {
        engine::SceneObject* o = rt->FindObject(name);
        if (!o) throw std::runtime_error("no object " + std::string(name));
        return *o;
    }
    ScreenRect RectOf(std::string_view name) { return Find(name).GetComponent<engine::UiRect>()->LastRect(); }
    Vec2 PositionOf(std::string_view name) {
        const Vec3 p = Find(name).GetTransform().Position();
        return {p.x, p.y};
    }
    // The mouse over a control: press one frame, release the next.
    void TapAt(Vec2 at) {
        input->SetPointer(at);
        input->PointerDown(0);
        Step();
        input->PointerUp(0);
        Step();
    }
    void Tap(std::string_view name) { TapAt(RectOf(name).Center()); }
    // Grabs a control by its centre and lets it go at `to`.
    void Drag(std::string_view name, Vec2 to) {
        input->SetPointer(RectOf(name).Center());
        input->PointerDown(0);
        Step();
        input->SetPointer(to);
        Step(2);
        input->PointerUp(0);
        Step();
    }
    Vec2 ScreenSize() const { return input->ScreenSize(); }

    // What the player sees of the UI: everything drawn from the last
    // full-screen opaque panel on (the ones before it are covered).
    std::vector<engine::UiRect*> VisibleElements() {
        engine::Canvas* canvas = nullptr;
        for (engine::Canvas* c : rt->GetService<engine::UiDispatcher>().Canvases()) canvas = c;
        std::vector<engine::UiRect*> out;
        if (!canvas) return out;
        const engine::Transform& root = canvas->GetTransform();
        size_t first = 0;
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            const engine::SceneObject& o = root.Child(i).GetObject();
            const auto* r = o.GetComponent<engine::UiRect>();
            const auto* image = o.GetComponent<engine::Image>();
            if (o.ActiveInHierarchy() && r && image && r->anchorMin == Vec2(0) && r->anchorMax == Vec2(1) &&
                r->sizeOffset == Vec2(0) && image->color.a == 1)
                first = i;
        }
        for (size_t i = first; i < root.ChildCount(); ++i) Collect(root.Child(i), out);
        return out;
    }
    // Elements are the active rectangles with a graphic that sit at a point of
    // their parent; stretched ones (backgrounds, labels filling their
    // control, the touch field) are the parent's own area.
    static void Collect(const engine::Transform& t, std::vector<engine::UiRect*>& out) {
        const engine::SceneObject& o = t.GetObject();
        if (!o.ActiveInHierarchy()) return;
        auto* r = o.GetComponent<engine::UiRect>();
        const auto* g = o.GetComponent<engine::Graphic>();
        if (r && g && g->IsEnabled() && r->anchorMin == r->anchorMax) out.push_back(r);
        for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.Child(i), out);
    }

    // Every visible element inside the screen, no two overlapping unless one holds the other.
    void ExpectTidy(const std::string& state) {
        SCOPED_TRACE(state + " at " + std::to_string(input->ScreenWidth()) + "x" +
                     std::to_string(input->ScreenHeight()));
        const std::vector<engine::UiRect*> elements = VisibleElements();
        ASSERT_GE(elements.size(), 2u);
        const ScreenRect screen{{0, 0}, ScreenSize()};
        for (engine::UiRect* e : elements) {
            const ScreenRect r = e->LastRect();
            EXPECT_TRUE(r.min.x >= -0.01f && r.min.y >= -0.01f && r.Max().x <= screen.Max().x + 0.01f &&
                        r.Max().y <= screen.Max().y + 0.01f)
                << e->GetObject().Name() << " falls off the screen: " << r.min.x << "," << r.min.y << " size "
                << r.size.x << "x" << r.size.y;
        }
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const engine::Transform& a = elements[i]->GetTransform();
                const engine::Transform& b = elements[j]->GetTransform();
                if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
                EXPECT_FALSE(Overlap(elements[i]->LastRect(), elements[j]->LastRect()))
                    << a.GetObject().Name() << " overlaps " << b.GetObject().Name();
            }
    }

    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<engine::LogCapture> log;
    engine::Runtime* rt = nullptr;
    engine::Input* input = nullptr;
};

class EveryScreen : public GameScreen, public ::testing::WithParamInterface<Screen> {};

TEST_P(EveryScreen, EveryMenuPageFitsTheScreenWithoutOverlapsAndItsButtonsWork) {
    Start(0, GetParam());
    ExpectTidy("the main menu");
    Tap("SettingsButton");
    ASSERT_TRUE(Find("SettingsPanel").ActiveSelf());
    ASSERT_TRUE(Find("SoundPanel").ActiveSelf());
    ExpectTidy("the sound tab");
    Tap("ControlsTab");
    ASSERT_TRUE(Find("ControlsPanel").ActiveSelf());
    ExpectTidy("the controls tab");
    Tap("CustomizeButton");
    ASSERT_TRUE(Find("LayoutWindow").ActiveSelf());
    ExpectTidy("the layout window");
    Tap("SaveButton");
    ASSERT_TRUE(Find("SavedNotice").ActiveSelf());
    ExpectTidy("the layout window, saved");
    Tap("LayoutBack");
    Tap("SettingsBack");
    ASSERT_FALSE(Find("SettingsPanel").ActiveSelf());
    Tap("ExitButton");
    ASSERT_TRUE(Find("ExitPopup").ActiveSelf());
    ExpectTidy("the exit question");
    Tap("CancelButton");
    Tap("PlayButton");
    EXPECT_EQ(rt->Scenes().CurrentIndex(), 1);
}

TEST_P(EveryScreen, TheLevelsControlsAndPanelsFitTheScreenWithoutOverlaps) {
    Start(1, GetParam());
    Tap("BagButton");
    ASSERT_TRUE(Find("InventoryPanel").ActiveSelf());
    Find("BombButton").SetActive(true);  // as it shows near the machine
    Step();
    ExpectTidy("the controls");
    // A thumb in the middle of the touch field turns the view: no control sits there.
    const engine::Graphic* hit =
        rt->GetService<engine::UiDispatcher>().Raycast(RectOf("TouchField").Center());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetObject().Name(), "TouchField");
    for (const char* panel : {"WarningPanel", "GameOverPanel", "WinPanel"}) {
        Find(panel).SetActive(true);
        Step();
        ExpectTidy(panel);
        Find(panel).SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) { return Name(screen.param); });

TEST_F(GameScreen, PanelsAreOpaque) {
    Start(0, {800, 360});
    for (const char* panel : {"SettingsPanel", "SoundPanel", "ControlsPanel", "LayoutWindow", "ExitPopup"})
        EXPECT_EQ(Find(panel).GetComponent<engine::Image>()->color.a, 1) << panel;
    ASSERT_TRUE(rt->LoadSceneNow(1));
    for (const char* panel : {"WarningPanel", "GameOverPanel", "WinPanel"})
        EXPECT_EQ(Find(panel).GetComponent<engine::Image>()->color.a, 1) << panel;
}

// The text of the first label on an object or its children; empty without one.
std::string LabelOf(const engine::SceneObject& o) {
    if (const auto* t = o.GetComponent<engine::Text>()) return t->text;
    const engine::Transform& tr = o.GetTransform();
    for (size_t i = 0; i < tr.ChildCount(); ++i)
        if (const auto* t = tr.Child(i).GetObject().GetComponent<engine::Text>()) return t->text;
    return {};
}

TEST_F(GameScreen, TheLayoutWindowShowsTheLevelsControlsWhereAndAsTheLevelHasThem) {
    struct Pair {
        const char* copy;
        const char* control;
    };
    const Pair pairs[] = {{"LayoutBeg", "BagButton"},
                          {"LayoutFire", "FireButton"},
                          {"LayoutDown", "DownButton"},
                          {"LayoutUp", "UpButton"},
                          {"LayoutScope", "ScopeButton"},
                          {"LayoutBomb", "BombButton"},
                          {"LayoutHealthbar", "HealthBarBack"},
                          {"LayoutJoystick", "Joystick"},
                          {"LayoutInventory", "InventoryPanel"},
                          {"LayoutSwitchButton", "SwitchButton"},
                          {"LayoutJumpButton", "JumpButton"},
                          {"LayoutCrouchButton", "CrouchButton"}};
    for (Screen screen : {Screen{1280, 720}, Screen{800, 360}}) {
        SCOPED_TRACE(Name(screen));
        Start(0, screen);
        std::vector<ScreenRect> rects;
        std::vector<std::string> labels;
        for (const Pair& p : pairs) {
            rects.push_back(RectOf(p.copy));
            labels.push_back(LabelOf(Find(p.copy)));
        }
        ASSERT_TRUE(rt->LoadSceneNow(1));
        Step(2);
        for (size_t i = 0; i < std::size(pairs); ++i) {
            const ScreenRect level = RectOf(pairs[i].control);
            EXPECT_NEAR(level.min.x, rects[i].min.x, 0.01f) << pairs[i].control;
            EXPECT_NEAR(level.min.y, rects[i].min.y, 0.01f) << pairs[i].control;
            EXPECT_NEAR(level.size.x, rects[i].size.x, 0.01f) << pairs[i].control;
            EXPECT_NEAR(level.size.y, rects[i].size.y, 0.01f) << pairs[i].control;
            EXPECT_FALSE(labels[i].empty()) << pairs[i].copy << " has no label";
            // Controls that carry a label in the level carry the same one in the window
            // (its first line: a second one shows the control's state, as SWITCH its weapon).
            std::string own = LabelOf(Find(pairs[i].control));
            own = own.substr(0, own.find('\n'));
            if (!own.empty()) {
                EXPECT_EQ(labels[i], own) << pairs[i].copy;
            }
        }
    }
}

TEST_F(GameScreen, ASavedLayoutKeepsItsPlaceWhenTheScreenChangesSize) {
    Start(0, {1280, 720});
    Tap("SettingsButton");
    Tap("ControlsTab");
    Tap("CustomizeButton");
    // Fire goes next to the top-left corner: 200 units from the left, 220 from the top.
    Drag("LayoutFire", {200, 500});
    ASSERT_EQ(PositionOf("LayoutFire"), Vec2(200, 500));
    // Where that place is on a screen of that size.
    auto expected = [&](float scale) { return Vec2(200 * scale, ScreenSize().y - 220 * scale); };
    auto expectFireAt = [&](const char* name, float scale, const char* when) {
        const Vec2 want = expected(scale);
        const Vec2 got = PositionOf(name);
        EXPECT_NEAR(got.x, want.x, 0.01f) << when;
        EXPECT_NEAR(got.y, want.y, 0.01f) << when;
    };

    // The window itself resized while open.
    Resize({2340, 1080});
    expectFireAt("LayoutFire", 1.5f, "in the window after a resize");
    Tap("SaveButton");
    Tap("LayoutBack");
    Tap("SettingsBack");
    // Resized with the window closed, before the level is entered.
    Resize({800, 360});
    Tap("PlayButton");
    ASSERT_EQ(rt->Scenes().CurrentIndex(), 1);
    Step(2);
    expectFireAt("FireButton", 0.5f, "in the level");
    ExpectTidy("the level with the saved layout");
    // Resized during play, and the level entered again.
    Resize({720, 1280});
    expectFireAt("FireButton", 0.5625f, "in the level after a resize");
    ExpectTidy("the level with the saved layout after a resize");
    ASSERT_TRUE(rt->LoadSceneNow(1));
    Step(3);
    expectFireAt("FireButton", 0.5625f, "in the level loaded again");
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log->Texts());
}

TEST_F(GameScreen, TheOpenTabShowsItsColourAndTheVolumeControlSetsTheMasterVolume) {
    Start(0, {800, 360});
    // The tabs colour themselves in their frame step: one frame after a tap.
    auto tap = [&](const char* name) {
        Tap(name);
        Step();
    };
    tap("SettingsButton");
    auto colourOf = [&](const char* tab) { return Find(tab).GetComponent<engine::Image>()->color; };
    const auto& sound = *Find("SoundTab").GetComponent<SettingBtnOnNdOff>();
    const engine::Color open = sound.mycolor, closed = sound.preColor;
    ASSERT_NE(open, closed);
    EXPECT_EQ(colourOf("SoundTab"), open);
    EXPECT_EQ(colourOf("ControlsTab"), closed);
    tap("ControlsTab");
    EXPECT_FALSE(Find("SoundPanel").ActiveSelf());
    EXPECT_EQ(colourOf("SoundTab"), closed);
    EXPECT_EQ(colourOf("ControlsTab"), open);
    tap("SoundTab");
    EXPECT_FALSE(Find("ControlsPanel").ActiveSelf());
    EXPECT_EQ(colourOf("SoundTab"), open);
    EXPECT_EQ(colourOf("ControlsTab"), closed);

    // A quarter along the slider is a quarter of the gain: about -12 dB.
    const ScreenRect slider = RectOf("VolumeSlider");
    TapAt({slider.min.x + slider.size.x * 0.25f, slider.Center().y});
    auto* mixer = rt->Assets().Find<engine::AudioMixer>("MainMixer");
    ASSERT_NE(mixer, nullptr);
    float level = 0;
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", level));
    EXPECT_NEAR(level, 20 * std::log10(0.25f), 0.01f);
    // Back in the menu later, the control shows the volume set.
    Tap("SettingsBack");
    ASSERT_TRUE(rt->LoadSceneNow(0));
    Step(2);
    Tap("SettingsButton");
    EXPECT_NEAR(Find("VolumeSlider").GetComponent<engine::Slider>()->Value(), 0.25f, 1e-4f);
}

// The scaled menu in the window: the Play button is drawn where the layout puts it.
class ScaledMenuWindow : public testing_support::WindowTest {};

TEST_F(ScaledMenuWindow, PlayIsDrawnWhereTheLayoutPutsIt) {
    std::vector<double> labelShare;  // of the button's area that its white label covers
    for (Screen screen : {Screen{2340, 1080}, Screen{800, 360}}) {
        SCOPED_TRACE(Name(screen));
        width = screen.width;
        height = screen.height;
        // The layout, headless, on the same screen.
        app::GameSession session{app::SessionOptions{}};
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        session.Runtime().GetService<engine::Input>().SetScreenSize(width, height);
        session.Runtime().Steps(3, 1.0f / 60.0f);
        const ScreenRect play =
            session.Runtime().FindObject("PlayButton")->GetComponent<engine::UiRect>()->LastRect();

        const testing_support::RunResult run =
            Run("--screenshot '" + m_png + "' --frames 4", SHOOTER_ASSETS_DIR);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        testing_support::Screenshot shot(m_png);
        ASSERT_TRUE(shot.Loaded());
        ASSERT_EQ(shot.Width(), width);
        const int y = static_cast<int>(play.Center().y);
        // Inside, off its label: the button's green; just outside its left edge: the background.
        const testing_support::Rgb inside = shot.At(static_cast<int>(play.min.x + play.size.x * 0.06f), y);
        const testing_support::Rgb outside = shot.At(static_cast<int>(play.min.x - play.size.x * 0.04f), y);
        EXPECT_TRUE(testing_support::Near(inside, {47, 143, 70}, 8)) << testing_support::Show(inside);
        EXPECT_TRUE(testing_support::Near(outside, {27, 36, 48}, 8)) << testing_support::Show(outside);
        // Its right edge too: the size is scaled as well as the place.
        const testing_support::Rgb right = shot.At(static_cast<int>(play.Max().x - play.size.x * 0.04f), y);
        const testing_support::Rgb beyond = shot.At(static_cast<int>(play.Max().x + play.size.x * 0.04f), y);
        EXPECT_TRUE(testing_support::Near(right, {47, 143, 70}, 8)) << testing_support::Show(right);
        EXPECT_TRUE(testing_support::Near(beyond, {27, 36, 48}, 8)) << testing_support::Show(beyond);

        int white = 0;
        for (int py = static_cast<int>(play.min.y); py < static_cast<int>(play.Max().y); ++py)
            for (int px = static_cast<int>(play.min.x); px < static_cast<int>(play.Max().x); ++px) {
                const testing_support::Rgb c = shot.At(px, py);
                white += c.r > 200 && c.g > 200 && c.b > 200;
            }
        labelShare.push_back(white / static_cast<double>(play.size.x * play.size.y));
        EXPECT_GT(white, 0) << "no label drawn";
    }
    // The label's font scales with the button: it covers the same share of it on both screens.
    ASSERT_EQ(labelShare.size(), 2u);
    EXPECT_NEAR(labelShare[0] / labelShare[1], 1, 0.35) << labelShare[0] << " vs " << labelShare[1];
}

}  // namespace
