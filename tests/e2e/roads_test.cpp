// The game's typical roads, on the real scenes: the menu's Play button, the
// joystick walking the player, the fire button killing a zombie whose group
// refills, a zombie draining the bar to game over, and the bomb road to the
// win panel; and a control layout saved in the menu moving the level's controls.
#include <gtest/gtest.h>

#include <cmath>

#include "app/play/reporter.h"
#include "app/play/session.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/advert.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/gun/shooting_script.h"
#include "game/gun/target_damage.h"
#include "game/objective/gun_rotate.h"
#include "game/player/toch_pad.h"
#include "kit/hud/menu_elements.h"

using engine::Vec2;
using engine::Vec3;

namespace {

class RoadTest : public ::testing::Test {
protected:
    void Start(int scene) {
        app::SessionOptions options;
        options.startScene = scene;
        session = std::make_unique<app::GameSession>(options);
        std::string error;
        ASSERT_TRUE(session->Start(error)) << error;
        rt = &session->Runtime();
        input = &rt->GetService<engine::Input>();
        Step(3);  // lay the controls out
    }
    void Step(int frames = 1) { rt->Steps(frames, 1.0f / 60.0f); }
    void Simulate(float seconds) { rt->Simulate(seconds); }
    engine::SceneObject& Find(std::string_view name) {
        engine::SceneObject* o = rt->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Vec2 CentreOf(std::string_view name) {
        return Find(name).GetComponent<engine::UiRect>()->Rect().Center();
    }
    // The mouse over a control: press one frame, release the next.
    void Tap(std::string_view name) {
        input->SetPointer(CentreOf(name));
        input->PointerDown(0);
        Step();
        input->PointerUp(0);
        Step();
    }
    engine::SceneObject& Player() { return *rt->FindObjectWithTag("Player"); }
    void Teleport(engine::SceneObject& o, Vec3 p) { o.GetTransform().SetPosition(p); }
    // The view's centre line, where the crosshair is.
    engine::ViewRay Crosshair() {
        return engine::Camera::Main(*rt)->RayThroughScreen({400, 300}, {800, 600});
    }
    // Where a zombie stands so that its middle is `metres` along the crosshair's line from the gun.
    Vec3 UnderTheCrosshair(float metres) {
        const engine::ViewRay line = Crosshair();
        const Vec3 gun = rt->FindComponent<Shooting_Script>()->gun->GetTransform().Position();
        const Vec3 along = gun + line.direction * (glm::dot(gun - line.origin, line.direction) + metres);
        return along - Vec3(0, 0.9f, 0);  // a zombie's body is centred 0.9 above its feet
    }
    int GroupSize(std::string_view group) {
        return static_cast<int>(Find(group).GetTransform().ChildCount());
    }

    std::unique_ptr<app::GameSession> session;
    engine::Runtime* rt = nullptr;
    engine::Input* input = nullptr;
};

TEST_F(RoadTest, PlayLoadsTheLevel) {
    Start(0);
    EXPECT_EQ(rt->Scenes().CurrentIndex(), 0);
    Tap("PlayButton");
    EXPECT_EQ(rt->Scenes().CurrentIndex(), 1);
    EXPECT_NE(rt->FindObjectWithTag("Player"), nullptr);
    // Loaded by index; its name is not the one the kit's pause menu restarts.
    EXPECT_NE(rt->Scenes().CurrentName(), Tarrow::MenuElements::kRestartScene);
}

TEST_F(RoadTest, AThumbOnTheJoystickWalksThePlayer) {
    Start(1);
    const Vec3 start = Player().GetTransform().Position();
    const engine::ScreenRect stick = Find("Joystick").GetComponent<engine::UiRect>()->Rect();
    // The stick pulled to its lower edge walks along the camera's forward.
    input->TouchDown(0, stick.Center());
    Step();
    input->TouchMove(0, stick.Center() - Vec2(0, stick.size.y * 0.5f));
    Simulate(2.0f);
    const Vec3 end = Player().GetTransform().Position();
    EXPECT_GT(end.z - start.z, 3.0f);
    input->TouchUp(0);
    Simulate(1.0f);
    EXPECT_NEAR(Player().GetTransform().Position().z, end.z + 0.0f, 1.0f);  // stops once released
}

TEST_F(RoadTest, ATenPixelDragOnTheTouchFieldTurnsThePlayerInThatFrame) {
    Start(1);
    auto yaw = [&] { return Player().GetTransform().EulerAngles().y; };
    auto turned = [](float from, float to) { return std::remainder(to - from, 360.0f); };
    const Vec2 at = CentreOf("TouchField");
    input->TouchDown(0, at);
    Step();
    const float before = yaw();
    input->TouchMove(0, at + Vec2(10, 0));
    Step();
    EXPECT_NEAR(turned(before, yaw()), 10, 0.01f);
    Step();  // held still: no more turn
    EXPECT_NEAR(turned(before, yaw()), 10, 0.01f);
    input->TouchUp(0);
}

TEST_F(RoadTest, TheTouchPadAimsACameraOfItsOwnBesideTheViewAndTheAim) {
    Start(1);
    auto* pad = rt->FindComponent<TochPad>();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->cam);
    const engine::Transform& padCam = pad->cam->GetTransform();
    const engine::Transform& view = Find("Main Camera").GetTransform();
    const engine::Transform& gun = rt->FindComponent<Shooting_Script>()->gun->GetTransform();
    ASSERT_NE(&padCam, &view);
    ASSERT_NE(&padCam, &gun);

