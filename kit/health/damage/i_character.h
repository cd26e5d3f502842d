// ICharacter: a health that is a character (a non-player character or the
// kit's player): what damage records credit as their owner.
#pragma once

#include "kit/health/damage/i_health.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace Tarrow {

class ICharacter : public virtual IHealth {
public:
    virtual engine::Transform* m_Transform() const = 0;
    virtual engine::AudioSource* m_Audio() const = 0;
    // Whether its own object is active.
    virtual bool isActive() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void Kill() = 0;
    virtual void PlayPainEffect() = 0;
};

}  // namespace Tarrow
