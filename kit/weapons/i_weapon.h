// IWeapon: what pulls a weapon's trigger needs of it.
#pragma once

namespace Tarrow {

class IWeapon {
public:
    virtual ~IWeapon() = default;
    // One pull of the trigger.
    virtual void StartShooting() = 0;
};

}  // namespace Tarrow
