/*
 * Checks the static settings store: how it loads from the "GameSettings" resource, what its
 * setters pass on, and how it behaves when the resource is absent or refused. The store reads the
 * resource on first use, so a test writes or selects a project first and calls the getters and
 * setters afterwards, mostly inside InFrame. Effects on the mixer are read back from the mixer
 * itself, while those on the HUD, crosshair and weapons are recorded as strings by the links. The
 * last tests bring up runtimes of their own, because what the store holds is tied to the runtime
 * it was read from.
 */
#include "kit/settings/game_settings.h"

#include <string>
#include <vector>

#include "kit/health/damage/damage_settings.h"
#include "kit/settings/settings_links.h"
#include "support/kit_resources_fixture.h"
#include "support/project_dir.h"

namespace {

using namespace Tarrow;
using engine::LogLevel;

// Records what the store asks of the HUD, crosshair and weapons, and supplies small projects whose
// settings text a test chooses.
class GameSettingsTest : public testing_support::KitResourcesTest {
protected:
    // What the links were asked, in order.
    static inline std::vector<std::string> calls;
    // The answer the isPaused link gives. It is static, like calls, because the lambdas capture
    // nothing, and a test may flip it between two setter calls.
    static inline bool paused = false;

    // Both statics are reset first, since they keep their values from one test to the next.
    GameSettingsTest() {
        calls.clear();
        paused = false;
        SettingsLinks::isPaused = [] { return paused; };
        SettingsLinks::setHudActive = [](bool on) { calls.push_back(on ? "hud on" : "hud off"); };
        SettingsLinks::updateWeaponHud = [](bool r) {
            calls.push_back(r ? "weapon hud" : "weapon hud false");
        };
        SettingsLinks::setCrosshairView = [](ECrosshairView v) {
            calls.push_back("view " + std::string(EnumIdentifier(v)));
        };
        SettingsLinks::setCrosshairColor = [](ECrosshairColor c) {
            calls.push_back("colour " + std::string(EnumIdentifier(c)));
        };
    }

    // A project holding only a "GameSettings" resource with this text (none when null).
    void UseSettingsText(const char* text) {
        // The files must be in place before UseProject reads the directory. The mixer here
        // declares the four volume parameters but no groups, and the Material is there to be an
        // asset of the wrong class.
        m_dir.Write("project.json", R"({"scenes": []})");
        m_dir.Write("assets/audio.json", R"({"assets": [
            {"class": "AudioMixer", "name": "Mixer", "fields": {"parameters": [
                {"name": "MasterVolume"}, {"name": "MusicVolume"}, {"name": "SFXVolume"}, {"name": "VoiceVolume"}]}},
            {"class": "Material", "name": "NotAMixer"}]})");
        if (text) m_dir.Write("resources/GameSettings.json", text);
        UseProject(m_dir.Path());
    }
    // The && keeps GetFloat from being called on a null mixer. If the mixer or the parameter is
    // missing the check fails and -1000 comes back, a value far below the lowest volume of -80, so
    // it cannot pass for a real one.
    float MixerValue(const char* name) {
        float v = -1000;
        EXPECT_TRUE(GameSettings::MasterMixer() && GameSettings::MasterMixer()->GetFloat(name, v)) << name;
        return v;
    }

    // The directory that UseSettingsText fills; tests on the shipped project leave it empty.
    testing_support::ProjectDir m_dir{"game_settings"};
};