    // A finger on the touch field, dragged right a pixel a frame: the pad
    // keeps turning its camera right, by its offset from where it went down.
    const Vec2 at = CentreOf("TouchField");
    const float padYaw = padCam.EulerAngles().y;
    input->TouchDown(1, at);
    Step();
    for (int i = 1; i <= 30; ++i) {
        input->TouchMove(1, at + Vec2(static_cast<float>(i), 0));
        Step();
    }
    const Vec3 e = padCam.EulerAngles();
    EXPECT_GT(std::remainder(e.y - padYaw, 360.0f), 1.0f);
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0, 1e-3f);

    // The view still looks along the aim, and the aim still points where
    // the player faces.
    const Vec3 facing = Player().GetTransform().Forward();
    EXPECT_GT(glm::dot(gun.Forward(), facing), 0.9999f);
    EXPECT_GT(glm::dot(view.Forward(), gun.Forward()), 0.9999f);
    input->TouchUp(1);
}

TEST_F(RoadTest, AVerticalDragTiltsTheViewAndTheShotGoesWhereTheCrosshairPoints) {
    Start(1);
    const engine::Transform& view = Find("Main Camera").GetTransform();
    const engine::Transform& gun = rt->FindComponent<Shooting_Script>()->gun->GetTransform();
    auto pitchUp = [](Vec3 forward) { return glm::degrees(std::asin(forward.y)); };
    ASSERT_NEAR(pitchUp(view.Forward()), 0, 1e-3f);

    // Five frames of a 5-pixel drag down, each frame's pitch held to 1.8
    // degrees: the view tilts 9 degrees up, and the aim with it.
    const Vec2 at = CentreOf("TouchField");
    input->TouchDown(0, at);
    Step();
    for (int i = 1; i <= 5; ++i) {
        input->TouchMove(0, at - Vec2(0, 5.0f * static_cast<float>(i)));
        Step();
    }
    input->TouchUp(0);
    Step();
    EXPECT_NEAR(pitchUp(view.Forward()), 9, 0.01f);
    EXPECT_GT(glm::dot(view.Forward(), gun.Forward()), 0.99999f);
    // The shot starts on the crosshair's line: what the crosshair covers is what it hits.
    const engine::ViewRay line = Crosshair();
    const Vec3 off = gun.Position() - line.origin;
    EXPECT_LT(glm::length(off - line.direction * glm::dot(off, line.direction)), 1e-3f);

    // A shot into the sky shows no hit; a zombie up the tilted line, twelve
    // metres out, where the untilted shot would pass under it, is hit.
    const engine::SceneObject& marker = Find("HitMarker");
    Tap("FireButton");
    EXPECT_FALSE(marker.ActiveSelf());
    Simulate(1.0f);  // the groups fill up
    engine::SceneObject& zombie = Find("ZombieGroupA").GetTransform().Child(0).GetObject();
    auto& target = *zombie.GetComponent<TargetDamage>();
    target.health = 50;
    const Vec3 p = UnderTheCrosshair(12);
    ASSERT_GT(p.y, 1.5f) << "the zombie hangs above the untilted line of fire";
    Teleport(zombie, p);
    Step();
    Teleport(zombie, p);
    Tap("FireButton");
    EXPECT_EQ(target.health, 25);
    EXPECT_TRUE(marker.ActiveSelf()) << "the hit shows";
    Simulate(0.3f);
    EXPECT_FALSE(marker.ActiveSelf()) << "for a moment";
}

