// The kit's pause menu in its rig, through the frame loop: the first panel,
// the controls showing the stored settings, the controls writing them (the
// mixer only on a change, the HUD toggle against the pause), its buttons,
// the restart and the menu at the player's death.
#include "kit/hud/menu_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/health/player_character.h"
#include "kit/settings/game_settings.h"
#include "support/menu_fixture.h"

namespace {

using Tarrow::GameSettings;
using Tarrow::MenuElements;
using Tarrow::TarrowInputManager;
using EFirstPanel = MenuElements::EFirstPanel;

// Runs on the menu fixture's default settings, under which the four volumes are stored as 0.
class MenuElementsTest : public kit_testing::MenuTest {};

// The two template flags are the panels' state before the rig is made, and the two shown flags are
// what is expected once the menu is open.
struct PanelCase {
    EFirstPanel first;
    bool gameplayInTemplate, audioInTemplate;
    bool gameplayShown, audioShown;
};

class FirstPanelTest : public kit_testing::MenuTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(FirstPanelTest, TheOtherPanelIsHiddenAndTheFirstStaysAsTheSceneLeftIt) {
    const PanelCase c = GetParam();
    // The panels are set on the template, so the new menu already finds them that way when it
    // starts up.
    MenuElements& menu = MakeRig(MenuTemplate([&](MenuElements& m) {
        m.firstPanel = c.first;
        m.gameplayPanel->SetActive(c.gameplayInTemplate);
        m.audioPanel->SetActive(c.audioInTemplate);
    }));
    Step();
    PressEscape();
    ASSERT_TRUE(menu.GetObject().ActiveSelf());
    EXPECT_EQ(menu.gameplayPanel->ActiveSelf(), c.gameplayShown);
    EXPECT_EQ(menu.audioPanel->ActiveSelf(), c.audioShown);
}

// The last two rows show that the first panel is never switched on. With Audio first and the audio
// panel inactive in the template, the gameplay panel is hidden and the audio panel stays off, so
// neither shows.
INSTANTIATE_TEST_SUITE_P(Panels, FirstPanelTest,
                         testing::Values(PanelCase{EFirstPanel::Gameplay, true, true, true, false},
                                         PanelCase{EFirstPanel::Audio, true, true, false, true},
                                         PanelCase{EFirstPanel::Audio, true, false, false, false},
                                         PanelCase{EFirstPanel::Gameplay, false, true, false, false}));

// What the controls show.
struct Shown {
    bool hud, crosshair, invertX, invertY;
    float sensitivity, master, music, sfx, voice;
    // The floats are compared exactly. That works because the tests use values that are stored and
    // read back, not computed.
    friend bool operator==(const Shown&, const Shown&) = default;
};
// The test library finds this by looking in the namespace of Shown, so the two must stay together.
// The two invert flags print side by side: "10" means X inverted and Y not.
std::ostream& operator<<(std::ostream& o, const Shown& s) {
    return o << "{hud " << s.hud << ", crosshair " << s.crosshair << ", invert " << s.invertX << s.invertY
             << ", sensitivity " << s.sensitivity << ", volumes " << s.master << " " << s.music << " "
             << s.sfx << " " << s.voice << "}";
}
// The values fill the fields by position. Four neighbouring floats are volumes, so swapping two
// would still compile and would only show up as a wrong comparison.
Shown ShownBy(const MenuElements& m) {
    return {m.showHud->IsOn(),   m.showCrosshair->IsOn(), m.invLookX->IsOn(),
            m.invLookY->IsOn(),  m.lookSens->Value(),     m.masterVol->Value(),
            m.musicVol->Value(), m.SFXVol->Value(),       m.voiceVol->Value()};
}
// Must list the settings in the same order as ShownBy, or equal settings would compare as
// different.
Shown Stored() {
    return {GameSettings::ShowHud(),     GameSettings::ShowCrosshair(),   GameSettings::InvertLookX(),
            GameSettings::InvertLookY(), GameSettings::LookSensitivity(), GameSettings::MasterVolume(),
            GameSettings::MusicVolume(), GameSettings::SFXVolume(),       GameSettings::VoiceVolume()};
}

// The resource leaves out the crosshair, the Y inversion and the master and effects volumes. These
// take their defaults, which the test below expects as true, false, 0 and 0.
class StoredSettingsMenuTest : public kit_testing::MenuTest {
protected:
    StoredSettingsMenuTest()
        : MenuTest({{"resources/GameSettings.json", R"({"masterMixer": "Mixer", "showHud": false,
            "invertLookX": true, "lookSensitivity": 4, "musicVolume": -10, "voiceVolume": -75})"}}) {}
};

TEST_F(StoredSettingsMenuTest, ControlsTakeTheStoredSettingsEachTimeTheMenuIsEnabled) {
    // No frame has run when the controls are first compared, so they must be filled while the rig
    // is being made.
    MenuElements& menu = MakeRig(MenuTemplate());
    const Shown fromResource{false, true, true, false, 4, 0, -10, 0, -75};
    EXPECT_EQ(ShownBy(menu), fromResource);  // made enabled, from the resource
    EXPECT_EQ(Stored(), fromResource);       // and nothing written back
    Step();

    // Changed elsewhere while the menu is hidden: shown at the next pause.
    GameSettings::SetShowCrosshair(false);
    GameSettings::SetInvertLookY(true);
    GameSettings::SetLookSensitivity(7.5f);
    GameSettings::SetSFXVolume(-30);
    GameSettings::SetMasterVolume(-5);
    const Shown changed{false, false, true, true, 7.5f, -5, -10, -30, -75};
    // The hidden menu does not follow the store, which proves that the pause below is what
    // refreshes the controls.
    EXPECT_NE(ShownBy(menu), changed);
    PressEscape();
    ASSERT_TRUE(menu.GetObject().ActiveSelf());
    EXPECT_EQ(ShownBy(menu), changed);
    // Filling a control must not count as the player changing it, so the store has to hold the
    // same values afterwards.
    EXPECT_EQ(Stored(), changed);
}

TEST_F(StoredSettingsMenuTest, EachControlWritesItsSetting) {
    MenuElements& menu = MakeRig(MenuTemplate());
    Step();
    PressEscape();
    // Each value differs from the one stored before, so a control that writes nothing is noticed.
    // The four volumes also differ from each other, so a slider wired to the wrong setting is
    // noticed too.
    menu.showHud->SetIsOn(true);
    menu.showCrosshair->SetIsOn(false);
    menu.invLookX->SetIsOn(false);
    menu.invLookY->SetIsOn(true);
    menu.lookSens->SetValue(9);
    menu.masterVol->SetValue(-1);
    menu.musicVol->SetValue(-2);
    menu.SFXVol->SetValue(-3);
    menu.voiceVol->SetValue(-4);
    EXPECT_EQ(Stored(), (Shown{true, false, false, true, 9, -1, -2, -3, -4}));
}

// Ties a slider, named by a pointer to a member of the menu, to its mixer parameter and to the
// static getter of its stored value.
struct VolumeCase {
    engine::Ref<engine::Slider> MenuElements::*slider;
    const char* parameter;
    float (*stored)();
};

TEST_F(MenuElementsTest, AVolumeSliderReachesTheMixerOnlyWithAValueOtherThanTheStoredOne) {
    const std::vector<VolumeCase> cases{
        {&MenuElements::masterVol, "MasterVolume", &GameSettings::MasterVolume},
        {&MenuElements::musicVol, "MusicVolume", &GameSettings::MusicVolume},
        {&MenuElements::SFXVol, "SFXVolume", &GameSettings::SFXVolume},
        {&MenuElements::voiceVol, "VoiceVolume", &GameSettings::VoiceVolume}};
    MenuElements& menu = MakeRig(MenuTemplate());
    Step();
    PressEscape();
    engine::AudioMixer* mixer = GameSettings::MasterMixer();
    ASSERT_NE(mixer, nullptr);
    const auto mixerValue = [mixer](const char* parameter) {
        // Starts at a value no case expects, so a read that leaves it untouched cannot pass for a
        // correct one.
        float v = 1000;
        EXPECT_TRUE(mixer->GetFloat(parameter, v)) << parameter;
        return v;
    };
    for (const VolumeCase& c : cases) {
        engine::Slider& slider = *(menu.*c.slider);
        // The mixer moved behind the store's back; the store still holds 0 dB.
        ASSERT_TRUE(mixer->SetFloat(c.parameter, -7));
        // Moves the slider away from 0 without telling its listeners. Setting 0 next is then a
        // real change of the slider but equals the stored value, so the mixer must keep its -7.
        slider.SetValueQuietly(-30);
        slider.SetValue(0);  // the slider's change, to the stored value
        EXPECT_EQ(mixerValue(c.parameter), -7) << c.parameter;
        EXPECT_EQ(c.stored(), 0) << c.parameter;
        // Now the value differs from the stored 0, so both the mixer and the store must take -20.
        slider.SetValue(-20);
        EXPECT_EQ(mixerValue(c.parameter), -20) << c.parameter;
        EXPECT_EQ(c.stored(), -20) << c.parameter;
    }
}

TEST_F(MenuElementsTest, TheHudToggledOffWhilePausedStaysHiddenAfterResuming) {
    MakeHud();
    Tarrow::HudElements::SetActive(true);  // as the player's enable step does
    MenuElements& menu = MakeRig(MenuTemplate());
    Step();
    PressEscape();
    EXPECT_FALSE(Tarrow::HudElements::isActive());  // hidden by the pause
    // While paused the toggle changes the setting, not what is on screen. Resuming then goes by
    // the setting, so the HUD stays hidden.
    menu.showHud->SetIsOn(false);
    EXPECT_FALSE(GameSettings::ShowHud());
    PressEscape();
    ASSERT_FALSE(TarrowInputManager::gameIsPaused());
    EXPECT_FALSE(Tarrow::HudElements::isActive());

    // Turned on while paused, it comes back with the game.
    PressEscape();
    menu.showHud->SetIsOn(true);
    // Turning the setting on must not bring the HUD up over the open menu. It waits for the resume
    // below.
    EXPECT_FALSE(Tarrow::HudElements::isActive());
    PressEscape();
    EXPECT_TRUE(Tarrow::HudElements::isActive());
}

TEST_F(MenuElementsTest, QuitAsksToQuitAndResumeUnpausesAndBlocksThePointer) {
    MenuElements& menu = MakeRig(MenuTemplate());
    Step(10);
    PressEscape();
    ASSERT_TRUE(TarrowInputManager::gameIsPaused());
    ASSERT_TRUE(PointerFree());
    // Quitting is only recorded as a request, so the same running game can be used to test Resume.
    Click(menu, "Quit");
    EXPECT_TRUE(runtime.QuitRequested());
    Click(menu, "Resume");
    EXPECT_FALSE(TarrowInputManager::gameIsPaused());
    EXPECT_EQ(runtime.GetTime().timeScale, 1);
    EXPECT_FALSE(menu.GetObject().ActiveSelf());
    EXPECT_TRUE(TarrowInputManager::cursorIsBlocked());
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::Locked);
}

TEST_F(MenuElementsTest, RestartLoadsTheSceneNamedSceneAtFullSpeedWithItsOwnRig) {
    engine::SceneObject& menuTemplate = MenuTemplate();
    // Notes the time scale at every load of "Scene". Comparing with a list holding a single 1
    // checks two things: the scene is loaded once, and the pause has been lifted before it is
    // built.
    std::vector<float> scaleAtLoad;
    runtime.Scenes().SetBuildList({{"Level", [](engine::Runtime&) { return true; }},
                                   {"Scene", [&](engine::Runtime&) {
                                        scaleAtLoad.push_back(runtime.GetTime().timeScale);
                                        Create("Restarted");
                                        // The scene builds a second rig from the same template.
                                        // After the load, `menu` belongs to the old one, so the
                                        // checks further down go through Instance().
                                        MakeRig(menuTemplate);
                                        return true;
                                    }}});
    MenuElements& menu = MakeRig(menuTemplate);
    Step();
    PressEscape();
    ASSERT_EQ(runtime.GetTime().timeScale, 0);
    Click(menu, "Restart");
    Step();
    EXPECT_EQ(scaleAtLoad, std::vector<float>{1});
    EXPECT_EQ(runtime.Scenes().CurrentName(), "Scene");
    ASSERT_NE(runtime.FindObject("Restarted"), nullptr);
    EXPECT_FALSE(TarrowInputManager::gameIsPaused());

    // The new rig's bindings run once, and its menu pauses.
    Step();
    // Clears the orders noted so far, so that only this key press counts. Bindings left over from
    // the old rig would give two reloads in place of one.
    orders.clear();
    input.PressKey(engine::Key::R);
    Step();
    EXPECT_EQ(Count(Tarrow::EWeaponOrder::Reload), 1);
    input.ReleaseKey(engine::Key::R);
    PressEscape();
    ASSERT_NE(MenuElements::Instance(), nullptr);
    EXPECT_TRUE(MenuElements::Instance()->GetObject().ActiveSelf());
    EXPECT_EQ(runtime.GetTime().timeScale, 0);
}

TEST_F(MenuElementsTest, RestartWithoutASceneNamedSceneIsOneClearErrorAndTheLevelRunsOn) {
    runtime.Scenes().SetBuildList({{"Level", [](engine::Runtime&) { return true; }}});
    MenuElements& menu = MakeRig(MenuTemplate());
    Step();
    PressEscape();
    Click(menu, "Restart");
    // Several frames pass, so a load that was tried again each frame would log more than the one
    // expected line.
    Step(3);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Cannot load scene 'Scene': the build list has 1 scene: 0 Level"});
    // The restart lifts the pause even though the scene cannot be loaded, so the level is not left
    // frozen.
    EXPECT_EQ(runtime.GetTime().timeScale, 1);
    EXPECT_EQ(runtime.Scenes().LoadCount(), 0);
    EXPECT_EQ(MenuElements::Instance(), &menu);
}

TEST_F(MenuElementsTest, AtThePlayersDeathTheMenuShowsAndResumeCannotPause) {
    auto& player = Create("Player").AddComponent<Tarrow::PlayerCharacter>();
    player.SetMaxHealth(100);
    MenuElements& menu = MakeRig(MenuTemplate());
    Step(10);
    ASSERT_FALSE(menu.GetObject().ActiveSelf());
    // The menu must be up as soon as Kill returns, since no frame runs before the check.
    player.Kill();
    EXPECT_TRUE(menu.GetObject().ActiveSelf());
    EXPECT_TRUE(PointerFree());
    // The game is not paused at death, so a Resume that simply toggled the pause would stop time
    // here. It must leave the time scale at 1 and the menu open.
    Click(menu, "Resume");
    Step();
    EXPECT_FALSE(TarrowInputManager::gameIsPaused());
    EXPECT_EQ(runtime.GetTime().timeScale, 1);
    EXPECT_TRUE(menu.GetObject().ActiveSelf());
}

}  // namespace
