// The keyboard and mouse on the real scenes, through the desktop controls:
// the game sees only the fingers they put on its on-screen controls.
#include "app/play/desktop_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/play/session.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/standard_services.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_rect.h"
#include "game/inventory/switching_gun.h"
#include "game/player/fixed_button.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "support/started_session.h"

using engine::Key;
using engine::Vec2;

namespace {

// Build-list index of the playable scene; index 0 is the menu.
constexpr int kLevel = 1;

// Plays a real scene without a window: each test calls Start() first, which fills the pointers,
// then sends key and mouse events to `controls` and runs Frames() so that the game reacts. `rt`
// and `input` point into the session and are valid only while it lives.
class DesktopControlsTest : public ::testing::Test {
protected:
    void Start(int scene = kLevel) {
        session = e2e_support::StartedSession(scene);
        ASSERT_TRUE(session);
        rt = &session->Runtime();
        input = &rt->GetService<engine::Input>();
        // Set before any frame runs, because the layout, and so every CentreOf() position, depends
        // on the screen size.
        input->SetScreenSize(1280, 720);
        log = std::make_unique<engine::LogCapture>(rt->GetLog());
        Frames(3);  // lay the controls out
    }
    // The window's order: events, then the controls' feed, then the frame.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Fed before the step, so events sent since the last frame reach the game in this one.
            // The fixed step makes 60 frames one second of game time.
            controls.Feed(*rt, *input);
            rt->Step(1.0f / 60.0f);
        }
    }
    // Down and up both arrive before the next feed, so each tap also relies on a press shorter
    // than a frame not being lost. The frames after it let the press, the release and their effect
    // go through.
    void Tap(Key key) {
        controls.KeyDown(key);
        controls.KeyUp(key);
        Frames(3);
    }
    engine::SceneObject& Find(std::string_view name) {
        engine::SceneObject* o = rt->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool Shown(std::string_view name) { return Find(name).ActiveInHierarchy(); }
    // The rectangle comes from the last layout, so a frame must have run since the control
    // appeared.
    Vec2 CentreOf(std::string_view name) {
        return Find(name).GetComponent<engine::UiRect>()->LastRect().Center();
    }
    engine::Transform& Player() { return rt->FindObjectWithTag("Player")->GetTransform(); }
    // In degrees, and it may wrap, so tests pass differences through std::remainder: from 350 to
    // 10 gives -340, which becomes 20.
    float Yaw() { return Player().EulerAngles().y; }
    // Counts the line a shot logs, over the whole capture; tests that fire compare the count
    // before and after.
    int Shots() { return log->Count("gunnnnnn"); }
    // The right button held over the field, the mouse moved `dx` pixels a frame.
    void DragRight(float dx, int frames) {
        // The position stays at the field's centre and only the delta carries the movement. The
        // yaw should change by dx * frames * lookSensitivity degrees.
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(controls.PointerMoved(CentreOf("TouchField"), Vec2(dx, 0)));
            Frames();
        }
    }

    std::unique_ptr<app::GameSession> session;
    engine::Runtime* rt = nullptr;
    engine::Input* input = nullptr;
    // Declared after the session, so it is destroyed before the runtime whose log it captures.
    std::unique_ptr<engine::LogCapture> log;
    app::DesktopControls controls;
};

TEST_F(DesktopControlsTest, WHoldsTheStickToWalkForwardAndAAndDTurnThePlayer) {
    Start();
    const engine::Vec3 start = Player().Position();
    controls.KeyDown(Key::W);
    // Two seconds of game time, so the walk must average more than one unit a second.
    Frames(120);
    const engine::Vec3 walked = Player().Position() - start;
    EXPECT_GT(walked.z, 2.0f) << "forward is +z at the start";
    EXPECT_LT(std::abs(walked.x), 0.2f);
    controls.KeyUp(Key::W);
    Frames(2);
    EXPECT_EQ(Find("Joystick").GetComponent<engine::Joystick>()->Direction(), Vec2(0))
        << "the finger stays down";
    // A centred stick is not enough: the finger itself must be gone from the input.
    EXPECT_EQ(input->FindTouch(app::DesktopControls::kFirstFingerId), nullptr);

    // The game turns a player pushed sideways, its camera with it.
    struct Case {
        Key key;
        float sign;
    };
    // The sign folds both directions into one check: a turn of -25 with sign -1 gives 25, which
    // passes, while a turn the wrong way comes out negative.
    for (const Case c : {Case{Key::D, 1}, Case{Key::Left, -1}}) {
        const float before = Yaw();
        controls.KeyDown(c.key);
        Frames(30);
        controls.KeyUp(c.key);
        Frames(2);
        const float turned = std::remainder(Yaw() - before, 360.0f);
        EXPECT_GT(turned * c.sign, 10.0f) << engine::KeyName(c.key) << " turned " << turned;
    }
}

