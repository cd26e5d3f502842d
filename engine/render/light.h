// Light: a light source; it lights the scene while the component is enabled.
#pragma once

#include <array>
#include <utility>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

enum class LightKind { Point, Spot, Directional };
template <>
struct EnumNames<LightKind> {
    static constexpr std::array<std::pair<LightKind, const char*>, 3> values{
        {{LightKind::Point, "Point"}, {LightKind::Spot, "Spot"}, {LightKind::Directional, "Directional"}}};
};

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