TEST_F(RoadTest, TheFireButtonKillsAZombieAndItsGroupRefills) {
    Start(1);
    Simulate(1.0f);  // the groups fill up
    const int before = GroupSize("ZombieGroupA");
    ASSERT_GE(before, 10);
    // One of the group's zombies, ten metres ahead under the crosshair.
    engine::SceneObject& zombie = Find("ZombieGroupA").GetTransform().Child(0).GetObject();
    engine::Ref<engine::SceneObject> ref(zombie);
    Vec3 p = UnderTheCrosshair(10);
    Teleport(zombie, p);
    zombie.GetComponent<TargetDamage>()->health = 50;
    Step();
    Teleport(zombie, p);
    Tap("FireButton");
    Teleport(zombie, p);
    Tap("FireButton");
    EXPECT_LE(zombie.GetComponent<TargetDamage>()->health, 0);
    Simulate(1.2f);
    EXPECT_FALSE(ref);  // destroyed a second after its health ran out
    Simulate(0.5f);
    EXPECT_GE(GroupSize("ZombieGroupA"), 10);
}

TEST_F(RoadTest, AShotPassesTheTriggerVolumesToTheZombieInside) {
    Start(1);
    Simulate(1.0f);
    // Ten metres short of the danger zone, which a zombie has walked into.
    Teleport(Player(), Find("DangerZone").GetTransform().Position() + Vec3(0, -1.5f, -10));
    Step();
    engine::SceneObject& zombie = Find("ZombieGroupA").GetTransform().Child(0).GetObject();
    auto& target = *zombie.GetComponent<TargetDamage>();
    target.health = 50;
    const Vec3 p = UnderTheCrosshair(10);
    Teleport(zombie, p);
    Step();
    Teleport(zombie, p);
    Tap("FireButton");
    EXPECT_EQ(target.health, 25);
}

TEST_F(RoadTest, TheScenesPlayTheirMusicAndTheButtonsClick) {
    auto playing = [&](std::string_view name) {
        return Find(name).GetComponent<engine::AudioSource>()->IsPlaying();
    };
    Start(0);
    EXPECT_TRUE(playing("Music"));
    EXPECT_FALSE(playing("ClickSound"));
    Tap("SettingsButton");
    EXPECT_TRUE(playing("ClickSound"));
    Tap("SettingsBack");
    Tap("PlayButton");
    ASSERT_EQ(rt->Scenes().CurrentIndex(), 1);
    Step();
    EXPECT_TRUE(playing("Music"));
    // The fire button sounds its shot only.
    Tap("FireButton");
    EXPECT_FALSE(playing("ClickSound"));
    Tap("BagButton");
    EXPECT_TRUE(playing("ClickSound"));
}

TEST_F(RoadTest, TheCrouchAndSwitchButtonsShowTheirState) {
    Start(1);
    auto shown = [&](std::string_view name) { return Find(name).ActiveSelf(); };
    EXPECT_FALSE(shown("CrouchOn"));
    EXPECT_TRUE(shown("SwitchShows0"));
    Tap("CrouchButton");
    EXPECT_TRUE(shown("CrouchOn"));
    Tap("CrouchButton");
    EXPECT_FALSE(shown("CrouchOn"));

    // With the level's switching mode the button goes from the rifle to the knife and back.
    Tap("SwitchButton");
    EXPECT_TRUE(Find("Knife").ActiveSelf());
    EXPECT_TRUE(shown("SwitchShows3"));
    EXPECT_FALSE(shown("SwitchShows0"));
    Tap("SwitchButton");
    EXPECT_TRUE(shown("SwitchShows0"));
    EXPECT_FALSE(shown("SwitchShows3"));
}