TEST_F(DesktopControlsTest, TheMouseTurnsOneDegreePerPixelOfDragWhileTheStickIsHeld) {
    Start();
    // The stick's finger goes down first: the field must not read it.
    controls.KeyDown(Key::W);
    Frames(3);
    // One degree a pixel, so six frames of 5 pixels must turn the player by 30.
    controls.lookSensitivity = 1;
    EXPECT_TRUE(controls.ButtonDown(1, CentreOf("TouchField")));
    Frames();
    const float before = Yaw();
    DragRight(5, 6);
    EXPECT_NEAR(std::remainder(Yaw() - before, 360.0f), 30.0f, 0.01f);
    EXPECT_TRUE(controls.ButtonUp(1, CentreOf("TouchField")));
    Frames();
    // Released, the mouse is the mouse again and turns nothing.
    const float after = Yaw();
    // False means the controls did not take the move. Had it counted, the yaw would be off by 40
    // degrees.
    EXPECT_FALSE(controls.PointerMoved(CentreOf("TouchField"), Vec2(40, 0)));
    Frames(3);
    EXPECT_NEAR(std::remainder(Yaw() - after, 360.0f), 0.0f, 0.01f);
}

TEST_F(DesktopControlsTest, LockedPointerTurnsWithoutAButtonUntilAPanelCoversTheField) {
    Start();
    Tap(Key::L);
    EXPECT_TRUE(controls.PointerLocked());
    controls.lookSensitivity = 0.5f;
    const float before = Yaw();
    // No button is down here: 4 frames of 10 pixels at 0.5 degrees a pixel make 20.
    DragRight(10, 4);
    EXPECT_NEAR(std::remainder(Yaw() - before, 360.0f), 20.0f, 0.01f);
    Tap(Key::Escape);  // the pause panel covers the field: the pointer is free to press its buttons
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_FALSE(controls.PointerLocked());
    // Only the panel is closed and L is not pressed again, so the controls must have remembered
    // the lock while the field was covered.
    Tap(Key::Escape);
    EXPECT_TRUE(controls.PointerLocked()) << "the lock comes back with the field";
}

TEST_F(DesktopControlsTest, LeftButtonFiresOverTheFieldAndPressesAControlItIsOver) {
    Start();
    struct Case {
        const char* over;
        int shots;
        bool bagOpen;
    };
    // The order matters: the bag case leaves the inventory open, so the field case, which expects
    // it closed, comes first.
    for (const Case c : {Case{"TouchField", 1, false}, Case{"BagButton", 0, true}}) {
        SCOPED_TRACE(c.over);
        const int before = Shots();
        EXPECT_TRUE(controls.ButtonDown(0, CentreOf(c.over)));
        Frames(2);
        EXPECT_TRUE(controls.ButtonUp(0, CentreOf(c.over)));
        Frames(2);
        EXPECT_EQ(Shots() - before, c.shots);
        EXPECT_EQ(Shown("InventoryPanel"), c.bagOpen);
    }
    // A press and release between two frames is still a shot.
    const int before = Shots();
    // The inventory opened by the last case is still open, and the shot must go off all the same.
    controls.ButtonDown(0, {10, 700});
    controls.ButtonUp(0, {10, 700});
    Frames(3);
    EXPECT_EQ(Shots() - before, 1);
}

TEST_F(DesktopControlsTest, KeysPressTheirOnScreenButtons) {
    Start();
    auto& button = *rt->FindComponent<FixedButton>();
    // Crouch flips with each tap, unlike Pressed below, which follows how long the key is held.
    Tap(Key::C);
    EXPECT_TRUE(button.Crouch);
    Tap(Key::C);
    EXPECT_FALSE(button.Crouch);
    controls.KeyDown(Key::Space);
    Frames(5);
    EXPECT_TRUE(button.Pressed) << "JUMP is held while Space is";
    controls.KeyUp(Key::Space);
    Frames(2);
    EXPECT_FALSE(button.Pressed);

    Tap(Key::Tab);
    EXPECT_TRUE(Shown("InventoryPanel"));
    Tap(Key::Tab);
    EXPECT_FALSE(Shown("InventoryPanel"));
    const int weapon = rt->FindComponent<Switching_Gun>()->SelectedWeapon;
    Tap(Key::Q);
    EXPECT_NE(rt->FindComponent<Switching_Gun>()->SelectedWeapon, weapon);

    Tap(Key::Z);
    EXPECT_TRUE(Shown("ScopeWindow"));
    controls.Wheel(1);  // up keeps the scope shown, down hides it
    Frames(3);
    EXPECT_TRUE(Shown("ScopeWindow"));
    // Two notches in one event: if each notch toggled the scope, it would end up shown again. The
    // direction alone decides.
    controls.Wheel(-2);
    Frames(3);
    EXPECT_FALSE(Shown("ScopeWindow"));
    controls.Wheel(1);
    Frames(3);
    EXPECT_TRUE(Shown("ScopeWindow"));

    // E presses the bomb button only while it shows (without the bomb: the warning).
    Tap(Key::E);
    EXPECT_FALSE(Shown("WarningPanel"));
    // Shown by hand instead of playing up to the bomb; the frame after it lets the controls see
    // the button before E is tapped.
    Find("BombButton").SetActive(true);
    Frames();
    Tap(Key::E);
    EXPECT_TRUE(Shown("WarningPanel"));
}