TEST_F(GameSettingsTest, TheShippedResourceLoadsOnFirstUseWithTheInitialValuesAndTheMainMixer) {
    UseProject(SHOOTER_ASSETS_DIR);
    ASSERT_TRUE(loadErrors.empty()) << ::testing::PrintToString(loadErrors);
    InFrame([&] {
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal);
        EXPECT_TRUE(GameSettings::ShowHud());
        EXPECT_TRUE(GameSettings::ShowCrosshair());
        EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::ForAll);
        EXPECT_FALSE(GameSettings::InvertLookX());
        EXPECT_FALSE(GameSettings::InvertLookY());
        EXPECT_EQ(GameSettings::LookSensitivity(), 1);
        for (float v : {GameSettings::MasterVolume(), GameSettings::MusicVolume(), GameSettings::SFXVolume(),
                        GameSettings::VoiceVolume()})
            EXPECT_EQ(v, 0);
        ASSERT_NE(GameSettings::MasterMixer(), nullptr);
        EXPECT_EQ(GameSettings::MasterMixer()->Name(), "MainMixer");
        // Each group must belong to the main mixer and be driven by the parameter made from its
        // own name: "SFX" gives "SFXVolume".
        const std::pair<engine::MixerGroup*, const char*> groups[] = {{GameSettings::SFXOutput(), "SFX"},
                                                                      {GameSettings::MusicOutput(), "Music"},
                                                                      {GameSettings::VoiceOutput(), "Voice"}};
        for (const auto& [group, name] : groups) {
            ASSERT_NE(group, nullptr) << name;
            EXPECT_EQ(group->Name(), name);
            EXPECT_EQ(group->mixer.Get(), GameSettings::MasterMixer()) << name;
            EXPECT_EQ(group->volumeParameter, std::string(name) + "Volume");
        }
        // The store's own parameters are the ones the mixer exposes.
        for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume", "VoiceVolume"})
            EXPECT_TRUE(GameSettings::MasterMixer()->HasParameter(p)) << p;
    });
    // Loading the shipped resource and reading it must not log anything, not even a warning.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameSettingsTest, TheResourcesValuesAndEnumerationNamesAreRead) {
    UseSettingsText(R"({"showHud": false, "damageIndication": "OFF", "difficultyLevel": "Extreme",
        "invertLookX": true, "lookSensitivity": 2.5, "musicVolume": -12, "masterMixer": "Mixer"})");
    InFrame([&] {
        EXPECT_FALSE(GameSettings::ShowHud());
        EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::OFF);
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Extreme);
        // The sensitivity of 2.5 is multiplied by the sign for the inverted axis: 2.5 x -1 = -2.5.
        EXPECT_EQ(GameSettings::GetLookSensitivityByInvert_X(), -2.5f);
        EXPECT_EQ(GameSettings::InvertLookPosNegValue_X(), -1);
        EXPECT_EQ(GameSettings::MusicVolume(), -12);
        // The mixer in this project has parameters but no groups, so there is no output to hand
        // out.
        EXPECT_EQ(GameSettings::SFXOutput(), nullptr);
        // The mixer starts at the stored volumes once they are pushed.
        GameSettings::UpdateMixerVolumes();
        // The -12 comes from the resource. The master volume is not named there and keeps its
        // default of 0.
        EXPECT_EQ(MixerValue("MusicVolume"), -12);
        EXPECT_EQ(MixerValue("MasterVolume"), 0);
    });
}

// The damage path reads the store's difficulty and indication, as stored now.
TEST_F(GameSettingsTest, TheDamagePathReadsTheStoresDifficultyAndIndication) {
    UseSettingsText(R"({"damageIndication": "OnlyCharacters", "difficultyLevel": "Hard"})");
    InFrame([&] {
        EXPECT_EQ(DamageSettings::DifficultyLevel(), DamageSettings::Hard);
        EXPECT_EQ(DamageSettings::DamageIndication(), DamageSettings::OnlyCharacters);
        // Changing the store after the first read shows that the damage side asks again each time
        // and keeps no copy of the earlier Hard.
        GameSettings::SetDifficultyLevel(EDifficultyLevel::Extreme);
        EXPECT_EQ(DamageSettings::DifficultyLevel(), DamageSettings::Extreme);
    });
}

TEST_F(GameSettingsTest, InvertedLookNegatesTheSensitivityOfThatAxisOnly) {
    UseSettingsText("{}");
    InFrame([&] {
        // Only Y is inverted, so a sensitivity of 3 reads as -3 on Y and stays 3 on X.
        GameSettings::SetInvertLookY(true);
        GameSettings::SetLookSensitivity(3);
        EXPECT_EQ(GameSettings::GetLookSensitivityByInvert_Y(), -3);
        EXPECT_EQ(GameSettings::GetLookSensitivityByInvert_X(), 3);
        EXPECT_EQ(GameSettings::InvertLookPosNegValue_Y(), -1);
        EXPECT_EQ(GameSettings::InvertLookPosNegValue_X(), 1);
        // The setters do not clamp to the resource's declared range.
        GameSettings::SetLookSensitivity(40);
        // The resource reader accepts 1 to 10 only, but a value set from code is stored as given,
        // so callers must keep to the range themselves.
        EXPECT_EQ(GameSettings::LookSensitivity(), 40);
    });
}

