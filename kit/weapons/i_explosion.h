// IExplosion: what a projectile or a death spawn needs of a blast: which
// layers it searches and sees through, and setting it off now or later,
// with or without a character credited with its damage.
#pragma once

#include "engine/core/layer_mask.h"

namespace Tarrow {

class ICharacter;

class IExplosion {
public:
    virtual ~IExplosion() = default;
    virtual void SetHitMask(engine::LayerMask mask) = 0;
    // At once, without an owner.
    virtual void StartExplode() = 0;
    // At once, crediting owner.
    virtual void StartExplode(ICharacter* owner) = 0;
    // After delay seconds of game time (a negative delay counts as 0, which
    // goes off inside the call), crediting owner.
    virtual void StartExplode(ICharacter* owner, float delay) = 0;
    virtual void StartExplode(float delay) = 0;
};

}  // namespace Tarrow
