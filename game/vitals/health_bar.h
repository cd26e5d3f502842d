// HealthBar: shows a HealthSystem as the horizontal scale of its direct
// child "Bar", recomputed every frame (the change event is not used). Until
// SetUp it does nothing.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "game/vitals/health_system.h"

class HealthBar : public engine::Component {
public:
    // Shows `healthSystem` from the next frame on; may switch to another.
    void SetUp(std::shared_ptr<HealthSystem> healthSystem);

    void Frame() override;

private:
    // The bar keeps the system it shows alive.
    std::shared_ptr<HealthSystem> healthSystem;
};