TEST_F(DesktopControlsTest, EscapePausesTheLevelAndTheMouseClicksThePanelsButtons) {
    Start();
    Tap(Key::Escape);
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(rt->GetTime().timeScale, 0.0f);
    // With a time scale of 0 the clock must stand exactly still; 30 running frames would add half
    // a second.
    const double paused = rt->GetTime().gameTime;
    controls.KeyDown(Key::W);  // the joystick is under the panel: nothing walks
    Frames(30);
    EXPECT_EQ(rt->GetTime().gameTime, paused);
    controls.KeyUp(Key::W);
    Tap(Key::Escape);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(rt->GetTime().timeScale, 1.0f);

    // Pauses again, since the Escape above closed the panel that holds the button.
    Tap(Key::Escape);
    EXPECT_TRUE(controls.ButtonDown(0, CentreOf("PauseMenuButton")));
    Frames();
    controls.ButtonUp(0, CentreOf("PauseMenuButton"));
    Frames(3);
    EXPECT_EQ(rt->Scenes().CurrentIndex(), 0);
    // Leaving through the pause panel must restore the time scale, or the menu would start frozen.
    EXPECT_EQ(rt->GetTime().timeScale, 1.0f);
    EXPECT_EQ(Shots(), 0) << "a click on a panel's button is no shot";
}

TEST_F(DesktopControlsTest, EscapeInTheMenuAsksBeforeQuittingAndAgainTakesTheQuestionBack) {
    Start(0);
    EXPECT_FALSE(controls.InLevel());
    // False means the controls leave the click alone, since outside a level they put no finger
    // down for it.
    EXPECT_FALSE(controls.ButtonDown(0, CentreOf("PlayButton"))) << "in the menu the mouse is the mouse";
    EXPECT_FALSE(controls.ButtonUp(0, CentreOf("PlayButton")));
    Tap(Key::Escape);
    EXPECT_TRUE(Shown("ExitPopup"));
    EXPECT_FALSE(rt->QuitRequested());
    Tap(Key::Escape);
    EXPECT_FALSE(Shown("ExitPopup"));
    EXPECT_FALSE(rt->QuitRequested());
}

TEST_F(DesktopControlsTest, HeldKeysPressTheControlsOfANewSceneAfresh) {
    Start();
    controls.KeyDown(Key::W);
    Frames(10);
    // W stays down across the load and no new KeyDown is sent, so the controls must press the new
    // scene's stick by themselves.
    rt->LoadScene(kLevel);
    Frames(2);
    // Player() searches by tag on each call, so this is the reloaded level's player, not the one
    // that walked before.
    const engine::Vec3 start = Player().Position();
    Frames(90);
    EXPECT_GT(Player().Position().z - start.z, 1.0f) << "the stick of the new level is held";
}

TEST(DesktopControls, EscapeQuitsASceneWithoutAWayBack) {
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    engine::AddStandardServices(rt, "");
    engine::Input& input = rt.GetService<engine::Input>();
    app::DesktopControls controls;
    controls.Feed(rt, input);
    controls.KeyDown(Key::Escape);
    // No frame is stepped: the feed alone must turn Escape into the quit request.
    controls.Feed(rt, input);
    EXPECT_TRUE(rt.QuitRequested());
}

// The kit's input manager pauses on Escape itself: the controls leave it alone.
TEST(DesktopControls, EscapeIsTheKitRigsOwnInASceneItPlays) {
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    engine::AddStandardServices(rt, "");
    rt.CreateObject("Rig").AddComponent<Tarrow::TarrowInputManager>();
    app::DesktopControls controls;
    controls.KeyDown(Key::Escape);
    controls.Feed(rt, rt.GetService<engine::Input>());
    // The step lets the rig run its own Escape handling too, so neither the feed nor the frame may
    // ask to quit.
    rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(rt.QuitRequested());
}

}  // namespace
