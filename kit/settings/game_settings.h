// GameSettings: the kit's one shared store of the player's options (HUD and
// crosshair visibility, damage indication, difficulty, look inversion and
// sensitivity, four volumes and the mixer they drive). It is a data
// resource, not a component: the instance is read on first use from the
// resource "GameSettings" and owned by the runtime's resources; every access
// goes through the static members below, so callers never hold it.
//
// Without the resource (or with a broken one) nothing is stored: the loading
// error is logged once, the getters answer the initial values below and the
// setters do nothing. Nothing is saved; each start begins with the resource.
// Main thread only.
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/audio/mixer_group.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "kit/settings/settings_enums.h"

namespace Tarrow {

class GameSettings : public engine::Asset {
public:
    static bool ShowHud();
    // When the value differs (and a runtime runs): stores it, then shows or
    // hides the kit HUD unless the game is paused.
    static void SetShowHud(bool value);
    static bool ShowCrosshair();
    // When the value differs: stores it; true refreshes the weapons' HUD,
    // false sets the crosshair's view to None.
    static void SetShowCrosshair(bool value);
    static EDamageIndication DamageIndication();
    // Stores it; OFF also sets the crosshair's colour to Normal.
    static void SetDamageIndication(EDamageIndication value);
    static EDifficultyLevel DifficultyLevel();
    static void SetDifficultyLevel(EDifficultyLevel value);
    static bool InvertLookX();
    static void SetInvertLookX(bool value);
    static bool InvertLookY();
    static void SetInvertLookY(bool value);
    // -1 when the axis is inverted, else 1.
    static float InvertLookPosNegValue_X();
    static float InvertLookPosNegValue_Y();
    static float LookSensitivity();
    static void SetLookSensitivity(float value);
    // The sensitivity, negated when the axis is inverted.
    static float GetLookSensitivityByInvert_X();
    static float GetLookSensitivityByInvert_Y();

    // Volumes in decibels. A setter with a different value (exact
    // comparison) stores it and sets the mixer's parameter of that type.
    static float MasterVolume();
    static void SetMasterVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SFXVolume();
    static void SetSFXVolume(float value);
    static float VoiceVolume();
    static void SetVoiceVolume(float value);

    // Null when the resource names none.
    static engine::AudioMixer* MasterMixer();
    static engine::MixerGroup* MusicOutput();
    static engine::MixerGroup* SFXOutput();
    static engine::MixerGroup* VoiceOutput();

    // Sets the master mixer's parameter "<type>Volume" ("SFXVolume") to
    // `value` decibels, unconverted; stores nothing.
    static void SetVolumeByType(EVolumeType volumeType, float value);
    // Pushes the four stored volumes to the mixer: Master, Music, SFX, Voice.
    static void UpdateMixerVolumes();

    static void Describe(engine::RecordBuilder<GameSettings>& r);

private:
    // The loaded instance, read from the resource when there is none yet;
    // null when no runtime runs or the resource cannot be read.
    static GameSettings* Instance();
    // The instance, or the initial values for reading when there is none.
    static const GameSettings& Current();
    static void StoreVolume(float GameSettings::*field, EVolumeType type, float value);

    bool m_showHud = true;
    bool m_showCrosshair = true;
    EDamageIndication m_damageIndication = EDamageIndication::ForAll;
    EDifficultyLevel m_difficultyLevel = EDifficultyLevel::Normal;
    bool m_invertLookX = false;
    bool m_invertLookY = false;
    float m_lookSensitivity = 1;
    float m_masterVolume = 0;
    float m_musicVolume = 0;
    float m_sfxVolume = 0;
    float m_voiceVolume = 0;
    engine::Ref<engine::AudioMixer> m_masterMixer;
    engine::Ref<engine::MixerGroup> m_sfxOutput;
    engine::Ref<engine::MixerGroup> m_musicOutput;
    engine::Ref<engine::MixerGroup> m_voiceOutput;

    static engine::Ref<GameSettings> s_instance;
};

}  // namespace Tarrow
