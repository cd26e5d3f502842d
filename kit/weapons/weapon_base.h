// WeaponBase: what every kit weapon shares. It sits on the weapon's object
// below the character that holds it (its owner, found at the start step).
// Every shot passes three stages that kinds override: the first applies the
// fire mode, the second plays the shot (sound, fire animation, aim) and
// starts the fire-rate wait, the final one releases what the weapon fires
// and shakes the player's camera. The fire-rate wait makes the weapon ready
// again, fires the rest of a burst and hands a spent player weapon to the
// weapons manager. Only the player's weapons aim at the camera's target,
// fire bursts, shake the camera and change weapons by themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "kit/health/damage/i_character.h"
#include "kit/utils/interface_ref.h"
#include "kit/weapons/i_weapon.h"
#include "kit/weapons/weapon_enums.h"

namespace Tarrow {

class FirstPersonWeaponSway;

class WeaponBase : public engine::Component, public IWeapon {
public:
    engine::LayerMask hitMask = engine::LayerMask::Of(0);  // what its shots may hit
    std::vector<EFiringMode> firingModes;                  // in switching order
    float rateOfFire = 250;                                // shots a minute
    engine::Ref<engine::AudioClip> shotSFX;
    float shotDelay = 0;  // Single mode: seconds from the trigger to the release
    float minCameraShake = 0.05f;
    float maxCameraShake = 0.15f;
    engine::Ref<engine::Transform> projectileOuter;  // the muzzle: shots leave along its forward axis

    bool weaponReady() const { return m_weaponReady; }
    EFiringMode firingMode() const { return m_firingMode; }
    // The character holding it; null when none was found.
    ICharacter* owner() const { return m_owner.Get(); }
    const InterfaceRef<ICharacter>& ownerRef() const { return m_owner; }
    // The owner is the player (false without an owner).
    bool ownerIsPlayer() const;

    // One trigger pull: nothing while not ready; without a muzzle, an error line.
    void StartShooting() override;
    // Whether the ammunition allows another shot.
    virtual bool checkAmmo() const { return true; }
    // A player's weapon turns its muzzle towards what the camera aims at.
    virtual void MuzzleToCameraPoint();
    // The next of firingModes; false (and no change) with fewer than two.
    bool SwitchShootingMode();
    // The trigger was released: re-arms a non-automatic mode once its burst is over.
    void WeaponReset();

    engine::Routine FireRate(float rateTime);
    engine::Routine ShotWithDelay();

    void Created() override;
    void Started() override;
    void Enabled() override;

    static void Describe(engine::ClassBuilder<WeaponBase>& c);

protected:
    WeaponBase() = default;

    virtual void FirstStageShooting();
    virtual void SecondStageShooting();
    virtual void FinalStageShooting();
    // Plays a clip once on the weapon's source at the pitch of the time scale.
    void PlayOnce(const engine::Ref<engine::AudioClip>& clip);
    // For kinds that fix their mode (a melee swing is always single).
    void SetFiringMode(EFiringMode mode) { m_firingMode = mode; }

    bool singleShotReady = true;  // the trigger was released since the last non-automatic shot
    uint8_t shotsNumber = 0;      // shots still to come in this burst
    engine::Ref<engine::AudioSource> m_Audio;
    engine::Ref<FirstPersonWeaponSway> fpWeaponSway;

private:
    void FindAudioOfNPC();

    bool m_weaponReady = false;
    EFiringMode m_firingMode = EFiringMode::Automatic;
    int m_firingModeIndex = 0;
    InterfaceRef<ICharacter> m_owner;
};

}  // namespace Tarrow
