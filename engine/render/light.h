// Light: a light source; it lights the scene while the component is enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

enum class LightKind { Point, Spot, Directional };

class Light : public Component {
public:
    LightKind kind = LightKind::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;

    static void Describe(ClassBuilder<Light>& c);
};

}  // namespace engine
