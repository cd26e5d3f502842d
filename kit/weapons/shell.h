// Shell: a spent cartridge thrown out of a firearm's ejection port, one per
// shot whose projectile template names a shell.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace Tarrow {

class Firearms;

class Shell : public engine::Component {
public:
    float lifetime = 5;
    engine::Ref<engine::AudioClip> hitSFX;

    // Ejects one copy of the current slot projectile's shell at the weapon's shellOuter.
    static void SpawnFromWeapon(const Firearms& weapon);

    static void Describe(engine::ClassBuilder<Shell>& c);
};

}  // namespace Tarrow