TEST_F(GameSettingsTest, AVolumeSetterTouchesTheMixerOnlyWhenTheValueChanges) {
    UseSettingsText(R"({"masterMixer": "Mixer"})");
    InFrame([&] {
        GameSettings::SetMasterVolume(-20);
        EXPECT_EQ(MixerValue("MasterVolume"), -20);
        // Writing 5 straight to the mixer makes it differ from the stored -20. Had the next setter
        // call pushed its equal value, the mixer would read -20 again.
        GameSettings::MasterMixer()->SetFloat("MasterVolume", 5);
        GameSettings::SetMasterVolume(-20);
        EXPECT_EQ(MixerValue("MasterVolume"), 5) << "an equal value is a no-op";

        // This call goes to the mixer alone, so the mixer holds -80 while the store still says 0.
        // The UpdateMixerVolumes call below relies on that difference.
        GameSettings::SetVolumeByType(EVolumeType::Music, -80);
        EXPECT_EQ(MixerValue("MusicVolume"), -80);
        EXPECT_EQ(GameSettings::MusicVolume(), 0) << "SetVolumeByType stores nothing";

        GameSettings::SetSFXVolume(-6);
        GameSettings::SetVoiceVolume(-7);
        EXPECT_EQ(MixerValue("SFXVolume"), -6);
        EXPECT_EQ(MixerValue("VoiceVolume"), -7);
        EXPECT_EQ(GameSettings::SFXVolume(), -6);
        EXPECT_EQ(GameSettings::VoiceVolume(), -7);
        GameSettings::UpdateMixerVolumes();
        // The push overwrites both strays from the stored values: the master goes from 5 back to
        // -20 and the music from -80 back to 0.
        EXPECT_EQ(MixerValue("MasterVolume"), -20);
        EXPECT_EQ(MixerValue("MusicVolume"), 0);
    });
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameSettingsTest, TheSettersReachTheHudAndWeaponsAsTheyShould) {
    UseSettingsText("{}");
    InFrame([&] {
        // Three calls give two entries: OFF asks for the Normal colour even when it is already
        // set, and ForAll asks for nothing.
        GameSettings::SetDamageIndication(EDamageIndication::OFF);
        GameSettings::SetDamageIndication(EDamageIndication::OFF);
        GameSettings::SetDamageIndication(EDamageIndication::ForAll);
        EXPECT_EQ(calls, (std::vector<std::string>{"colour Normal", "colour Normal"}));

        calls.clear();
        // The crosshair is shown by default, so the first call changes nothing. Hiding it sets the
        // view to None; showing it again leaves the view to the weapon HUD update.
        GameSettings::SetShowCrosshair(true);  // equal: nothing
        GameSettings::SetShowCrosshair(false);
        GameSettings::SetShowCrosshair(true);
        EXPECT_EQ(calls, (std::vector<std::string>{"view None", "weapon hud"}));

        calls.clear();
        // While paused the new value is stored but the HUD is not told. The equal call after the
        // pause does not make up for it, so "hud on" is the only entry.
        paused = true;
        GameSettings::SetShowHud(false);
        EXPECT_FALSE(GameSettings::ShowHud()) << "stored while paused";
        paused = false;
        GameSettings::SetShowHud(false);  // equal: nothing
        GameSettings::SetShowHud(true);
        EXPECT_EQ(calls, (std::vector<std::string>{"hud on"}));
    });
    // Without a HUD, weapons manager or input manager the setters still store.
    SettingsLinks::Clear();
    // Both flags are true at this point, so the calls are real changes that get past the equality
    // check and reach the cleared links.
    InFrame([&] {
        GameSettings::SetShowHud(false);
        GameSettings::SetShowCrosshair(false);
        GameSettings::SetDamageIndication(EDamageIndication::OFF);
        EXPECT_FALSE(GameSettings::ShowHud());
        EXPECT_FALSE(GameSettings::ShowCrosshair());
    });
}