TEST_F(RoadTest, AZombieLeftInContactDrainsTheBarToGameOverWithAnAdvert) {
    Start(1);
    Simulate(1.5f);  // the advert has loaded
    auto& bar = *Find("HealthBar").GetComponent<engine::Image>();
    bar.SetFillAmount(0.002f);
    engine::SceneObject& zombie = Find("ZombieGroupA").GetTransform().Child(0).GetObject();
    for (int i = 0; i < 60 && !Find("GameOverPanel").ActiveSelf(); ++i) {
        Teleport(zombie, Player().GetTransform().Position());
        Step();
    }
    EXPECT_EQ(bar.FillAmount(), 0.0f);
    EXPECT_TRUE(Find("GameOverPanel").ActiveSelf());
    EXPECT_EQ(bar.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(rt->GetService<engine::AdvertService>().ShowCount(), 1);
}

TEST_F(RoadTest, TheBombRoadEndsOnTheWinPanelFourSecondsLater) {
    Start(1);
    Simulate(1.5f);
    engine::SceneObject& bomb = Find("BombPickup");
    // Walk into the pick-up, then stand by the machine.
    Teleport(Player(), bomb.GetTransform().Position() + Vec3(0, 0, -1.5f));
    const engine::ScreenRect stick = Find("Joystick").GetComponent<engine::UiRect>()->Rect();
    input->TouchDown(0, stick.Center());
    Step();
    input->TouchMove(0, stick.Center() - Vec2(0, stick.size.y * 0.5f));
    for (int i = 0; i < 120 && !bomb.GetComponent<GunRotate>()->bomb; ++i) Step();
    input->TouchUp(0);
    ASSERT_TRUE(bomb.GetComponent<GunRotate>()->bomb);
    Teleport(Player(), Find("MachineZone").GetTransform().Position() - Vec3(0, 1.5f, 0));
    Step(5);
    ASSERT_TRUE(Find("BombButton").ActiveInHierarchy());
    Tap("BombButton");
    EXPECT_FALSE(Find("SpawnMachine").ActiveSelf());
    EXPECT_TRUE(Find("Explosion").ActiveSelf());
    Simulate(3.8f);
    EXPECT_FALSE(Find("WinPanel").ActiveSelf());
    Simulate(0.3f);
    EXPECT_TRUE(Find("WinPanel").ActiveSelf());
    EXPECT_EQ(rt->GetService<engine::AdvertService>().ShowCount(), 1);
}

TEST_F(RoadTest, ALayoutSavedInTheMenuMovesTheLevelsControls) {
    Start(0);
    Tap("SettingsButton");
    Tap("ControlsTab");
    Tap("CustomizeButton");
    ASSERT_TRUE(Find("LayoutWindow").ActiveSelf());
    // Drag the fire button's copy to (300, 300).
    input->SetPointer(CentreOf("LayoutFire"));
    input->PointerDown(0);
    Step();
    input->SetPointer({300, 300});
    Step(2);
    input->PointerUp(0);
    Step();
    Tap("SaveButton");
    Tap("LayoutBack");
    Tap("SettingsBack");
    Tap("PlayButton");
    ASSERT_EQ(rt->Scenes().CurrentIndex(), 1);
    Step(2);
    const Vec3 fire = Find("FireButton").GetTransform().Position();
    EXPECT_NEAR(fire.x, 300, 0.5);
    EXPECT_NEAR(fire.y, 300, 0.5);
    // The bomb button keeps its place: its slot is not used in the level.
    const Vec3 bomb = Find("BombButton").GetTransform().Position();
    EXPECT_GT(glm::distance(Vec2(bomb.x, bomb.y), Vec2(300, 300)), 50.0f);
}

}  // namespace
