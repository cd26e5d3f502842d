/*
 * Answers option reads and takes option writes on one shared instance. Getters read through
 * Current, which falls back to a constant object, while setters go through Instance and stop when
 * it is null. Some setters also pass the change on: visibility and damage indication through the
 * function pointers in SettingsLinks, volumes through StoreVolume to the mixer. Nothing here
 * pushes the loaded volumes by itself; that takes a call to UpdateMixerVolumes.
 */
#include "kit/settings/game_settings.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"  // reading references and records
#include "kit/settings/settings_links.h"

namespace Tarrow {

engine::Ref<GameSettings> GameSettings::s_instance;

void SettingsLinks::Clear() {
    isPaused = nullptr;
    setHudActive = nullptr;
    updateWeaponHud = nullptr;
    setCrosshairView = nullptr;
    setCrosshairColor = nullptr;
}

namespace {

using engine::FieldRule;

// The constant exists for its initialiser, which registers the clearing. The links are static, so
// without it their function pointers would outlive a reset of the process state.
[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { SettingsLinks::Clear(); });

// "MasterVolume", "MusicVolume", ...: the identifier and "Volume".
const std::string& VolumeParameter(EVolumeType type) {
    // Built once, on the first call. The caller's type number is used as the table position, so
    // the two must agree: SFX is 2, and entry 2 gives "SFXVolume".
    static const auto kNames = [] {
        std::array<std::string, engine::EnumNames<EVolumeType>::values.size()> names;
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = std::string(engine::EnumNames<EVolumeType>::values[i].second) + "Volume";
        return names;
    }();
    // Static because the function returns a reference to it.
    static const std::string kNone;
    // A negative type becomes a very large size_t here, so the single upper bound below turns it
    // away too.
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : kNone;
}

}  // namespace

void GameSettings::Describe(engine::RecordBuilder<GameSettings>& r) {
    r.Name("Tarrow.GameSettings");
    r.Field("showHud", &GameSettings::m_showHud);
    r.Field("showCrosshair", &GameSettings::m_showCrosshair);
    r.Field("damageIndication", &GameSettings::m_damageIndication);
    r.Field("difficultyLevel", &GameSettings::m_difficultyLevel);
    r.Field("invertLookX", &GameSettings::m_invertLookX);
    r.Field("invertLookY", &GameSettings::m_invertLookY);
    // These bounds are given to the record builder only. SetLookSensitivity and the volume setters
    // store what they get, so their callers must keep to 1..10 and -80..0 themselves.
    r.Field("lookSensitivity", &GameSettings::m_lookSensitivity, FieldRule::Between(1, 10));
    r.Field("masterVolume", &GameSettings::m_masterVolume, FieldRule::Between(-80, 0));
    r.Field("musicVolume", &GameSettings::m_musicVolume, FieldRule::Between(-80, 0));
    r.Field("sfxVolume", &GameSettings::m_sfxVolume, FieldRule::Between(-80, 0));
    r.Field("voiceVolume", &GameSettings::m_voiceVolume, FieldRule::Between(-80, 0));
    r.Field("masterMixer", &GameSettings::m_masterMixer);
    r.Field("sfxOutput", &GameSettings::m_sfxOutput);
    r.Field("musicOutput", &GameSettings::m_musicOutput);
    r.Field("voiceOutput", &GameSettings::m_voiceOutput);
}
ENGINE_REGISTER_RESOURCE(GameSettings, "GameSettings");

GameSettings* GameSettings::Instance() {
    return engine::SharedResource(s_instance, "GameSettings");
}

const GameSettings& GameSettings::Current() {
    // Carries the member initialisers, so without the resource the sensitivity reads 1 and the
    // difficulty Normal. Its references are empty, which makes MasterMixer null and
    // SetVolumeByType a no-op.
    static const GameSettings kInitial;
    const GameSettings* s = Instance();
    return s ? *s : kInitial;
}

bool GameSettings::ShowHud() {
    return Current().m_showHud;
}

void GameSettings::SetShowHud(bool value) {
    GameSettings* s = Instance();
    if (!s || s->m_showHud == value || !engine::Runtime::Current()) return;
    s->m_showHud = value;
    // While the game is paused only the stored flag changes, and nothing here applies it
    // afterwards; code that brings the HUD back has to ask ShowHud.
    const bool paused = SettingsLinks::isPaused && SettingsLinks::isPaused();
    if (!paused && SettingsLinks::setHudActive) SettingsLinks::setHudActive(value);
}

bool GameSettings::ShowCrosshair() {
    return Current().m_showCrosshair;
}

void GameSettings::SetShowCrosshair(bool value) {
    GameSettings* s = Instance();
    if (!s || s->m_showCrosshair == value || !engine::Runtime::Current()) return;
    s->m_showCrosshair = value;
    // Switching on names no view here and leaves that to the refresh, while switching off can set
    // None directly.
    if (value) {
        if (SettingsLinks::updateWeaponHud) SettingsLinks::updateWeaponHud(true);
    } else if (SettingsLinks::setCrosshairView) {
        SettingsLinks::setCrosshairView(ECrosshairView::None);
    }
}

EDamageIndication GameSettings::DamageIndication() {
    return Current().m_damageIndication;
}

void GameSettings::SetDamageIndication(EDamageIndication value) {
    GameSettings* s = Instance();
    if (!s) return;
    s->m_damageIndication = value;
    // There is no test for an unchanged value, unlike in the visibility setters, so choosing OFF
    // again sets the colour to Normal again.
    if (value == EDamageIndication::OFF && SettingsLinks::setCrosshairColor)
        SettingsLinks::setCrosshairColor(ECrosshairColor::Normal);
}

EDifficultyLevel GameSettings::DifficultyLevel() {
    return Current().m_difficultyLevel;
}

void GameSettings::SetDifficultyLevel(EDifficultyLevel value) {
    if (GameSettings* s = Instance()) s->m_difficultyLevel = value;
}

bool GameSettings::InvertLookX() {
    return Current().m_invertLookX;
}

void GameSettings::SetInvertLookX(bool value) {
    if (GameSettings* s = Instance()) s->m_invertLookX = value;
}

bool GameSettings::InvertLookY() {
    return Current().m_invertLookY;
}

void GameSettings::SetInvertLookY(bool value) {
    if (GameSettings* s = Instance()) s->m_invertLookY = value;
}

float GameSettings::InvertLookPosNegValue_X() {
    return Current().m_invertLookX ? -1.0f : 1.0f;
}

float GameSettings::InvertLookPosNegValue_Y() {
    return Current().m_invertLookY ? -1.0f : 1.0f;
}

float GameSettings::LookSensitivity() {
    return Current().m_lookSensitivity;
}

void GameSettings::SetLookSensitivity(float value) {
    if (GameSettings* s = Instance()) s->m_lookSensitivity = value;
}

float GameSettings::GetLookSensitivityByInvert_X() {
    const GameSettings& s = Current();
    // Already contains the sign: a sensitivity of 2.5 gives -2.5 when inverted. Multiplying the
    // result by InvertLookPosNegValue_X as well would undo the inversion.
    return s.m_invertLookX ? -s.m_lookSensitivity : s.m_lookSensitivity;
}

float GameSettings::GetLookSensitivityByInvert_Y() {
    const GameSettings& s = Current();
    return s.m_invertLookY ? -s.m_lookSensitivity : s.m_lookSensitivity;
}

// The member pointer selects the field, so the four volume setters share one sequence of compare,
// store and push. Field and type must name the same volume, or the value reaches the mixer under
// another volume's parameter.
void GameSettings::StoreVolume(float GameSettings::*field, EVolumeType type, float value) {
    GameSettings* s = Instance();
    // An unchanged value returns before the mixer is touched, so storing the same volume again
    // does not correct a mixer that has drifted from it; UpdateMixerVolumes pushes without
    // comparing.
    if (!s || s->*field == value) return;
    s->*field = value;
    SetVolumeByType(type, value);
}

float GameSettings::MasterVolume() {
    return Current().m_masterVolume;
}

void GameSettings::SetMasterVolume(float value) {
    StoreVolume(&GameSettings::m_masterVolume, EVolumeType::Master, value);
}

float GameSettings::MusicVolume() {
    return Current().m_musicVolume;
}

void GameSettings::SetMusicVolume(float value) {
    StoreVolume(&GameSettings::m_musicVolume, EVolumeType::Music, value);
}

float GameSettings::SFXVolume() {
    return Current().m_sfxVolume;
}

void GameSettings::SetSFXVolume(float value) {
    StoreVolume(&GameSettings::m_sfxVolume, EVolumeType::SFX, value);
}

float GameSettings::VoiceVolume() {
    return Current().m_voiceVolume;
}

void GameSettings::SetVoiceVolume(float value) {
    StoreVolume(&GameSettings::m_voiceVolume, EVolumeType::Voice, value);
}

engine::AudioMixer* GameSettings::MasterMixer() {
    return Current().m_masterMixer.Get();
}

engine::MixerGroup* GameSettings::MusicOutput() {
    return Current().m_musicOutput.Get();
}

engine::MixerGroup* GameSettings::SFXOutput() {
    return Current().m_sfxOutput.Get();
}

engine::MixerGroup* GameSettings::VoiceOutput() {
    return Current().m_voiceOutput.Get();
}

void GameSettings::SetVolumeByType(EVolumeType volumeType, float value) {
    if (engine::AudioMixer* mixer = MasterMixer()) mixer->SetFloat(VolumeParameter(volumeType), value);
}

void GameSettings::UpdateMixerVolumes() {
    // Without the resource these are the initial values, but the mixer is null as well, so the
    // four calls do nothing.
    const GameSettings& s = Current();
    SetVolumeByType(EVolumeType::Master, s.m_masterVolume);
    SetVolumeByType(EVolumeType::Music, s.m_musicVolume);
    SetVolumeByType(EVolumeType::SFX, s.m_sfxVolume);
    SetVolumeByType(EVolumeType::Voice, s.m_voiceVolume);
}

}  // namespace Tarrow