// With no resource the setters have nothing to write to, and the getters answer with fixed
// fallbacks: Normal, volume 0, sensitivity 1 and no mixer.
TEST_F(GameSettingsTest, WithoutTheResourceNothingIsStoredAndTheErrorIsLoggedOnce) {
    UseSettingsText(nullptr);
    InFrame([&] {
        GameSettings::SetDifficultyLevel(EDifficultyLevel::Hard);
        GameSettings::SetMasterVolume(-20);
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal);
        EXPECT_EQ(GameSettings::MasterVolume(), 0);
        EXPECT_EQ(GameSettings::LookSensitivity(), 1);
        EXPECT_EQ(GameSettings::MasterMixer(), nullptr);
        GameSettings::UpdateMixerVolumes();
    });
    // A read in a later frame must not log the failure again; the count of one below covers both
    // frames.
    InFrame([] { (void)GameSettings::ShowHud(); });
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("resource \"GameSettings\" not found"), std::string::npos) << errors[0];
}

TEST_F(GameSettingsTest, ABrokenResourceIsRefusedNamingTheFileAndTheField) {
    // Each pair is a resource text and a part of the message it must cause. They cover numbers out
    // of range, an unknown enumeration name, a missing asset, one of the wrong class, a field name
    // in the wrong case and text cut short.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"lookSensitivity": 20})", "field 'lookSensitivity': expected a number from 1 to 10"},
        {R"({"sfxVolume": 3})", "field 'sfxVolume': expected a number from -80 to 0"},
        {R"({"difficultyLevel": "Insane"})", "field 'difficultyLevel': 'Insane' is not a value"},
        {R"({"masterMixer": "NoSuchMixer"})", "field 'masterMixer': no asset named 'NoSuchMixer'"},
        {R"({"masterMixer": "NotAMixer"})", "field 'masterMixer': asset 'NotAMixer' is not a"},
        {R"({"showHUD": false})", "has no field 'showHUD'"},
        {R"({"showHud": )", "syntax error"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // A fresh runtime for each case makes the store read its resource anew and log again;
        // within one runtime the error would appear only once.
        engine::Runtime run;
        run.SetConsoleEcho(false);
        testing_support::ProjectDir dir("game_settings_broken");
        dir.Write("project.json", R"({"scenes": []})");
        dir.Write("assets/a.json", R"({"assets": [{"class": "Material", "name": "NotAMixer"}]})");
        dir.Write("resources/GameSettings.json", text);
        // Loading the assets succeeds, since the settings resource is not read at this stage. The
        // error has to come from the first getter.
        ASSERT_TRUE(engine::AssetDatabase(dir.Path()).Load(run).empty());
        // The capture is attached before the service is added and before the first read, so it
        // holds all that the load logs.
        engine::LogCapture errors(run.GetLog());
        run.AddService<engine::Resources>(dir.Path(), &run.GetLog(), &run.Assets());
        // This read triggers the load. A refused resource gives the same fallback as an absent
        // one, so the result is Normal even for the text that asks for "Insane".
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal);
        const auto lines = errors.Texts(LogLevel::Error);
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
        // The message must give the full path, so that whoever edits the resource can find it.
        EXPECT_NE(lines[0].find(dir.Path() + "/resources/GameSettings.json"), std::string::npos) << lines[0];
        // The asset checker refuses it with the same words.
        const auto checked = engine::AssetDatabase(dir.Path()).Check();
        ASSERT_EQ(checked.size(), 1u) << ::testing::PrintToString(checked);
        EXPECT_NE(checked[0].find(expected), std::string::npos) << checked[0];
    }
}

// The inner scope loads Hard and hides the HUD, then destroys its runtime. Finding Normal and a
// visible HUD afterwards shows that neither the loaded values nor the ones set from code survive
// it.
TEST_F(GameSettingsTest, AStoreWhoseRuntimeIsGoneIsReadAgainFromTheNextOne) {
    {
        engine::Runtime earlier;
        earlier.SetConsoleEcho(false);
        testing_support::ProjectDir dir("game_settings_earlier");
        dir.Write("resources/GameSettings.json", R"({"difficultyLevel": "Hard"})");
        // A Resources service on the directory is enough for the store to load; this project has
        // no project.json and no assets.
        earlier.AddService<engine::Resources>(dir.Path(), &earlier.GetLog(), &earlier.Assets());
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Hard);
        GameSettings::SetShowHud(false);
    }
    UseProject(SHOOTER_ASSETS_DIR);
    InFrame([&] {
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal);
        EXPECT_TRUE(GameSettings::ShowHud());
    });
}

}  // namespace
